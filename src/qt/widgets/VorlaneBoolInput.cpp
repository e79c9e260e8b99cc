/*
 * Keeps a check box in step with an integer or float input treated as a toggle. The helpers read
 * the current or default state and write 1 or 0 into whichever of the two kinds the input is. User
 * toggles and resets go through the slots; script values go through SetInputValue. Each path ends
 * with a render request, and any check box update made from code is quiet so that it does not
 * re-enter BoolValueChanged.
 */
#include "qt/widgets/VorlaneBoolInput.h"

#include "inputs/VorlaneInput.h"
#include "qt/forms/SimpleForms.h"
#include "qt/widgets/InputWidgetSupport.h"

#include "module/VorlaneReport.h"

#include <hostsdk/Assert.h>
#include <hostsdk/FPValue.h>

#include <QCheckBox>
#include <QLabel>
#include <QToolButton>

namespace {
// The toggle's state of an integer or float input; false for any other kind.
bool IsOn(Quendra::InputInstanceBase* input)
{
    // Only a value of exactly 1 counts as on, so an integer value of 2 shows as unchecked.
    if (const auto* ints = Vorlane::Numerical<int>(input))
        return ints->mValue == 1;
    if (const auto* floats = Vorlane::Numerical<float>(input))
        return floats->mValue == 1.0f;
    return false;
}

// Reads the default from the typed description by the same rule as IsOn, so the reset shows what
// restoreDefault will store.
bool DefaultOn(Quendra::InputInstanceBase* input)
{
    if (const auto* ints = Vorlane::Numerical<int>(input))
        return ints->getTypedDesc().mDefaultValue == 1;
    if (const auto* floats = Vorlane::Numerical<float>(input))
        return floats->getTypedDesc().mDefaultValue == 1.0f;
    return false;
}

// Stores 1 or 0 when it differs, and marks the altered outputs dirty.
void Store(Quendra::InputInstanceBase* input, bool on)
{
    // The comparison before each write keeps an unchanged toggle from dirtying the outputs.
    if (auto* ints = Vorlane::Numerical<int>(input)) {
        if (ints->mValue != (on ? 1 : 0)) {
            ints->mValue = on ? 1 : 0;
            ints->markAlteredOutputsDirty();
        }
    } else if (auto* floats = Vorlane::Numerical<float>(input)) {
        if (floats->mValue != (on ? 1.0f : 0.0f)) {
            floats->mValue = on ? 1.0f : 0.0f;
            floats->markAlteredOutputsDirty();
        }
    }
}
} // namespace

// The parent argument is ignored and no input is bound here; IntializeWithInput does the binding.
VorlaneBoolInput::VorlaneBoolInput(QWidget*, Quendra::InputInstanceBase* input)
    : MaxSDK::QMaxParamBlockWidget(nullptr), iInputController(input), mForm(std::make_unique<Ui::BoolInput>())
{
    // setupUi creates the form's controls, so it must run before they are connected.
    mForm->setupUi(this);
    connect(mForm->toolButton, &QToolButton::pressed, this, &VorlaneBoolInput::ResetDefault);
    connect(mForm->checkBox, &QCheckBox::toggled, this, &VorlaneBoolInput::BoolValueChanged);
}

VorlaneBoolInput::~VorlaneBoolInput() = default;

void VorlaneBoolInput::IntializeWithInput(Quendra::InputInstanceBase* input)
{
    // When SetInput refuses the input, the widget is left untouched.
    if (!SetInput(input))
        return;
    setObjectName("DynamicParamRollup");
    // A null input is reported, and the label, name and check state remain as setupUi left them.
    if (!input) {
        VorlaneReport("Input");
        return;
    }
    const Quendra::InputDescBase& desc = input->getDesc();
    mForm->checkBox->setObjectName(Vorlane::Text(desc.mIdentifier));
    mForm->label->setText(Vorlane::Text(desc.mLabel));
    const bool on = IsOn(input);
    // A quiet set, so the initial state is not written back to the input.
    Vorlane::SetQuietly(mForm->checkBox, [on](QCheckBox* box) { box->setChecked(on); });
    mForm->checkBox->setToolTip(Vorlane::Text(desc.mDescription));
    mForm->toolButton->setIcon(Vorlane::ResetIcon());
}

void VorlaneBoolInput::SetInputValue(FPValue* value)
{
    if (!value || TypeKindOf(value->type) != TYPE_BOOL) {
        Vorlane::PrintMismatch(L"Mismatch Type - Expected ParamType::TYPE_BOOL");
        DbgAssert(0);
        return;
    }
    // Only the low byte of i decides the state: nonzero means on.
    const bool on = static_cast<unsigned char>(value->i) != 0;
    Quendra::InputInstanceBase* input = BoundInput();
    // Integer inputs take the script value through the shared setter; float inputs go through
    // Store so that they get 1.0 or 0.0.
    if (Vorlane::Numerical<int>(input))
        VorlaneInput::SetInputFromFPValue(input, value);
    else
        Store(input, on);
    Vorlane::SetQuietly(mForm->checkBox, [on](QCheckBox* box) { box->setChecked(on); });
    RequestRender();
}

// With no bound input the click is dropped and nothing is rendered.
void VorlaneBoolInput::BoolValueChanged(bool on)
{
    Quendra::InputInstanceBase* input = BoundInput();
    if (!input)
        return;
    Store(input, on);
    RequestRender();
}

void VorlaneBoolInput::ResetDefault()
{
    Quendra::InputInstanceBase* input = BoundInput();
    if (!input)
        return;
    // The default is read before restoreDefault, and the check box is set quietly so that the
    // reset does not go through BoolValueChanged.
    const bool on = DefaultOn(input);
    Vorlane::SetQuietly(mForm->checkBox, [on](QCheckBox* box) { box->setChecked(on); });
    input->restoreDefault();
    RequestRender();
}
