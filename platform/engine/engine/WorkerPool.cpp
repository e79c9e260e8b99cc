#include "WorkerPool.h"

#include <chrono>

namespace Vrl {

namespace {

// About the time a sleeping thread takes to wake: polling longer gains nothing.
constexpr std::chrono::microseconds kPollTime{50};

// Polls until ready() holds or the poll time is over; true if it holds.
template <typename Ready> bool pollFor(Ready ready)
{
    const auto until = std::chrono::steady_clock::now() + kPollTime;
    for (;;) {
        for (int i = 0; i < 64; ++i) {
            if (ready())
                return true;
#if defined(__x86_64__) || defined(__i386__)
            __builtin_ia32_pause();
#endif
        }
        if (std::chrono::steady_clock::now() >= until)
            return ready();
    }
}

} // namespace

WorkerPool::WorkerPool(unsigned threads)
{
    if (threads == 0)
        threads = 1;
    mThreads.reserve(threads);
    for (unsigned i = 0; i < threads; ++i)
        mThreads.emplace_back([this] { run(); });
}

WorkerPool::~WorkerPool()
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mExit = true;
    }
    mWake.notify_all();
    for (std::thread& thread : mThreads)
        thread.join();
}

void WorkerPool::submit(std::function<void()> task)
{
    bool sleeper = false;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mTasks.push_back(std::move(task));
        mQueued.store(mTasks.size(), std::memory_order_relaxed);
        sleeper = mSleeping > 0;
    }
    if (sleeper)
        mWake.notify_one();
}

void WorkerPool::run()
{
    for (;;) {
        pollFor([this] { return mQueued.load(std::memory_order_relaxed) > 0; });
        std::function<void()> task;
        {
            std::unique_lock<std::mutex> lock(mMutex);
            ++mSleeping;
            mWake.wait(lock, [this] { return mExit || !mTasks.empty(); });
            --mSleeping;
            if (mTasks.empty())
                return; // exit requested and nothing left
            task = std::move(mTasks.front());
            mTasks.pop_front();
            mQueued.store(mTasks.size(), std::memory_order_relaxed);
        }
        task();
    }
}

void TaskGroup::done()
{
    // Counted under the mutex: a waiter that saw zero takes the mutex before it
    // returns, so the group outlives this call.
    std::lock_guard<std::mutex> lock(mMutex);
    if (mPending.fetch_sub(1, std::memory_order_release) == 1)
        mDone.notify_all();
}

void TaskGroup::wait()
{
    pollFor([this] { return mPending.load(std::memory_order_acquire) == 0; });
    std::unique_lock<std::mutex> lock(mMutex);
    mDone.wait(lock, [this] { return mPending.load(std::memory_order_acquire) == 0; });
}

} // namespace Vrl
