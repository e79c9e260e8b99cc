/*
 * Keeps a float input, an integer-position slider and a double spin box in step. A slider move
 * converts its position with Vorlane::SliderValue, stores it and copies it into the spin box. A
 * spin-box edit is stored only when editingFinished arrives after textChanged has set mSpinEdited.
 * ShowInSpinBox is the one way code writes the box, and it clears that flag. Script values and
 * reset write both controls quietly and store through the input.
 */
#include "qt/widgets/VorlaneFloatSlider.h"

#include "inputs/VorlaneInput.h"
#include "qt/forms/SliderForms.h"
#include "qt/style/VorlaneStyleSheets.h"
#include "qt/widgets/InputWidgetSupport.h"
#include "qt/widgets/SliderArithmetic.h"
#include "qt/widgets/VorlaneSliderInput.h"

#include "module/VorlaneReport.h"

#include <hostsdk/Assert.h>
#include <hostsdk/FPValue.h>

#include <QDoubleSpinBox>
#include <QLabel>
#include <QToolButton>

#include <limits>
#include <utility>

namespace {
using FloatInput = Quendra::InputInstanceNumerical<float>;

// The spin box does not limit the value: the slot clamps it to the description's range.
constexpr double kUnbounded = std::numeric_limits<double>::max();
} // namespace

VorlaneFloatSlider::VorlaneFloatSlider(QWidget*, Quendra::InputInstanceBase* input)
    : iInputController(input), mForm(std::make_unique<Ui::FloatInput>())
{
    // Builds the slider, spin box, label and reset button from the generated form owned by mForm.
    mForm->setupUi(this);
    connect(mForm->floatSlider, &QSlider::valueChanged, this, &VorlaneFloatSlider::SliderChanged);
    // editingFinished also fires when the focus merely leaves the box; mSpinEdited lets the slot
    // tell that apart from a real edit.
    connect(mForm->doubleSpinBox, &QDoubleSpinBox::editingFinished, this,
            &VorlaneFloatSlider::SpinnerChanged);
    // Set on any text change; ShowInSpinBox clears it after its own writes, so only text typed
    // afterwards counts.
    connect(mForm->doubleSpinBox, &QDoubleSpinBox::textChanged, this, [this] { mSpinEdited = true; });
    connect(mForm->toolButton, &QToolButton::pressed, this, &VorlaneFloatSlider::ResetDefault);
    mForm->floatSlider->setStyleSheet(BuildSliderStyleSheet());
}

VorlaneFloatSlider::~VorlaneFloatSlider() = default;

void VorlaneFloatSlider::IntializeWithInput(Quendra::InputInstanceBase* input)
{
    if (!input) {
        VorlaneReport("Input");
        return;
    }
    if (!SetInput(input))
        return;
    setObjectName("DynamicParamRollup");
    const Quendra::InputDescBase& desc = input->getDesc();
    const QString identifier = Vorlane::Text(desc.mIdentifier);
    // Both controls get the input's identifier as their object name, so they can be found by it.
    mForm->floatSlider->setObjectName(identifier);
    mForm->doubleSpinBox->setObjectName(identifier);
    mForm->label->setText(Vorlane::Text(desc.mLabel));

    // Null when the input is not a float one: the slider keeps its range and value, and the spin
    // box is not filled.
    const FloatInput* value = Vorlane::Numerical<float>(BoundInput());
    Vorlane::SetQuietly(mForm->floatSlider, [value](QSlider* slider) {
        slider->setSingleStep(1);
        if (value) {
            // The maximum is set before the minimum; if the minimum's position lies above the
            // maximum's, Qt's setMinimum lifts the maximum to it.
            slider->setMaximum(Vorlane::SliderPosition(value->getTypedDesc().mMaxValue));
            slider->setMinimum(Vorlane::SliderPosition(value->getTypedDesc().mMinValue));
            // Set after the range, so Qt clamps the shown position into it.
            slider->setValue(Vorlane::SliderPosition(value->mValue));
        }
    });
    Vorlane::SetQuietly(mForm->doubleSpinBox, [](QDoubleSpinBox* spin) {
        // One step is a hundredth; the wide range leaves clamping to SpinnerChanged.
        spin->setSingleStep(0.01);
        spin->setMaximum(kUnbounded);
        spin->setMinimum(-kUnbounded);
    });
    // Goes through ShowInSpinBox so the flag is cleared after the write.
    if (value)
        ShowInSpinBox(value->mValue);
    const QString tip = Vorlane::Text(desc.mDescription);
    mForm->floatSlider->setToolTip(tip);
    mForm->doubleSpinBox->setToolTip(tip);
    mForm->toolButton->setIcon(Vorlane::ResetIcon());
}

void VorlaneFloatSlider::SetInputValue(FPValue* value)
{
    if (!value || (value->type != TYPE_FLOAT && value->type != TYPE_FLOAT_BR)) {
        Vorlane::PrintMismatch(L"Mismatch Type - Expected ParamType::TYPE_FLOATorParamType2::TYPE_FLOAT_BR");
        DbgAssert(0);
        return;
    }
    // The float is read before storing and then drives both controls.
    const float x = value->f;
    VorlaneInput::SetInputFromFPValue(BoundInput(), value);
    // Quiet, so SliderChanged does not store the slider's rounded position over the script's
    // value.
    Vorlane::SetQuietly(mForm->floatSlider, [x](QSlider* s) { s->setValue(Vorlane::SliderPosition(x)); });
    ShowInSpinBox(x);
    RequestRender();
}

void VorlaneFloatSlider::ShowInSpinBox(float value)
{
    Vorlane::SetQuietly(mForm->doubleSpinBox, [value](QDoubleSpinBox* s) { s->setValue(value); });
    mSpinEdited = false;
}

void VorlaneFloatSlider::SliderChanged(int position)
{
    FloatInput* input = Vorlane::Numerical<float>(BoundInput());
    if (!input)
        return;
    const float x = Vorlane::SliderValue(position);
    // Differs decides whether the float changed; only a change marks the outputs dirty.
    if (Vorlane::Differs(x, input->mValue)) {
        input->mValue = x;
        input->markAlteredOutputsDirty();
    }
    // The spin box follows the slider, and clearing the flag keeps a later focus loss from storing
    // it again.
    ShowInSpinBox(x);
    RequestRender();
}

void VorlaneFloatSlider::SpinnerChanged()
{
    FloatInput* input = Vorlane::Numerical<float>(BoundInput());
    if (!input)
        return;
    // std::exchange reads and clears the flag in one step; without an edit the slot only asks for
    // a render.
    if (!std::exchange(mSpinEdited, false)) {
        RequestRender();
        return;
    }
    const auto& desc = input->getTypedDesc();
    const float v = Vorlane::ToFloat(mForm->doubleSpinBox->value());
    // Clamps to the maximum first, then to the minimum, so the minimum wins when it is above the
    // maximum. With range 0 to 1, typed 1.5 gives 1 and -2 gives 0. With a minimum of 2 and a
    // maximum of 1, typed 1.5 gives 1, then 2.
    const float t = v > desc.mMaxValue ? desc.mMaxValue : v;
    const float r = desc.mMinValue >= t ? desc.mMinValue : t;
    // The box shows the clamped value, not what was typed.
    ShowInSpinBox(r);
    if (Vorlane::Differs(r, input->mValue)) {
        input->mValue = r;
        input->markAlteredOutputsDirty();
    }
    // The slider follows quietly so SliderChanged does not store its rounded value.
    Vorlane::SetQuietly(mForm->floatSlider, [r](QSlider* s) { s->setValue(Vorlane::SliderPosition(r)); });
    RequestRender();
}

void VorlaneFloatSlider::ResetDefault()
{
    FloatInput* input = Vorlane::Numerical<float>(BoundInput());
    if (!input)
        return;
    const float d = input->getTypedDesc().mDefaultValue;
    // Both controls move quietly before restoreDefault, so neither slot stores over the restored
    // default.
    Vorlane::SetQuietly(mForm->floatSlider, [d](QSlider* s) { s->setValue(Vorlane::SliderPosition(d)); });
    ShowInSpinBox(d);
    input->restoreDefault();
    RequestRender();
}
