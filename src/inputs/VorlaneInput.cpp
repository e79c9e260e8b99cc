// The dynamic parameter block: one host parameter per input of the selected graph.
#include "inputs/VorlaneInput.h"

#include "inputs/iInputController.h"
#include "module/VorlaneTexMapClassDesc.h"
#include "module/VorlaneText.h"
#include "texmap/VorlaneTexMap.h"
#include "texmap/VorlaneTexMapBlocks.h"

#include <vorlane/framework/graphdesc.h>
#include <vorlane/framework/graphinstance.h>
#include <vorlane/framework/inputdesc.h>
#include <vorlane/framework/inputinstance.h>

#include <hostsdk/Assert.h>
#include <hostsdk/Point.h>

#include <algorithm>
#include <cmath>

using Quendra::InputInstanceBase;

namespace {
constexpr BlockID kDynamicBlockId = 2;
constexpr int kDynamicBlockFlags = 32;
// Texture parameters get P_SUBANIM where the others get P_ANIMATABLE; both carry P_COMPUTED_NAME.
constexpr int kTexmapParamFlags = P_SUBANIM | P_COMPUTED_NAME;
constexpr int kParamFlags = P_ANIMATABLE | P_COMPUTED_NAME;

// Null when the input is not of that numeric type, and every caller then skips the option.
template <class T> const Quendra::InputInstanceNumerical<T>* Numerical(const InputInstanceBase& input)
{
    return dynamic_cast<const Quendra::InputInstanceNumerical<T>*>(&input);
}

// The names of the two system inputs whose parameters drop the "$".
const wchar_t* ParamNameOfIdentifier(const std::wstring& identifier)
{
    // Any other identifier gives null, and AddDynamicParam then uses the identifier as it stands,
    // "$" included.
    if (identifier == L"$outputsize")
        return L"outputsize";
    if (identifier == L"$randomseed")
        return L"randomseed";
    return nullptr;
}

Point2 ToPoint(const Quendra::Math::Vector2<float>& v)
{
    return Point2(v[0], v[1]);
}
Point3 ToPoint(const Quendra::Math::Vector3<float>& v)
{
    return Point3(v[0], v[1], v[2]);
}
Point4 ToPoint(const Quendra::Math::Vector4<float>& v)
{
    return Point4(v[0], v[1], v[2], v[3]);
}
Point2 ToPoint(const Quendra::Math::Vector2<int>& v)
{
    // Integer vectors are turned into floats, because the points are built from float components.
    return Point2(float(v[0]), float(v[1]));
}
Point3 ToPoint(const Quendra::Math::Vector3<int>& v)
{
    return Point3(float(v[0]), float(v[1]), float(v[2]));
}
Point4 ToPoint(const Quendra::Math::Vector4<int>& v)
{
    return Point4(float(v[0]), float(v[1]), float(v[2]), float(v[3]));
}

// The input's current value as default and its description's range, as points.
template <class T>
void SetPointDefaultAndRange(ParamBlockDesc2& desc, ParamID id, const InputInstanceBase& input)
{
    // Neither default nor range is set when the input is not of type T.
    if (const auto* value = Numerical<T>(input)) {
        const auto& description = value->getTypedDesc();
        desc.ParamOption(id, p_default, ToPoint(value->mValue), p_end);
        desc.ParamOption(id, p_range, ToPoint(description.mMinValue), ToPoint(description.mMaxValue), p_end);
    }
}

// A colour swatch over a float3 input: the three components and an alpha of 1.
void SetColorDefaultAndRange(ParamBlockDesc2& desc, ParamID id, const InputInstanceBase& input)
{
    using Vector3 = Quendra::Math::Vector3<float>;
    if (const auto* value = Numerical<Vector3>(input)) {
        // Alpha is always 1: a value of (0.5, 0.2, 0.1) becomes the colour (0.5, 0.2, 0.1, 1).
        const auto color = [](const Vector3& v) { return AColor(v[0], v[1], v[2], 1.0f); };
        const auto& description = value->getTypedDesc();
        desc.ParamOption(id, p_default, color(value->mValue), p_end);
        desc.ParamOption(id, p_range, color(description.mMinValue), color(description.mMaxValue), p_end);
    }
}

// The output size is set in pixels (its input holds base-2 logarithms), and so defaults to its size in
// pixels; the sizes it takes are the output size's to check.
void SetOutputSizeDefault(ParamBlockDesc2& desc, ParamID id, const InputInstanceBase& input)
{
    if (const auto* value = Numerical<Quendra::Math::Vector2<int>>(input)) {
        // ldexp(1, n) is 2 to the n, so a stored (10, 11) defaults to 1024 by 2048 pixels. No
        // range is set here.
        const Point2 pixels(std::ldexp(1.0f, value->mValue[0]), std::ldexp(1.0f, value->mValue[1]));
        desc.ParamOption(id, p_default, pixels, p_end);
    }
}

void SetDefaultAndRange(ParamBlockDesc2& desc, ParamID id, ParamType2 type, const InputInstanceBase& input)
{
    const Quendra::InputDescBase& description = input.getDesc();
    // A toggle holds one number: a toggle over a vector input keeps the type's zero.
    if (type == TYPE_BOOL && Quendra::getComponentCount(description.mType) > 1)
        return;
    // Types not listed leave the parameter with neither a default nor a range.
    switch (description.mType) {
    case Quendra::InputType_Float:
        if (const auto* value = Numerical<float>(input)) {
            const auto& d = value->getTypedDesc();
            desc.ParamOption(id, p_default, double(value->mValue), p_end);
            desc.ParamOption(id, p_range, double(d.mMinValue), double(d.mMaxValue), p_end);
        }
        break;
    case Quendra::InputType_Integer:
        if (const auto* value = Numerical<int>(input)) {
            const auto& d = value->getTypedDesc();
            desc.ParamOption(id, p_default, value->mValue, p_end);
            desc.ParamOption(id, p_range, d.mMinValue, d.mMaxValue, p_end);
        }
        break;
    case Quendra::InputType_Float2:
        SetPointDefaultAndRange<Quendra::Math::Vector2<float>>(desc, id, input);
        break;
    case Quendra::InputType_Float3:
        if (type == TYPE_FRGBA)
            SetColorDefaultAndRange(desc, id, input);
        else
            SetPointDefaultAndRange<Quendra::Math::Vector3<float>>(desc, id, input);
        break;
    case Quendra::InputType_Float4:
        SetPointDefaultAndRange<Quendra::Math::Vector4<float>>(desc, id, input);
        break;
    case Quendra::InputType_Integer2:
        SetPointDefaultAndRange<Quendra::Math::Vector2<int>>(desc, id, input);
        break;
    case Quendra::InputType_Integer3:
        SetPointDefaultAndRange<Quendra::Math::Vector3<int>>(desc, id, input);
        break;
    case Quendra::InputType_Integer4:
        SetPointDefaultAndRange<Quendra::Math::Vector4<int>>(desc, id, input);
        break;
    // Image inputs get a texmap button and no default.
    case Quendra::InputType_Image: desc.ParamOption(id, p_ui, TYPE_TEXMAPBUTTON, 0, p_end); break;
    case Quendra::InputType_String:
        if (const auto* text = dynamic_cast<const Quendra::InputInstanceString*>(&input))
            desc.ParamOption(id, p_default, MSTR(DecodeUtf8(text->getString())), p_end);
        break;
    default: break;
    }
}
} // namespace

void VorlaneInput::CreateDynamicParamBlockDesc()
{
    // Debug builds assert; release builds return without making anything.
    DbgAssert(mParentVorlane);
    if (!mParentVorlane)
        return;
    // The description is made once per map and then reused; later calls only empty it.
    if (!mParentVorlane->GetDynamicBlockDesc()) {
        mParentVorlane->SetDynamicBlockDesc(
            std::make_unique<ParamBlockDesc2>(kDynamicBlockId, L"DynamicParamRollup", 0,
                                              GetVorlaneTexMapClassDesc(), kDynamicBlockFlags, p_end));
    }
    ClearDynamicParams(mParentVorlane->GetDynamicBlockDesc());
}

void VorlaneInput::ClearDynamicParams(ParamBlockDesc2* desc)
{
    if (!desc)
        return;
    // Every table kept per parameter is emptied along with the parameters, so no ID from the old
    // graph survives.
    mInputControllers.clear();
    // Deletes from the last index, so the indices still to go stay valid as the count drops.
    while (desc->Count() > 0)
        desc->DeleteParam(desc->IndextoID(desc->Count() - 1));
    mParamNamesById.clear();
    mComboItemsByParamId.clear();
    mParamIdsByInput.clear();
}

void VorlaneInput::CreateInputsWithGraphs()
{
    ParamBlockDesc2* desc = mParentVorlane ? mParentVorlane->GetDynamicBlockDesc() : nullptr;
    if (!desc) {
        DbgAssert(false);
        return;
    }
    // Combo entries are added with emplace and would otherwise survive from an earlier fill. Names
    // and IDs are assigned by key and overwrite instead.
    mComboItemsByParamId.clear();
    const Quendra::GraphInstance* graph = mParentVorlane->GetSelectedGraphInstance();
    if (!graph)
        return;
    for (const auto& input : graph->getInputs()) {
        // $pixelsize gets no parameter; every other input gets one, in the graph's order.
        if (input->getDesc().mIdentifier != "$pixelsize")
            AddDynamicParam(desc, input.get());
    }
}

ParamID VorlaneInput::AddDynamicParam(ParamBlockDesc2* desc, InputInstanceBase* input)
{
    const Quendra::InputDescBase& description = input->getDesc();
    const ParamType2 type = GetParamTypeForInput(*input);
    const int flags = type == TYPE_TEXMAP ? kTexmapParamFlags : kParamFlags;
    // The ID is the current count, so IDs run 0, 1, 2 and so on while the block is filled from
    // empty.
    const auto id = static_cast<ParamID>(desc->Count());

    auto names = std::make_unique<ParamNames>();
    const std::wstring identifier = DecodeUtf8(description.mIdentifier);
    const wchar_t* systemName = ParamNameOfIdentifier(identifier);
    names->internalName = MSTR(systemName ? std::wstring(systemName) : identifier);
    const std::wstring label = DecodeUtf8(description.mLabel);
    // Only a label of exactly "$randomseed" is replaced.
    names->label = MSTR(label == L"$randomseed" ? std::wstring(L"Random Seed") : label);
    // The names live behind a unique_ptr owned by this object, so internalName keeps a fixed
    // address for int_name to point into below.
    ParamNames& record = *(mParamNamesById[id] = std::move(names));

    // Every parameter reads and writes through the map's one shared accessor.
    desc->AddParam(id, nullptr, type, flags, 0, p_accessor, &VorlaneTexMap::GetDynamicParamAccessor(), p_end);
    if (identifier == L"$outputsize")
        SetOutputSizeDefault(*desc, id, *input);
    else
        SetDefaultAndRange(*desc, id, type, *input);

    DbgAssert(desc->IDtoIndex(id) >= 0);
    // int_name is set only when the parameter was really added.
    if (desc->IDtoIndex(id) >= 0)
        desc->GetParamDef(id).int_name = record.internalName.data();

    if (description.mWidget == Quendra::InputGuiWidget_Combobox) {
        // Combo items are read only from an integer description; a combobox over any other type
        // gets none.
        if (const auto* numerical = dynamic_cast<const Quendra::InputDescInt*>(&description)) {
            std::vector<ComboItem> items;
            for (const auto& item : numerical->mComboBoxItems)
                items.push_back({item.mValue, MSTR(DecodeUtf8(item.mText))});
            mComboItemsByParamId.emplace(id, std::move(items)); // an entry already there stays
        }
    }
    // Keyed by the graph's input pointers, which GetParamIdForInput looks up by address.
    mParamIdsByInput[input] = id;
    return id;
}

ParamType2 VorlaneInput::GetParamTypeForInput(const InputInstanceBase& input)
{
    const Quendra::InputDescBase& description = input.getDesc();
    // The toggle widget wins over the type, so a float3 toggle is still TYPE_BOOL, and
    // SetDefaultAndRange then sets it nothing.
    if (description.mWidget == Quendra::InputGuiWidget_Togglebutton)
        return TYPE_BOOL;
    // A colour widget over any other type falls through to the switch on its type.
    if (description.mWidget == Quendra::InputGuiWidget_Color &&
        (description.mType == Quendra::InputType_Float3 || description.mType == Quendra::InputType_Float4))
        return TYPE_FRGBA;
    switch (description.mType) {
    case Quendra::InputType_Float: return TYPE_FLOAT;
    case Quendra::InputType_Float2:
    case Quendra::InputType_Integer2: return TYPE_POINT2;
    case Quendra::InputType_Float3:
    case Quendra::InputType_Integer3: return TYPE_POINT3;
    case Quendra::InputType_Float4:
    case Quendra::InputType_Integer4: return TYPE_POINT4;
    case Quendra::InputType_Integer: return TYPE_INT;
    case Quendra::InputType_Image: return TYPE_TEXMAP;
    case Quendra::InputType_String: return TYPE_STRING;
    default: return static_cast<ParamType2>(255);
    }
}

ParamID VorlaneInput::GetParamIdForInput(const InputInstanceBase* input) const
{
    const auto found = mParamIdsByInput.find(input);
    return found == mParamIdsByInput.end() ? ParamID(-1) : found->second;
}

InputInstanceBase* VorlaneInput::GetInputForParamId(ParamID id) const
{
    // A linear search, because the table is keyed by input rather than by ID.
    for (const auto& [input, paramId] : mParamIdsByInput) {
        if (paramId == id)
            return const_cast<InputInstanceBase*>(input);
    }
    return nullptr;
}

const std::vector<VorlaneInput::ComboItem>* VorlaneInput::GetComboBoxItems(ParamID id) const
{
    const auto found = mComboItemsByParamId.find(id);
    return found == mComboItemsByParamId.end() ? nullptr : &found->second;
}

void VorlaneInput::AddInputController(iInputController* controller)
{
    // Duplicates are kept; RemoveInputController takes out only the first match.
    mInputControllers.push_back(controller);
}

void VorlaneInput::RemoveInputController(iInputController* controller)
{
    const auto found = std::find(mInputControllers.begin(), mInputControllers.end(), controller);
    if (found != mInputControllers.end())
        mInputControllers.erase(found);
}
