#pragma once
// What the input manager needs of the output-size rollup (a widget of the UI library) while one is shown:
// the manager sets the size, the same way whether a panel is open, and the rollup's lists then show it.
class OutputSizeControl
{
public:
    // The size the map holds changed: the lists show it.
    virtual void ShowOutputSize() = 0;

protected:
    ~OutputSizeControl() = default;
};
