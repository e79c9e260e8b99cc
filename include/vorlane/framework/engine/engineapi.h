#pragma once
// The table of the engine library's 26 functions, bound either to the engine
// linked by import or, by name, to a library loaded at run time, and the version
// record the bound engine reported.
//
// Contract: a plain value owned by the engine wrapper; bound on the thread that
// creates or switches the wrapper, read by the render worker and engine threads.

#include <vorlane/framework/enginemodule.h>

#include <vorlane_engine.h>

#include <cstddef>

namespace Quendra {
namespace Details {

// The engine's functions in table order: (C name, table field).
#define QUENDRA_ENGINE_FUNCTIONS(X)                                                                          \
    X(vorlaneGetCurrentVersionImpl, mGetCurrentVersionImpl)                                                  \
    X(vorlaneContextInitImpl, mContextInitImpl)                                                              \
    X(vorlaneContextRelease, mContextRelease)                                                                \
    X(vorlaneContextSetCallback, mContextSetCallback)                                                        \
    X(vorlaneContextMemoryFree, mContextMemoryFree)                                                          \
    X(vorlaneContextTextureRelease, mContextTextureRelease)                                                  \
    X(vorlaneContextRestoreStates, mContextRestoreStates)                                                    \
    X(vorlaneHandleInit, mHandleInit)                                                                        \
    X(vorlaneHandleRelease, mHandleRelease)                                                                  \
    X(vorlaneHandlePushOutputs, mHandlePushOutputs)                                                          \
    X(vorlaneHandleFlush, mHandleFlush)                                                                      \
    X(vorlaneHandleStart, mHandleStart)                                                                      \
    X(vorlaneHandleGetState, mHandleGetState)                                                                \
    X(vorlaneHandleSwitchHard, mHandleSwitchHard)                                                            \
    X(vorlaneHandleStop, mHandleStop)                                                                        \
    X(vorlaneHandleGetOutputs, mHandleGetOutputs)                                                            \
    X(vorlaneHandlePushSetInput, mHandlePushSetInput)                                                        \
    X(vorlaneHandleGetDesc, mHandleGetDesc)                                                                  \
    X(vorlaneHandleGetOutputDesc, mHandleGetOutputDesc)                                                      \
    X(vorlaneHandleGetInputDesc, mHandleGetInputDesc)                                                        \
    X(vorlaneHandleSyncSetLabel, mHandleSyncSetLabel)                                                        \
    X(vorlaneHandleSyncGetLabel, mHandleSyncGetLabel)                                                        \
    X(vorlaneHandleGetParentContext, mHandleGetParentContext)                                                \
    X(vorlaneHandleTransferCache, mHandleTransferCache)                                                      \
    X(vorlaneHandleSetUserData, mHandleSetUserData)                                                          \
    X(vorlaneHandleGetUserData, mHandleGetUserData)

struct EngineApi
{
    static constexpr std::size_t FunctionCount = 26;
    // Engines older than this are not bound by name.
    static constexpr unsigned MinimumVersion = 0x10004;

#define QUENDRA_ENGINE_FIELD(name, field) decltype(&::name) field = nullptr;
    QUENDRA_ENGINE_FUNCTIONS(QUENDRA_ENGINE_FIELD)
#undef QUENDRA_ENGINE_FIELD
    VorlaneVersion mVersion{};

    // The engine linked by import; no version check.
    bool bindStatic();
    // A null module is bindStatic. Otherwise every name is resolved in table order
    // and the engine's version checked; on any failure the table stays as it was.
    bool bindModule(EngineModule module);

    // The 26 names in table order.
    static const char* const* getFunctionNames();
};

} // namespace Details
} // namespace Quendra
