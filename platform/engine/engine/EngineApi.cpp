// The engine's 26 C functions: argument checks and the C++ objects behind the
// opaque handles. The only symbols the library exports; no exception crosses them.
#define VORLANE_ENGINE_BUILD
#include <vorlane_engine.h>

#include "Assembly.h"
#include "ContextCore.h"
#include "EngineHandle.h"
#include "EngineStatus.h"
#include "Hash.h"

#include <cstring>
#include <memory>
#include <new>

#ifndef VORLANE_ENGINE_ID
#error "VORLANE_ENGINE_ID must name the engine this build makes"
#endif

// The opaque context the caller holds. Deleting it only drops one reference to the shared core.
struct VorlaneContext_
{
    // Made with make_shared so ContextCore::shared_from_this works for handles and handed-out
    // textures.
    std::shared_ptr<Vrl::ContextCore> core = std::make_shared<Vrl::ContextCore>();
};

struct VorlaneHandle_
{
    // Owns the engine handle. The handle receives this wrapper's address, so callbacks can pass it
    // back to the host.
    std::unique_ptr<Vrl::EngineHandle> engine;
};

namespace {

// Only this platform value is accepted by vorlaneContextInitImpl and reported by
// vorlaneGetCurrentVersionImpl.
constexpr unsigned int kPlatform = 0; // pixels in main memory
constexpr unsigned int kVersion = 0x10006;

// Wraps a body that may throw, so no C++ exception leaves the exported functions. Allocation
// failure maps to out-of-memory; any other exception is reported as a bad argument.
template <typename Body> VorlaneStatus guarded(Body body)
{
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return Vrl::kEngineOutOfMemory;
    } catch (...) {
        return Vrl::kEngineBadArgument;
    }
}

} // namespace

extern "C" {

// The second parameter is ignored. The record is zeroed first, so fields not set here read as
// zero.
VorlaneStatus vorlaneGetCurrentVersionImpl(VorlaneVersion* version, unsigned int)
{
    if (!version)
        return Vrl::kEngineBadArgument;
    *version = VorlaneVersion();
    version->engineId = VORLANE_ENGINE_ID;
    version->platformId = kPlatform;
    version->version = kVersion;
    return Vrl::kEngineOk;
}

VorlaneStatus vorlaneContextInitImpl(VorlaneContext** context, const void*, unsigned int headerVersion,
                                     unsigned int platformId)
{
    // Cleared before the version check, so a caller sees null on every failure path after a
    // non-null pointer.
    if (!context)
        return Vrl::kEngineBadArgument;
    *context = nullptr;
    // The header version must match exactly and the platform must be kPlatform; any other value is
    // unsupported rather than a bad argument.
    if (headerVersion != VORLANE_ENGINE_HEADER_VERSION || platformId != kPlatform)
        return Vrl::kEngineUnsupported;
    // Only the allocation can throw here, which guarded turns into out-of-memory with *context
    // left null.
    return guarded([&] {
        *context = new VorlaneContext_;
        return Vrl::kEngineOk;
    });
}

VorlaneStatus vorlaneContextRelease(VorlaneContext* context)
{
    if (!context)
        return Vrl::kEngineBadArgument;
    delete context; // handles and textures still out keep the shared core
    return Vrl::kEngineOk;
}

VorlaneStatus vorlaneContextSetCallback(VorlaneContext* context, unsigned int type, VorlaneCallback callback)
{
    if (!context)
        return Vrl::kEngineBadArgument;
    // setCallback reports an unknown type, or a memory hook set after memory was used, as false,
    // which becomes a bad argument.
    return context->core->setCallback(type, callback) ? Vrl::kEngineOk : Vrl::kEngineBadArgument;
}

VorlaneStatus vorlaneContextMemoryFree(VorlaneContext* context)
{
    if (!context)
        return Vrl::kEngineBadArgument;
    // Empties every live handle's result cache and restores its capacity; handles keep their
    // queued work and values.
    context->core->freeCaches();
    return Vrl::kEngineOk;
}

VorlaneStatus vorlaneContextTextureRelease(VorlaneContext* context, VorlaneTexture* texture)
{
    if (!context || !texture)
        return Vrl::kEngineBadArgument;
    // The texture goes back through the registry, so the context passed in only needs to be
    // non-null. A buffer not out, or already returned, gives not-found.
    return Vrl::ContextCore::takeBack(texture->buffer) ? Vrl::kEngineOk : Vrl::kEngineNotFound;
}

// The engine keeps no device state to restore.
VorlaneStatus vorlaneContextRestoreStates(VorlaneContext* context)
{
    return context ? Vrl::kEngineOk : Vrl::kEngineBadArgument;
}

VorlaneStatus vorlaneHandleInit(VorlaneHandle** handle, VorlaneContext* context, const void* bytes,
                                size_t count, const void* hardware)
{
    if (!handle)
        return Vrl::kEngineBadArgument;
    *handle = nullptr;
    // bytes may be null only with count zero, which produces a handle whose program has no linked
    // data.
    if (!context || !hardware || (!bytes && count > 0))
        return Vrl::kEngineBadArgument;
    return guarded([&] {
        // No linked data makes a handle with nothing to compute.
        Vrl::Assembly linked;
        // Malformed data is reported before any handle is built, and *handle stays null.
        if (count > 0 && !Vrl::readAssembly(bytes, count, linked))
            return Vrl::kEngineMalformed;
        auto made = std::make_unique<VorlaneHandle_>();
        // The hash of the linked bytes is stored so transferCacheFrom can later check the mapping
        // argument against it. The hardware block is decoded by HardwareResources::fromBlock.
        made->engine = std::make_unique<Vrl::EngineHandle>(
            made.get(), context, context->core, std::make_shared<const Vrl::Program>(linked),
            Vrl::hashBytes(bytes, count),
            Vrl::HardwareResources::fromBlock(static_cast<const std::uint8_t*>(hardware)));
        *handle = made.release();
        return Vrl::kEngineOk;
    });
}

VorlaneStatus vorlaneHandleRelease(VorlaneHandle* handle)
{
    if (!handle)
        return Vrl::kEngineBadArgument;
    delete handle;
    return Vrl::kEngineOk;
}

VorlaneStatus vorlaneHandlePushOutputs(VorlaneHandle* handle, unsigned int flags, const unsigned int* indices,
                                       size_t count, void* job)
{
    if (!handle)
        return Vrl::kEngineBadArgument;
    return guarded([&] { return handle->engine->pushOutputs(flags, indices, count, job); });
}

VorlaneStatus vorlaneHandleFlush(VorlaneHandle* handle)
{
    if (!handle)
        return Vrl::kEngineBadArgument;
    // Clears the queue and bumps its generation; a start already running will not pop or rewrite
    // the new queue's entries.
    handle->engine->flush();
    return Vrl::kEngineOk;
}

VorlaneStatus vorlaneHandleStart(VorlaneHandle* handle, unsigned int)
{
    if (!handle)
        return Vrl::kEngineBadArgument;
    return guarded([&] { return handle->engine->start(); });
}

VorlaneStatus vorlaneHandleGetState(VorlaneHandle* handle, unsigned int, unsigned int* state)
{
    if (!handle || !state)
        return Vrl::kEngineBadArgument;
    *state = handle->engine->state();
    return Vrl::kEngineOk;
}

VorlaneStatus vorlaneHandleSwitchHard(VorlaneHandle* handle, unsigned int, const void* hardware, unsigned int,
                                      unsigned int)
{
    if (!handle)
        return Vrl::kEngineBadArgument;
    return guarded(
        [&] { return handle->engine->switchHardware(static_cast<const std::uint8_t*>(hardware)); });
}

VorlaneStatus vorlaneHandleStop(VorlaneHandle* handle, unsigned int)
{
    if (!handle)
        return Vrl::kEngineBadArgument;
    handle->engine->stop();
    return Vrl::kEngineOk;
}

VorlaneStatus vorlaneHandleGetOutputs(VorlaneHandle* handle, unsigned int, unsigned int outputIndex,
                                      unsigned int count, VorlaneTexture* textures)
{
    // Only one texture per call is accepted. Taking an output empties its slot, so a second call
    // for the same index gives not-found until it is computed again.
    if (!handle || !textures || count != 1)
        return Vrl::kEngineBadArgument;
    return handle->engine->takeOutput(outputIndex, textures[0]);
}

VorlaneStatus vorlaneHandlePushSetInput(VorlaneHandle* handle, unsigned int flags, unsigned int inputIndex,
                                        unsigned int type, const void* value, void* job)
{
    if (!handle)
        return Vrl::kEngineBadArgument;
    return guarded([&] { return handle->engine->pushInput(flags, inputIndex, type, value, job); });
}

VorlaneStatus vorlaneHandleGetDesc(VorlaneHandle* handle, VorlaneHandleDesc* desc)
{
    if (!handle || !desc)
        return Vrl::kEngineBadArgument;
    *desc = VorlaneHandleDesc();
    // The counts are narrowed to 32 bits for the record.
    desc->inputCount = std::uint32_t(handle->engine->program().inputs().size());
    desc->outputCount = std::uint32_t(handle->engine->program().outputCount());
    return Vrl::kEngineOk;
}

VorlaneStatus vorlaneHandleGetOutputDesc(VorlaneHandle* handle, unsigned int index, VorlaneOutputDesc* desc)
{
    if (!handle || !desc)
        return Vrl::kEngineBadArgument;
    const Vrl::Program& program = handle->engine->program();
    // An out-of-range index is not-found, not a bad argument, matching vorlaneHandleGetInputDesc.
    if (index >= program.outputCount())
        return Vrl::kEngineNotFound;
    *desc = VorlaneOutputDesc();
    desc->uid = program.output(index).uid;
    desc->format = std::uint32_t(program.output(index).format);
    desc->mipmaps = program.output(index).mipmaps;
    return Vrl::kEngineOk;
}

VorlaneStatus vorlaneHandleGetInputDesc(VorlaneHandle* handle, unsigned int index, VorlaneInputDesc* desc)
{
    if (!handle || !desc)
        return Vrl::kEngineBadArgument;
    const Vrl::Program& program = handle->engine->program();
    if (index >= program.inputs().size())
        return Vrl::kEngineNotFound;
    *desc = VorlaneInputDesc();
    desc->uid = program.inputs()[index].uid;
    desc->type = program.inputs()[index].type;
    return Vrl::kEngineOk;
}

VorlaneStatus vorlaneHandleSyncSetLabel(VorlaneHandle* handle, unsigned int label)
{
    if (!handle)
        return Vrl::kEngineBadArgument;
    handle->engine->setLabel(label);
    return Vrl::kEngineOk;
}

VorlaneStatus vorlaneHandleSyncGetLabel(VorlaneHandle* handle, unsigned int* label)
{
    if (!handle || !label)
        return Vrl::kEngineBadArgument;
    *label = handle->engine->label();
    return Vrl::kEngineOk;
}

VorlaneContext* vorlaneHandleGetParentContext(VorlaneHandle* handle)
{
    // Returns the context pointer given at creation, even after that context was released.
    return handle ? handle->engine->parent() : nullptr;
}

VorlaneStatus vorlaneHandleTransferCache(VorlaneHandle* handle, VorlaneHandle* previous, uint64_t mapping)
{
    if (!handle || !previous)
        return Vrl::kEngineBadArgument;
    // Both handles must share one context core and the mapping must equal the previous handle's
    // data hash; otherwise a bad argument.
    return handle->engine->transferCacheFrom(*previous->engine, mapping);
}

VorlaneStatus vorlaneHandleSetUserData(VorlaneHandle* handle, void* userData)
{
    if (!handle)
        return Vrl::kEngineBadArgument;
    handle->engine->setUserData(userData);
    return Vrl::kEngineOk;
}

VorlaneStatus vorlaneHandleGetUserData(VorlaneHandle* handle, void** userData)
{
    if (!handle || !userData)
        return Vrl::kEngineBadArgument;
    *userData = handle->engine->userData();
    return Vrl::kEngineOk;
}

} // extern "C"
