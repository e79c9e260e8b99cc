/*
 * Binds an integer input to a combo box whose items carry integer values as item data.
 * SetComboItems stores the items, and IntializeWithInput adds them to the list and selects the
 * input's value through IndexOf. A user's pick reaches ComboSelectionChanged, which stores the
 * picked item's value. A script value goes through SetInputValue, which lets
 * VorlaneInput::TakesComboValue accept it first. Reset moves the list to the default's item and
 * restores the default. Every path that reaches the input asks for a render, changed or not.
 */
#include "qt/widgets/VorlaneComboInput.h"

#include "qt/forms/SimpleForms.h"
#include "qt/widgets/InputWidgetSupport.h"
#include "qt/widgets/VorlaneComboEdit.h"

#include "module/VorlaneReport.h"
#include "module/VorlaneText.h"

#include <hostsdk/Assert.h>
#include <hostsdk/FPValue.h>

#include <QLabel>
#include <QToolButton>

namespace {
using IntInput = Quendra::InputInstanceNumerical<int>;
} // namespace

VorlaneComboInput::VorlaneComboInput(QWidget*, Quendra::InputInstanceBase* input)
    : MaxSDK::QMaxParamBlockWidget(nullptr), iInputController(input),
      mForm(std::make_unique<Ui::ComboInput>())
{
    // The generated form, owned by mForm, builds the label, list and reset button onto this
    // widget.
    mForm->setupUi(this);
    connect(mForm->toolButton, &QToolButton::pressed, this, &VorlaneComboInput::ResetDefault);
    // qOverload picks the int overload of currentIndexChanged, so the slot receives the new row
    // index.
    connect(mForm->comboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &VorlaneComboInput::ComboSelectionChanged);
}

VorlaneComboInput::~VorlaneComboInput() = default;

void VorlaneComboInput::SetComboItems(const std::vector<VorlaneInput::ComboItem>& items)
{
    // Replaces any earlier items, but the list only shows them once IntializeWithInput adds them.
    mItems = items;
}

void VorlaneComboInput::IntializeWithInput(Quendra::InputInstanceBase* input)
{
    if (!SetInput(input))
        return;
    setObjectName("DynamicParamRollup");
    if (!input) {
        VorlaneReport("Input");
        return;
    }
    // Numerical yields null for an input that is not an integer one; the list then selects as if
    // the value were 0.
    const IntInput* value = Vorlane::Numerical<int>(input);
    const int current = value ? value->mValue : 0;
    Vorlane::SetQuietly(mForm->comboBox, [this, current](QComboBox* list) {
        for (const VorlaneInput::ComboItem& item : mItems)
            list->addItem(QString::fromStdWString(item.label.ToStdWString()), item.value);
        // IndexOf gives -1 when no item has the value, and index -1 leaves the list with no
        // current item; for example, items valued 1, 2 and 4 with a value of 3 show nothing.
        list->setCurrentIndex(IndexOf(current));
    });
    const Quendra::InputDescBase& desc = input->getDesc();
    mForm->label->setText(Vorlane::Text(desc.mLabel));
    mForm->comboBox->setToolTip(Vorlane::Text(desc.mDescription));
    mForm->toolButton->setIcon(Vorlane::ResetIcon());
}

void VorlaneComboInput::SetInputValue(FPValue* value)
{
    if (!value || (value->type != TYPE_INT && value->type != TYPE_INT_BR)) {
        Vorlane::PrintMismatch(L"Mismatch Type - Expected ParamType::TYPE_INTorParamType2::TYPE_INT_BR");
        DbgAssert(0);
        return;
    }
    // The value is checked against the items before anything is stored, so a refused number leaves
    // both the input and the list as they were.
    if (!VorlaneInput::TakesComboValue(mItems, BoundInput(), value->i))
        return;
    const int index = IndexOf(value->i);
    VorlaneInput::SetInputFromFPValue(BoundInput(), value);
    // Set quietly so ComboSelectionChanged does not store the item's value a second time.
    Vorlane::SetQuietly(mForm->comboBox, [index](QComboBox* list) { list->setCurrentIndex(index); });
    RequestRender();
}

void VorlaneComboInput::ComboSelectionChanged(int index)
{
    IntInput* input = Vorlane::Numerical<int>(BoundInput());
    if (!input)
        return;
    bool converts = false;
    // Index -1 (no current item) or item data that does not convert to int both give 0.
    const int chosen = index >= 0 ? mForm->comboBox->itemData(index).toInt(&converts) : 0;
    const int value = converts ? chosen : 0;
    // Outputs are marked dirty only on a real change, but a render is asked for either way.
    if (input->mValue != value) {
        input->mValue = value;
        input->markAlteredOutputsDirty();
    }
    RequestRender();
}

void VorlaneComboInput::ResetDefault()
{
    IntInput* input = Vorlane::Numerical<int>(BoundInput());
    if (!input)
        return;
    // A default that no item carries gives -1, so the list shows nothing while restoreDefault
    // still stores the default.
    const int index = IndexOf(input->getTypedDesc().mDefaultValue);
    // The list moves quietly first, so the slot does not store an item value over the restored
    // default.
    Vorlane::SetQuietly(mForm->comboBox, [index](QComboBox* list) { list->setCurrentIndex(index); });
    input->restoreDefault();
    RequestRender();
}

int VorlaneComboInput::IndexOf(int value) const
{
    // A linear scan in list order, so with duplicate values the first such item wins.
    for (int i = 0; i < mForm->comboBox->count(); ++i) {
        bool converts = false;
        // The converts test keeps an item whose data is not an integer (toInt gives 0) from
        // matching the value 0.
        if (mForm->comboBox->itemData(i).toInt(&converts) == value && converts)
            return i;
    }
    return -1;
}
