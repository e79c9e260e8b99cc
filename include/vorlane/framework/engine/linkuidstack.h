#pragma once
// The link-uid table: follows the linker's uid renumbering while one graph state's
// link data is pushed, into the state's uid tables, and through the frames of
// stacked link data.
//
// Contract: lives on the render worker's stack for the push of one graph state
// during a link; the linker reports renumbering on the same thread, inside the push.

#include <vorlane/framework/containers.h>

#include <vorlane_linker.h>

#include <cstdint>
#include <utility>

namespace Quendra {
namespace Details {

class GraphUidTables;
class LinkDataStacking;

class LinkUidStack
{
public:
    enum Kind : unsigned {
        Kind_Input = 0,
        Kind_Output = 1,
    };
    struct UidPair
    {
        std::uint32_t mUid;
        std::uint32_t mTranslatedUid;
    };
    using FrameMap = vector<UidPair>; // sorted by mUid

    LinkUidStack(VorlaneLinkerHandle* linker, GraphUidTables& tables, std::uint32_t stateId)
        : mLinker(linker), mTables(&tables), mStateId(stateId)
    {
    }
    LinkUidStack(const LinkUidStack&) = delete;
    LinkUidStack& operator=(const LinkUidStack&) = delete;

    VorlaneLinkerHandle* getLinkerHandle() const { return mLinker; }
    std::uint32_t getStateId() const { return mStateId; }

    // A frame lives while stacked link data pushes itself: phase 0 while its first
    // graph is pushed, 1 after advanceFrame.
    void openFrame(const LinkDataStacking& stacking);
    void advanceFrame();
    void closeFrame();
    const FrameMap& topInputMap() const { return mFrames.back().mInputs; }
    const FrameMap& topOutputMap() const { return mFrames.back().mOutputs; }

    // The uid the link knows uid by, and whether one is recorded; uid itself otherwise.
    std::pair<std::uint32_t, bool> translate(Kind kind, std::uint32_t uid);
    // The linker renumbered oldUid to newUid.
    void recordRenumbering(Kind kind, std::uint32_t oldUid, std::uint32_t newUid);
    static std::pair<std::uint32_t, bool> translateInFrame(const FrameMap& map, std::uint32_t uid);

private:
    struct Frame
    {
        const LinkDataStacking* mStacking;
        FrameMap mInputs;
        FrameMap mOutputs;
        unsigned mPhase;
    };

    std::uint32_t* findSlot(Kind kind, std::uint32_t uid);

    VorlaneLinkerHandle* mLinker;
    GraphUidTables* mTables;
    std::uint32_t mStateId;
    vector<Frame> mFrames;
};

} // namespace Details
} // namespace Quendra
