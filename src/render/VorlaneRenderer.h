#pragma once
// The renderer wrapper: the one framework renderer of the process. For now it holds what the plug-in's
// entry needs of it: the engine library's handle, written once by LibInitialize, and the teardown
// LibShutdown calls. Main thread only.
#include <windows.h>

namespace Vorlane {
class VorlaneRenderer
{
public:
    // The engine library LibInitialize loaded; null until then. Never freed.
    static HMODULE smVorlaneEngineDLLHandle;

    // Deletes the wrapper when it exists (called by LibShutdown).
    static void Destroy();
};
} // namespace Vorlane
