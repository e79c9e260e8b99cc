/*
 * Shows a two-component integer input as rows 0 (X) and 1 (Y). Each row has a slider, an integer
 * spin box and a reset button. Every slot hands its row index and new value to mRows
 * (Vorlane::VectorRows), then asks for a render, and does nothing while no input is bound. mRows
 * is built from Sliders and Spinners, which are declared before it and so are constructed first.
 * BindRows fills them when an input is bound.
 */
#include "qt/widgets/VorlaneInt2Input.h"

#include "qt/forms/VectorForms.h"
#include "qt/widgets/VectorWidget.h"

#include <hostsdk/Assert.h>
#include <hostsdk/FPValue.h>

#include <QDoubleSpinBox>
#include <QSpinBox>

VorlaneInt2Input::VorlaneInt2Input(QWidget*, Quendra::InputInstanceBase* input)
    : iInputController(input), mForm(std::make_unique<Ui::VectorInput<QSpinBox, 2>>())
{
    mForm->setupUi(this);
    connect(mForm->sliders[0], &QSlider::valueChanged, this, &VorlaneInt2Input::SliderChangedX);
    connect(mForm->sliders[1], &QSlider::valueChanged, this, &VorlaneInt2Input::SliderChangedY);
    // Integer spin boxes store on every valueChanged, each step or keystroke, unlike the float
    // vector widget, which waits for editingFinished.
    connect(mForm->spins[0], qOverload<int>(&QSpinBox::valueChanged), this, &VorlaneInt2Input::SpinChangedX);
    connect(mForm->spins[1], qOverload<int>(&QSpinBox::valueChanged), this, &VorlaneInt2Input::SpinChangedY);
    // SetUpRows returns a signal mapper owned by this widget that maps each row's reset button to
    // its row index.
    mResetMapper = Vorlane::SetUpRows(this, *mForm);
    // mappedInt delivers that row index, so one reset slot serves both rows.
    connect(mResetMapper, &QSignalMapper::mappedInt, this, &VorlaneInt2Input::ResetDefault);
}

VorlaneInt2Input::~VorlaneInt2Input() = default;

void VorlaneInt2Input::IntializeWithInput(Quendra::InputInstanceBase* input)
{
    // Binding, labels, ranges and the filling of Sliders and Spinners all happen in BindRows.
    Vorlane::BindRows(this, *this, *mForm, input, Sliders, Spinners, mRows);
}

void VorlaneInt2Input::SetInputValue(FPValue* value)
{
    // Both the plain and the by-reference point2 types are accepted; a null value or any other
    // type is reported and asserts in debug builds.
    if (!value || (value->type != TYPE_POINT2 && value->type != TYPE_POINT2_BR)) {
        Vorlane::PrintMismatch(
            L"Mismatch Type - Expected ParamType2::TYPE_POINT2_BRorParamType2::TYPE_POINT2");
        DbgAssert(0);
        return;
    }
    // mRows writes the script's components into the input and shows them in both rows.
    mRows.SetFromScript(BoundInput(), *value);
    RequestRender();
}

void VorlaneInt2Input::SliderChangedX(int position)
{
    if (Quendra::InputInstanceBase* input = BoundInput()) {
        mRows.SliderChanged(input, 0, position);
        RequestRender();
    }
}

void VorlaneInt2Input::SliderChangedY(int position)
{
    if (Quendra::InputInstanceBase* input = BoundInput()) {
        mRows.SliderChanged(input, 1, position);
        RequestRender();
    }
}

void VorlaneInt2Input::SpinChangedX(int value)
{
    if (Quendra::InputInstanceBase* input = BoundInput()) {
        mRows.SpinChanged(input, 0, value);
        RequestRender();
    }
}

void VorlaneInt2Input::SpinChangedY(int value)
{
    if (Quendra::InputInstanceBase* input = BoundInput()) {
        mRows.SpinChanged(input, 1, value);
        RequestRender();
    }
}

void VorlaneInt2Input::ResetDefault(int row)
{
    if (Quendra::InputInstanceBase* input = BoundInput()) {
        // Only the given row's component goes back to its default.
        mRows.Reset(input, row);
        RequestRender();
    }
}
