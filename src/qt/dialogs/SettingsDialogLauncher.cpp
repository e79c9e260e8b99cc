// The menu's settings action opens its dialog through this launcher, installed when the module is loaded
// (the module links this library whole, so this object is built with it).
#include "menu/VorlaneSettingsDialogLauncher.h"
#include "qt/dialogs/VorlaneSettingsDlg.h"

namespace {
void OpenSettingsDialog()
{
    // Modeless and parentless; it deletes itself when closed.
    auto* dialog = new VorlaneSettingsDlg;
    dialog->show();
}

struct LauncherInstaller
{
    LauncherInstaller() { Vorlane::InstallSettingsDialogLauncher(OpenSettingsDialog); }
    ~LauncherInstaller() { Vorlane::InstallSettingsDialogLauncher(nullptr); }
};

LauncherInstaller gInstaller;
} // namespace
