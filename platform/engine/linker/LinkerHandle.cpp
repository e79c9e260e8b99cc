/*
 * Builds engine data from pushed assemblies. pushArchive only unpacks a package and passes its
 * description and assembly bytes to the context callbacks. pushAssembly parses an assembly,
 * renumbers uids that clash with earlier pushes of the same link, and appends its graphs.
 * Selection, createOutput and setOutputFormat then change outputs of those graphs, and link writes
 * every graph with a selected output into bytes the handle owns. Link closes the current link:
 * after it, output lookups fail until the next successful pushAssembly clears the graphs and uid
 * sets and starts a new link.
 */
#include "LinkerHandle.h"

#include "Hash.h"
#include "LinkerStatus.h"
#include "PackageArchive.h"
#include "PixelFormat.h"

#include <cmath>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Vrl {

namespace {

// A null output, or one that is already derived, cannot be the base or a channel source of a
// created output.
bool isCreatable(const AssemblyOutput* source)
{
    return source && source->generator.pattern != Pattern::Derived;
}

} // namespace

// The archive is local to this call, so the text and byte pointers given to the callbacks are
// valid only while each callback runs. A malformed archive triggers neither callback.
int LinkerHandle::pushArchive(VorlaneLinkerHandle* self, const void* bytes, std::size_t count)
{
    PackageArchive archive;
    if (!readPackageArchive(bytes, count, archive))
        return kLinkerMalformed;
    if (mContext->onDescription)
        mContext->onDescription(self, 0, archive.description.c_str());
    if (mContext->onAssembly)
        mContext->onAssembly(self, 0, archive.assembly.data(), archive.assembly.size());
    return kLinkerOk;
}

void LinkerHandle::startLinkIfClosed()
{
    // Runs only after a push has parsed successfully, so a malformed push leaves the closed link's
    // graphs in place.
    if (!mLinkClosed)
        return;
    mPushed.graphs.clear();
    mInputUids.clear();
    mOutputUids.clear();
    mNextUid = 1;
    mLinkClosed = false;
}

std::uint32_t LinkerHandle::freshUid(const std::unordered_set<std::uint32_t>& taken,
                                     const std::unordered_set<std::uint32_t>& reserved)
{
    // Skips 0 and every uid in either set, then moves past the returned uid. From mNextUid 1, with
    // taken {1, 2} and reserved {3}, it returns 4 and leaves mNextUid at 5.
    while (mNextUid == 0 || taken.count(mNextUid) || reserved.count(mNextUid))
        ++mNextUid;
    return mNextUid++;
}

int LinkerHandle::pushAssembly(VorlaneLinkerHandle* self, const void* bytes, std::size_t count,
                               std::uint32_t stateUid)
{
    Assembly incoming;
    // Parsing comes before startLinkIfClosed, so a bad assembly returns kLinkerMalformed without
    // clearing a closed link.
    if (!bytes || !readAssembly(bytes, count, incoming))
        return kLinkerMalformed;
    startLinkIfClosed();

    struct Renumbering
    {
        unsigned int kind;
        std::uint32_t from, to;
    };
    std::vector<Renumbering> renumberings;
    std::unordered_map<std::uint32_t, std::uint32_t> inputUids, outputUids;
    // A renumbered uid must not clash with one the same push has yet to place.
    std::unordered_set<std::uint32_t> incomingInputs, incomingOutputs;
    // All uids of this push are collected first, so a replacement uid cannot equal one that a
    // later graph of the same push still carries.
    for (const AssemblyGraph& graph : incoming.graphs) {
        for (const AssemblyInput& input : graph.inputs)
            incomingInputs.insert(input.uid);
        for (const AssemblyOutput& output : graph.outputs)
            incomingOutputs.insert(output.uid);
    }
    for (AssemblyGraph& graph : incoming.graphs) {
        for (AssemblyInput& input : graph.inputs) {
            // A global input appears in every graph it alters, under one uid: renumbered once.
            if (mInputUids.count(input.uid) && !inputUids.count(input.uid)) {
                const std::uint32_t to = freshUid(mInputUids, incomingInputs);
                renumberings.push_back({VORLANE_LINKER_UID_INPUT, input.uid, to});
                inputUids[input.uid] = to;
            }
        }
        for (AssemblyOutput& output : graph.outputs) {
            if (mOutputUids.count(output.uid)) {
                const std::uint32_t to = freshUid(mOutputUids, incomingOutputs);
                renumberings.push_back({VORLANE_LINKER_UID_OUTPUT, output.uid, to});
                outputUids[output.uid] = to;
            }
        }
    }
    auto renumber = [](const std::unordered_map<std::uint32_t, std::uint32_t>& map, std::uint32_t& uid) {
        const auto found = map.find(uid);
        if (found != map.end())
            uid = found->second;
    };
    // The second pass applies the maps to the graph's own uids and to the bindings and derived
    // components that refer to them, so references inside the push follow the renumbering.
    // pushedUid keeps each input's uid as pushed.
    for (AssemblyGraph& graph : incoming.graphs) {
        graph.stateUid = stateUid;
        for (AssemblyInput& input : graph.inputs) {
            input.pushedUid = input.uid;
            renumber(inputUids, input.uid);
            mInputUids.insert(input.uid);
        }
        for (AssemblyOutput& output : graph.outputs) {
            renumber(outputUids, output.uid);
            mOutputUids.insert(output.uid);
            // Pushed outputs start unselected.
            output.flags = 0;
            for (Binding& binding : output.generator.bindings)
                renumber(inputUids, binding.inputUid);
            for (DerivedComponent& component : output.generator.components)
                renumber(outputUids, component.sourceUid);
        }
        mPushed.graphs.push_back(std::move(graph));
    }
    // Renumberings are reported only after every graph is stored, in the order they were found.
    if (mContext->onUidChanged)
        for (const Renumbering& r : renumberings)
            mContext->onUidChanged(self, r.kind, r.from, r.to);
    return kLinkerOk;
}

AssemblyOutput* LinkerHandle::findOutput(std::uint32_t uid, std::size_t* graphIndex)
{
    // After a link no output can be found until the next push starts a new link, so selection,
    // creation and format changes return kLinkerNotFound in between.
    if (mLinkClosed)
        return nullptr;
    // Linear search over all pushed graphs; the first match wins, and graphIndex is written only
    // on a match.
    for (std::size_t g = 0; g < mPushed.graphs.size(); ++g)
        for (AssemblyOutput& output : mPushed.graphs[g].outputs)
            if (output.uid == uid) {
                if (graphIndex)
                    *graphIndex = g;
                return &output;
            }
    return nullptr;
}

int LinkerHandle::clearSelection()
{
    for (AssemblyGraph& graph : mPushed.graphs) {
        // Outputs made by createOutput exist only while selected.
        auto& outputs = graph.outputs;
        // Outputs made by createOutput are removed and their uids freed for reuse; pushed outputs
        // are only deselected.
        for (auto it = outputs.begin(); it != outputs.end();) {
            if (mCreatedUids.count(it->uid)) {
                mOutputUids.erase(it->uid);
                it = outputs.erase(it);
            } else {
                it->flags &= ~kOutputSelected;
                ++it;
            }
        }
    }
    mCreatedUids.clear();
    return kLinkerOk;
}

int LinkerHandle::selectOutput(std::uint32_t uid)
{
    AssemblyOutput* output = findOutput(uid);
    if (!output)
        return kLinkerNotFound;
    output->flags |= kOutputSelected;
    return kLinkerOk;
}

// Checks the base output and the record before building anything. Every check works on the local
// copy, so a failure part-way through leaves the graphs, the uid sets and the caller's uid
// unchanged.
int LinkerHandle::createOutput(std::uint32_t& uid, const VorlaneLinkerOutputCreate& record)
{
    std::size_t graphIndex = 0;
    const AssemblyOutput* base = findOutput(uid, &graphIndex);
    if (!isCreatable(base))
        return kLinkerNotFound;
    if (!pixelLayout(record.format) || record.mipmaps < 0 || (record.remap != 0 && record.remap != 1))
        return kLinkerBadArgument;

    // The new output starts as a full copy of its base and is selected from the start.
    AssemblyOutput created = *base;
    created.format = record.format;
    created.mipmaps = std::uint32_t(record.mipmaps);
    created.flags = kOutputSelected;
    if (record.remap) {
        created.generator.pattern = Pattern::Derived;
        for (int c = 0; c < 4; ++c) {
            const VorlaneLinkerOutputComponent& in = record.components[c];
            DerivedComponent& out = created.generator.components[c];
            if (in.shuffleIndex < 0 || in.shuffleIndex > 3)
                return kLinkerBadArgument;
            // A source in another graph would not be in the linked data when its graph has
            // no selected output.
            std::size_t sourceGraph = graphIndex;
            if (in.sourceUid != 0 && (!isCreatable(findOutput(std::uint32_t(in.sourceUid), &sourceGraph)) ||
                                      sourceGraph != graphIndex))
                return kLinkerNotFound;
            out.sourceUid = std::uint32_t(in.sourceUid);
            out.shuffle = in.shuffleIndex;
            // When levels is 0, each channel uses the range 0 to 1 whatever the record holds.
            out.levelMin = record.levels ? in.levelMin : 0.0f;
            out.levelMax = record.levels ? in.levelMax : 1.0f;
            if (!std::isfinite(out.levelMin) || !std::isfinite(out.levelMax))
                return kLinkerBadArgument;
        }
    }
    // The uid comes from mOutputUids alone and is also recorded in mCreatedUids, so clearSelection
    // can remove the output again.
    created.uid = freshUid(mOutputUids, {});
    mOutputUids.insert(created.uid);
    mCreatedUids.insert(created.uid);
    uid = created.uid;
    // The new output goes into the same graph as its base, which is also the graph its sources
    // must be in.
    mPushed.graphs[graphIndex].outputs.push_back(std::move(created));
    return kLinkerOk;
}

int LinkerHandle::setOutputFormat(std::uint32_t uid, std::int32_t format, std::int32_t mipmaps)
{
    AssemblyOutput* output = findOutput(uid);
    if (!output)
        return kLinkerNotFound;
    // Unlike createOutput, any pushed output may be changed here, derived ones included.
    if (!pixelLayout(format) || mipmaps < 0)
        return kLinkerBadArgument;
    output->format = format;
    output->mipmaps = std::uint32_t(mipmaps);
    return kLinkerOk;
}

int LinkerHandle::link(const void*& bytes, std::size_t& count)
{
    Assembly linked;
    linked.linked = true;
    // A graph is copied whole when at least one of its outputs is selected; with nothing selected,
    // the linked assembly has no graphs.
    for (const AssemblyGraph& graph : mPushed.graphs)
        for (const AssemblyOutput& output : graph.outputs)
            if (output.flags & kOutputSelected) {
                linked.graphs.push_back(graph);
                break;
            }
    mLinked = writeAssembly(linked);
    // The previous link's hash is kept next to the new one before the new one replaces it.
    mPreviousLinkHash = mLinkHash;
    mLinkHash = hashBytes(mLinked.data(), mLinked.size());
    mLinkClosed = true;
    // Clearing the created set keeps a later clearSelection from erasing outputs that were created
    // before this link.
    mCreatedUids.clear();
    // The bytes live in mLinked and are replaced by the next link.
    bytes = mLinked.data();
    count = mLinked.size();
    return kLinkerOk;
}

} // namespace Vrl
