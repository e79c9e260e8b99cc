#pragma once
// The widget of a colour input: the host's colour swatch over a float3 input (shown with alpha 1) or a
// float4 input, and a reset button. A colour the user picks goes the road of a script's colour (the input
// manager sets the input by identifier, which hands it back to this widget); the swatch tells only of real
// changes and is set quietly, so the road never turns into a loop. Main (Qt GUI) thread only.
#include "inputs/iInputController.h"

#include <hostsdk/qt/QMaxParamBlockWidget.h>

#include <memory>

namespace MaxSDK {
class QMaxColorSwatch;
}
namespace Ui {
struct ColorInput;
}

class VorlaneColorInput : public MaxSDK::QMaxParamBlockWidget, public iInputController
{
    Q_OBJECT

public:
    // Parentless whatever parent is given (the rollup adopts it); the input, if any, is bound later.
    VorlaneColorInput(QWidget* parent, Quendra::InputInstanceBase* input);
    ~VorlaneColorInput() override;

    void IntializeWithInput(Quendra::InputInstanceBase* input) override;
    // A colour (TYPE_COLOR, alpha 1) or TYPE_FRGBA (its own alpha); another type is reported on the script
    // listener and changes nothing.
    void SetInputValue(FPValue* value) override;

    void SetParamBlock(ReferenceMaker*, IParamBlock2* const) override {}
    void UpdateUI(const TimeValue) override {}
    void UpdateParameterUI(const TimeValue, const ParamID, const int) override {}

public slots:
    void ColorChanged();
    void ResetDefault();

private:
    std::unique_ptr<Ui::ColorInput> mForm;
    MaxSDK::QMaxColorSwatch* mSwatch; // the form's grid adopts it when the widget is bound
};
