/*
 * Builds a package description in one of two ways. Either a packed archive is unpacked through the
 * linker library's callbacks into a description text and an assembly, or the assembly and
 * description are given separately. Each constructor then runs init, which parses the description
 * into graphs and adjusts every output's format and mipmaps to the caller's options. The status
 * becomes Status_Loaded only when at least one graph is parsed; a refused archive sets
 * Status_ArchiveRefused and skips init. Linker contexts and handles are made per call and released
 * before returning.
 */
#include <vorlane/framework/packagedesc.h>

#include <vorlane/framework/engine/linkdata.h>
#include <vorlane/framework/graphinstance.h>

#include <vorlane_linker.h>

namespace Quendra {

namespace {

// Filled by the linker's callbacks while an archive is unpacked. The callbacks are
// called from C code: nothing may be thrown through them, so a failure to keep what
// they deliver is recorded instead.
struct PackageLoadBuffers
{
    string mDescription;
    string mAssembly;
    bool mFailed = false;
};

// Null when the user data cannot be read or was never set, so callbacks on such a handle do
// nothing.
PackageLoadBuffers* buffersOf(VorlaneLinkerHandle* handle)
{
    void* userData = nullptr;
    if (vorlaneLinkerHandleGetUserData(handle, &userData) != 0)
        return nullptr;
    return static_cast<PackageLoadBuffers*>(userData);
}

void onDescription(VorlaneLinkerHandle* handle, unsigned int, const char* text)
{
    PackageLoadBuffers* buffers = buffersOf(handle);
    if (!buffers)
        return;
    try {
        // A null text is stored as empty. A later delivery replaces an earlier one.
        buffers->mDescription = text ? text : "";
    } catch (...) {
        buffers->mFailed = true;
    }
}

void onAssembly(VorlaneLinkerHandle* handle, unsigned int, const void* bytes, std::size_t count)
{
    PackageLoadBuffers* buffers = buffersOf(handle);
    if (!buffers)
        return;
    try {
        // Null bytes clear the assembly rather than copying from a null pointer.
        if (bytes)
            buffers->mAssembly.assign(static_cast<const char*>(bytes), count);
        else
            buffers->mAssembly.clear();
    } catch (...) {
        buffers->mFailed = true;
    }
}

// Runs push on a linker handle of a context of its own, set up by setup; false when
// either cannot be made. Only the context and handle that were made are released.
template <typename Setup, typename Push> bool withScratchLinker(Setup setup, Push push)
{
    VorlaneLinkerContext* context = nullptr;
    // The context must exist before setup installs callbacks on it. It outlives the handle, which
    // is released first.
    if (vorlaneLinkerContextInit(&context, VORLANE_LINKER_HEADER_VERSION, 0) != 0 || !context)
        return false;
    setup(context);
    bool pushed = false;
    VorlaneLinkerHandle* handle = nullptr;
    if (vorlaneLinkerHandleInit(&handle, context) == 0 && handle) {
        pushed = push(handle);
        vorlaneLinkerHandleRelease(handle);
    }
    vorlaneLinkerContextRelease(context);
    return pushed;
}

// Unpacks the archive; true when the linker accepted it and every delivery was kept.
bool unpackArchive(const void* archive, std::size_t count, PackageLoadBuffers& buffers)
{
    return withScratchLinker(
        [](VorlaneLinkerContext* context) {
            vorlaneLinkerContextSetCallback(context, VORLANE_LINKER_CALLBACK_DESCRIPTION,
                                            reinterpret_cast<VorlaneLinkerCallback>(&onDescription));
            vorlaneLinkerContextSetCallback(context, VORLANE_LINKER_CALLBACK_ASSEMBLY,
                                            reinterpret_cast<VorlaneLinkerCallback>(&onAssembly));
        },
        [&](VorlaneLinkerHandle* handle) {
            // The user data is set before the push, because the callbacks find their buffers
            // through the handle during the push.
            vorlaneLinkerHandleSetUserData(handle, &buffers);
            // A push the linker accepts still counts as failed if a callback could not store what
            // it was given.
            return vorlaneLinkerHandlePushAssemblyMemory(handle, archive, count) == 0 && !buffers.mFailed;
        });
}

// Whether a linker accepts the assembly, pushed as the engine wrapper pushes it for a link.
bool linkerAccepts(const string& assembly)
{
    // No callbacks are installed, so only the push's result is used.
    return withScratchLinker([](VorlaneLinkerContext*) {},
                             [&](VorlaneLinkerHandle* handle) {
                                 const VorlaneLinkerAssembly record{VORLANE_LINKER_ASSEMBLY_PACKAGE,
                                                                    assembly.data(), assembly.size(), 0};
                                 return vorlaneLinkerHandlePushAssemblyEx(handle, &record, nullptr) == 0;
                             });
}

} // namespace

PackageDesc::PackageDesc() = default;

PackageDesc::PackageDesc(const void* archive, std::size_t count, const OutputOptions& options)
{
    PackageLoadBuffers buffers;
    // On refusal no link data or description is kept and init is not run, so the graph list stays
    // empty.
    if (!unpackArchive(archive, count, buffers)) {
        mStatus = Status_ArchiveRefused;
        return;
    }
    mLinkData = make_shared_aligned<Details::LinkDataAssembly>(std::move(buffers.mAssembly));
    mDescriptionXml = std::move(buffers.mDescription);
    init(options);
}

PackageDesc::PackageDesc(const void* assembly, std::size_t count, const char* description,
                         const OutputOptions& options)
    : mDescriptionXml(description ? description : ""),
      mLinkData(make_shared_aligned<Details::LinkDataAssembly>(assembly, count))
{
    init(options);
}

PackageDesc::PackageDesc(const PackageDesc& other, const OutputOptions& options)
    : mDescriptionXml(other.mDescriptionXml), mLinkData(other.mLinkData)
{
    // A refused source stays refused. Otherwise the description is parsed again under the new
    // options, while the link data pointer is shared with other.
    if (other.mStatus == Status_ArchiveRefused)
        mStatus = other.mStatus;
    else
        init(options);
}

PackageDesc::~PackageDesc() = default;

const string* PackageDesc::getAssemblyData() const
{
    return mLinkData ? mLinkData->getAssembly() : nullptr;
}

// Runs a scratch link on every call. Returns false when there is no assembly.
bool PackageDesc::isAssemblyAccepted() const
{
    const string* assembly = getAssemblyData();
    return assembly && linkerAccepts(*assembly);
}

void PackageDesc::init(const OutputOptions& options)
{
    // An empty or unparsable description leaves no graphs and leaves mStatus unchanged.
    if (mDescriptionXml.empty() || !parseDescription()) {
        mGraphs.clear();
        return;
    }
    for (GraphDesc& graph : mGraphs) {
        for (OutputDesc& output : graph.mOutputs) {
            const std::int32_t describedFormat = output.mFormat;
            const std::uint32_t describedMipmaps = output.mMipmaps;
            output.mFormat = applyFormatFallback(output.mFormat, options.mFormatsMask);
            // An override of 0 keeps the described mipmaps, 2 sets 1, and any other nonzero value
            // sets 0.
            if (options.mMipmapsOverride != 0)
                output.mMipmaps = options.mMipmapsOverride == 2 ? 1 : 0;
            // Flags outputs whose format or mipmaps now differ from the description, for example
            // after the format fallback replaced the format.
            output.mFormatOverridden =
                output.mFormat != describedFormat || output.mMipmaps != describedMipmaps;
        }
    }
    if (!mGraphs.empty())
        mStatus = Status_Loaded;
}

void instantiateGraphs(GraphInstances& out, const PackageDesc& package)
{
    // Appends one instance per graph after whatever out already holds.
    out.reserve(out.size() + package.getGraphs().size());
    for (const GraphDesc& graph : package.getGraphs())
        out.push_back(make_shared_aligned<GraphInstance>(graph));
}

} // namespace Quendra
