// The linker's C functions: argument checks and the C++ objects behind the
// opaque handles. No exception crosses this boundary.
#define VORLANE_LINKER_BUILD
#include <vorlane_linker.h>

#include "LinkerContext.h"
#include "LinkerHandle.h"
#include "LinkerStatus.h"

#include <memory>
#include <new>

// Holds the state through a shared_ptr that handles also own, so deleting this wrapper only drops
// one reference to the callbacks and engineId.
struct VorlaneLinkerContext_
{
    std::shared_ptr<Vrl::LinkerContext> state = std::make_shared<Vrl::LinkerContext>();
};

struct VorlaneLinkerHandle_
{
    // The handle keeps its own reference to the context state, which keeps that state alive after
    // vorlaneLinkerContextRelease.
    explicit VorlaneLinkerHandle_(std::shared_ptr<const Vrl::LinkerContext> context)
        : handle(std::move(context))
    {
    }
    Vrl::LinkerHandle handle;
};

namespace {

// Returns the body's status. Any exception the body throws, such as an allocation failure in
// make_unique or new, becomes kLinkerFailed.
template <typename Body> VorlaneLinkerStatus guarded(Body body)
{
    try {
        return body();
    } catch (...) {
        return Vrl::kLinkerFailed;
    }
}

} // namespace

extern "C" {

// The out pointer is cleared before the version check, so every failure after the null check
// leaves the caller holding null. The header version must match exactly.
VorlaneLinkerStatus vorlaneLinkerContextInit(VorlaneLinkerContext** context, unsigned int headerVersion,
                                             unsigned int engineId)
{
    if (!context)
        return Vrl::kLinkerBadArgument;
    *context = nullptr;
    if (headerVersion != VORLANE_LINKER_HEADER_VERSION)
        return Vrl::kLinkerUnsupported;
    return guarded([&] {
        auto made = std::make_unique<VorlaneLinkerContext_>();
        made->state->engineId = engineId;
        *context = made.release();
        return Vrl::kLinkerOk;
    });
}

// Only VORLANE_LINKER_OPTION_INIT is accepted; any other option returns kLinkerUnsupported.
VorlaneLinkerStatus vorlaneLinkerContextSetOption(VorlaneLinkerContext* context, unsigned int option,
                                                  unsigned int)
{
    if (!context)
        return Vrl::kLinkerBadArgument;
    // Its value changes nothing here.
    return option == VORLANE_LINKER_OPTION_INIT ? Vrl::kLinkerOk : Vrl::kLinkerUnsupported;
}

// The generic pointer is cast to the signature named by type, so the caller must pass a function
// of that signature. Passing null clears the slot, because LinkerHandle checks each callback for
// null before calling it. An unknown type stores nothing.
VorlaneLinkerStatus vorlaneLinkerContextSetCallback(VorlaneLinkerContext* context, unsigned int type,
                                                    VorlaneLinkerCallback callback)
{
    if (!context)
        return Vrl::kLinkerBadArgument;
    Vrl::LinkerContext& state = *context->state;
    switch (type) {
    case VORLANE_LINKER_CALLBACK_DESCRIPTION:
        state.onDescription = reinterpret_cast<VorlaneLinkerDescriptionCallback>(callback);
        return Vrl::kLinkerOk;
    case VORLANE_LINKER_CALLBACK_ASSEMBLY:
        state.onAssembly = reinterpret_cast<VorlaneLinkerAssemblyCallback>(callback);
        return Vrl::kLinkerOk;
    case VORLANE_LINKER_CALLBACK_UID_CHANGED:
        state.onUidChanged = reinterpret_cast<VorlaneLinkerUidChangedCallback>(callback);
        return Vrl::kLinkerOk;
    default: return Vrl::kLinkerBadArgument;
    }
}

VorlaneLinkerStatus vorlaneLinkerContextRelease(VorlaneLinkerContext* context)
{
    if (!context)
        return Vrl::kLinkerBadArgument;
    delete context; // handles still alive keep the shared state
    return Vrl::kLinkerOk;
}

// The out pointer is cleared first, so a null context or a failed allocation leaves it null.
VorlaneLinkerStatus vorlaneLinkerHandleInit(VorlaneLinkerHandle** handle, VorlaneLinkerContext* context)
{
    if (!handle)
        return Vrl::kLinkerBadArgument;
    *handle = nullptr;
    if (!context)
        return Vrl::kLinkerBadArgument;
    return guarded([&] {
        *handle = new VorlaneLinkerHandle_(context->state);
        return Vrl::kLinkerOk;
    });
}

VorlaneLinkerStatus vorlaneLinkerHandleRelease(VorlaneLinkerHandle* handle)
{
    if (!handle)
        return Vrl::kLinkerBadArgument;
    // The handle's destructor drops its reference to the context state; the state is freed only
    // after the context and all of its handles are released.
    delete handle;
    return Vrl::kLinkerOk;
}

VorlaneLinkerStatus vorlaneLinkerHandleSetUserData(VorlaneLinkerHandle* handle, void* userData)
{
    if (!handle)
        return Vrl::kLinkerBadArgument;
    handle->handle.setUserData(userData);
    return Vrl::kLinkerOk;
}

VorlaneLinkerStatus vorlaneLinkerHandleGetUserData(VorlaneLinkerHandle* handle, void** userData)
{
    if (!handle || !userData)
        return Vrl::kLinkerBadArgument;
    *userData = handle->handle.userData();
    return Vrl::kLinkerOk;
}

VorlaneLinkerStatus vorlaneLinkerHandlePushAssemblyMemory(VorlaneLinkerHandle* handle, const void* bytes,
                                                          size_t count)
{
    if (!handle || !bytes)
        return Vrl::kLinkerBadArgument;
    // The C handle pointer is passed down so the callbacks receive the same pointer the caller
    // holds.
    return guarded([&] { return handle->handle.pushArchive(handle, bytes, count); });
}

VorlaneLinkerStatus vorlaneLinkerHandlePushAssemblyEx(VorlaneLinkerHandle* handle,
                                                      const VorlaneLinkerAssembly* assembly, void*)
{
    // The link table argument is ignored. Only package assemblies are accepted; any other kind
    // returns kLinkerUnsupported.
    if (!handle || !assembly)
        return Vrl::kLinkerBadArgument;
    if (assembly->kind != VORLANE_LINKER_ASSEMBLY_PACKAGE)
        return Vrl::kLinkerUnsupported;
    return guarded([&] {
        return handle->handle.pushAssembly(handle, assembly->bytes, assembly->count, assembly->stateUid);
    });
}

// Graphs stacked into one are not linked by this linker.
VorlaneLinkerStatus vorlaneLinkerConnectOutputToInput(VorlaneLinkerHandle* handle, unsigned int, unsigned int)
{
    return handle ? Vrl::kLinkerUnsupported : Vrl::kLinkerBadArgument;
}

VorlaneLinkerStatus vorlaneLinkerFuseInputs(VorlaneLinkerHandle* handle, unsigned int, unsigned int)
{
    // Like the connect call, this fails for every valid handle.
    return handle ? Vrl::kLinkerUnsupported : Vrl::kLinkerBadArgument;
}

VorlaneLinkerStatus vorlaneLinkerHandleSelectOutputs(VorlaneLinkerHandle* handle, unsigned int mode,
                                                     unsigned int uid)
{
    if (!handle)
        return Vrl::kLinkerBadArgument;
    // Any mode other than one or clear is refused without touching the selection.
    switch (mode) {
    case VORLANE_LINKER_SELECT_CLEAR: return handle->handle.clearSelection();
    case VORLANE_LINKER_SELECT_ONE: return handle->handle.selectOutput(uid);
    default: return Vrl::kLinkerBadArgument;
    }
}

// uid is in and out: on entry it names the output to copy, and on success it receives the new
// output's uid.
VorlaneLinkerStatus vorlaneLinkerHandleCreateOutputEx(VorlaneLinkerHandle* handle, unsigned int* uid,
                                                      const VorlaneLinkerOutputCreate* record)
{
    if (!handle || !uid || !record)
        return Vrl::kLinkerBadArgument;
    return guarded([&] {
        std::uint32_t created = *uid;
        // createOutput works on a local copy, so on failure the caller's uid stays as it was.
        const int status = handle->handle.createOutput(created, *record);
        if (status == Vrl::kLinkerOk)
            *uid = created;
        return status;
    });
}

VorlaneLinkerStatus vorlaneLinkerHandleSetOutputFormat(VorlaneLinkerHandle* handle, unsigned int uid,
                                                       int format, int mipmaps)
{
    if (!handle)
        return Vrl::kLinkerBadArgument;
    // The format and mipmaps are checked inside setOutputFormat; an unknown uid, or a call made
    // after a link, returns kLinkerNotFound.
    return handle->handle.setOutputFormat(uid, format, mipmaps);
}

// Both outputs are reset first, so a failed link leaves null and 0. The returned bytes belong to
// the handle.
VorlaneLinkerStatus vorlaneLinkerHandleLink(VorlaneLinkerHandle* handle, const void** bytes, size_t* count)
{
    if (!handle || !bytes || !count)
        return Vrl::kLinkerBadArgument;
    *bytes = nullptr;
    *count = 0;
    return guarded([&] { return handle->handle.link(*bytes, *count); });
}

// The flags and previous arguments are ignored; the mapping comes only from the handle's own link
// hashes.
VorlaneLinkerStatus vorlaneLinkerHandleGetCacheMapping(VorlaneLinkerHandle* handle, uint64_t* mapping,
                                                       unsigned int, uint64_t)
{
    if (!handle || !mapping)
        return Vrl::kLinkerBadArgument;
    *mapping = handle->handle.cacheMapping();
    return Vrl::kLinkerOk;
}

} // extern "C"
