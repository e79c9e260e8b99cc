#pragma once
// One renderable use of a graph description: one input value per input, one output
// instance per output, an id by which renderers know it, one word for the host, and
// the render-state registries that hold state for it.
//
// Contract: made by instantiateGraphs and held by shared pointers; non-copyable (its
// values and outputs point back to it). Its description and package must outlive it;
// destroying it makes every renderer that holds work for it let go of it first. No
// locks: made, edited, pushed and destroyed on one thread (the host's main thread);
// engine threads reach it only through the render callbacks.

#include <vorlane/framework/containers.h>
#include <vorlane/framework/memory.h>
#include <vorlane/framework/outputdesc.h>
#include <vorlane/framework/outputformat.h>

#include <cstdint>

namespace Quendra {

struct GraphDesc;
class InputInstanceBase;
class OutputInstance;
namespace Details {
class GraphStates;
}

class GraphInstance
{
public:
    using Outputs = vector<unique_aligned_ptr<OutputInstance>>;
    using Inputs = vector<unique_aligned_ptr<InputInstanceBase>>;

    explicit GraphInstance(const GraphDesc& desc);
    GraphInstance(const GraphInstance&) = delete;
    GraphInstance& operator=(const GraphInstance&) = delete;
    ~GraphInstance();

    const GraphDesc& getDesc() const { return *mDesc; }
    // (Instance counter after incrementing) with bit 31 set; never reused.
    std::uint32_t getId() const { return mId; }
    // Free for the host; the plug-in keeps its map's handle here.
    std::uint64_t getUserValue() const { return mUserValue; }
    void setUserValue(std::uint64_t value) { mUserValue = value; }
    // One per output (input) description, in the same order; added outputs follow.
    const Outputs& getOutputs() const { return mOutputs; }
    const Inputs& getInputs() const { return mInputs; }

    // Null when no output (input) has the uid; the first one when uids repeat.
    OutputInstance* findOutput(std::uint32_t uid) const;
    InputInstanceBase* findInput(std::uint32_t uid) const;
    // Every input takes the value of other's input of the same uid exactly (see
    // InputInstanceBase::copyValueFrom); other is an instance of the same graph, from
    // this package or one made from the same description. The outputs the changed
    // values alter are marked dirty.
    void copyValuesFrom(const GraphInstance& other);

    // A registry attaches itself when it makes a state for this instance and detaches
    // when it is cleared; the destructor asks every attached one to drop its state.
    void attachRenderer(Details::GraphStates* registry);
    void detachRenderer(Details::GraphStates* registry);

    // Adds an output derived from base with a format override; its uid is above every
    // output uid of this instance. Components whose source is -1 read from base.
    OutputInstance* addOutput(const OutputFormat& format, const OutputDesc& base);

private:
    const GraphDesc* mDesc;
    std::uint32_t mId;
    std::uint64_t mUserValue = 0;
    Outputs mOutputs;
    Inputs mInputs;
    vector<Details::GraphStates*> mRegistries;
    deque<OutputDesc> mAddedOutputDescs; // a deque, so the descriptions never move
};

} // namespace Quendra
