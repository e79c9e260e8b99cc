/*
 * Thin wrappers over host calls: the reset icon loaded by its multi-resolution name, and a plain
 * listener print.
 */
#include "qt/widgets/InputWidgetSupport.h"

#include <hostsdk/Listener.h>
#include <hostsdk/qt/QtMaxIcons.h>

namespace Vorlane {
QIcon ResetIcon()
{
    return MaxSDK::LoadMaxMultiResIcon("VorlaneIcons/PivotReset.png");
}

void PrintMismatch(const MCHAR* message)
{
    mputs(message);
}
} // namespace Vorlane
