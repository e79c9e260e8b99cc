/*
 * Binds a text input to a multi-line box holding UTF-8 text. IntializeWithInput and SetInputValue
 * fill the box from the input's string through Show. Show also keeps mText and writes the box
 * quietly. A user edit reaches StringChanged, which converts the box's text to UTF-8 into mText
 * and sets the input from it. Reset copies the description's default into the input and the box.
 */
#include "qt/widgets/VorlaneStringInput.h"

#include "inputs/VorlaneInput.h"
#include "qt/forms/SimpleForms.h"
#include "qt/widgets/InputWidgetSupport.h"
#include "qt/widgets/VorlaneTextInput.h"

#include "module/VorlaneReport.h"

#include <hostsdk/Assert.h>
#include <hostsdk/FPValue.h>

#include <QLabel>
#include <QToolButton>

VorlaneStringInput::VorlaneStringInput(QWidget*, Quendra::InputInstanceBase* input)
    : MaxSDK::QMaxParamBlockWidget(nullptr), iInputController(input),
      mForm(std::make_unique<Ui::StringInput>())
{
    // Builds the box, label and reset button from the generated form owned by mForm.
    mForm->setupUi(this);
    connect(mForm->toolButton, &QToolButton::pressed, this, &VorlaneStringInput::ResetDefault);
    // textChanged fires on every edit, so each keystroke stores the whole text and asks for a
    // render.
    connect(mForm->lineEdit, &QTextEdit::textChanged, this, &VorlaneStringInput::StringChanged);
}

VorlaneStringInput::~VorlaneStringInput() = default;

void VorlaneStringInput::IntializeWithInput(Quendra::InputInstanceBase* input)
{
    if (!SetInput(input))
        return;
    setObjectName("DynamicParamRollup");
    if (!input) {
        VorlaneReport("Input");
        return;
    }
    const Quendra::InputDescBase& desc = input->getDesc();
    mForm->label->setText(Vorlane::Text(desc.mLabel));
    // The box is filled only when the input is a string input; otherwise it stays as it was.
    if (const auto* text = dynamic_cast<const Quendra::InputInstanceString*>(input))
        Show(std::string(text->getString().data(), text->getString().size()));
    mForm->lineEdit->setToolTip(Vorlane::Text(desc.mDescription));
    mForm->toolButton->setIcon(Vorlane::ResetIcon());
}

void VorlaneStringInput::SetInputValue(FPValue* value)
{
    // A script gives a host string, the dynamic block a plain text.
    const ParamType2 kind = value ? TypeKindOf(value->type) : TYPE_VOID;
    // A null value maps to TYPE_VOID and is rejected along with any other kind.
    if (kind != TYPE_TSTR && kind != TYPE_STRING) {
        Vorlane::PrintMismatch(L"Mismatch Type - Expected ParamType2::TYPE_TSTR_BR");
        DbgAssert(0);
        return;
    }
    // The box is refilled from the input afterwards, so it shows the stored string rather than the
    // script's.
    VorlaneInput::SetInputFromFPValue(BoundInput(), value);
    // The box shows what the input took.
    if (const auto* text = dynamic_cast<const Quendra::InputInstanceString*>(BoundInput()))
        Show(std::string(text->getString().data(), text->getString().size()));
    RequestRender();
}

void VorlaneStringInput::StringChanged()
{
    auto* input = dynamic_cast<Quendra::InputInstanceString*>(BoundInput());
    if (!input)
        return;
    // The box's text is converted to UTF-8, and the byte count comes from the array, not from a
    // terminating null.
    const QByteArray utf8 = mForm->lineEdit->toPlainText().toUtf8();
    mText.assign(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    input->setString(Quendra::string(mText.data(), mText.size()));
    RequestRender();
}

void VorlaneStringInput::ResetDefault()
{
    auto* input = dynamic_cast<Quendra::InputInstanceString*>(BoundInput());
    if (!input)
        return;
    // The default is copied into a std::string, which both the input and the box are then set
    // from.
    const auto& fallback = static_cast<const Quendra::InputDescString&>(input->getDesc()).mDefaultValue;
    const std::string text(fallback.data(), fallback.size());
    input->setString(Quendra::string(text.data(), text.size()));
    // Quiet through Show, so StringChanged does not store the default a second time.
    Show(text);
    RequestRender();
}

void VorlaneStringInput::Show(const std::string& utf8)
{
    // mText always matches the text last shown from code.
    mText = utf8;
    Vorlane::SetQuietly(mForm->lineEdit, [&utf8](VorlaneTextInput* box) {
        box->setPlainText(QString::fromUtf8(utf8.data(), static_cast<int>(utf8.size())));
    });
}
