#pragma once
// What the input manager needs of the output-size rollup (a widget of the UI library) while one is shown:
// a size set by a script or the output-size parameter goes through it, so that its lists stay in step.
class OutputSizeControl
{
public:
    // Sizes in pixels; throws MAXException, changing nothing, for a size the engines do not render.
    virtual void SetOutputSize(int width, int height) = 0;

protected:
    ~OutputSizeControl() = default;
};
