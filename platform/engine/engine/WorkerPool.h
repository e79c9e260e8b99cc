// The engine threads of one handle: a fixed set of threads running submitted tasks.
//
// Owner: the handle. Threads: submit from any thread; the destructor runs the
// tasks already queued, then joins. A TaskGroup lets the submitter wait for the
// tasks it counted.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Vrl {

class WorkerPool
{
public:
    explicit WorkerPool(unsigned threads);
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;
    ~WorkerPool();

    void submit(std::function<void()> task);
    unsigned size() const { return unsigned(mThreads.size()); }

private:
    void run();

    std::mutex mMutex;
    std::condition_variable mWake;
    std::deque<std::function<void()>> mTasks;
    bool mExit = false;
    std::vector<std::thread> mThreads;
};

class TaskGroup
{
public:
    explicit TaskGroup(std::size_t count) : mPending(count) {}
    void done();
    void wait();

private:
    std::mutex mMutex;
    std::condition_variable mDone;
    std::size_t mPending;
};

} // namespace Vrl
