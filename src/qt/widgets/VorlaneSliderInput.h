#pragma once
// The slider of every slider widget: a horizontal QSlider that reacts to the mouse wheel only while it has
// the keyboard focus, so that scrolling the rollup over it never moves it. Main (Qt GUI) thread only.
#include <QSlider>

class VorlaneSliderInput : public QSlider
{
public:
    // Built without a parent; the form's layout adopts it.
    VorlaneSliderInput();

protected:
    void wheelEvent(QWheelEvent* event) override;
};
