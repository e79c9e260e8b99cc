#include "WorkerPool.h"

namespace Vrl {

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
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mTasks.push_back(std::move(task));
    }
    mWake.notify_one();
}

void WorkerPool::run()
{
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock<std::mutex> lock(mMutex);
            mWake.wait(lock, [this] { return mExit || !mTasks.empty(); });
            if (mTasks.empty())
                return; // exit requested and nothing left
            task = std::move(mTasks.front());
            mTasks.pop_front();
        }
        task();
    }
}

void TaskGroup::done()
{
    std::lock_guard<std::mutex> lock(mMutex);
    if (--mPending == 0)
        mDone.notify_all();
}

void TaskGroup::wait()
{
    std::unique_lock<std::mutex> lock(mMutex);
    mDone.wait(lock, [this] { return mPending == 0; });
}

} // namespace Vrl
