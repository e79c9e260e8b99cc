#pragma once
// The rollup page of a group of inputs: the input widgets stacked in a grid, one row each, from row 2 on.
// The map's class descriptor also makes one, empty, as the Qt rollup of the dynamic block. Main (Qt GUI)
// thread only.
#include <hostsdk/qt/QMaxParamBlockWidget.h>

#include <cstdint>
#include <memory>

class QGridLayout;

namespace Ui {
struct DynamicParamRollup
{
    QGridLayout* gridLayout_2;
    QGridLayout* gridLayout;

    void setupUi(QWidget* widget);
    void retranslateUi(QWidget* widget);
};
} // namespace Ui

class DynamicParamRollup : public MaxSDK::QMaxParamBlockWidget
{
    Q_OBJECT

public:
    // Parentless; the material editor adopts it as a page.
    DynamicParamRollup();
    ~DynamicParamRollup() override;

    // The three do nothing: the widgets show their inputs themselves.
    void SetParamBlock(ReferenceMaker* owner, IParamBlock2* const paramBlock) override;
    void UpdateUI(const TimeValue t) override;
    void UpdateParameterUI(const TimeValue t, const ParamID paramId, const int tabIndex) override;

    // Puts the widget in the next row, spanning two columns (a null widget is reported).
    virtual void AddInputWidget(QWidget* widget);
    int NextRow() const { return mNextRow; }

private:
    std::unique_ptr<Ui::DynamicParamRollup> mForm;
    std::int32_t mNextRow = 2;
};
