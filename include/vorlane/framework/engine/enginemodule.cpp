/*
 * Looks up an exported function of a loaded module by name; a null module or name gives null.
 */
#include <vorlane/framework/enginemodule.h>

#include <windows.h>

namespace Quendra {
namespace Details {

void* findModuleFunction(EngineModule module, const char* name)
{
    return module && name ? reinterpret_cast<void*>(GetProcAddress(module, name)) : nullptr;
}

} // namespace Details
} // namespace Quendra
