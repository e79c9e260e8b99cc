// Status codes of the stand-in linker's C functions.
#pragma once

namespace Vrl {

enum LinkerStatus : int {
    kLinkerOk = 0,
    kLinkerBadArgument = 1, // a null or unknown handle, context, type or mode
    kLinkerMalformed = 2,   // bytes that are not a well-formed archive or assembly
    kLinkerNotFound = 3,    // a uid that names nothing in the link in progress
    kLinkerUnsupported = 4, // a request this linker does not carry out
    kLinkerFailed = 5       // out of memory, or an exception from a callback
};

} // namespace Vrl
