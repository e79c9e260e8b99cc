#include <hostcore/Host.h>
#include <hostsdk/MainThreadTask.h>

#include <cstdio>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>

namespace {
// Posting takes the lock from any thread; the main thread takes the queued tasks out under it and runs
// them without it, so a task may post further tasks.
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
        std::lock_guard<std::mutex> lock(mLock);
        mTasks.emplace_back(task);
    }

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
        }
        return batch.size();
    }

    std::size_t Pending()
    {
        std::lock_guard<std::mutex> lock(mLock);
        return mTasks.size();
    }

    void Discard()
    {
        std::deque<std::unique_ptr<MainThreadTask>> dropped;
        std::lock_guard<std::mutex> lock(mLock);
        dropped.swap(mTasks);
    }

private:
    std::mutex mLock;
    std::deque<std::unique_ptr<MainThreadTask>> mTasks;
};

MainThreadTaskService gTaskService;
} // namespace

namespace HostCore {
std::size_t RunMainThreadTasks()
{
    return gTaskService.Run();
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
