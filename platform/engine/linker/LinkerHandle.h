// A linker handle: unpacks archives and links pushed assemblies into engine data.
//
// Owner: the caller, through vorlaneLinkerHandleInit/Release. Threads: one thread
// at a time; callbacks run on the calling thread, inside the call that triggers
// them. Failure: every operation returns a status (LinkerStatus.h) and changes
// nothing when it fails.
//
// A link in progress collects pushed assemblies, the selected outputs and the
// outputs derived from them; link() turns it into linked data (an assembly whose
// selected outputs the engine computes) and closes it, so the next push starts a
// new link. Within one link every input uid and every output uid is unique: a
// pushed uid that clashes with an earlier push is renumbered and reported.
#pragma once

#include "Assembly.h"
#include "LinkerContext.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>

namespace Vrl {

class LinkerHandle
{
public:
    explicit LinkerHandle(std::shared_ptr<const LinkerContext> context) : mContext(std::move(context)) {}
    LinkerHandle(const LinkerHandle&) = delete;
    LinkerHandle& operator=(const LinkerHandle&) = delete;

    void setUserData(void* userData) { mUserData = userData; }
    void* userData() const { return mUserData; }

    // Unpacks an archive: the description callback, then the assembly callback.
    int pushArchive(VorlaneLinkerHandle* self, const void* bytes, std::size_t count);
    int pushAssembly(VorlaneLinkerHandle* self, const void* bytes, std::size_t count, std::uint32_t stateUid);
    int clearSelection();
    int selectOutput(std::uint32_t uid);
    int createOutput(std::uint32_t& uid, const VorlaneLinkerOutputCreate& record);
    int setOutputFormat(std::uint32_t uid, std::int32_t format, std::int32_t mipmaps);
    int link(const void*& bytes, std::size_t& count);
    // Identifies the linked data the previous handle was made from (see README.md).
    std::uint64_t cacheMapping() const { return mPreviousLinkHash; }

private:
    AssemblyOutput* findOutput(std::uint32_t uid, std::size_t* graphIndex = nullptr);
    // A uid in neither set: taken holds the link's uids, reserved those of the push at hand.
    std::uint32_t freshUid(const std::unordered_set<std::uint32_t>& taken,
                           const std::unordered_set<std::uint32_t>& reserved);
    void startLinkIfClosed();

    std::shared_ptr<const LinkerContext> mContext;
    void* mUserData = nullptr;

    Assembly mPushed; // the link in progress: every pushed graph, in push order
    std::unordered_set<std::uint32_t> mInputUids, mOutputUids;
    std::unordered_set<std::uint32_t> mCreatedUids; // outputs made by createOutput in this link
    std::uint32_t mNextUid = 1;
    bool mLinkClosed = false;

    std::string mLinked; // the bytes the last link() handed out
    std::uint64_t mLinkHash = 0, mPreviousLinkHash = 0;
};

} // namespace Vrl
