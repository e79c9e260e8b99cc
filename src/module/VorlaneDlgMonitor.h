#pragma once
// The plug-in's dialog monitor, registered with the host's dialog-monitor service when the menu manager
// is created and unregistered by LibShutdown. It watches for the Slate Material Editor window to offer
// package drops there. Main thread only.
#include <hostsdk/DialogMonitor.h>

class VorlaneDlgMonitor : public IDialogMonitorNotification
{
public:
    // Gives a window titled exactly "Slate Material Editor" the package drop handler, with the drop state
    // reset. Answers true for every window.
    bool WindowActivated(HWND window) override;
};

extern VorlaneDlgMonitor gVorlaneDlgMonitor;
