/*
 * Fills the engine function table either from the engine linked by import or, by name, from a
 * loaded module, and keeps a matching name list. The binding, the resolving and the name list all
 * expand the same function macro, so table order and name order always agree.
 */
#include <vorlane/framework/engine/engineapi.h>

namespace Quendra {
namespace Details {

bool EngineApi::bindStatic()
{
#define QUENDRA_ENGINE_IMPORT(name, field) field = &::name;
    QUENDRA_ENGINE_FUNCTIONS(QUENDRA_ENGINE_IMPORT)
#undef QUENDRA_ENGINE_IMPORT
    mVersion = VorlaneVersion();
    // The engine writes its version into the freshly cleared record. This path reports success
    // whatever the call returns.
    mGetCurrentVersionImpl(&mVersion, VORLANE_ENGINE_HEADER_VERSION);
    return true;
}

bool EngineApi::bindModule(EngineModule module)
{
    if (!module)
        return bindStatic();
    // Resolves into a local table so that a missing name or a refused version leaves this table
    // unchanged.
    EngineApi bound;
#define QUENDRA_ENGINE_RESOLVE(name, field)                                                                  \
    bound.field = reinterpret_cast<decltype(bound.field)>(findModuleFunction(module, #name));                \
    if (!bound.field)                                                                                        \
        return false;
    QUENDRA_ENGINE_FUNCTIONS(QUENDRA_ENGINE_RESOLVE)
#undef QUENDRA_ENGINE_RESOLVE
    if (bound.mGetCurrentVersionImpl(&bound.mVersion, VORLANE_ENGINE_HEADER_VERSION) != 0 ||
        bound.mVersion.version < MinimumVersion)
        return false;
    *this = bound;
    return true;
}

const char* const* EngineApi::getFunctionNames()
{
#define QUENDRA_ENGINE_NAME(name, field) #name,
    static const char* const names[FunctionCount] = {QUENDRA_ENGINE_FUNCTIONS(QUENDRA_ENGINE_NAME)};
#undef QUENDRA_ENGINE_NAME
    return names;
}

} // namespace Details
} // namespace Quendra
