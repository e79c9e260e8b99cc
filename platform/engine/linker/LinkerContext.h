// A linker context: the callbacks and options its handles share.
//
// Owner: the caller, through vorlaneLinkerContextInit/Release; every handle made
// in the context keeps it alive, so releasing a context before its handles is
// safe. Threads: one thread at a time, like the handles made in it.
#pragma once

#include <vorlane_linker.h>

namespace Vrl {

struct LinkerContext
{
    unsigned int engineId = 0;
    VorlaneLinkerDescriptionCallback onDescription = nullptr;
    VorlaneLinkerAssemblyCallback onAssembly = nullptr;
    VorlaneLinkerUidChangedCallback onUidChanged = nullptr;
};

} // namespace Vrl
