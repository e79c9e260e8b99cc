/*
 * Implements a graph instance's numerical, image and string inputs. Each setter stores only a
 * changed value and then marks dirty the outputs that the description lists as altered by the
 * input. restoreDefault, copyValueFrom and parseValue use the same change test. Image and string
 * inputs keep a modified flag that pollModified reports and clears. Numerical inputs compare
 * against the previous bytes the caller passes.
 */
#include <vorlane/framework/inputinstance.h>

#include <vorlane/framework/core/numbers.h>
#include <vorlane/framework/description/visibleif.h>
#include <vorlane/framework/graphinstance.h>
#include <vorlane/framework/inputimage.h>
#include <vorlane/framework/outputinstance.h>

#include <cstring>

namespace Quendra {

namespace {

// Components differ when one is less than the other: a NaN never differs, so
// assigning NaN over a number is no change.
template <typename T> bool differs(const T& left, const T& right)
{
    // Vector types use their own != instead of the less-than rule. For scalars, differs(1.0, NaN)
    // is false because both less-than tests fail.
    if constexpr (Details::IsVector<T>::value)
        return left != right;
    else
        return left < right || right < left;
}

} // namespace

// Out of line, where the parsed visibility is a complete type.
InputInstanceBase::InputInstanceBase(const InputDescBase& desc, GraphInstance& graph)
    : mDesc(&desc), mGraphInstance(&graph), mIsSystem(desc.mIsSystem)
{
}

InputInstanceBase::~InputInstanceBase() = default;

void InputInstanceBase::markAlteredOutputsDirty()
{
    // Uids this graph instance has no output for are skipped.
    for (std::uint32_t uid : mDesc->mAlteredOutputs) {
        if (OutputInstance* output = mGraphInstance->findOutput(uid))
            output->markDirty();
    }
}

vector<std::uint8_t> InputInstanceNumericalBase::rawValueBytes() const
{
    const auto* bytes = static_cast<const std::uint8_t*>(rawValue());
    return vector<std::uint8_t>(bytes, bytes + rawValueSize());
}

template <typename T>
InputInstanceNumerical<T>::InputInstanceNumerical(const InputDescNumerical<T>& desc, GraphInstance& graph)
    : InputInstanceNumericalBase(desc, graph), mValue(desc.mDefaultValue)
{
}

template <typename T> void InputInstanceNumerical<T>::setValue(const T& value)
{
    // An equal value returns before any output is marked dirty, so setting the same value again
    // dirties nothing.
    if (!differs(mValue, value))
        return;
    mValue = value;
    markAlteredOutputsDirty();
}

template <typename T> void InputInstanceNumerical<T>::restoreDefault()
{
    // Goes through setValue, so restoring a default that is already held marks nothing dirty.
    setValue(getTypedDesc().mDefaultValue);
}

template <typename T> bool InputInstanceNumerical<T>::differsFromDefault() const
{
    return differs(mValue, getTypedDesc().mDefaultValue);
}

template <typename T> bool InputInstanceNumerical<T>::pollModified(const void* previous)
{
    // This is a byte compare against the caller's copy of the last value, and previous must point
    // at sizeof(T) readable bytes.
    return std::memcmp(&mValue, previous, sizeof(T)) != 0;
}

template <typename T> bool InputInstanceNumerical<T>::copyValueFrom(const InputInstanceBase& other)
{
    // A source of another input type is refused with false and changes nothing.
    const auto* same = dynamic_cast<const InputInstanceNumerical<T>*>(&other);
    if (!same)
        return false;
    // Compared by bytes: a NaN or a negative zero is taken as it is.
    if (std::memcmp(&mValue, &same->mValue, sizeof(T)) != 0) {
        mValue = same->mValue;
        markAlteredOutputsDirty();
    }
    return true;
}

template <typename T> string InputInstanceNumerical<T>::formatValue() const
{
    return formatNumber(mValue);
}

template <typename T> bool InputInstanceNumerical<T>::parseValue(const string& text)
{
    // Parsed into a copy: a failed parse leaves the value as it was.
    T parsed = mValue;
    const char* begin = text.data();
    const char* end = begin + text.size();
    bool read;
    if constexpr (Details::IsVector<T>::value)
        read = Details::readVector(begin, end, parsed);
    else
        read = Details::readNumber(begin, end, parsed);
    // The parsed value still goes through setValue, so parsing text that equals the current value
    // marks nothing dirty.
    if (read)
        setValue(parsed);
    return read;
}

#define QUENDRA_INSTANTIATE(T) template class InputInstanceNumerical<T>;
// Explicit instantiation for each type the macro lists lets these member definitions stay out of
// the header.
QUENDRA_FOR_EACH_NUMERICAL_TYPE(QUENDRA_INSTANTIATE)
#undef QUENDRA_INSTANTIATE

InputInstanceImage::InputInstanceImage(const InputDescImage& desc, GraphInstance& graph)
    : InputInstanceBase(desc, graph)
{
}

InputInstanceImage::~InputInstanceImage() = default;

void InputInstanceImage::setImage(std::shared_ptr<InputImage> image)
{
    // Compared by pointer: setting the same shared image again is no change, even if its pixels
    // changed.
    if (image == mImage)
        return;
    mImage = std::move(image);
    markAlteredOutputsDirty();
    mModified = true;
}

void InputInstanceImage::restoreDefault()
{
    // An image input's default is no image.
    setImage(nullptr);
}

bool InputInstanceImage::copyValueFrom(const InputInstanceBase& other)
{
    const auto* same = dynamic_cast<const InputInstanceImage*>(&other);
    if (same)
        setImage(same->mImage);
    return same != nullptr;
}

bool InputInstanceImage::pollModified(const void*)
{
    // Always asked, so that a change reported once is not reported again.
    const bool updated = mImage && mImage->takeUpdated();
    const bool modified = mModified || updated;
    mModified = false;
    return modified;
}

InputInstanceString::InputInstanceString(const InputDescString& desc, GraphInstance& graph)
    : InputInstanceBase(desc, graph), mValue(desc.mDefaultValue)
{
}

void InputInstanceString::setString(const string& value)
{
    if (value == mValue)
        return;
    mValue = value;
    // The flag stays set until pollModified reports it once and clears it.
    mModified = true;
    markAlteredOutputsDirty();
}

void InputInstanceString::restoreDefault()
{
    setString(getStringDesc().mDefaultValue);
}

bool InputInstanceString::differsFromDefault() const
{
    return mValue != getStringDesc().mDefaultValue;
}

bool InputInstanceString::copyValueFrom(const InputInstanceBase& other)
{
    const auto* same = dynamic_cast<const InputInstanceString*>(&other);
    if (same)
        setString(same->mValue);
    return same != nullptr;
}

bool InputInstanceString::pollModified(const void*)
{
    const bool modified = mModified;
    mModified = false;
    return modified;
}

} // namespace Quendra
