#pragma once
// The widget of a text input: a multi-line text box and a reset button. Every edit of the text is stored
// (UTF-8) and asks for a render; text set from code does not run the slot. While the box has the focus the
// host's keyboard shortcuts are off (VorlaneTextInput). Main (Qt GUI) thread only.
#include "inputs/iInputController.h"

#include <hostsdk/qt/QMaxParamBlockWidget.h>

#include <memory>
#include <string>

namespace Ui {
struct StringInput;
}

class VorlaneStringInput : public MaxSDK::QMaxParamBlockWidget, public iInputController
{
    Q_OBJECT

public:
    // Parentless whatever parent is given (the rollup adopts it); the input, if any, is bound later.
    VorlaneStringInput(QWidget* parent, Quendra::InputInstanceBase* input);
    ~VorlaneStringInput() override;

    void IntializeWithInput(Quendra::InputInstanceBase* input) override;
    // TYPE_TSTR_BR: the text narrowed to its characters' low bytes; another type is reported on the script
    // listener and changes nothing.
    void SetInputValue(FPValue* value) override;

    void SetParamBlock(ReferenceMaker*, IParamBlock2* const) override {}
    void UpdateUI(const TimeValue) override {}
    void UpdateParameterUI(const TimeValue, const ParamID, const int) override {}

protected slots:
    void StringChanged();
    void ResetDefault();

private:
    // Shows the text (UTF-8) in the box from code.
    void Show(const std::string& utf8);

    std::unique_ptr<Ui::StringInput> mForm;
    std::string mText; // the current text, UTF-8
};
