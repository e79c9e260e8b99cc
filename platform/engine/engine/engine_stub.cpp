// Placeholder bodies: every engine function exists and reports failure.
#define VORLANE_ENGINE_BUILD
#include <vorlane_engine.h>
#include <cstring>

extern "C" {
// Zeroes the whole struct, sets a fixed version and returns 0, the only success status among these
// calls.
VorlaneStatus vorlaneGetCurrentVersionImpl(VorlaneVersion* v, unsigned int) { std::memset(v, 0, sizeof *v); v->version = 0x10006; return 0; }
// Sets *c to null before failing, so a caller never holds an uninitialized context pointer.
VorlaneStatus vorlaneContextInitImpl(VorlaneContext** c, const void*, unsigned int, unsigned int) { *c = nullptr; return 1; }
// Like the other release, free and handle calls below, does nothing and returns status 1.
VorlaneStatus vorlaneContextRelease(VorlaneContext*) { return 1; }
VorlaneStatus vorlaneContextSetCallback(VorlaneContext*, unsigned int, VorlaneCallback) { return 1; }
VorlaneStatus vorlaneContextMemoryFree(VorlaneContext*) { return 1; }
VorlaneStatus vorlaneContextTextureRelease(VorlaneContext*, VorlaneTexture*) { return 1; }
VorlaneStatus vorlaneContextRestoreStates(VorlaneContext*) { return 1; }
// Sets *h to null before failing, like the context init call.
VorlaneStatus vorlaneHandleInit(VorlaneHandle** h, VorlaneContext*, const void*, size_t, const void*) { *h = nullptr; return 1; }
VorlaneStatus vorlaneHandleRelease(VorlaneHandle*) { return 1; }
VorlaneStatus vorlaneHandlePushOutputs(VorlaneHandle*, unsigned int, const unsigned int*, size_t, void*) { return 1; }
VorlaneStatus vorlaneHandleFlush(VorlaneHandle*) { return 1; }
VorlaneStatus vorlaneHandleStart(VorlaneHandle*, unsigned int) { return 1; }
// Writes a zero state before failing, so *s always holds a defined value.
VorlaneStatus vorlaneHandleGetState(VorlaneHandle*, unsigned int, unsigned int* s) { *s = 0; return 1; }
VorlaneStatus vorlaneHandleSwitchHard(VorlaneHandle*, unsigned int, const void*, unsigned int, unsigned int) { return 1; }
VorlaneStatus vorlaneHandleStop(VorlaneHandle*, unsigned int) { return 1; }
VorlaneStatus vorlaneHandleGetOutputs(VorlaneHandle*, unsigned int, unsigned int, unsigned int, VorlaneTexture*) { return 1; }
VorlaneStatus vorlaneHandlePushSetInput(VorlaneHandle*, unsigned int, unsigned int, unsigned int, const void*, void*) { return 1; }
// Zeroes the descriptor before failing, so every field reads as zero.
VorlaneStatus vorlaneHandleGetDesc(VorlaneHandle*, VorlaneHandleDesc* d) { std::memset(d, 0, sizeof *d); return 1; }
VorlaneStatus vorlaneHandleGetOutputDesc(VorlaneHandle*, unsigned int, VorlaneOutputDesc*) { return 1; }
VorlaneStatus vorlaneHandleGetInputDesc(VorlaneHandle*, unsigned int, VorlaneInputDesc*) { return 1; }
VorlaneStatus vorlaneHandleSyncSetLabel(VorlaneHandle*, unsigned int) { return 1; }
VorlaneStatus vorlaneHandleSyncGetLabel(VorlaneHandle*, unsigned int*) { return 1; }
// Has no status to return, so null is the only failure signal.
VorlaneContext* vorlaneHandleGetParentContext(VorlaneHandle*) { return nullptr; }
VorlaneStatus vorlaneHandleTransferCache(VorlaneHandle*, VorlaneHandle*, uint64_t) { return 1; }
VorlaneStatus vorlaneHandleSetUserData(VorlaneHandle*, void*) { return 1; }
// Clears *u before failing, so the caller sees null user data.
VorlaneStatus vorlaneHandleGetUserData(VorlaneHandle*, void** u) { *u = nullptr; return 1; }
}
