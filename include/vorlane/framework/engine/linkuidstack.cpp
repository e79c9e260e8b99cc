/*
 * Tracks how the linker renumbers uids while link data is pushed. Each stacking opens a frame
 * holding sorted identity maps for the uids its joins need. Renumberings are written into the
 * innermost frame that matches the current phase, or else into the graph's uid tables.
 */
#include <vorlane/framework/engine/linkuidstack.h>

#include <vorlane/framework/engine/linkdata.h>
#include <vorlane/framework/state/graphuidtables.h>

#include <algorithm>

namespace Quendra {
namespace Details {

namespace {

// Sorted and deduplicated so findPair and translateInFrame can binary-search. Each uid starts out
// mapped to itself until the linker renumbers it.
LinkUidStack::FrameMap identityMap(vector<std::uint32_t> uids)
{
    std::sort(uids.begin(), uids.end());
    uids.erase(std::unique(uids.begin(), uids.end()), uids.end());
    LinkUidStack::FrameMap map;
    map.reserve(uids.size());
    for (std::uint32_t uid : uids)
        map.push_back({uid, uid});
    return map;
}

LinkUidStack::UidPair* findPair(LinkUidStack::FrameMap& map, std::uint32_t uid)
{
    const auto found = std::lower_bound(
        map.begin(), map.end(), uid,
        [](const LinkUidStack::UidPair& pair, std::uint32_t value) { return pair.mUid < value; });
    return found != map.end() && found->mUid == uid ? &*found : nullptr;
}

} // namespace

void LinkUidStack::openFrame(const LinkDataStacking& stacking)
{
    const LinkDataStacking::Parts& parts = stacking.getParts();
    // The tracked outputs are the extra outputs plus the connections' output uids. The tracked
    // inputs are the connections' input uids plus the second uids of the fused pairs.
    vector<std::uint32_t> outputs(parts.mExtraOutputs.begin(), parts.mExtraOutputs.end());
    vector<std::uint32_t> inputs;
    for (const auto& connection : parts.mConnections) {
        outputs.push_back(connection.mOutputUid);
        inputs.push_back(connection.mInputUid);
    }
    for (const auto& fused : parts.mFusedInputs)
        inputs.push_back(fused.mSecond);
    mFrames.push_back({&stacking, identityMap(std::move(inputs)), identityMap(std::move(outputs)), 0});
}

void LinkUidStack::advanceFrame()
{
    mFrames.back().mPhase = 1;
}

void LinkUidStack::closeFrame()
{
    mFrames.pop_back();
}

std::uint32_t* LinkUidStack::findSlot(Kind kind, std::uint32_t uid)
{
    // Frames are searched from the innermost outward. Input lookups stop only at frames in phase
    // 1, while the second graph is pushed, and output lookups only at frames in phase 0. Frames in
    // the other phase are skipped, along with their renumbering.
    for (auto frame = mFrames.rbegin(); frame != mFrames.rend(); ++frame) {
        if (frame->mPhase != (kind == Kind_Input ? 1u : 0u))
            continue;
        if (UidPair* pair = findPair(kind == Kind_Input ? frame->mInputs : frame->mOutputs, uid))
            return &pair->mTranslatedUid;
        const LinkDataStacking::Parts& parts = frame->mStacking->getParts();
        for (const auto& renumbered :
             kind == Kind_Input ? parts.mInputRenumbering : parts.mOutputRenumbering) {
            // The first match renames the uid for the outer frames; for example, an output pair
            // {7, 12} continues the search for 7 as 12.
            if (renumbered.mFirst == uid) {
                uid = renumbered.mSecond;
                break;
            }
        }
    }
    // When no frame holds the uid, the graph's uid tables are searched; a uid absent there too
    // gives null.
    if (kind == Kind_Input) {
        InputUidEntry* entry = mTables->findInput(uid);
        return entry ? &entry->mTranslatedUid : nullptr;
    }
    OutputUidEntry* entry = mTables->findOutput(uid);
    return entry ? &entry->mTranslatedUid : nullptr;
}

std::pair<std::uint32_t, bool> LinkUidStack::translate(Kind kind, std::uint32_t uid)
{
    const std::uint32_t* slot = findSlot(kind, uid);
    // An unknown uid comes back as it is, with false.
    return slot ? std::make_pair(*slot, true) : std::make_pair(uid, false);
}

void LinkUidStack::recordRenumbering(Kind kind, std::uint32_t oldUid, std::uint32_t newUid)
{
    // A renumbering whose old uid is found nowhere is dropped.
    if (std::uint32_t* slot = findSlot(kind, oldUid))
        *slot = newUid;
}

// Searches one map only, applying no renumbering, and returns the uid itself with false when it is
// absent.
std::pair<std::uint32_t, bool> LinkUidStack::translateInFrame(const FrameMap& map, std::uint32_t uid)
{
    const auto found =
        std::lower_bound(map.begin(), map.end(), uid,
                         [](const UidPair& pair, std::uint32_t value) { return pair.mUid < value; });
    if (found != map.end() && found->mUid == uid)
        return {found->mTranslatedUid, true};
    return {uid, false};
}

} // namespace Details
} // namespace Quendra
