/*
 * Binds an integer input to a slider and a spin box that share one range. IntializeWithInput sets
 * that range and the value quietly in both. A user change in either control is copied quietly into
 * the other and goes through Store, which writes only a differing value and always asks for a
 * render. Script values and reset write both controls quietly; reset then restores the default
 * through the input.
 */
#include "qt/widgets/VorlaneIntSlider.h"

#include "inputs/VorlaneInput.h"
#include "qt/forms/SliderForms.h"
#include "qt/style/VorlaneStyleSheets.h"
#include "qt/widgets/InputWidgetSupport.h"
#include "qt/widgets/VorlaneSliderInput.h"

#include "module/VorlaneReport.h"

#include <hostsdk/Assert.h>
#include <hostsdk/FPValue.h>

#include <QLabel>
#include <QSpinBox>
#include <QToolButton>

#include <limits>

namespace {
using IntInput = Quendra::InputInstanceNumerical<int>;
} // namespace

VorlaneIntSlider::VorlaneIntSlider(QWidget*, Quendra::InputInstanceBase* input)
    : iInputController(input), mForm(std::make_unique<Ui::IntSlider>())
{
    // Builds the slider, spin box, label and reset button from the generated form owned by mForm.
    mForm->setupUi(this);
    connect(mForm->intSlider, &QSlider::valueChanged, this, &VorlaneIntSlider::SliderChanged);
    connect(mForm->spinBox, qOverload<int>(&QSpinBox::valueChanged), this, &VorlaneIntSlider::SpinnerChanged);
    connect(mForm->toolButton, &QToolButton::pressed, this, &VorlaneIntSlider::ResetDefault);
    mForm->intSlider->setStyleSheet(BuildSliderStyleSheet());
}

VorlaneIntSlider::~VorlaneIntSlider() = default;

void VorlaneIntSlider::IntializeWithInput(Quendra::InputInstanceBase* input)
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
    // Both controls get the input's identifier as their object name.
    mForm->intSlider->setObjectName(identifier);
    mForm->spinBox->setObjectName(identifier);
    mForm->label->setText(Vorlane::Text(desc.mLabel));

    // Null when the input is not an integer one; the controls then get range 0 to 99 and no value.
    const IntInput* value = Vorlane::Numerical<int>(BoundInput());
    // Exactly "$randomseed": any seed the engine takes, whatever the description says.
    const bool seed = desc.mIdentifier == "$randomseed";
    // The fixed label replaces the description's label set just above.
    if (seed)
        mForm->label->setText("Random Seed");
    // The seed's maximum is INT_MAX; otherwise the description's maximum is used, or 99 without an
    // integer input. A description maximum of 10 gives a range of its minimum to 10.
    const int maximum = seed ? std::numeric_limits<int>::max() : value ? value->getTypedDesc().mMaxValue : 99;
    const int minimum = value ? value->getTypedDesc().mMinValue : 0;
    Vorlane::SetQuietly(mForm->intSlider, [&](QSlider* slider) {
        slider->setSingleStep(1);
        // If the minimum exceeds the maximum, Qt's setMinimum raises the maximum to match.
        slider->setMaximum(maximum);
        slider->setMinimum(minimum);
        // Set after the range, so Qt clamps the shown value into it.
        if (value)
            slider->setValue(value->mValue);
    });
    Vorlane::SetQuietly(mForm->spinBox, [&](QSpinBox* spin) {
        spin->setSingleStep(1);
        spin->setMaximum(maximum);
        spin->setMinimum(minimum);
        if (value)
            spin->setValue(value->mValue);
    });
    // Only the slider carries the tooltip.
    mForm->intSlider->setToolTip(Vorlane::Text(desc.mDescription));
    mForm->toolButton->setIcon(Vorlane::ResetIcon());
}

void VorlaneIntSlider::SetInputValue(FPValue* value)
{
    if (!value || (value->type != TYPE_INT && value->type != TYPE_INT_BR)) {
        Vorlane::PrintMismatch(L"Mismatch Type - Expected ParamType::TYPE_INTorParamType2::TYPE_INT_BR");
        DbgAssert(0);
        return;
    }
    const int a = value->i;
    VorlaneInput::SetInputFromFPValue(BoundInput(), value);
    // Both controls clamp what they show to their range, whatever value the input was given.
    Vorlane::SetQuietly(mForm->intSlider, [a](QSlider* s) { s->setValue(a); });
    Vorlane::SetQuietly(mForm->spinBox, [a](QSpinBox* s) { s->setValue(a); });
    RequestRender();
}

void VorlaneIntSlider::SliderChanged(int value)
{
    if (!BoundInput())
        return;
    // The sibling moves quietly so its own slot does not store the same value again.
    Vorlane::SetQuietly(mForm->spinBox, [value](QSpinBox* s) { s->setValue(value); });
    Store(value);
}

void VorlaneIntSlider::SpinnerChanged(int value)
{
    if (!BoundInput())
        return;
    Vorlane::SetQuietly(mForm->intSlider, [value](QSlider* s) { s->setValue(value); });
    Store(value);
}

void VorlaneIntSlider::ResetDefault()
{
    IntInput* input = Vorlane::Numerical<int>(BoundInput());
    if (!input)
        return;
    const int d = input->getTypedDesc().mDefaultValue;
    Vorlane::SetQuietly(mForm->intSlider, [d](QSlider* s) { s->setValue(d); });
    Vorlane::SetQuietly(mForm->spinBox, [d](QSpinBox* s) { s->setValue(d); });
    // Called after the controls move quietly, so neither slot stores over the restored default.
    input->restoreDefault();
    RequestRender();
}

void VorlaneIntSlider::Store(int value)
{
    // A null input or an equal value skips the store, yet the render is still requested.
    if (IntInput* input = Vorlane::Numerical<int>(BoundInput()); input && input->mValue != value) {
        input->mValue = value;
        input->markAlteredOutputsDirty();
    }
    RequestRender();
}
