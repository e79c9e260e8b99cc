#pragma once
// The list of the combo-box widget: a QComboBox that reacts to the mouse wheel only while it has the
// keyboard focus, so that scrolling the rollup over it never changes the selection. Main (Qt GUI) thread.
#include <QComboBox>

class VorlaneComboEdit : public QComboBox
{
public:
    // Built without a parent; the form's layout adopts it.
    VorlaneComboEdit();

protected:
    void wheelEvent(QWheelEvent* event) override;
};
