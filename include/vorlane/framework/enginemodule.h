#pragma once
// A loaded engine library, as the host hands it over, and the look-up of its
// functions by name through the Windows module calls.

#include <windows.h>

namespace Quendra {

// The library's module handle; null stands for the engine linked by import.
using EngineModule = HMODULE;

namespace Details {
// The address of the exported function, or null.
void* findModuleFunction(EngineModule module, const char* name);
} // namespace Details

} // namespace Quendra
