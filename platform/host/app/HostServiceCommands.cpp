// Commands of the host's services: notifications and the main-thread tasks that plug-ins post from their
// threads.
#include "HostApplication.h"
#include "ValueText.h"

#include <hostcore/Host.h>
#include <hostsdk/CoreInterface.h>

#include <chrono>

namespace HostApp {
// Only a word present at position at is parsed; otherwise 30 seconds. NaN fails !(seconds >= 0)
// and more than a day is refused, which keeps the millisecond cast in range; 1.5 gives 1500 ms.
bool WaitBound(HostApplication& app, const Arguments& a, std::size_t at, std::chrono::milliseconds& timeout)
{
    float seconds = 30;
    if (a.size() > at && (!ParseFloat(a[at], seconds) || !(seconds >= 0) || seconds > 86400))
        return app.Fail("not a number of seconds: " + a[at]);
    timeout = std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
    return true;
}

namespace {

bool Notify(HostApplication& app, const Arguments& a)
{
    int code = 0;
    if (!ParseInt(a[0], code))
        return app.Fail("not a notification code: " + a[0]);
    BroadcastNotification(code);
    app.Out() << "notified " << code << "\n";
    return true;
}

bool Pump(HostApplication& app, const Arguments&)
{
    // The count is a difference of the running total, so tasks run while Qt events are processed
    // count too.
    const std::size_t before = HostCore::MainThreadTasksRun();
    HostCore::RunMainThreadTasks();
    app.Ui().Qt().ProcessEvents(); // the user interface's events too, and the tasks they run
    app.Out() << "ran " << HostCore::MainThreadTasksRun() - before << " tasks\n";
    return true;
}

bool Wait(HostApplication& app, const Arguments& a)
{
    std::chrono::milliseconds timeout;
    if (!WaitBound(app, a, 0, timeout))
        return false;
    const std::size_t before = HostCore::MainThreadTasksRun();
    // The host counts as idle after kQuiet with nothing to run; timeout bounds the whole wait.
    const bool idle = HostCore::RunMainThreadTasksUntilIdle(kQuiet, timeout);
    const std::size_t ran = HostCore::MainThreadTasksRun() - before;
    if (!idle)
        return app.Fail("still busy after the wait; ran " + std::to_string(ran) + " tasks");
    app.Out() << "idle; ran " << ran << " tasks\n";
    return true;
}

bool WaitTasks(HostApplication& app, const Arguments& a)
{
    int count = 0;
    std::chrono::milliseconds timeout;
    if (!ParseInt(a[0], count) || count < 0)
        return app.Fail("not a count of tasks: " + a[0]);
    if (!WaitBound(app, a, 1, timeout))
        return false;
    const std::size_t before = HostCore::MainThreadTasksRun();
    // The target is absolute on the running total: with 12 run before and COUNT 3 it waits for 15;
    // COUNT 0 gives a target already met.
    const std::size_t target = before + static_cast<std::size_t>(count);
    const bool reached = HostCore::RunMainThreadTasksUntil(
        [target] { return HostCore::MainThreadTasksRun() >= target; }, timeout);
    const std::size_t ran = HostCore::MainThreadTasksRun() - before;
    // On timeout the message still says how many tasks ran.
    if (!reached)
        return app.Fail("ran " + std::to_string(ran) + " of " + a[0] + " tasks before the wait ended");
    app.Out() << "ran " << ran << " tasks\n";
    return true;
}
} // namespace

void AddHostServiceCommands(CommandTable& table)
{
    table.Add({"notify", "CODE", "broadcast a notification", 1, 1, Notify});
    table.Add({"pump", "", "run the main-thread tasks queued now and the user interface's pending events", 0,
               0, Pump});
    table.Add({"wait", "[SECONDS]",
               "run main-thread tasks as they arrive until the host is idle (no task queued, no other thread "
               "running) or the time is up (default 30)",
               0, 1, Wait});
    table.Add({"wait-tasks", "COUNT [SECONDS]",
               "run main-thread tasks as they arrive until COUNT more have run", 1, 2, WaitTasks});
}
} // namespace HostApp
