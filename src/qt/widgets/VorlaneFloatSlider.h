#pragma once
// The widget of a float input: a double spin box, a slider in hundredths and a reset button. The slider
// stores its hundredths; a finished spin-box edit is clamped to the description's range (a minimum above the
// maximum wins). Controls set from code (binding, reset, a script's value, a sibling control) do not run
// their slots, so the input keeps exactly the value given; and an edit that finishes without the text
// having been touched (the focus passing through) stores nothing, so the spin box's two decimals never
// replace the input's value. Main (Qt GUI) thread only.
#include "inputs/iInputController.h"

#include <QWidget>

#include <memory>

namespace Ui {
struct FloatInput;
}

class VorlaneFloatSlider : public QWidget, public iInputController
{
    Q_OBJECT

public:
    // Parentless whatever parent is given (the rollup adopts it); the input, if any, is bound later.
    VorlaneFloatSlider(QWidget* parent, Quendra::InputInstanceBase* input);
    ~VorlaneFloatSlider() override;

    void IntializeWithInput(Quendra::InputInstanceBase* input) override;
    // TYPE_FLOAT or TYPE_FLOAT_BR; another type is reported on the script listener and changes nothing.
    void SetInputValue(FPValue* value) override;

protected slots:
    void SliderChanged(int position);
    void SpinnerChanged();
    void ResetDefault();

private:
    // Shows a value in the spin box from code.
    void ShowInSpinBox(float value);

    std::unique_ptr<Ui::FloatInput> mForm;
    bool mSpinEdited = false; // the user changed the spin box's text since code last set it
};
