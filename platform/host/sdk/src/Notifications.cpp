#include "ModuleUnload.h"

#include <hostcore/Host.h>
#include <hostsdk/CoreInterface.h>

#include <algorithm>
#include <vector>

// Registrations stay in place while a broadcast runs: unregistering only marks an entry, and entries are
// removed once no broadcast is running, so a callback may change the registrations, itself included.
namespace {
struct Registration
{
    NOTIFYPROC proc;
    void* param;
    int code;
    bool live;
};

std::vector<Registration> gRegistrations;
int gBroadcasts = 0;

auto Find(NOTIFYPROC proc, void* param, int code)
{
    return std::find_if(gRegistrations.begin(), gRegistrations.end(), [&](const Registration& r) {
        return r.live && r.proc == proc && r.param == param && r.code == code;
    });
}

void RemoveDead()
{
    if (gBroadcasts == 0)
        gRegistrations.erase(std::remove_if(gRegistrations.begin(), gRegistrations.end(),
                                            [](const Registration& r) { return !r.live; }),
                             gRegistrations.end());
}
} // namespace

int RegisterNotification(NOTIFYPROC proc, void* param, int code)
{
    if (!proc || Find(proc, param, code) != gRegistrations.end())
        return 0;
    gRegistrations.push_back({proc, param, code, true});
    return 1;
}

int UnRegisterNotification(NOTIFYPROC proc, void* param, int code)
{
    auto found = Find(proc, param, code);
    if (found == gRegistrations.end())
        return 0;
    found->live = false;
    RemoveDead();
    return 1;
}

void BroadcastNotification(int code, void* callParam)
{
    ++gBroadcasts;
    const std::size_t count = gRegistrations.size(); // those registered meanwhile wait for the next one
    for (std::size_t i = 0; i < count; ++i) {
        const Registration r = gRegistrations[i]; // a copy: callbacks may grow the vector
        if (r.live && r.code == code) {
            NotifyInfo info{code, callParam};
            r.proc(r.param, &info);
        }
    }
    --gBroadcasts;
    RemoveDead();
}

void BroadcastNotification(int code)
{
    BroadcastNotification(code, nullptr);
}

namespace HostCore {
std::size_t RegisteredNotifications()
{
    return static_cast<std::size_t>(std::count_if(gRegistrations.begin(), gRegistrations.end(),
                                                  [](const Registration& r) { return r.live; }));
}
} // namespace HostCore

namespace HostSdk::Details {
std::size_t ForgetNotificationsOf(HMODULE module)
{
    std::size_t forgotten = 0;
    for (Registration& r : gRegistrations)
        if (r.live && InModule(reinterpret_cast<const void*>(r.proc), module)) {
            r.live = false;
            ++forgotten;
        }
    RemoveDead();
    return forgotten;
}
} // namespace HostSdk::Details
