/*
 * Computes, merges and reads StateDelta records. compute walks an instance's inputs and outputs
 * against a GraphState and records one change per differing entry, from the held value to the
 * current one. Image and text values become indices into the delta's own tables, so a delta keeps
 * its images and code points even after the state moves on. merge walks two index-sorted change
 * lists in step and rebuilds the tables so that only referenced entries remain. decodeUtf8 turns
 * the instance's strings into code points for text inputs.
 */
#include <vorlane/framework/state/statedelta.h>

#include <vorlane/framework/graphinstance.h>
#include <vorlane/framework/inputimage.h>
#include <vorlane/framework/inputinstance.h>
#include <vorlane/framework/outputinstance.h>
#include <vorlane/framework/state/graphstate.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace Quendra {
namespace Details {

namespace {

template <typename T>
const std::shared_ptr<T>& tableEntry(const vector<std::shared_ptr<T>>& table, const StateValue& value)
{
    // Any negative or out-of-range index gives this static null, returned by reference like the
    // table entries.
    static const std::shared_ptr<T> none;
    const std::int64_t index = value.getIndex();
    return index >= 0 && std::uint64_t(index) < table.size() ? table[index] : none;
}

template <typename T>
std::int64_t appendEntry(vector<std::shared_ptr<T>>& table, const std::shared_ptr<T>& entry)
{
    // A null entry takes no table slot and gives NoIndex.
    if (!entry)
        return StateValue::NoIndex;
    table.push_back(entry);
    return std::int64_t(table.size() - 1);
}

StateFormat currentFormat(const OutputInstance& output)
{
    // Only the override is compared: without one, mFormat keeps its default, so the output's own
    // format never makes a change.
    StateFormat format;
    format.mOverrideSet = output.isFormatOverridden();
    if (format.mOverrideSet)
        format.mFormat = output.getFormatOverride();
    return format;
}

} // namespace

CodePoints decodeUtf8(const char* text, std::size_t size)
{
    constexpr std::uint32_t Replacement = 0xFFFD;
    CodePoints points;
    // At most one code point per byte, plus the terminating 0.
    points.reserve(size + 1);
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    std::size_t i = 0;
    while (i < size) {
        const unsigned char lead = bytes[i];
        std::size_t length;
        std::uint32_t point;
        std::uint32_t minimum;
        if (lead < 0x80) {
            points.push_back(lead);
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2, point = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, point = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, point = lead & 0x07, minimum = 0x10000;
        } else {
            points.push_back(Replacement);
            ++i;
            continue;
        }
        // Since i < size, size - i cannot underflow; a sequence cut off by the end is invalid
        // before any byte past the text is read.
        bool valid = length <= size - i;
        for (std::size_t k = 1; valid && k < length; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80)
                valid = false;
            else
                point = (point << 6) | (bytes[i + k] & 0x3F);
        }
        // Surrogates and points above 0x10FFFF are refused as well: ED A0 80 decodes to 0xD800 and
        // gives U+FFFD.
        valid = valid && point >= minimum && point <= 0x10FFFF && (point < 0xD800 || point > 0xDFFF);
        points.push_back(valid ? point : Replacement);
        // After an invalid sequence only the lead byte is consumed: E2 41 42 gives U+FFFD, then A
        // and B.
        i += valid ? length : 1;
    }
    points.push_back(0);
    return points;
}

void StateDelta::compute(const GraphState& state, GraphInstance& instance)
{
    const auto& values = state.getValues();
    const auto& inputs = instance.getInputs();
    // Inputs added after the state was made are beyond the state's values and are not recorded.
    const std::size_t inputCount = std::min(values.size(), inputs.size());
    for (std::size_t i = 0; i < inputCount; ++i) {
        InputInstanceBase& input = *inputs[i];
        const StateValue& held = values[i];
        // Asked of every input: images and texts give up their modified marks here.
        const bool changed = input.pollModified(held.mData);
        // An always-captured input is recorded even when unchanged, marked so that apply skips it.
        if (!changed && !input.isAlwaysCaptured())
            continue;

        InputChange change{i, held, held};
        if (held.typeCode() == InputType_Image)
            change.mFrom.setIndex(appendEntry(mImages, state.getImage(held.getIndex())));
        else if (held.typeCode() == InputType_String)
            change.mFrom.setIndex(appendEntry(mStrings, state.getString(held.getIndex())));

        change.mTo = change.mFrom;
        if (!changed) {
            change.mTo.mType |= StateValue::Flag_Unchanged;
        } else if (const InputDescBase& desc = input.getDesc(); desc.isImage()) {
            change.mTo.setIndex(appendEntry(mImages, static_cast<InputInstanceImage&>(input).getImage()));
        } else if (desc.isString()) {
            const string& text = static_cast<InputInstanceString&>(input).getString();
            change.mTo.setIndex(
                appendEntry(mStrings, make_shared_aligned<CodePoints>(decodeUtf8(text.data(), text.size()))));
        } else if (desc.isNumerical()) {
            const auto& numerical = static_cast<const InputInstanceNumericalBase&>(input);
            // Zeroed first, so bytes past rawValueSize are 0 rather than left from the held value.
            std::memset(change.mTo.mData, 0, sizeof change.mTo.mData);
            std::memcpy(change.mTo.mData, numerical.rawValue(),
                        std::min(numerical.rawValueSize(), sizeof change.mTo.mData));
        }
        if (!input.isSystem())
            change.mTo.mType |= StateValue::Flag_Hint;
        mInputs.push_back(change);
    }

    const auto& formats = state.getFormats();
    const auto& outputs = instance.getOutputs();
    const std::size_t outputCount = std::min(formats.size(), outputs.size());
    for (std::size_t j = 0; j < outputCount; ++j) {
        const StateFormat current = currentFormat(*outputs[j]);
        // One record per output whose override setting or override format differs from what the
        // state holds.
        if (current != formats[j])
            mFormats.push_back({j, formats[j], current});
    }
}

const std::shared_ptr<InputImage>& StateDelta::getImage(const StateValue& value) const
{
    return tableEntry(mImages, value);
}

const std::shared_ptr<CodePoints>& StateDelta::getString(const StateValue& value) const
{
    return tableEntry(mStrings, value);
}

StateValue StateDelta::adopt(const StateValue& value, const StateDelta& source)
{
    // Numerical values pass through unchanged; only image and text indices are remapped into this
    // delta's tables.
    StateValue adopted = value;
    if (value.typeCode() == InputType_Image)
        adopted.setIndex(appendEntry(mImages, source.getImage(value)));
    else if (value.typeCode() == InputType_String)
        adopted.setIndex(appendEntry(mStrings, source.getString(value)));
    return adopted;
}

bool StateDelta::sameValue(const StateValue& a, const StateDelta& aOwner, const StateValue& b,
                           const StateDelta& bOwner) const
{
    // Images and texts are equal only when they are the same shared object; numbers compare four
    // bytes per component.
    switch (b.typeCode()) {
    case InputType_Image: return aOwner.getImage(a) == bOwner.getImage(b);
    case InputType_String: return aOwner.getString(a) == bOwner.getString(b);
    default: return std::memcmp(a.mData, b.mData, getComponentCount(b.typeCode()) * 4) == 0;
    }
}

// Both change lists must be sorted by index; the merged lists come out sorted as well.
void StateDelta::merge(const StateDelta& other, MergeMode mode)
{
    // Built apart, so that the tables keep only what the merged records refer to.
    StateDelta merged;
    merged.mInputs.reserve(mInputs.size() + other.mInputs.size());
    auto mine = mInputs.begin();
    auto theirs = other.mInputs.begin();
    while (mine != mInputs.end() || theirs != other.mInputs.end()) {
        // Only this delta touches the index, and it is kept as it is.
        if (theirs == other.mInputs.end() || (mine != mInputs.end() && mine->mIndex < theirs->mIndex)) {
            merged.mInputs.push_back(
                {mine->mIndex, merged.adopt(mine->mFrom, *this), merged.adopt(mine->mTo, *this)});
            ++mine;
            continue;
        }
        // Only the other touches it; in undo mode its from and to are swapped, so 3→5 becomes 5→3.
        if (mine == mInputs.end() || theirs->mIndex < mine->mIndex) {
            const bool undo = mode == Merge_UndoOther;
            const StateValue& from = undo ? theirs->mTo : theirs->mFrom;
            const StateValue& to = undo ? theirs->mFrom : theirs->mTo;
            merged.mInputs.push_back({theirs->mIndex, merged.adopt(from, other), merged.adopt(to, other)});
            ++theirs;
            continue;
        }
        switch (mode) {
        case Merge_Fill:
            merged.mInputs.push_back(
                {mine->mIndex, merged.adopt(mine->mFrom, *this), merged.adopt(mine->mTo, *this)});
            break;
        case Merge_Compose:
            // This delta runs first: 1→2 followed by the other's 2→1 starts and ends at 1, so the
            // change is dropped; 1→2 followed by 2→4 gives 1→4.
            if (!sameValue(mine->mFrom, *this, theirs->mTo, other))
                merged.mInputs.push_back(
                    {mine->mIndex, merged.adopt(mine->mFrom, *this), merged.adopt(theirs->mTo, other)});
            break;
        case Merge_UndoOther:
            // Undoing the other returns the value to its from, the other's to; this delta then
            // takes it to its own to.
            merged.mInputs.push_back(
                {mine->mIndex, merged.adopt(theirs->mTo, other), merged.adopt(mine->mTo, *this)});
            break;
        }
        ++mine;
        ++theirs;
    }

    merged.mFormats.reserve(mFormats.size() + other.mFormats.size());
    auto myFormat = mFormats.begin();
    auto theirFormat = other.mFormats.begin();
    while (myFormat != mFormats.end() || theirFormat != other.mFormats.end()) {
        // Formats merge by the same rules as the inputs; they hold no table indices, so records
        // are copied as they stand.
        if (theirFormat == other.mFormats.end() ||
            (myFormat != mFormats.end() && myFormat->mIndex < theirFormat->mIndex)) {
            merged.mFormats.push_back(*myFormat++);
            continue;
        }
        if (myFormat == mFormats.end() || theirFormat->mIndex < myFormat->mIndex) {
            FormatChange change = *theirFormat++;
            if (mode == Merge_UndoOther)
                std::swap(change.mFrom, change.mTo);
            merged.mFormats.push_back(change);
            continue;
        }
        switch (mode) {
        case Merge_Fill: merged.mFormats.push_back(*myFormat); break;
        case Merge_Compose:
            if (myFormat->mFrom != theirFormat->mTo)
                merged.mFormats.push_back({myFormat->mIndex, myFormat->mFrom, theirFormat->mTo});
            break;
        case Merge_UndoOther:
            merged.mFormats.push_back({myFormat->mIndex, theirFormat->mTo, myFormat->mTo});
            break;
        }
        ++myFormat;
        ++theirFormat;
    }
    *this = std::move(merged);
}

} // namespace Details
} // namespace Quendra
