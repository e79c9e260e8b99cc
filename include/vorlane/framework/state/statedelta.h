#pragma once
// The change between what a render state holds and what its graph instance holds:
// input values and output formats, each from one value to another.
//
// Contract: plain value type (copies share images and texts). Made and merged on the
// caller thread; complete before its job enters the chain and only read afterwards
// (by the render worker).

#include <vorlane/framework/containers.h>
#include <vorlane/framework/state/stateformat.h>
#include <vorlane/framework/state/statevalue.h>

#include <cstdint>
#include <memory>

namespace Quendra {

class GraphInstance;
class InputImage;

namespace Details {

class GraphState;

class StateDelta
{
public:
    struct InputChange
    {
        std::uint64_t mIndex; // input position in the instance
        StateValue mFrom;
        StateValue mTo;
    };
    struct FormatChange
    {
        std::uint64_t mIndex; // output position in the instance
        StateFormat mFrom;
        StateFormat mTo;
    };
    enum MergeMode {
        // The other's changes to what this delta does not touch.
        Merge_Fill = 0,
        // This delta followed by the other; a change undone by the other disappears.
        Merge_Compose = 1,
        // The undoing of the other, followed by this delta.
        Merge_UndoOther = 2,
    };

    // Records what differs between state and instance, and the inputs captured
    // always. The instance's image and string values give up their modified marks.
    void compute(const GraphState& state, GraphInstance& instance);
    void merge(const StateDelta& other, MergeMode mode);
    bool empty() const { return mInputs.empty() && mFormats.empty(); }

    const vector<InputChange>& getInputs() const { return mInputs; }
    const vector<FormatChange>& getFormats() const { return mFormats; }
    // The image (text) a value of this delta refers to; null for NoIndex.
    const std::shared_ptr<InputImage>& getImage(const StateValue& value) const;
    const std::shared_ptr<CodePoints>& getString(const StateValue& value) const;

private:
    // The value with its image or text added to this delta's tables, taken from source's.
    StateValue adopt(const StateValue& value, const StateDelta& source);
    bool sameValue(const StateValue& a, const StateDelta& aOwner, const StateValue& b,
                   const StateDelta& bOwner) const;

    vector<InputChange> mInputs; // sorted by index
    vector<std::shared_ptr<InputImage>> mImages;
    vector<std::shared_ptr<CodePoints>> mStrings;
    vector<FormatChange> mFormats; // sorted by index
};

// The code points of UTF-8 text followed by a terminating 0. A malformed or
// truncated sequence gives U+FFFD and decoding goes on with the next byte; nothing
// past the text is read.
CodePoints decodeUtf8(const char* text, std::size_t size);

} // namespace Details
} // namespace Quendra
