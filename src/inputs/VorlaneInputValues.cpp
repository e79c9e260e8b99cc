// Values that arrive by identifier or as host values: from scripts, from the dynamic block's accessor and
// from the input widgets.
#include "inputs/VorlaneInput.h"

#include "inputs/OutputSizeControl.h"
#include "inputs/iInputController.h"
#include "module/VorlaneNumbers.h"
#include "module/VorlaneText.h"
#include "settings/OutputSize.h"
#include "texmap/VorlaneTexMap.h"

#include <vorlane/framework/inputdesc.h>
#include <vorlane/framework/inputinstance.h>

#include <hostsdk/Interval.h>
#include <hostsdk/Listener.h>
#include <hostsdk/MaxException.h>

#include <cmath>
#include <string>

using Quendra::InputInstanceBase;
namespace Math = Quendra::Math;

namespace {
// The components of a point or colour value. Colours are marked: a four-component input takes their red,
// green and blue with an alpha of 1.
struct Components
{
    float value[4] = {};
    int count = 0;
    bool colour = false;
};

Components ReadComponents(const FPValue& host)
{
    Components c;
    switch (TypeKindOf(host.type)) {
    case TYPE_POINT2:
        if (host.p2)
            c = {{host.p2->x, host.p2->y}, 2, false};
        break;
    case TYPE_POINT3:
        if (host.p)
            c = {{host.p->x, host.p->y, host.p->z}, 3, false};
        break;
    case TYPE_POINT4:
        if (host.p4)
            c = {{host.p4->x, host.p4->y, host.p4->z, host.p4->w}, 4, false};
        break;
    case TYPE_RGBA:
    case TYPE_COLOR:
        if (host.clr)
            c = {{host.clr->r, host.clr->g, host.clr->b}, 3, true};
        break;
    case TYPE_FRGBA:
        if (host.aclr)
            c = {{host.aclr->r, host.aclr->g, host.aclr->b, host.aclr->a}, 4, true};
        break;
    default: break;
    }
    return c;
}

// The components an input of n components takes from a host value, or false when the value is of another
// kind: a point of n components, for three components any colour, for four a colour with an alpha of 1.
bool ComponentsFor(const FPValue& host, std::size_t n, float (&out)[4])
{
    Components c = ReadComponents(host);
    if (c.colour && n == 3)
        c.count = 3;
    if (c.colour && n == 4)
        c.value[3] = 1.0f, c.count = 4;
    if (c.count != static_cast<int>(n))
        return false;
    for (std::size_t i = 0; i < n; ++i)
        out[i] = c.value[i];
    return true;
}

// A float component as the input's component type: integers truncated toward zero and held to the int
// range. False for a NaN, which leaves the component as it is.
bool Convert(float from, float& to)
{
    if (std::isnan(from))
        return false;
    to = from;
    return true;
}
bool Convert(float from, int& to)
{
    const std::optional<int> truncated = Vorlane::TruncateToInt(from);
    if (truncated)
        to = *truncated;
    return truncated.has_value();
}

template <class T> bool Store(Quendra::InputInstanceNumerical<T>& input, const T& value)
{
    if (!(input.mValue != value))
        return false;
    input.setValue(value);
    return true;
}

template <class T, std::size_t N> bool StoreVector(InputInstanceBase& input, const FPValue& host)
{
    auto* numerical = dynamic_cast<Quendra::InputInstanceNumerical<Math::Vector<T, N>>*>(&input);
    float source[4];
    if (!numerical || !ComponentsFor(host, N, source))
        return false;
    Math::Vector<T, N> value = numerical->mValue;
    for (std::size_t i = 0; i < N; ++i)
        Convert(source[i], value[i]);
    return Store(*numerical, value);
}

// A number of any kind (float, int, bool) for a scalar input.
template <class T> bool StoreScalar(InputInstanceBase& input, const FPValue& host)
{
    auto* numerical = dynamic_cast<Quendra::InputInstanceNumerical<T>*>(&input);
    if (!numerical)
        return false;
    T value = numerical->mValue;
    switch (TypeKindOf(host.type)) {
    case TYPE_FLOAT: Convert(host.f, value); break;
    case TYPE_INT:
    case TYPE_BOOL: value = static_cast<T>(host.i); break;
    default: return false;
    }
    return Store(*numerical, value);
}

bool StoreString(InputInstanceBase& input, const FPValue& host)
{
    auto* text = dynamic_cast<Quendra::InputInstanceString*>(&input);
    const MCHAR* source = nullptr;
    switch (TypeKindOf(host.type)) {
    case TYPE_STRING:
    case TYPE_FILENAME: source = host.s; break;
    case TYPE_TSTR: source = host.tstr ? host.tstr->data() : nullptr; break;
    default: break;
    }
    if (!text || !source)
        return false;
    const std::string bytes = EncodeUtf8(source);
    const Quendra::string value(bytes.begin(), bytes.end());
    if (value == text->getString())
        return false;
    text->setString(value);
    return true;
}

// The identifier of the input a dynamic parameter or script names: "randomseed" and "outputsize" stand
// for the system inputs.
std::string InputIdentifier(const MCHAR* name)
{
    std::string identifier = EncodeUtf8(name);
    if (identifier == "randomseed" || identifier == "outputsize")
        identifier.insert(0, 1, '$');
    return identifier;
}
} // namespace

void VorlaneInput::SetInputByIdentifier(const MCHAR* identifier, const FPValue* value)
{
    if (!identifier || !value || !mParentVorlane)
        return;
    const std::string bytes = InputIdentifier(identifier);
    if (bytes == "$outputsize") {
        // Held as base-2 logarithms, set as a size: checked, and shown by the output-size rollup.
        float log2[4];
        if (!ComponentsFor(*value, 2, log2))
            return;
        const auto side = [](float component) {
            return Vorlane::OutputSideOfLog2(Vorlane::TruncateToInt(component).value_or(-1));
        };
        SetOutputSize(side(log2[0]), side(log2[1]));
        mParentVorlane->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
        return;
    }
    for (iInputController* controller : mInputControllers) {
        const InputInstanceBase* input = controller->GetInput();
        if (input && std::string_view(input->getDesc().mIdentifier) == bytes) {
            controller->SetInputValue(const_cast<FPValue*>(value));
            return;
        }
    }
    InputInstanceBase* input = mParentVorlane->GetInputByIdentifier(bytes);
    if (!input)
        return;
    // Refused as the list refuses it, so that what the input holds never depends on an open panel.
    const std::vector<ComboItem>* items = GetComboBoxItems(GetParamIdForInput(input));
    if (items && TypeKindOf(value->type) == TYPE_INT && !TakesComboValue(*items, input, value->i))
        return;
    SetInputFromFPValue(input, value);
    mParentVorlane->RenderSelectedGraph();
    mParentVorlane->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
}

bool VorlaneInput::TakesComboValue(const std::vector<ComboItem>& items, const InputInstanceBase* input,
                                   int value)
{
    for (const ComboItem& item : items)
        if (item.value == value)
            return true;
    const std::wstring identifier = input ? DecodeUtf8(input->getDesc().mIdentifier) : std::wstring();
    const std::wstring message =
        L"Attempted to set combobox property: " + identifier + L" to a value out of its range.";
    mputs(message.c_str());
    return false;
}

bool VorlaneInput::SetInputFromFPValue(InputInstanceBase* input, const FPValue* value)
{
    if (!input || !value)
        return false;
    switch (input->getDesc().mType) {
    case Quendra::InputType_Float: return StoreScalar<float>(*input, *value);
    case Quendra::InputType_Integer: return StoreScalar<int>(*input, *value);
    case Quendra::InputType_Float2: return StoreVector<float, 2>(*input, *value);
    case Quendra::InputType_Float3: return StoreVector<float, 3>(*input, *value);
    case Quendra::InputType_Float4: return StoreVector<float, 4>(*input, *value);
    case Quendra::InputType_Integer2: return StoreVector<int, 2>(*input, *value);
    case Quendra::InputType_Integer3: return StoreVector<int, 3>(*input, *value);
    case Quendra::InputType_Integer4: return StoreVector<int, 4>(*input, *value);
    case Quendra::InputType_String: return StoreString(*input, *value);
    default: return false; // images come as bitmaps
    }
}

void VorlaneInput::SetOutputSize(int width, int height)
{
    if (!mParentVorlane)
        return;
    auto* size =
        dynamic_cast<Quendra::InputInstanceInt2*>(mParentVorlane->GetInputByIdentifier("$outputsize"));
    if (!size)
        return;
    Vorlane::CheckOutputSize(width, height);
    Math::Vector2<int> log2;
    log2[0] = Vorlane::FloorLog2(width);
    log2[1] = Vorlane::FloorLog2(height);
    if (size->mValue == log2)
        return;
    size->setValue(log2);
    if (mOutputSettings)
        mOutputSettings->ShowOutputSize();
    mParentVorlane->RenderSelectedGraph();
}

namespace {
// The components of a numerical input as floats; false for another input.
template <class T, std::size_t N> bool ReadComponentsOf(const InputInstanceBase& input, float (&out)[4])
{
    const auto* numerical = dynamic_cast<const Quendra::InputInstanceNumerical<Math::Vector<T, N>>*>(&input);
    if (!numerical)
        return false;
    for (std::size_t i = 0; i < N; ++i)
        out[i] = static_cast<float>(numerical->mValue[i]);
    return true;
}

// The input's value as up to four floats, with their count; 0 for an input that holds no numbers.
int NumbersOf(const InputInstanceBase& input, float (&out)[4])
{
    if (const auto* value = dynamic_cast<const Quendra::InputInstanceNumerical<float>*>(&input)) {
        out[0] = value->mValue;
        return 1;
    }
    if (const auto* value = dynamic_cast<const Quendra::InputInstanceNumerical<int>*>(&input)) {
        out[0] = static_cast<float>(value->mValue);
        return 1;
    }
    if (ReadComponentsOf<float, 2>(input, out) || ReadComponentsOf<int, 2>(input, out))
        return 2;
    if (ReadComponentsOf<float, 3>(input, out) || ReadComponentsOf<int, 3>(input, out))
        return 3;
    if (ReadComponentsOf<float, 4>(input, out) || ReadComponentsOf<int, 4>(input, out))
        return 4;
    return 0;
}
} // namespace

void VorlaneInput::ReadParamFromInput(ParamID id, ParamType2 type, PB2Value& value)
{
    const InputInstanceBase* input = GetInputForParamId(id);
    const auto names = mParamNamesById.find(id);
    if (!input || names == mParamNamesById.end())
        return;
    if (type == TYPE_STRING) {
        if (const auto* text = dynamic_cast<const Quendra::InputInstanceString*>(input)) {
            names->second->text = MSTR(DecodeUtf8(text->getString()));
            value.s = names->second->text.data();
        }
        return;
    }
    float n[4] = {};
    const int count = NumbersOf(*input, n);
    if (count == 0)
        return;
    // The output size is set in pixels and held as base-2 logarithms.
    if (names->second->internalName == MSTR(L"outputsize") && count == 2) {
        n[0] = std::ldexp(1.0f, static_cast<int>(n[0]));
        n[1] = std::ldexp(1.0f, static_cast<int>(n[1]));
    }
    switch (type) {
    case TYPE_FLOAT:
        if (count == 1)
            value.f = n[0];
        break;
    case TYPE_INT:
    case TYPE_BOOL:
        if (count == 1)
            value.i = Vorlane::TruncateToInt(n[0]).value_or(0);
        break;
    case TYPE_POINT2:
        if (count == 2 && value.p2)
            *value.p2 = Point2(n[0], n[1]);
        break;
    case TYPE_POINT3:
        if (count == 3 && value.p)
            *value.p = Point3(n[0], n[1], n[2]);
        break;
    case TYPE_POINT4:
        if (count == 4 && value.p4)
            *value.p4 = Point4(n[0], n[1], n[2], n[3]);
        break;
    case TYPE_FRGBA:
        // A three-component input has no alpha: its colour is opaque, whatever alpha was given.
        if (count >= 3 && value.aclr)
            *value.aclr = AColor(n[0], n[1], n[2], count == 4 ? n[3] : 1.0f);
        break;
    default: break;
    }
}
