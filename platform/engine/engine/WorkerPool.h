// The engine threads of one handle: a fixed set of threads running submitted tasks.
//
// Owner: the handle. Threads: submit from any thread; the destructor runs the
// tasks already queued, then joins. A TaskGroup lets the submitter wait for the
// tasks it counted.
//
// A computation is a chain of short steps, each handed to the threads and waited
// for. Waking a sleeping thread costs far more than a small step, so an idle
// thread and a waiter poll for a short while before they sleep.
#pragma once

#include <atomic>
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
    std::atomic<std::size_t> mQueued{0}; // mirrors mTasks.size() for the polling threads
    unsigned mSleeping = 0;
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
    std::atomic<std::size_t> mPending;
};

} // namespace Vrl
