/*
 * Stores one launcher function pointer; launching calls it when set and reports whether it did.
 */
#include "menu/VorlaneSettingsDialogLauncher.h"

namespace Vorlane {
namespace {
SettingsDialogLauncher gLauncher = nullptr;
}

void InstallSettingsDialogLauncher(SettingsDialogLauncher launcher)
{
    gLauncher = launcher;
}

bool LaunchSettingsDialog()
{
    if (!gLauncher)
        return false;
    gLauncher();
    return true;
}
} // namespace Vorlane
