#pragma once
// The renderer wrapper, the place of the one framework renderer of the process. It holds what the
// plug-in's entry needs of it, the engine library's handle, written once by LibInitialize, and the
// teardown LibShutdown calls; it makes no framework renderer. Main thread only.
#include <windows.h>

namespace Vorlane {
class VorlaneRenderer
{
public:
    // The engine library LibInitialize loaded; null until then. Never freed.
    static HMODULE smVorlaneEngineDLLHandle;

    // Called by LibShutdown; no wrapper object exists, so it does nothing.
    static void Destroy();
};
} // namespace Vorlane
