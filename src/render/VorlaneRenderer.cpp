#include "render/VorlaneRenderer.h"

namespace Vorlane {
HMODULE VorlaneRenderer::smVorlaneEngineDLLHandle = nullptr;

void VorlaneRenderer::Destroy()
{
    // The wrapper makes no framework renderer: there is nothing to delete.
}
} // namespace Vorlane
