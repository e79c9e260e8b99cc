#pragma once
// Descriptions of a graph's inputs, read from the package description.
//
// Contract: made by readInputDesc while a package is built, owned by their graph
// description, read-only afterwards and shared by every graph instance of the graph.
// Created and destroyed by the framework's allocation rule (make_unique_aligned).
// No locks: read from any thread once built.

#include <vorlane/framework/channelusage.h>
#include <vorlane/framework/containers.h>
#include <vorlane/framework/inputtype.h>
#include <vorlane/framework/mathvector.h>
#include <vorlane/framework/memory.h>

#include <cstdint>

namespace Quendra {

class GraphInstance;
class InputInstanceBase;

struct InputDescBase
{
    string mIdentifier; // the engine's name of the input, as UTF-8 like every text
    // The identifier's bytes as the package holds them, when they differ from
    // mIdentifier (a package in ISO-8859-1): presets and scenes store these.
    string mStoredIdentifier;
    std::uint32_t mUid = 0; // unique within the graph
    InputType mType = InputType_Float;
    string mLabel;                         // the identifier when there is no GUI element
    vector<std::uint32_t> mAlteredOutputs; // output uids, ascending, duplicates possible
    bool mIsSystem = false;                // identifier starts with "$"
    string mGroup;
    string mDescription;
    InputGuiWidget mWidget = InputGuiWidget_None;
    string mVisibleIf; // visibility expression
    string mUserTag;
    string mGuiElementText; // the whole "inputgui" element, compact

    virtual ~InputDescBase() = default;
    const string& storedIdentifier() const
    {
        return mStoredIdentifier.empty() ? mIdentifier : mStoredIdentifier;
    }
    virtual bool isNumerical() const { return false; }
    virtual bool isImage() const { return false; }
    virtual bool isString() const { return false; }
    // The default value's components, 4 bytes each; null for non-numerical kinds.
    virtual const void* rawDefaultValue() const { return nullptr; }
    // A deep copy of the same kind; null when no storage was obtained.
    virtual unique_aligned_ptr<InputDescBase> clone() const = 0;
    // A new value of this input for the graph instance, set to the default.
    virtual unique_aligned_ptr<InputInstanceBase> instantiate(GraphInstance& graph) const = 0;

protected:
    InputDescBase() = default;
    InputDescBase(const InputDescBase&) = default;
    InputDescBase& operator=(const InputDescBase&) = delete;
};

struct InputDescNumericalBase : InputDescBase
{
    vector<string> mComponentLabels; // at most four: "label0" to "label3"

    bool isNumerical() const override { return true; }

protected:
    InputDescNumericalBase() = default;
    InputDescNumericalBase(const InputDescNumericalBase&) = default;
};

// T: int, float, or Math::Vector2/3/4 of int or float.
template <typename T> struct InputDescNumerical : InputDescNumericalBase
{
    struct ComboBoxItem
    {
        T mValue{};
        string mText;
    };

    T mDefaultValue{};
    T mMinValue{};
    T mMaxValue{};
    float mStep = 0.0f;
    bool mClamp = false;
    vector<ComboBoxItem> mComboBoxItems;

    InputDescNumerical() = default;
    InputDescNumerical(const InputDescNumerical&) = default;

    const void* rawDefaultValue() const override { return &mDefaultValue; }
    unique_aligned_ptr<InputDescBase> clone() const override;
    unique_aligned_ptr<InputInstanceBase> instantiate(GraphInstance& graph) const override;
};

struct InputDescImage : InputDescBase
{
    static constexpr std::uint32_t Flag_Color = 0x1;
    static constexpr std::uint32_t Flag_Float = 0x2;

    std::uint32_t mFlags = Flag_Color;
    vector<std::int32_t> mChannelUsages; // ChannelUsage codes
    vector<string> mChannelNames;

    InputDescImage() = default;
    InputDescImage(const InputDescImage&) = default;

    bool isImage() const override { return true; }
    ChannelUsage firstChannelUsage() const { return Quendra::firstChannelUsage(mChannelUsages); }
    string firstChannelUsageName() const { return Quendra::firstChannelUsageName(mChannelNames); }
    unique_aligned_ptr<InputDescBase> clone() const override;
    unique_aligned_ptr<InputInstanceBase> instantiate(GraphInstance& graph) const override;
};

struct InputDescString : InputDescBase
{
    string mDefaultValue;

    explicit InputDescString(string defaultValue = string()) : mDefaultValue(std::move(defaultValue)) {}
    InputDescString(const InputDescString&) = default;

    bool isString() const override { return true; }
    unique_aligned_ptr<InputDescBase> clone() const override;
    unique_aligned_ptr<InputInstanceBase> instantiate(GraphInstance& graph) const override;
};

using InputDescFloat = InputDescNumerical<float>;
using InputDescFloat2 = InputDescNumerical<Math::Vector2<float>>;
using InputDescFloat3 = InputDescNumerical<Math::Vector3<float>>;
using InputDescFloat4 = InputDescNumerical<Math::Vector4<float>>;
using InputDescInt = InputDescNumerical<int>;
using InputDescInt2 = InputDescNumerical<Math::Vector2<int>>;
using InputDescInt3 = InputDescNumerical<Math::Vector3<int>>;
using InputDescInt4 = InputDescNumerical<Math::Vector4<int>>;

#define QUENDRA_DECLARE_INSTANCE(T) extern template struct InputDescNumerical<T>;
QUENDRA_FOR_EACH_NUMERICAL_TYPE(QUENDRA_DECLARE_INSTANCE)
#undef QUENDRA_DECLARE_INSTANCE

} // namespace Quendra
