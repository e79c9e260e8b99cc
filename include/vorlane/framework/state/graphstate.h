#pragma once
// What the engine was last told about one graph instance: the input values and
// output formats sent so far, and the uid tables that map the instance onto the
// engine handle after a link.
//
// Contract: one per graph instance and renderer, shared by the renderer's registry
// and the jobs that render the instance; keeps the package's link data alive. The
// caller thread (the host's main thread) touches the values, slots and formats
// (construction, apply, forgetIfRefused); the render worker touches only the uid
// tables and the refused mark.

#include <vorlane/framework/containers.h>
#include <vorlane/framework/memory.h>
#include <vorlane/framework/state/graphuidtables.h>
#include <vorlane/framework/state/stateformat.h>
#include <vorlane/framework/state/statevalue.h>

#include <atomic>
#include <cstdint>
#include <memory>

namespace Quendra {

class GraphInstance;
class InputImage;

namespace Details {

class LinkData;
class StateDelta;

class GraphState
{
public:
    // Every input at its default, except "$outputsize", which no value equals, so
    // that the first render sends it; images and texts none; formats default.
    explicit GraphState(const GraphInstance& instance);
    GraphState(const GraphState&) = delete;
    GraphState& operator=(const GraphState&) = delete;

    // (Process-wide state counter after incrementing) with bit 31 set.
    std::uint32_t getId() const { return mId; }
    const std::shared_ptr<LinkData>& getLinkData() const { return mLinkData; }
    // One per input (output) of the instance when the state was made, in order.
    const vector<StateValue>& getValues() const { return mValues; }
    const vector<StateFormat>& getFormats() const { return mFormats; }
    const std::shared_ptr<InputImage>& getImage(std::int64_t index) const { return mImages.at(index); }
    const std::shared_ptr<CodePoints>& getString(std::int64_t index) const { return mStrings.at(index); }
    GraphUidTables& getUidTables() { return *mUidTables; }

    // Takes the delta's new values and formats.
    void apply(const StateDelta& delta);
    // Render worker: a link refused this state's graph, so the engine holds none of
    // the values sent for it.
    void markRefused() { mRefused.store(true, std::memory_order_release); }
    // Caller thread, before a delta is computed: after a refused link, back to what
    // a new state holds, so that the next push sends every value again.
    void forgetIfRefused(const GraphInstance& instance);

private:
    void resetValues(const GraphInstance& instance);

    std::uint32_t mId;
    std::shared_ptr<LinkData> mLinkData;
    vector<StateValue> mValues;
    SlotTable<InputImage> mImages;
    SlotTable<CodePoints> mStrings;
    vector<StateFormat> mFormats;
    unique_aligned_ptr<GraphUidTables> mUidTables;
    std::atomic<bool> mRefused{false};
};

using GraphStateList = vector<std::shared_ptr<GraphState>>;

} // namespace Details
} // namespace Quendra
