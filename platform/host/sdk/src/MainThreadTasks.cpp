#include "ModuleUnload.h"

#include <hostcore/EventPump.h>
#include <hostcore/Host.h>
#include <hostsdk/MainThreadTask.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <dirent.h>
#include <exception>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sys/syscall.h>
#include <unistd.h>
#include <utility>

namespace {
using Clock = std::chrono::steady_clock;
// How often a wait looks again at what may change without a task arriving (its condition, the threads).
constexpr std::chrono::milliseconds kPoll(2);

// Posting takes the lock from any thread; the main thread takes the queued tasks out under it and runs
// them without it, so a task may post further tasks. A post wakes a waiting main thread, and the event pump
// when one is installed (under the lock, so that a pump being removed is never woken).
class MainThreadTaskService final : public IMainThreadTaskManager
{
public:
    MainThreadTaskService()
    {
        LoadDescriptor(IMAINTHREADTASKMANAGER_INTERFACE_ID, L"MainThreadTaskManager", 0, nullptr, FP_CORE);
    }

    void PostTask(MainThreadTask* task) override
    {
        if (!task)
            return;
        {
            std::lock_guard<std::mutex> lock(mLock);
            mTasks.emplace_back(task);
            if (mPump)
                mPump->Wake();
        }
        mArrived.notify_all();
    }

    HostCore::EventPump* SetPump(HostCore::EventPump* pump)
    {
        std::lock_guard<std::mutex> lock(mLock);
        return std::exchange(mPump, pump);
    }

    // The main thread's own reading: only the main thread installs a pump.
    HostCore::EventPump* Pump() const { return mPump; }

    std::size_t Run()
    {
        std::deque<std::unique_ptr<MainThreadTask>> batch;
        {
            std::lock_guard<std::mutex> lock(mLock);
            batch.swap(mTasks);
        }
        for (auto& task : batch) {
            try {
                task->Execute();
            } catch (const std::exception& e) {
                std::fprintf(stderr, "host: a main-thread task failed: %s\n", e.what());
            } catch (...) {
                std::fprintf(stderr, "host: a main-thread task failed\n");
            }
            task.reset();
            ++mRun;
        }
        return batch.size();
    }

    // Until a task is queued or the time comes; true when one is.
    bool WaitForTask(Clock::time_point until)
    {
        std::unique_lock<std::mutex> lock(mLock);
        return mArrived.wait_until(lock, until, [this] { return !mTasks.empty(); });
    }

    std::size_t Pending()
    {
        std::lock_guard<std::mutex> lock(mLock);
        return mTasks.size();
    }

    std::size_t RunCount() const { return mRun; }

    void Discard()
    {
        std::deque<std::unique_ptr<MainThreadTask>> dropped;
        std::lock_guard<std::mutex> lock(mLock);
        dropped.swap(mTasks);
    }

    std::size_t DiscardOf(HMODULE module)
    {
        std::deque<std::unique_ptr<MainThreadTask>> dropped;
        {
            std::lock_guard<std::mutex> lock(mLock);
            for (auto it = mTasks.begin(); it != mTasks.end();)
                if (HostSdk::Details::CodeInModule(it->get(), module)) {
                    dropped.push_back(std::move(*it));
                    it = mTasks.erase(it);
                } else {
                    ++it;
                }
        }
        return dropped.size();
    }

private:
    std::mutex mLock;
    std::condition_variable mArrived;
    std::deque<std::unique_ptr<MainThreadTask>> mTasks;
    std::atomic<std::size_t> mRun{0};
    HostCore::EventPump* mPump = nullptr;
};

MainThreadTaskService gTaskService;

// What the other threads of the process are doing, as far as a wait for idleness needs to know: whether one
// is running or ready to run (or in the kernel, 'D'), and how often each has been switched out so far. A
// thread that ran at any time between two looks has been switched out since (or is running), so two equal
// looks with nothing running between them mean that no thread ran in between: a thread that sleeps then
// can only be woken by a timer, as no other thread could wake it. A single look cannot tell that: a thread
// that blocks for a moment on a lock, or that the main thread catches between two steps, looks idle.
struct OtherThreads
{
    bool running = false;
    std::map<long, unsigned long long> switches; // by thread id
};

OtherThreads LookAtOtherThreads()
{
    OtherThreads threads;
    const long self = ::syscall(SYS_gettid);
    DIR* tasks = ::opendir("/proc/self/task");
    if (!tasks) {
        threads.running = true; // nothing known: never idle on a guess
        return threads;
    }
    while (const dirent* entry = ::readdir(tasks)) {
        const long tid = std::strtol(entry->d_name, nullptr, 10);
        if (tid <= 0 || tid == self)
            continue;
        std::ifstream status(std::string("/proc/self/task/") + entry->d_name + "/status");
        if (!status)
            continue; // the thread has ended: the set of threads differs from the last look
        unsigned long long switches = 0;
        std::string line;
        while (std::getline(status, line)) {
            if (line.compare(0, 6, "State:") == 0) {
                const std::size_t code = line.find_first_not_of(" \t", 6);
                if (code == std::string::npos || line[code] == 'R' || line[code] == 'D')
                    threads.running = true;
            } else if (line.compare(0, 23, "voluntary_ctxt_switches") == 0 ||
                       line.compare(0, 26, "nonvoluntary_ctxt_switches") == 0) {
                switches += std::strtoull(line.c_str() + line.find(':') + 1, nullptr, 10);
            }
        }
        threads.switches.emplace(tid, switches);
    }
    ::closedir(tasks);
    return threads;
}

// The pump's events, when there is a pump, then the wait for a task until the time given.
void ServeEventsAndWait(Clock::time_point until)
{
    if (HostCore::EventPump* pump = gTaskService.Pump())
        pump->ProcessEvents();
    gTaskService.WaitForTask(until);
}
} // namespace

namespace HostCore {
std::size_t RunMainThreadTasks()
{
    return gTaskService.Run();
}

EventPump* SetEventPump(EventPump* pump)
{
    return gTaskService.SetPump(pump);
}

bool RunMainThreadTasksUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
    const Clock::time_point deadline = Clock::now() + timeout;
    for (;;) {
        gTaskService.Run();
        if (done())
            return true;
        const Clock::time_point now = Clock::now();
        if (now >= deadline)
            return false;
        ServeEventsAndWait(std::min(deadline, now + kPoll));
    }
}

bool RunMainThreadTasksUntilIdle(std::chrono::milliseconds quiet, std::chrono::milliseconds timeout)
{
    const Clock::time_point deadline = Clock::now() + timeout;
    // Quiet since the last look that differed: no task, and no other thread ran or could run.
    OtherThreads since = LookAtOtherThreads();
    Clock::time_point quietSince = Clock::now();
    std::size_t ranBefore = gTaskService.RunCount();
    for (;;) {
        // Tasks the pump's events ran count as much as those run here.
        const std::size_t ran = (gTaskService.Run(), gTaskService.RunCount());
        const bool pending = gTaskService.Pending() > 0;
        OtherThreads now = LookAtOtherThreads();
        const bool busy =
            ran != std::exchange(ranBefore, ran) || pending || now.running || now.switches != since.switches;
        const Clock::time_point time = Clock::now();
        if (busy) {
            since = std::move(now);
            quietSince = time;
        } else if (time - quietSince >= quiet) {
            return true;
        }
        if (time >= deadline)
            return false;
        ServeEventsAndWait(std::min(deadline, time + kPoll));
    }
}

std::size_t MainThreadTasksRun()
{
    return gTaskService.RunCount();
}

std::size_t PendingMainThreadTasks()
{
    return gTaskService.Pending();
}

void DiscardMainThreadTasks()
{
    gTaskService.Discard();
}
} // namespace HostCore

namespace HostSdk::Details {
std::size_t ForgetMainThreadTasksOf(HMODULE module)
{
    return gTaskService.DiscardOf(module);
}
} // namespace HostSdk::Details
