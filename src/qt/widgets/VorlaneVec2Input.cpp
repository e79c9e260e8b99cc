/*
 * Shows a two-component float input as rows 0 (X) and 1 (Y) of sliders and double spin boxes, with
 * one reset button per row. Each slot hands its row index to mRows (Vorlane::VectorRows), then
 * asks for a render, and does nothing while no input is bound. A spin box's textChanged tells
 * mRows which row the user typed in, and editingFinished passes that row to SpinFinished.
 */
#include "qt/widgets/VorlaneVec2Input.h"

#include "qt/forms/VectorForms.h"
#include "qt/widgets/VectorWidget.h"

#include <hostsdk/Assert.h>
#include <hostsdk/FPValue.h>

#include <QDoubleSpinBox>
#include <QSpinBox>

VorlaneVec2Input::VorlaneVec2Input(QWidget*, Quendra::InputInstanceBase* input)
    : iInputController(input), mForm(std::make_unique<Ui::VectorInput<QDoubleSpinBox, 2>>())
{
    mForm->setupUi(this);
    connect(mForm->sliders[0], &QSlider::valueChanged, this, &VorlaneVec2Input::SliderChangedX);
    connect(mForm->sliders[1], &QSlider::valueChanged, this, &VorlaneVec2Input::SliderChangedY);
    // Spin boxes store when editing finishes, not on each value change as the integer vector
    // widget does.
    connect(mForm->spins[0], &QDoubleSpinBox::editingFinished, this, &VorlaneVec2Input::SpinChangedX);
    // Marks row 0 as typed in, for SpinFinished to read.
    connect(mForm->spins[0], &QDoubleSpinBox::textChanged, this, [this] { mRows.SpinEdited(0); });
    connect(mForm->spins[1], &QDoubleSpinBox::editingFinished, this, &VorlaneVec2Input::SpinChangedY);
    connect(mForm->spins[1], &QDoubleSpinBox::textChanged, this, [this] { mRows.SpinEdited(1); });
    // SetUpRows returns a signal mapper owned by this widget that maps each row's reset button to
    // its row index.
    mResetMapper = Vorlane::SetUpRows(this, *mForm);
    connect(mResetMapper, &QSignalMapper::mappedInt, this, &VorlaneVec2Input::ResetDefault);
}

VorlaneVec2Input::~VorlaneVec2Input() = default;

void VorlaneVec2Input::IntializeWithInput(Quendra::InputInstanceBase* input)
{
    // Binding, ranges and the filling of Sliders and Spinners all happen in BindRows.
    Vorlane::BindRows(this, *this, *mForm, input, Sliders, Spinners, mRows);
}

void VorlaneVec2Input::SetInputValue(FPValue* value)
{
    // Accepts any type whose kind, as TypeKindOf gives it, is TYPE_POINT2; a null value is
    // rejected first.
    if (!value || TypeKindOf(value->type) != TYPE_POINT2) {
        Vorlane::PrintMismatch(L"Mismatch Type - Expected ParamType2::TYPE_POINT2_BR");
        DbgAssert(0);
        return;
    }
    mRows.SetFromScript(BoundInput(), *value);
    RequestRender();
}

void VorlaneVec2Input::SliderChangedX(int position)
{
    if (Quendra::InputInstanceBase* input = BoundInput()) {
        mRows.SliderChanged(input, 0, position);
        RequestRender();
    }
}

void VorlaneVec2Input::SliderChangedY(int position)
{
    if (Quendra::InputInstanceBase* input = BoundInput()) {
        mRows.SliderChanged(input, 1, position);
        RequestRender();
    }
}

void VorlaneVec2Input::SpinChangedX()
{
    if (Quendra::InputInstanceBase* input = BoundInput()) {
        // No value is passed; mRows reads the spin box of row 0 itself.
        mRows.SpinFinished(input, 0);
        RequestRender();
    }
}

void VorlaneVec2Input::SpinChangedY()
{
    if (Quendra::InputInstanceBase* input = BoundInput()) {
        mRows.SpinFinished(input, 1);
        RequestRender();
    }
}

void VorlaneVec2Input::ResetDefault(int row)
{
    if (Quendra::InputInstanceBase* input = BoundInput()) {
        // Only the given row's component goes back to its default.
        mRows.Reset(input, row);
        RequestRender();
    }
}
