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
        LoadDescriptor(IDIALOGMONITOR_INTERFACE_ID, L"DialogMonitor", 0, nullptr, FP_CORE);
    }

    bool RegisterNotification(IDialogMonitorNotification* monitor) override
    {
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
        const std::vector<IDialogMonitorNotification*> monitors = mMonitors;
        for (IDialogMonitorNotification* monitor : monitors)
            if (Registered(monitor)) // it may have been unregistered by an earlier one
                monitor->WindowActivated(window);
    }

    std::size_t Count() const { return mMonitors.size(); }
    bool Enabled() const { return mEnabled; }

private:
    bool Registered(IDialogMonitorNotification* monitor) const
    {
        return std::find(mMonitors.begin(), mMonitors.end(), monitor) != mMonitors.end();
    }

    std::vector<IDialogMonitorNotification*> mMonitors;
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
