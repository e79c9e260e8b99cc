#include "render/VorlaneRenderer.h"

namespace Vorlane {
HMODULE VorlaneRenderer::smVorlaneEngineDLLHandle = nullptr;

void VorlaneRenderer::Destroy()
{
    // No wrapper exists yet: the framework renderer it will own comes with the render hand-off.
}
} // namespace Vorlane
