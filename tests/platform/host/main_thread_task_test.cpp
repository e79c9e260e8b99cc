/*
 * Checks the main-thread task queue. Tasks posted from any thread through the core service run
 * only when the main thread drains them, each once, and are deleted after they run, throw or are
 * discarded. Task counts its live instances in gLiveTasks, so the tests can see those deletions.
 * The later tests cover the waits: RunMainThreadTasksUntil drains until a condition holds or its
 * timeout passes, and RunMainThreadTasksUntilIdle drains until the host has been quiet for the
 * given time, which a busy worker thread keeps from happening.
 */
#include <gtest/gtest.h>
#include <hostcore/Host.h>
#include <hostsdk/CoreInterface.h>
#include <hostsdk/MainThreadTask.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {
// Raised by each Task's constructor and lowered by its destructor; zero after a test means every
// posted task was deleted.
std::atomic<int> gLiveTasks{0};

class Task : public MainThreadTask
{
public:
    explicit Task(std::function<void()> run) : mRun(std::move(run)) { ++gLiveTasks; }
    ~Task() override { --gLiveTasks; }
    void Execute() override { mRun(); }

private:
    std::function<void()> mRun;
};

IMainThreadTaskManager* Service()
{
    return static_cast<IMainThreadTaskManager*>(GetCOREInterface(IMAINTHREADTASKMANAGER_INTERFACE_ID));
}

TEST(MainThreadTasks, TasksPostedFromManyThreadsRunOnceOnTheMainThread)
{
    ASSERT_NE(Service(), nullptr);
    constexpr int kThreads = 8, kTasksEach = 500;
    const std::thread::id mainThread = std::this_thread::get_id();
    // One slot per task, indexed t * kTasksEach + i, so thread 1's first task is slot 500.
    std::vector<int> runs(kThreads * kTasksEach, 0); // touched only on the main thread
    std::atomic<bool> offMainThread{false};
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t)
        posters.emplace_back([&, t] {
            for (int i = 0; i < kTasksEach; ++i)
                Service()->PostTask(new Task([&, n = t * kTasksEach + i] {
                    // Once any task runs off the main thread the flag stays true.
                    offMainThread = offMainThread || std::this_thread::get_id() != mainThread;
                    ++runs[n];
                }));
        });
    std::size_t ran = 0;
    // The main thread keeps draining until all 4000 tasks have run, while the posters may still be
    // posting during the earlier rounds.
    while (ran < runs.size()) {
        ran += HostCore::RunMainThreadTasks();
        std::this_thread::yield();
    }
    for (std::thread& poster : posters)
        poster.join();
    EXPECT_FALSE(offMainThread);
    for (int n : runs)
        ASSERT_EQ(n, 1);
    EXPECT_EQ(gLiveTasks, 0); // each deleted after it ran
}

TEST(MainThreadTasks, ATaskPostedByATaskRunsInTheNextRound)
{
    int inner = 0;
    Service()->PostTask(new Task([&] { Service()->PostTask(new Task([&] { ++inner; })); }));
    // The inner task is posted during the round and is left for the next one.
    EXPECT_EQ(HostCore::RunMainThreadTasks(), 1u);
    EXPECT_EQ(inner, 0);
    EXPECT_EQ(HostCore::RunMainThreadTasks(), 1u);
    EXPECT_EQ(inner, 1);
}

TEST(MainThreadTasks, AThrowingTaskIsDeletedAndTheOthersRun)
{
    int ran = 0;
    Service()->PostTask(new Task([] { throw std::runtime_error("broken task"); }));
    Service()->PostTask(new Task([&] { ++ran; }));
    // The throwing task still counts as run, and its exception does not stop the second task.
    EXPECT_EQ(HostCore::RunMainThreadTasks(), 2u);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(gLiveTasks, 0);
}

TEST(MainThreadTasks, DiscardedTasksAreDeletedUnrun)
{
    int ran = 0;
    Service()->PostTask(new Task([&] { ++ran; }));
    EXPECT_EQ(HostCore::PendingMainThreadTasks(), 1u);
    HostCore::DiscardMainThreadTasks();
    // Discarding empties the queue, so nothing is left to run.
    EXPECT_EQ(HostCore::RunMainThreadTasks(), 0u);
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(gLiveTasks, 0);
}
} // namespace

namespace {
// A worker that computes (never sleeps) for a while before each post, as a renderer's thread does between
// two outputs: the main thread must wait for posts that have not been made yet.
void PostAfterWork(int tasks, std::chrono::milliseconds work, std::atomic<int>& ran)
{
    for (int i = 0; i < tasks; ++i) {
        // With 3 posts each after 20 ms of work, the worker stays busy for about 60 ms.
        const auto until = std::chrono::steady_clock::now() + work;
        while (std::chrono::steady_clock::now() < until) {
        }
        Service()->PostTask(new Task([&] { ++ran; }));
    }
}

TEST(MainThreadTasks, WaitsRunTasksThatWorkersPostLater)
{
    using namespace std::chrono_literals;
    std::atomic<int> ran{0};
    std::thread worker(PostAfterWork, 3, 20ms, std::ref(ran));
    // The wait returns true once the condition holds, here when all three posted tasks have run.
    EXPECT_TRUE(HostCore::RunMainThreadTasksUntil([&] { return ran == 3; }, 30s));
    worker.join();

    ran = 0;
    worker = std::thread(PostAfterWork, 3, 20ms, std::ref(ran));
    // Posts come every 20 ms, inside the 50 ms quiet time, yet the wait must not end before the
    // third one has run.
    EXPECT_TRUE(HostCore::RunMainThreadTasksUntilIdle(50ms, 30s));
    EXPECT_EQ(ran, 3) << "the host was not idle while the worker computed";
    worker.join();

    const auto start = std::chrono::steady_clock::now();
    // A condition that never holds makes the wait return false, and only after the full 30 ms.
    EXPECT_FALSE(HostCore::RunMainThreadTasksUntil([] { return false; }, 30ms));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 30ms);
    // MainThreadTasksRun counts the tasks run so far, so the difference shows that the idle wait
    // ran the one posted task.
    const std::size_t before = HostCore::MainThreadTasksRun();
    Service()->PostTask(new Task([] {}));
    EXPECT_TRUE(HostCore::RunMainThreadTasksUntilIdle(1ms, 30s));
    EXPECT_EQ(HostCore::MainThreadTasksRun(), before + 1);
}

TEST(MainThreadTasks, TheIdleWaitSeesWorkersThatRunBetweenItsLooks)
{
    // The worker sleeps in short steps for longer than the quiet time before it posts: asleep at nearly every
    // look, as a thread is that waits on others or blocks on locks, yet never idle for the quiet time.
    using namespace std::chrono_literals;
    std::atomic<int> ran{0};
    std::thread worker([&] {
        // Each post comes after 80 ms spent in 10 ms sleeps, longer than the 50 ms quiet time, so
        // both tasks are collected only if the sleeping worker counts as busy.
        for (int post = 0; post < 2; ++post) {
            for (int step = 0; step < 8; ++step)
                std::this_thread::sleep_for(10ms);
            Service()->PostTask(new Task([&] { ++ran; }));
        }
    });
    EXPECT_TRUE(HostCore::RunMainThreadTasksUntilIdle(50ms, 30s));
    EXPECT_EQ(ran, 2);
    worker.join();
}
} // namespace
