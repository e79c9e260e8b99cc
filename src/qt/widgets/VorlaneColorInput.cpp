/*
 * Shows a float3 or float4 input in the host's colour swatch. ColorOf reads either the current
 * value or the default into an AColor for the swatch. A colour picked by the user is sent through
 * the texture map's script interface and comes back through SetInputValue, which stores it and
 * redraws the swatch. The swatch is created without a parent and is owned by the form's grid only
 * once the widget is bound; the destructor deletes it otherwise.
 */
#include "qt/widgets/VorlaneColorInput.h"

#include "inputs/VorlaneInput.h"
#include "qt/forms/SimpleForms.h"
#include "qt/style/VorlaneStyleSheets.h"
#include "qt/widgets/InputWidgetSupport.h"
#include "script/IVorlaneTexMap.h"
#include "texmap/VorlaneTexMap.h"

#include <vorlane/framework/mathvector.h>

#include "module/VorlaneReport.h"
#include "module/VorlaneText.h"

#include <hostsdk/Assert.h>
#include <hostsdk/FPValue.h>
#include <hostsdk/qt/QMaxColorSwatch.h>

#include <QGridLayout>
#include <QLabel>
#include <QToolButton>

namespace {
using Float3 = Quendra::Math::Vector3<float>;
using Float4 = Quendra::Math::Vector4<float>;

// The colour of a float3 value (alpha 1) or a float4 value.
bool ColorOf(Quendra::InputInstanceBase* input, bool defaultValue, AColor& color)
{
    // The float3 kind is tried first; defaultValue selects the description's default instead of
    // the current value.
    if (const auto* three = Vorlane::Numerical<Float3>(input)) {
        const Float3& v = defaultValue ? three->getTypedDesc().mDefaultValue : three->mValue;
        color = AColor(v[0], v[1], v[2], 1.0f);
        return true;
    }
    if (const auto* four = Vorlane::Numerical<Float4>(input)) {
        const Float4& v = defaultValue ? four->getTypedDesc().mDefaultValue : four->mValue;
        color = AColor(v[0], v[1], v[2], v[3]);
        return true;
    }
    return false;
}
} // namespace

// The swatch is created before setupUi and stays parentless until IntializeWithInput adds it to
// the grid.
VorlaneColorInput::VorlaneColorInput(QWidget*, Quendra::InputInstanceBase* input)
    : MaxSDK::QMaxParamBlockWidget(nullptr), iInputController(input),
      mForm(std::make_unique<Ui::ColorInput>()), mSwatch(new MaxSDK::QMaxColorSwatch)
{
    mForm->setupUi(this);
    connect(mForm->toolButton, &QToolButton::pressed, this, &VorlaneColorInput::ResetDefault);
    connect(mSwatch, &MaxSDK::QMaxColorSwatch::valueChanged, this, &VorlaneColorInput::ColorChanged);
    // The style sheet is built here, so it carries the host's colours at construction time.
    mSwatch->setStyleSheet(BuildWidgetStyleSheet());
}

// Once the grid has adopted the swatch, Qt's parent ownership deletes it, so this only handles the
// unbound case.
VorlaneColorInput::~VorlaneColorInput()
{
    if (!mSwatch->parent())
        delete mSwatch; // never placed: the widget was not bound
}

void VorlaneColorInput::IntializeWithInput(Quendra::InputInstanceBase* input)
{
    if (!SetInput(input))
        return;
    setObjectName("DynamicParamRollup");
    if (!input) {
        VorlaneReport("Input");
        return;
    }
    const Quendra::InputDescBase& desc = input->getDesc();
    AColor color;
    // For any other kind the swatch keeps its initial colour.
    if (ColorOf(input, false, color))
        Vorlane::SetQuietly(mSwatch, [&color](MaxSDK::QMaxColorSwatch* s) { s->setValue(color); });
    mForm->label->setText(Vorlane::Text(desc.mLabel));
    // The grid adds the swatch at row 1, column 0 and becomes its owner.
    mForm->gridLayout->addWidget(mSwatch, 1, 0, 1, 1);
    mSwatch->setToolTip(Vorlane::Text(desc.mDescription));
    mForm->toolButton->setIcon(Vorlane::ResetIcon());
}

void VorlaneColorInput::SetInputValue(FPValue* value)
{
    // A null value maps to TYPE_VOID, so it falls into the mismatch branch.
    const ParamType2 kind = value ? TypeKindOf(value->type) : TYPE_VOID;
    if (kind != TYPE_COLOR && kind != TYPE_FRGBA) {
        Vorlane::PrintMismatch(L"Mismatch Type - Expected TYPE_COLOR or TYPE_FRGBA");
        DbgAssert(0);
        return;
    }
    VorlaneInput::SetInputFromFPValue(BoundInput(), value);
    // The swatch shows what the input took: a colour is stored opaque, whatever alpha it came with.
    AColor shown;
    if (ColorOf(BoundInput(), false, shown))
        Vorlane::SetQuietly(mSwatch, [&shown](MaxSDK::QMaxColorSwatch* s) { s->setValue(shown); });
    RequestRender();
}

// Without a bound input or a live map, the pick is dropped.
void VorlaneColorInput::ColorChanged()
{
    Quendra::InputInstanceBase* input = BoundInput();
    VorlaneTexMap* map = LiveMap();
    if (!input || !map)
        return;
    // As a script sets a colour, through the map's script interface: the colour comes back to SetInputValue
    // by the input's identifier.
    auto* script = static_cast<IVorlaneTexMap*>(map->GetInterface(IVORLANETEXMAP_INTERFACE_ID));
    if (!script)
        return;
    // Only red, green and blue are sent, so the swatch's alpha does not reach the input.
    const AColor picked = mSwatch->value();
    script->setInputColor(Color(picked.r, picked.g, picked.b),
                          MSTR(DecodeUtf8(input->getDesc().mIdentifier)));
}

// restoreDefault runs only for the two colour kinds, but a render is requested in every case where
// an input is bound.
void VorlaneColorInput::ResetDefault()
{
    Quendra::InputInstanceBase* input = BoundInput();
    if (!input)
        return;
    AColor color;
    if (ColorOf(input, true, color)) {
        Vorlane::SetQuietly(mSwatch, [&color](MaxSDK::QMaxColorSwatch* s) { s->setValue(color); });
        input->restoreDefault();
    }
    RequestRender();
}
