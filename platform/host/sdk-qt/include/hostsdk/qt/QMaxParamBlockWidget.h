#pragma once
// The base of a parameter block's Qt rollup: a widget that shows a block of its owner. The class descriptor
// makes it (ClassDesc2::CreateQtWidget) and the host adds it to the material editor as a page. Main
// thread only.
#include <hostsdk/MaxTypes.h>
#include <hostsdk/ParamBlockDesc2.h>

#include <QWidget>

class IParamBlock2;
class ReferenceMaker;

namespace MaxSDK {
class QMaxParamBlockWidget : public QWidget
{
    Q_OBJECT

public:
    explicit QMaxParamBlockWidget(QWidget* parent = nullptr);
    ~QMaxParamBlockWidget() override;

    // The block the widget shows and its owner: given when the rollup is made and when the editor shows
    // another object of the class.
    virtual void SetParamBlock(ReferenceMaker* owner, IParamBlock2* const paramBlock) = 0;
    // Shows every parameter at time t again.
    virtual void UpdateUI(const TimeValue t) = 0;
    // Shows one parameter at time t again.
    virtual void UpdateParameterUI(const TimeValue t, const ParamID paramId, const int tabIndex) = 0;
};
} // namespace MaxSDK
