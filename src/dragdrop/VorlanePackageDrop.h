#pragma once
// Package drops on the Slate Material Editor: the window's handler, the host's drop state, and the hand-off
// of a dropped package to the drop script. Main thread only.
#include <hostsdk/HostText.h>
#include <windows.h>

namespace Vorlane {
// The hand-off file in the host's temporary folder (directory 29) and the drop script under its
// installation folder (directory 20).
constexpr const MCHAR* kHandOffFileName = L"VorlaneDnD.txt";
constexpr const MCHAR* kDropScript = L"scripts\\VorlaneScripts\\VorlaneDnD.mse";

// Empties the drop state the host's drop framework shares: the drag setting, the current package, the data
// object and its loaded flag.
void ResetDropState();

// Resets the drop state and gives the window the package drop handler.
void EnablePackageDrops(HWND window);
// Takes the handler from those windows again and the clip format and package drop type out of the host's
// lists: what a module that goes leaves of its drops.
void UnregisterPackageDrops();

// Writes the package path (UTF-8, no line end) to the hand-off file through a new file in the same folder
// renamed over it, then runs the drop script. False, with the script not run, when the hand-off cannot be
// written (it would read an earlier drop); else whether the script ran without error.
bool HandlePackageDrop(const MCHAR* path);
} // namespace Vorlane
