/*
 * Edits a three-component point input through three rows, each with a slider and a double spin
 * box, plus a reset control per row. Slider moves and finished spin edits go to mRows with the row
 * index (0 for X, 1 for Y, 2 for Z) and the bound input, then a render is requested. Typing in a
 * spin box only tells mRows that the row is being edited. Reset controls reach ResetDefault
 * through the mapper that SetUpRows returns. The handlers do nothing while BoundInput() returns
 * null.
 */
#include "qt/widgets/VorlaneVec3Input.h"

#include "qt/forms/VectorForms.h"
#include "qt/widgets/VectorWidget.h"

#include <hostsdk/Assert.h>
#include <hostsdk/FPValue.h>

#include <QDoubleSpinBox>
#include <QSpinBox>

VorlaneVec3Input::VorlaneVec3Input(QWidget*, Quendra::InputInstanceBase* input)
    : iInputController(input), mForm(std::make_unique<Ui::VectorInput<QDoubleSpinBox, 3>>())
{
    // setupUi(this) comes first because the connections below read the form's sliders and spins.
    mForm->setupUi(this);
    connect(mForm->sliders[0], &QSlider::valueChanged, this, &VorlaneVec3Input::SliderChangedX);
    connect(mForm->sliders[1], &QSlider::valueChanged, this, &VorlaneVec3Input::SliderChangedY);
    connect(mForm->sliders[2], &QSlider::valueChanged, this, &VorlaneVec3Input::SliderChangedZ);
    connect(mForm->spins[0], &QDoubleSpinBox::editingFinished, this, &VorlaneVec3Input::SpinnerChangedX);
    // textChanged fires on every keystroke, so it only marks the row as edited; the value reaches
    // the input when editingFinished fires.
    connect(mForm->spins[0], &QDoubleSpinBox::textChanged, this, [this] { mRows.SpinEdited(0); });
    connect(mForm->spins[1], &QDoubleSpinBox::editingFinished, this, &VorlaneVec3Input::SpinnerChangedY);
    connect(mForm->spins[1], &QDoubleSpinBox::textChanged, this, [this] { mRows.SpinEdited(1); });
    connect(mForm->spins[2], &QDoubleSpinBox::editingFinished, this, &VorlaneVec3Input::SpinnerChangedZ);
    connect(mForm->spins[2], &QDoubleSpinBox::textChanged, this, [this] { mRows.SpinEdited(2); });
    // The mapper's mappedInt signal carries the row index of the reset control that was used, so
    // one slot serves all three rows.
    mResetMapper = Vorlane::SetUpRows(this, *mForm);
    connect(mResetMapper, &QSignalMapper::mappedInt, this, &VorlaneVec3Input::ResetDefault);
}

VorlaneVec3Input::~VorlaneVec3Input() = default;

void VorlaneVec3Input::IntializeWithInput(Quendra::InputInstanceBase* input)
{
    Vorlane::BindRows(this, *this, *mForm, input, Sliders, Spinners, mRows);
}

void VorlaneVec3Input::SetInputValue(FPValue* value)
{
    // Both point3 types are accepted. A null value or any other type is reported, asserts in debug
    // builds, and leaves the rows unchanged.
    if (!value || (value->type != TYPE_POINT3 && value->type != TYPE_POINT3_BR)) {
        Vorlane::PrintMismatch(
            L"Mismatch Type - Expected ParamType2::TYPE_POINT3_BRorParamType::TYPE_POINT3");
        DbgAssert(0);
        return;
    }
    mRows.SetFromScript(BoundInput(), *value);
    RequestRender();
}

void VorlaneVec3Input::SliderChangedX(int position)
{
    if (Quendra::InputInstanceBase* input = BoundInput()) {
        // The slider's integer position is passed unchanged; converting it to a component value is
        // left to mRows.
        mRows.SliderChanged(input, 0, position);
        RequestRender();
    }
}

void VorlaneVec3Input::SliderChangedY(int position)
{
    if (Quendra::InputInstanceBase* input = BoundInput()) {
        mRows.SliderChanged(input, 1, position);
        RequestRender();
    }
}

void VorlaneVec3Input::SliderChangedZ(int position)
{
    if (Quendra::InputInstanceBase* input = BoundInput()) {
        mRows.SliderChanged(input, 2, position);
        RequestRender();
    }
}

void VorlaneVec3Input::SpinnerChangedX()
{
    if (Quendra::InputInstanceBase* input = BoundInput()) {
        mRows.SpinFinished(input, 0);
        RequestRender();
    }
}

void VorlaneVec3Input::SpinnerChangedY()
{
    if (Quendra::InputInstanceBase* input = BoundInput()) {
        mRows.SpinFinished(input, 1);
        RequestRender();
    }
}

void VorlaneVec3Input::SpinnerChangedZ()
{
    if (Quendra::InputInstanceBase* input = BoundInput()) {
        mRows.SpinFinished(input, 2);
        RequestRender();
    }
}

void VorlaneVec3Input::ResetDefault(int row)
{
    if (Quendra::InputInstanceBase* input = BoundInput()) {
        // The row index comes from the mapper, so it matches the row whose reset control sent it.
        mRows.Reset(input, row);
        RequestRender();
    }
}
