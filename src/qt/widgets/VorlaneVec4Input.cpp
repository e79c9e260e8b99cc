/*
 * Edits a four-component point input through four rows, each with a slider and a double spin box,
 * plus a reset control per row. Slider moves and finished spin edits go to mRows with the row
 * index (0 to 3 for X, Y, Z, W) and the bound input, then a render is requested. Typing in a spin
 * box only marks the row as edited. Reset controls reach ResetDefault through the mapper that
 * SetUpRows returns. IntializeWithInput binds the rows to an input, and the handlers do nothing
 * while BoundInput() returns null.
 */
#include "qt/widgets/VorlaneVec4Input.h"

#include "qt/forms/VectorForms.h"
#include "qt/widgets/VectorWidget.h"

#include <hostsdk/Assert.h>
#include <hostsdk/FPValue.h>

#include <QDoubleSpinBox>
#include <QSpinBox>

VorlaneVec4Input::VorlaneVec4Input(QWidget*, Quendra::InputInstanceBase* input)
    : iInputController(input), mForm(std::make_unique<Ui::VectorInput<QDoubleSpinBox, 4>>())
{
    // The form must be built on this widget before its sliders and spins can be connected.
    mForm->setupUi(this);
    connect(mForm->sliders[0], &QSlider::valueChanged, this, &VorlaneVec4Input::SliderChangedX);
    connect(mForm->sliders[1], &QSlider::valueChanged, this, &VorlaneVec4Input::SliderChangedY);
    connect(mForm->sliders[2], &QSlider::valueChanged, this, &VorlaneVec4Input::SliderChangedZ);
    // The fourth slider, index 3, drives the W component.
    connect(mForm->sliders[3], &QSlider::valueChanged, this, &VorlaneVec4Input::SliderChangedW);
    connect(mForm->spins[0], &QDoubleSpinBox::editingFinished, this, &VorlaneVec4Input::SpinChangedX);
    // Each keystroke only marks row 0 as edited. The value is committed by SpinChangedX when
    // editing finishes.
    connect(mForm->spins[0], &QDoubleSpinBox::textChanged, this, [this] { mRows.SpinEdited(0); });
    connect(mForm->spins[1], &QDoubleSpinBox::editingFinished, this, &VorlaneVec4Input::SpinChangedY);
    connect(mForm->spins[1], &QDoubleSpinBox::textChanged, this, [this] { mRows.SpinEdited(1); });
    connect(mForm->spins[2], &QDoubleSpinBox::editingFinished, this, &VorlaneVec4Input::SpinChangedZ);
    connect(mForm->spins[2], &QDoubleSpinBox::textChanged, this, [this] { mRows.SpinEdited(2); });
    connect(mForm->spins[3], &QDoubleSpinBox::editingFinished, this, &VorlaneVec4Input::SpinChangedW);
    connect(mForm->spins[3], &QDoubleSpinBox::textChanged, this, [this] { mRows.SpinEdited(3); });
    // One mapper serves all four reset controls and carries the row index to ResetDefault.
    mResetMapper = Vorlane::SetUpRows(this, *mForm);
    connect(mResetMapper, &QSignalMapper::mappedInt, this, &VorlaneVec4Input::ResetDefault);
}

VorlaneVec4Input::~VorlaneVec4Input() = default;

void VorlaneVec4Input::IntializeWithInput(Quendra::InputInstanceBase* input)
{
    Vorlane::BindRows(this, *this, *mForm, input, Sliders, Spinners, mRows);
}

void VorlaneVec4Input::SetInputValue(FPValue* value)
{
    // Only the two point4 types are accepted. A null value or a point3 value is reported, asserts
    // in debug builds, and is not applied.
    if (!value || (value->type != TYPE_POINT4 && value->type != TYPE_POINT4_BR)) {
        Vorlane::PrintMismatch(
            L"Mismatch Type - Expected ParamType2::TYPE_POINT4_BRorParamType2::TYPE_POINT4");
        DbgAssert(0);
        return;
    }
    // The whole value is applied through mRows, and then a single render request follows.
    mRows.SetFromScript(BoundInput(), *value);
    RequestRender();
}

void VorlaneVec4Input::SliderChangedX(int position)
{
    if (Quendra::InputInstanceBase* input = BoundInput()) {
        // Each handler hard-codes its row index, so a handler connected to the wrong slider would
        // edit the wrong component.
        mRows.SliderChanged(input, 0, position);
        RequestRender();
    }
}

void VorlaneVec4Input::SliderChangedY(int position)
{
    if (Quendra::InputInstanceBase* input = BoundInput()) {
        mRows.SliderChanged(input, 1, position);
        RequestRender();
    }
}

void VorlaneVec4Input::SliderChangedZ(int position)
{
    if (Quendra::InputInstanceBase* input = BoundInput()) {
        mRows.SliderChanged(input, 2, position);
        RequestRender();
    }
}

void VorlaneVec4Input::SliderChangedW(int position)
{
    if (Quendra::InputInstanceBase* input = BoundInput()) {
        mRows.SliderChanged(input, 3, position);
        RequestRender();
    }
}

void VorlaneVec4Input::SpinChangedX()
{
    if (Quendra::InputInstanceBase* input = BoundInput()) {
        // mRows reads the committed value itself from the row's spin box; the slot receives no
        // value.
        mRows.SpinFinished(input, 0);
        RequestRender();
    }
}

void VorlaneVec4Input::SpinChangedY()
{
    if (Quendra::InputInstanceBase* input = BoundInput()) {
        mRows.SpinFinished(input, 1);
        RequestRender();
    }
}

void VorlaneVec4Input::SpinChangedZ()
{
    if (Quendra::InputInstanceBase* input = BoundInput()) {
        mRows.SpinFinished(input, 2);
        RequestRender();
    }
}

void VorlaneVec4Input::SpinChangedW()
{
    if (Quendra::InputInstanceBase* input = BoundInput()) {
        mRows.SpinFinished(input, 3);
        RequestRender();
    }
}

void VorlaneVec4Input::ResetDefault(int row)
{
    if (Quendra::InputInstanceBase* input = BoundInput()) {
        // The row comes from the mapper; rows 0 to 3 are the only ones SetUpRows sets up for this
        // four-row form.
        mRows.Reset(input, row);
        RequestRender();
    }
}
