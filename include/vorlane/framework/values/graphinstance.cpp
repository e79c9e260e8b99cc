/*
 * Builds a graph instance's output and input instances from its description and keeps the
 * package's live-instance count. It also records which state registries must forget the instance
 * when it is destroyed. Values copy between instances input by input. addOutput appends an output
 * with a fresh uid, and that output's format override takes its components and altering inputs
 * from existing outputs.
 */
#include <vorlane/framework/graphinstance.h>

#include <vorlane/framework/graphdesc.h>
#include <vorlane/framework/inputinstance.h>
#include <vorlane/framework/outputinstance.h>
#include <vorlane/framework/packagedesc.h>
#include <vorlane/framework/state/graphstates.h>

#include <algorithm>
#include <atomic>

namespace Quendra {

namespace {
std::atomic<std::uint32_t> gInstanceCounter{0};
std::atomic<std::uint32_t> gAddedOutputCounter{0};
} // namespace

// Ids count from 1 with the top bit set, so the first instance gets 0x80000001; fetch_add alone
// gives each instance a distinct count.
GraphInstance::GraphInstance(const GraphDesc& desc)
    : mDesc(&desc), mId((gInstanceCounter.fetch_add(1, std::memory_order_relaxed) + 1) | 0x80000000u)
{
    mOutputs.reserve(desc.mOutputs.size());
    for (const OutputDesc& output : desc.mOutputs)
        mOutputs.push_back(allocatedOrThrow(make_unique_aligned<OutputInstance>(output, *this)));
    mInputs.reserve(desc.mInputs.size());
    for (const auto& input : desc.mInputs)
        mInputs.push_back(allocatedOrThrow(input->instantiate(*this)));
    // Counted last: a constructor that throws leaves the count as it was.
    if (desc.mPackage)
        ++desc.mPackage->mLiveInstanceCount;
}

GraphInstance::~GraphInstance()
{
    if (mDesc->mPackage)
        --mDesc->mPackage->mLiveInstanceCount;
    // Each attached renderer drops this instance's state, so a registry must detach before it is
    // destroyed or this loop calls into it.
    for (Details::GraphStates* registry : mRegistries)
        registry->erase(mId);
}

OutputInstance* GraphInstance::findOutput(std::uint32_t uid) const
{
    const std::uint64_t index = mDesc->outputIndex(uid);
    // An index at or past the output count gives null instead of reading out of range.
    return index < mOutputs.size() ? mOutputs[index].get() : nullptr;
}

InputInstanceBase* GraphInstance::findInput(std::uint32_t uid) const
{
    const std::uint64_t index = mDesc->inputIndex(uid);
    return index < mInputs.size() ? mInputs[index].get() : nullptr;
}

void GraphInstance::copyValuesFrom(const GraphInstance& other)
{
    // Input by input where the two lists match (uids may repeat), else by uid.
    for (std::size_t i = 0; i < mInputs.size(); ++i) {
        const std::uint32_t uid = mInputs[i]->getDesc().mUid;
        const InputInstanceBase* source = i < other.mInputs.size() && other.mInputs[i]->getDesc().mUid == uid
                                              ? other.mInputs[i].get()
                                              : other.findInput(uid);
        // An input the other instance lacks keeps its value, and copyValueFrom skips a source of
        // another value type.
        if (source)
            mInputs[i]->copyValueFrom(*source);
    }
}

void GraphInstance::attachRenderer(Details::GraphStates* registry)
{
    // Duplicates are kept, and each detachRenderer call removes only one occurrence.
    mRegistries.push_back(registry);
}

void GraphInstance::detachRenderer(Details::GraphStates* registry)
{
    const auto found = std::find(mRegistries.begin(), mRegistries.end(), registry);
    if (found != mRegistries.end())
        mRegistries.erase(found);
}

OutputInstance* GraphInstance::addOutput(const OutputFormat& format, const OutputDesc& base)
{
    // The uid starts from a process-wide counter with the top bit set and is then raised one past
    // the largest existing output uid. With counter 2 and outputs 5 and 0x80000003, it starts at
    // 0x80000002, becomes 0x80000003, then 0x80000004.
    std::uint32_t uid = gAddedOutputCounter.fetch_add(1, std::memory_order_relaxed) | 0x80000000u;
    for (const auto& output : mOutputs)
        uid = std::max(uid, output->getDesc().mUid);
    ++uid;

    // Reserved first so the push_back below cannot throw after the description was added.
    mOutputs.reserve(mOutputs.size() + 1);
    OutputDesc& desc = mAddedOutputDescs.emplace_back(base);
    desc.mUid = uid;
    unique_aligned_ptr<OutputInstance> output;
    try {
        output = allocatedOrThrow(make_unique_aligned<OutputInstance>(desc, *this));
    } catch (...) {
        // The added description is removed again, so a failed allocation leaves the instance as it
        // was.
        mAddedOutputDescs.pop_back();
        throw;
    }

    OutputFormat derived = format;
    for (OutputFormat::Component& component : derived.mComponents) {
        // A component source of -1 stands for the base output and gets its uid.
        if (component.mOutputUid == -1)
            component.mOutputUid = std::int32_t(base.mUid);
    }
    // When the base names no altering inputs, the new output takes the sorted, duplicate-free
    // union of the altering inputs of each component's source; sources not found add nothing.
    if (desc.mAlteringInputs.empty()) {
        vector<std::uint32_t> inputs;
        for (const OutputFormat::Component& component : derived.mComponents) {
            if (const OutputInstance* source = findOutput(std::uint32_t(component.mOutputUid))) {
                const auto& altering = source->getDesc().mAlteringInputs;
                inputs.insert(inputs.end(), altering.begin(), altering.end());
            }
        }
        std::sort(inputs.begin(), inputs.end());
        inputs.erase(std::unique(inputs.begin(), inputs.end()), inputs.end());
        desc.mAlteringInputs = std::move(inputs);
    }

    // Owned by the instance before any source links to it. Added outputs are not in
    // the description's uid table, so no look-up finds the new output itself.
    mOutputs.push_back(std::move(output)); // cannot throw: room was reserved
    // Setting the override links the new output to its component sources and marks it dirty.
    mOutputs.back()->setFormatOverride(derived);
    return mOutputs.back().get();
}

} // namespace Quendra
