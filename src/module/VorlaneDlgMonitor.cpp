#include "module/VorlaneDlgMonitor.h"

VorlaneDlgMonitor gVorlaneDlgMonitor;

bool VorlaneDlgMonitor::WindowActivated(HWND)
{
    return true;
}
