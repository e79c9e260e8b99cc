#pragma once
// The widget of a toggle input: a check box and a reset button over an integer input (0 and 1), or over a
// float input shown as a toggle (0.0 and 1.0; the float's storage never receives an integer's bits).
// Controls set from code do not run their slots. Main (Qt GUI) thread only.
#include "inputs/iInputController.h"

#include <hostsdk/qt/QMaxParamBlockWidget.h>

#include <memory>

namespace Ui {
struct BoolInput;
}

class VorlaneBoolInput : public MaxSDK::QMaxParamBlockWidget, public iInputController
{
    Q_OBJECT

public:
    // Parentless whatever parent is given (the rollup adopts it); the input, if any, is bound later.
    VorlaneBoolInput(QWidget* parent, Quendra::InputInstanceBase* input);
    ~VorlaneBoolInput() override;

    void IntializeWithInput(Quendra::InputInstanceBase* input) override;
    // TYPE_BOOL; another type is reported on the script listener and changes nothing.
    void SetInputValue(FPValue* value) override;

    void SetParamBlock(ReferenceMaker*, IParamBlock2* const) override {}
    void UpdateUI(const TimeValue) override {}
    void UpdateParameterUI(const TimeValue, const ParamID, const int) override {}

protected slots:
    void BoolValueChanged(bool on);
    void ResetDefault();

private:
    std::unique_ptr<Ui::BoolInput> mForm;
};
