#pragma once
// The dialog-monitor service: while it is enabled, each registered monitor hears of the host's windows as
// they are activated. A monitor stays owned by whoever registers it, and must be unregistered before it
// is destroyed.
#include <hostsdk/FunctionPublishing.h>

constexpr Interface_ID IDIALOGMONITOR_INTERFACE_ID(0x5024223b, 0x4c6026e6);

class IDialogMonitorNotification
{
public:
    virtual ~IDialogMonitorNotification() = default;
    virtual bool WindowActivated(HWND window) = 0;
};

class IDialogMonitor : public FPStaticInterface
{
public:
    // False for null or for a monitor registered already.
    virtual bool RegisterNotification(IDialogMonitorNotification* monitor) = 0;
    // False for a monitor that is not registered.
    virtual bool UnRegisterNotification(IDialogMonitorNotification* monitor) = 0;
    virtual void EnableDialogMonitor(bool enable) = 0;
};
