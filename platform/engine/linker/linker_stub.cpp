// Placeholder bodies: every linker function exists and reports failure.
#define VORLANE_LINKER_BUILD
#include <vorlane_linker.h>

extern "C" {
// Each function in this block does nothing but fail with status 1, the value LinkerStatus.h lists
// as kLinkerBadArgument. Init writes null to *c first, so a caller that checks the pointer as well
// as the status finds no context to release; c itself must not be null.
VorlaneLinkerStatus vorlaneLinkerContextInit(VorlaneLinkerContext** c, unsigned int, unsigned int) { *c = nullptr; return 1; }
VorlaneLinkerStatus vorlaneLinkerContextSetOption(VorlaneLinkerContext*, unsigned int, unsigned int) { return 1; }
VorlaneLinkerStatus vorlaneLinkerContextSetCallback(VorlaneLinkerContext*, unsigned int, VorlaneLinkerCallback) { return 1; }
VorlaneLinkerStatus vorlaneLinkerContextRelease(VorlaneLinkerContext*) { return 1; }
// Like the context init, this writes null to *h before failing, so no handle ever reaches
// SetUserData, Link or Release.
VorlaneLinkerStatus vorlaneLinkerHandleInit(VorlaneLinkerHandle** h, VorlaneLinkerContext*) { *h = nullptr; return 1; }
VorlaneLinkerStatus vorlaneLinkerHandleRelease(VorlaneLinkerHandle*) { return 1; }
VorlaneLinkerStatus vorlaneLinkerHandleSetUserData(VorlaneLinkerHandle*, void*) { return 1; }
VorlaneLinkerStatus vorlaneLinkerHandleGetUserData(VorlaneLinkerHandle*, void** u) { *u = nullptr; return 1; }
VorlaneLinkerStatus vorlaneLinkerHandlePushAssemblyMemory(VorlaneLinkerHandle*, const void*, size_t) { return 1; }
VorlaneLinkerStatus vorlaneLinkerHandlePushAssemblyEx(VorlaneLinkerHandle*, const VorlaneLinkerAssembly*, void*) { return 1; }
VorlaneLinkerStatus vorlaneLinkerConnectOutputToInput(VorlaneLinkerHandle*, unsigned int, unsigned int) { return 1; }
VorlaneLinkerStatus vorlaneLinkerFuseInputs(VorlaneLinkerHandle*, unsigned int, unsigned int) { return 1; }
VorlaneLinkerStatus vorlaneLinkerHandleSelectOutputs(VorlaneLinkerHandle*, unsigned int, unsigned int) { return 1; }
VorlaneLinkerStatus vorlaneLinkerHandleCreateOutputEx(VorlaneLinkerHandle*, unsigned int*, const VorlaneLinkerOutputCreate*) { return 1; }
VorlaneLinkerStatus vorlaneLinkerHandleSetOutputFormat(VorlaneLinkerHandle*, unsigned int, int, int) { return 1; }
// Both out-parameters are cleared, so a caller that ignores the status reads a null buffer of zero
// bytes rather than leftover values.
VorlaneLinkerStatus vorlaneLinkerHandleLink(VorlaneLinkerHandle*, const void** b, size_t* n) { *b = nullptr; *n = 0; return 1; }
// The mapping reads as 0 whatever the arguments, so no linked data is ever identified.
VorlaneLinkerStatus vorlaneLinkerHandleGetCacheMapping(VorlaneLinkerHandle*, uint64_t* m, unsigned int, uint64_t) { *m = 0; return 1; }
}
