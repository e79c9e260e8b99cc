#pragma once
// The widget of an integer2 input ("$outputsize" excepted): rows X and Y of integer spin boxes and sliders.
// Each row holds a spin box, a slider and a reset button that resets that component alone; see
// Vorlane::VectorRows for how rows show and store their component. Main (Qt GUI) thread only.
#include "inputs/iInputController.h"
#include "qt/widgets/VectorRows.h"

#include <QWidget>

#include <memory>
#include <vector>

class QSignalMapper;
namespace Ui {
template <class SpinBox, int N> struct VectorInput;
}
class QSpinBox;
class QDoubleSpinBox;
class VorlaneSliderInput;

class VorlaneInt2Input : public QWidget, public iInputController
{
    Q_OBJECT

public:
    // Parentless whatever parent is given (the rollup adopts it); the input, if any, is bound later.
    VorlaneInt2Input(QWidget* parent, Quendra::InputInstanceBase* input);
    ~VorlaneInt2Input() override;

    void IntializeWithInput(Quendra::InputInstanceBase* input) override;
    // TYPE_POINT2 or TYPE_POINT2_BR; another type is reported on the script listener and changes nothing.
    void SetInputValue(FPValue* value) override;

protected slots:
    void SliderChangedX(int position);
    void SliderChangedY(int position);
    void SpinChangedX(int value);
    void SpinChangedY(int value);
    void ResetDefault(int row);

private:
    std::unique_ptr<Ui::VectorInput<QSpinBox, 2>> mForm;
    QSignalMapper* mResetMapper; // a child of the widget
    std::vector<VorlaneSliderInput*> Sliders;
    std::vector<QAbstractSpinBox*> Spinners;
    Vorlane::VectorRows mRows{Sliders, Spinners};
};
