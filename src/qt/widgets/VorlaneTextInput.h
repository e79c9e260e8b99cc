#pragma once
// The text box of the string widget: while it has the focus the host's keyboard shortcuts are off, so that
// what the user types reaches the box. The focus events do that and nothing else. A box destroyed while it
// has the focus (its rollup rebuilt under the user's fingers) turns the shortcuts back on. Main (Qt GUI)
// thread.
#include <QTextEdit>

class VorlaneTextInput : public QTextEdit
{
public:
    // Built without a parent; the form's layout adopts it.
    VorlaneTextInput();
    ~VorlaneTextInput() override;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool mAcceleratorsOff = false;
};
