/*
 * Holds the one-way shutdown flag; nothing here clears it.
 */
#include "module/VorlaneShutdown.h"

namespace Vorlane {
namespace {
bool gShutDown = false;
}

void MarkShutDown()
{
    gShutDown = true;
}

bool IsShutDown()
{
    return gShutDown;
}
} // namespace Vorlane
