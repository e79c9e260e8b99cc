// Status codes of the stand-in engine's C functions.
#pragma once

namespace Vrl {

enum EngineStatus : int {
    kEngineOk = 0,
    kEngineBadArgument = 1, // a null handle, context or record, an unknown callback type, a wrong version
    kEngineMalformed = 2,   // linked data that is not a well-formed assembly
    kEngineNotFound = 3,    // an index out of range, or no result waiting for that output
    kEngineUnsupported = 4, // a type that does not match the input, an unknown flag
    kEngineOutOfMemory = 5,
    kEngineBusy = 6,   // the handle is already computing, or memory hooks change after use
    kEngineStopped = 7 // vorlaneHandleStart returned early; the rest of the work stays queued
};

} // namespace Vrl
