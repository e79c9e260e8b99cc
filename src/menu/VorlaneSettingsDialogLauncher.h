#pragma once
// What the menu's settings action asks of the Qt UI: a new plug-in settings dialog, without parent, shown
// without blocking and deleted when it closes. The core links no Qt: the UI library installs its launcher
// when the module is loaded. Without one (the core's own tests) the action opens nothing. Main thread only.
namespace Vorlane {
using SettingsDialogLauncher = void (*)();

// Installing replaces the launcher before; null removes it.
void InstallSettingsDialogLauncher(SettingsDialogLauncher launcher);
// Opens a new settings dialog through the installed launcher; false when there is none.
bool LaunchSettingsDialog();
} // namespace Vorlane
