/*
 * Looks up a library's exported function by name; a null module or name yields null.
 */
#include <vorlane/framework/enginemodule.h>

#include <dlfcn.h>

namespace Quendra {
namespace Details {

void* findModuleFunction(EngineModule module, const char* name)
{
    return module && name ? dlsym(module, name) : nullptr;
}

} // namespace Details
} // namespace Quendra
