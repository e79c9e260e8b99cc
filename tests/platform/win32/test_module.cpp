// A module for the loader tests: it tells whether its static initialisers ran before DllMain, counts its
// DllMain calls and tells an observer when it is detached.
#include <windows.h>

namespace {
bool gStaticsRan = false;
const bool gMarkStatics = (gStaticsRan = true);
} // namespace

extern "C" {
struct TestModuleState
{
    int attaches = 0;
    int detaches = 0;
    bool staticsBeforeAttach = false;
    HINSTANCE instance = nullptr;
    void (*onDetach)() = nullptr;
};

__attribute__((visibility("default"))) TestModuleState gTestModuleState;

__attribute__((visibility("default"))) BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        ++gTestModuleState.attaches;
        gTestModuleState.staticsBeforeAttach = gStaticsRan;
        gTestModuleState.instance = instance;
        DisableThreadLibraryCalls(instance);
    } else if (reason == DLL_PROCESS_DETACH) {
        ++gTestModuleState.detaches;
        if (gTestModuleState.onDetach)
            gTestModuleState.onDetach();
    }
    return TRUE;
}
}
