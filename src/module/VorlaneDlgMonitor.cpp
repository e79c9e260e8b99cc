/*
 * Compares each activated window's title with "Slate Material Editor" and, on an exact match,
 * hands the window to the package drop code.
 */
#include "module/VorlaneDlgMonitor.h"

#include "dragdrop/VorlanePackageDrop.h"

#include <windows.h>

#include <string>

VorlaneDlgMonitor gVorlaneDlgMonitor;

bool VorlaneDlgMonitor::WindowActivated(HWND window)
{
    std::wstring title(static_cast<std::size_t>(GetWindowTextLengthW(window)), L'\0');
    title.resize(
        static_cast<std::size_t>(GetWindowTextW(window, title.data(), static_cast<int>(title.size()) + 1)));
    if (title == L"Slate Material Editor")
        Vorlane::EnablePackageDrops(window);
    return true;
}
