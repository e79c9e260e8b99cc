#pragma once
// The state of one output of one graph instance: whether it must be rendered again,
// the render tokens through which its results arrive, an optional format override,
// and one word for the host.
//
// Contract: owned by its GraphInstance, one per output description, non-copyable.
// Flags, the token queue and the override belong to the main thread (pushes happen
// on the thread that calls the renderer's push).

#include <vorlane/framework/containers.h>
#include <vorlane/framework/outputdesc.h>
#include <vorlane/framework/outputformat.h>
#include <vorlane/framework/renderresult.h>

#include <cstdint>
#include <memory>

namespace Quendra {

class GraphInstance;
namespace Details {
class RenderToken;
}

class OutputInstance
{
public:
    OutputInstance(const OutputDesc& desc, GraphInstance& graph);
    OutputInstance(const OutputInstance&) = delete;
    OutputInstance& operator=(const OutputInstance&) = delete;
    ~OutputInstance();

    const OutputDesc& getDesc() const { return *mDesc; }
    GraphInstance& getGraphInstance() const { return *mGraphInstance; }

    // Only enabled outputs are rendered.
    bool isEnabled() const { return mEnabled; }
    void setEnabled(bool enabled) { mEnabled = enabled; }

    // Free for the host; the plug-in keeps the handle of the sub-map showing the output.
    std::uint64_t getUserValue() const { return mUserValue; }
    void setUserValue(std::uint64_t value) { mUserValue = value; }

    // Marks this output and every output whose override reads from it (one level).
    void markDirty();
    bool isDirty() const { return mDirty; }
    // The dirty mark, cleared.
    bool takeDirty();

    // Installs an override and keeps the source outputs' linked lists in step, so
    // that marking a source dirty marks this output too. A source uid naming no
    // output of the graph instance is stored as 0. Marks this output dirty.
    void setFormatOverride(const OutputFormat& format);
    const OutputFormat& getFormatOverride() const { return mFormatOverride; }
    bool isFormatOverridden() const { return mOverrideSet; }

    // A result that arrived, from the oldest pending render that has one, or null.
    // Drops tokens from the front that can give nothing more; older tokens still
    // waiting stay queued. Main thread, after being told the output was rendered, or
    // after a synchronous render.
    unique_aligned_ptr<RenderResult> takeResult();
    // Queues the token of a render of this output just pushed.
    void pushToken(std::shared_ptr<Details::RenderToken> token);
    // Releases every pending result that engine object made; before it goes away.
    void releaseResultsOfEngine(std::uint32_t engineUid);
    std::size_t getPendingTokenCount() const { return mPendingTokens.size(); }

private:
    void unlinkFrom(std::int32_t sourceUid);
    void linkTo(std::int32_t& sourceUid);

    const OutputDesc* mDesc;
    GraphInstance* mGraphInstance;
    bool mEnabled = true;
    std::uint64_t mUserValue = 0;
    bool mDirty = true;
    // One token per render of this output not yet collected, oldest first.
    deque<std::shared_ptr<Details::RenderToken>> mPendingTokens;
    OutputFormat mFormatOverride;
    bool mOverrideSet = false;
    vector<OutputInstance*> mLinkedOutputs; // outputs whose override reads from this one
};

} // namespace Quendra
