/*
 * Holds the dialog monitor core interface as one global service. Plug-ins register notification
 * objects, and the host reports window activations through ReportWindowActivated. These reach the
 * monitors only after EnableDialogMonitor(true). When a module unloads, ForgetDialogMonitorsOf
 * drops the monitors whose object or code lies in it.
 */
#include "ModuleUnload.h"

#include <hostcore/Host.h>
#include <hostsdk/DialogMonitor.h>

#include <algorithm>
#include <vector>

namespace {
class DialogMonitorService final : public IDialogMonitor
{
public:
    DialogMonitorService()
    {
        // FP_CORE publishes the service as a core interface while the global is constructed.
        LoadDescriptor(IDIALOGMONITOR_INTERFACE_ID, L"DialogMonitor", 0, nullptr, FP_CORE);
    }

    bool RegisterNotification(IDialogMonitorNotification* monitor) override
    {
        // Null and already registered monitors are refused, so each monitor is called at most once
        // per activation.
        if (!monitor || Registered(monitor))
            return false;
        mMonitors.push_back(monitor);
        return true;
    }

    bool UnRegisterNotification(IDialogMonitorNotification* monitor) override
    {
        auto found = std::find(mMonitors.begin(), mMonitors.end(), monitor);
        if (found == mMonitors.end())
            return false;
        mMonitors.erase(found);
        return true;
    }

    void EnableDialogMonitor(bool enable) override { mEnabled = enable; }

    void WindowActivated(HWND window)
    {
        if (!mEnabled)
            return;
        // Walking a copy lets callbacks register or unregister monitors during the loop, and
        // monitors added during it are first called on the next activation.
        const std::vector<IDialogMonitorNotification*> monitors = mMonitors;
        for (IDialogMonitorNotification* monitor : monitors)
            if (Registered(monitor)) // it may have been unregistered by an earlier one
                monitor->WindowActivated(window);
    }

    std::size_t Count() const { return mMonitors.size(); }

    std::size_t ForgetOf(HMODULE module)
    {
        const std::size_t before = mMonitors.size();
        mMonitors.erase(std::remove_if(mMonitors.begin(), mMonitors.end(),
                                       [module](IDialogMonitorNotification* monitor) {
                                           return HostSdk::Details::InModule(monitor, module) ||
                                                  HostSdk::Details::CodeInModule(monitor, module);
                                       }),
                        mMonitors.end());
        return before - mMonitors.size();
    }
    bool Enabled() const { return mEnabled; }

private:
    bool Registered(IDialogMonitorNotification* monitor) const
    {
        return std::find(mMonitors.begin(), mMonitors.end(), monitor) != mMonitors.end();
    }

    std::vector<IDialogMonitorNotification*> mMonitors;
    // Off by default, so activations are dropped until someone enables the monitor.
    bool mEnabled = false;
};

DialogMonitorService gDialogMonitor;
} // namespace

namespace HostCore {
std::size_t RegisteredDialogMonitors()
{
    return gDialogMonitor.Count();
}

bool DialogMonitorEnabled()
{
    return gDialogMonitor.Enabled();
}

void ReportWindowActivated(HWND window)
{
    gDialogMonitor.WindowActivated(window);
}
} // namespace HostCore

namespace HostSdk::Details {
std::size_t ForgetDialogMonitorsOf(HMODULE module)
{
    return gDialogMonitor.ForgetOf(module);
}
} // namespace HostSdk::Details
