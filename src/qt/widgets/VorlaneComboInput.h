#pragma once
// The widget of a combo-box input: a list of named integer values and a reset button. The items come from
// the input manager before the widget is bound; binding shows the item of the input's value (none when no
// item has it) without storing anything. Controls set from code do not run their slots. Main (Qt GUI)
// thread only.
#include "inputs/VorlaneInput.h"
#include "inputs/iInputController.h"

#include <hostsdk/qt/QMaxParamBlockWidget.h>

#include <memory>
#include <vector>

namespace Ui {
struct ComboInput;
}

class VorlaneComboInput : public MaxSDK::QMaxParamBlockWidget, public iInputController
{
    Q_OBJECT

public:
    // Parentless whatever parent is given (the rollup adopts it); the input, if any, is bound later.
    VorlaneComboInput(QWidget* parent, Quendra::InputInstanceBase* input);
    ~VorlaneComboInput() override;

    // A copy of the items, shown when the widget is bound.
    void SetComboItems(const std::vector<VorlaneInput::ComboItem>& items);
    void IntializeWithInput(Quendra::InputInstanceBase* input) override;
    // TYPE_INT or TYPE_INT_BR naming an item's value; another number is reported as out of range, another
    // type as a mismatch, on the script listener, and changes nothing.
    void SetInputValue(FPValue* value) override;

    void SetParamBlock(ReferenceMaker*, IParamBlock2* const) override {}
    void UpdateUI(const TimeValue) override {}
    void UpdateParameterUI(const TimeValue, const ParamID, const int) override {}

protected slots:
    void ComboSelectionChanged(int index);
    void ResetDefault();

private:
    // The index of the item whose value is value, or -1.
    int IndexOf(int value) const;

    std::unique_ptr<Ui::ComboInput> mForm;
    std::vector<VorlaneInput::ComboItem> mItems;
};
