// The spy engine library (see spyengine.h). It forwards to the library named by
// SPY_TARGET, loaded privately, so that its own exports never shadow the real ones.
#define VORLANE_ENGINE_BUILD
#include <vorlane_engine.h>

#include "spyengine.h"

#include <dlfcn.h>

#include <cstdlib>

using QuendraTest::SpyLog;

namespace {

// The one log exposed by vorlaneSpyLog; every wrapper appends to it.
SpyLog gLog;

// The function-local static opens the target once. If that fails, the handle stays null and every
// call aborts, because no wrapper could forward.
void* target()
{
    static void* handle = dlopen(SPY_TARGET, RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        std::abort();
    return handle;
}

// Looks up in the privately opened target rather than the global scope, so it finds the target's
// definition and not this library's export of the same name.
template <typename Function> Function real(const char* name)
{
    return reinterpret_cast<Function>(dlsym(target(), name));
}

// Keeps up to three arguments, each widened to uintptr_t: pointers by address, integers by value,
// and omitted ones as 0. name + 7 skips the seven-letter "vorlane" prefix, so "vorlaneHandleStart"
// is logged as "HandleStart"; every name passed here must carry that prefix.
template <typename A = int, typename B = int, typename C = int>
void record(const char* name, A a = 0, B b = 0, C c = 0)
{
    const auto word = [](auto value) {
        if constexpr (std::is_pointer_v<decltype(value)>)
            return reinterpret_cast<std::uintptr_t>(value);
        else
            return static_cast<std::uintptr_t>(value);
    };
    // The log is shared by every wrapper and emptied by SpyLog::take, so appends hold its mutex.
    std::lock_guard<std::mutex> lock(gLog.mMutex);
    gLog.mCalls.push_back({name + 7, {word(a), word(b), word(c)}});
}

} // namespace

// Each expansion makes its own function-local static, so each function is looked up on its first
// call. The macro returns, so it must be the wrapper's last statement.
#define FORWARD(name, ...)                                                                                   \
    static const auto forward = real<decltype(&::name)>(#name);                                              \
    return forward(__VA_ARGS__)

extern "C" {

// Exported explicitly, so a test can fetch it by name and call it as a SpyLogAccessor.
__attribute__((visibility("default"))) SpyLog* vorlaneSpyLog()
{
    return &gLog;
}

// With SPY_VERSION defined, the reported version is overwritten after the real call, whatever
// status it returned.
VorlaneStatus vorlaneGetCurrentVersionImpl(VorlaneVersion* version, unsigned int header)
{
    record("vorlaneGetCurrentVersionImpl", header);
    static const auto forward =
        real<decltype(&::vorlaneGetCurrentVersionImpl)>("vorlaneGetCurrentVersionImpl");
    const VorlaneStatus status = forward(version, header);
#ifdef SPY_VERSION
    version->version = SPY_VERSION;
#endif
    return status;
}
// The parameter is named record_ because a parameter named record would hide the record template
// inside the body.
VorlaneStatus vorlaneContextInitImpl(VorlaneContext** context, const void* record_, unsigned int header,
                                     unsigned int platform)
{
    record("vorlaneContextInitImpl", record_, header, platform);
    FORWARD(vorlaneContextInitImpl, context, record_, header, platform);
}
VorlaneStatus vorlaneContextRelease(VorlaneContext* context)
{
    record("vorlaneContextRelease", context);
    FORWARD(vorlaneContextRelease, context);
}
VorlaneStatus vorlaneContextSetCallback(VorlaneContext* context, unsigned int type, VorlaneCallback callback)
{
    record("vorlaneContextSetCallback", context, type);
    FORWARD(vorlaneContextSetCallback, context, type, callback);
}
VorlaneStatus vorlaneContextMemoryFree(VorlaneContext* context)
{
    record("vorlaneContextMemoryFree", context);
    FORWARD(vorlaneContextMemoryFree, context);
}
VorlaneStatus vorlaneContextTextureRelease(VorlaneContext* context, VorlaneTexture* texture)
{
    // Logs the texture's buffer address, or null when no texture is given, rather than the texture
    // struct's address.
    record("vorlaneContextTextureRelease", context, texture ? texture->buffer : nullptr);
    FORWARD(vorlaneContextTextureRelease, context, texture);
}
VorlaneStatus vorlaneContextRestoreStates(VorlaneContext* context)
{
    record("vorlaneContextRestoreStates", context);
    FORWARD(vorlaneContextRestoreStates, context);
}
VorlaneStatus vorlaneHandleInit(VorlaneHandle** handle, VorlaneContext* context, const void* bytes,
                                size_t count, const void* hardware)
{
    std::string damaged;
    // The count check keeps damaged[0] inside a non-empty copy. damaged outlives the forwarded
    // call, which reads its buffer.
    if (gLog.mDamageLinkedData && bytes && count > 0) {
        damaged.assign(static_cast<const char*>(bytes), count);
        // XOR with a nonzero byte, so the first byte always differs from the linked data's.
        damaged[0] = char(damaged[0] ^ 0x5a);
        bytes = damaged.data();
    }
    const VorlaneStatus status =
        real<decltype(&::vorlaneHandleInit)>("vorlaneHandleInit")(handle, context, bytes, count, hardware);
    // When damaging, bytes is the copy's address, not the caller's.
    record("vorlaneHandleInit", *handle, bytes, count);
    return status;
}
VorlaneStatus vorlaneHandleRelease(VorlaneHandle* handle)
{
    record("vorlaneHandleRelease", handle);
    FORWARD(vorlaneHandleRelease, handle);
}
VorlaneStatus vorlaneHandlePushOutputs(VorlaneHandle* handle, unsigned int flags, const unsigned int* indices,
                                       size_t count, void* job)
{
    // Logs the count of indices, not the indices themselves.
    record("vorlaneHandlePushOutputs", handle, flags, count);
    FORWARD(vorlaneHandlePushOutputs, handle, flags, indices, count, job);
}
VorlaneStatus vorlaneHandleFlush(VorlaneHandle* handle)
{
    record("vorlaneHandleFlush", handle);
    FORWARD(vorlaneHandleFlush, handle);
}
VorlaneStatus vorlaneHandleStart(VorlaneHandle* handle, unsigned int flags)
{
    record("vorlaneHandleStart", handle, flags);
    FORWARD(vorlaneHandleStart, handle, flags);
}
VorlaneStatus vorlaneHandleGetState(VorlaneHandle* handle, unsigned int flags, unsigned int* state)
{
    record("vorlaneHandleGetState", handle, flags);
    FORWARD(vorlaneHandleGetState, handle, flags, state);
}
VorlaneStatus vorlaneHandleSwitchHard(VorlaneHandle* handle, unsigned int flags, const void* hardware,
                                      unsigned int r1, unsigned int r2)
{
    record("vorlaneHandleSwitchHard", handle, flags, hardware);
    FORWARD(vorlaneHandleSwitchHard, handle, flags, hardware, r1, r2);
}
VorlaneStatus vorlaneHandleStop(VorlaneHandle* handle, unsigned int flags)
{
    record("vorlaneHandleStop", handle, flags);
    FORWARD(vorlaneHandleStop, handle, flags);
}
VorlaneStatus vorlaneHandleGetOutputs(VorlaneHandle* handle, unsigned int flags, unsigned int index,
                                      unsigned int count, VorlaneTexture* textures)
{
    // Logged even when refusing. A refusal returns before the target is called, so textures is
    // left untouched.
    record("vorlaneHandleGetOutputs", handle, index, count);
    if (gLog.mRefuseOutputs)
        return 3;
    FORWARD(vorlaneHandleGetOutputs, handle, flags, index, count, textures);
}
VorlaneStatus vorlaneHandlePushSetInput(VorlaneHandle* handle, unsigned int flags, unsigned int index,
                                        unsigned int type, const void* value, void* job)
{
    // Unlike the other handle functions, this one logs flags, index and type, not the handle.
    record("vorlaneHandlePushSetInput", flags, index, type);
    FORWARD(vorlaneHandlePushSetInput, handle, flags, index, type, value, job);
}
VorlaneStatus vorlaneHandleGetDesc(VorlaneHandle* handle, VorlaneHandleDesc* desc)
{
    record("vorlaneHandleGetDesc", handle);
    FORWARD(vorlaneHandleGetDesc, handle, desc);
}
VorlaneStatus vorlaneHandleGetOutputDesc(VorlaneHandle* handle, unsigned int index, VorlaneOutputDesc* desc)
{
    record("vorlaneHandleGetOutputDesc", handle, index);
    FORWARD(vorlaneHandleGetOutputDesc, handle, index, desc);
}
VorlaneStatus vorlaneHandleGetInputDesc(VorlaneHandle* handle, unsigned int index, VorlaneInputDesc* desc)
{
    record("vorlaneHandleGetInputDesc", handle, index);
    FORWARD(vorlaneHandleGetInputDesc, handle, index, desc);
}
VorlaneStatus vorlaneHandleSyncSetLabel(VorlaneHandle* handle, unsigned int label)
{
    record("vorlaneHandleSyncSetLabel", handle, label);
    FORWARD(vorlaneHandleSyncSetLabel, handle, label);
}
VorlaneStatus vorlaneHandleSyncGetLabel(VorlaneHandle* handle, unsigned int* label)
{
    record("vorlaneHandleSyncGetLabel", handle);
    FORWARD(vorlaneHandleSyncGetLabel, handle, label);
}
VorlaneContext* vorlaneHandleGetParentContext(VorlaneHandle* handle)
{
    record("vorlaneHandleGetParentContext", handle);
    FORWARD(vorlaneHandleGetParentContext, handle);
}
VorlaneStatus vorlaneHandleTransferCache(VorlaneHandle* handle, VorlaneHandle* previous, uint64_t mapping)
{
    record("vorlaneHandleTransferCache", handle, previous, mapping);
    FORWARD(vorlaneHandleTransferCache, handle, previous, mapping);
}
VorlaneStatus vorlaneHandleSetUserData(VorlaneHandle* handle, void* userData)
{
    record("vorlaneHandleSetUserData", handle, userData);
    FORWARD(vorlaneHandleSetUserData, handle, userData);
}
#ifndef SPY_OMIT_USER_DATA
VorlaneStatus vorlaneHandleGetUserData(VorlaneHandle* handle, void** userData)
{
    record("vorlaneHandleGetUserData", handle);
    FORWARD(vorlaneHandleGetUserData, handle, userData);
}
#endif

} // extern "C"
