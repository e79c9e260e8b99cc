#pragma once
// The renderer behind Quendra::Renderer: the registry of graph states, the engine
// wrapper, the job queue and the worker that links, pushes and computes the job
// chain.
//
// Threads: every public operation runs on the caller thread (the host's main
// thread), which alone touches the job queue, the re-queued jobs, the registry and
// the callbacks pointer. The worker (an own thread, or a loop the host runs) reaches
// jobs only through the current job and the jobs' next pointers. mMutex guards the
// current job, the worker state, the flags, the pass count and both conditions; the
// worker holds it only between passes. Words read outside it are atomic. Lock
// order: mMutex, then the engine wrapper's mutexes. Engine threads take no lock here.
// Failures: mutex, condition and thread errors throw std::system_error.

#include <vorlane/framework/containers.h>
#include <vorlane/framework/engine/engine.h>
#include <vorlane/framework/memory.h>
#include <vorlane/framework/render/renderjob.h>
#include <vorlane/framework/resourcelimits.h>
#include <vorlane/framework/state/graphstates.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace Quendra {

class GraphInstance;
struct RenderCallbacks;

namespace Details {

class RendererImpl : private GraphStates::Listener
{
public:
    enum WorkerState : std::uint32_t {
        Worker_Stopped = 0,
        Worker_Waiting = 1,
        Worker_Working = 2,
        Worker_Launching = 3, // launched, its loop not begun: it counts as running
    };

    RendererImpl(const ResourceLimits& limits, EngineModule module);
    RendererImpl(const RendererImpl&) = delete;
    RendererImpl& operator=(const RendererImpl&) = delete;
    // Cancels what is queued, waits for the worker, releases this engine's pending
    // results, stops the worker; then the jobs, the engine and the registry go.
    ~RendererImpl();

    void setRenderCallbacks(RenderCallbacks* callbacks) { mCallbacks = callbacks; }
    bool push(GraphInstance& instance);
    std::uint32_t run(std::uint32_t flags, std::uint64_t userData);
    // Run id 0: the current job and every job after it.
    bool cancel(std::uint32_t runId);
    void flush();
    void pause();
    void unpause();
    bool isPending(std::uint32_t runId) const;
    bool hasFailed(std::uint32_t runId) const;
    const VorlaneVersion& getEngineVersion() const { return mEngine.getVersion(); }
    void restoreEngineStates() { mEngine.restoreStates(); }
    bool setResourceLimits(const ResourceLimits& limits);
    bool switchEngineModule(EngineModule module);

    // The worker loop without an own thread, for a host that runs it.
    static void hostedWorkerEntry(void* renderer);

private:
    // A registered instance is being destroyed: its pieces leave the jobs not run
    // yet, and the queued or rendering jobs that hold it are cancelled and the pass
    // that may still deliver to it is waited for.
    void onInstanceDestroyed(std::uint32_t instanceId) override;

    unique_aligned_ptr<RenderJob> makeJob();
    // Stops the engine's current computation and keeps the pass under way from
    // starting it again.
    void stopEngine();
    void purgeFinished();
    // lock holds the mutex, and is released: wakes a waiting worker, or, when none
    // runs, marks one launching under the mutex and launches it after. So two runs
    // in a row never launch two loops, also when the first loop has not begun.
    void wakeOrStartWorker(std::unique_lock<std::mutex>& lock);
    // lock holds the mutex: sleeps on the idle condition, which the worker signals
    // whenever it stops or finishes a pass, for as long as busy() holds.
    template <typename Busy> void waitForWorker(std::unique_lock<std::mutex>& lock, Busy busy);
    void waitIdle();
    // Queued runs wait while more jobs than this are left to the worker, so that
    // edits made faster than they render keep a bounded amount of work and memory.
    static constexpr std::size_t MaxBacklog = 64;
    void waitForBacklog();
    // The newest job when a run has something to run (with changed resources, even an
    // empty one, made here); null otherwise.
    RenderJob* jobToRun();
    // The chain from first was just cancelled for the run of job: stops the engine
    // unless keeping what it renders, and makes continuations of the chain's
    // unfinished outputs, queued before job or (requeue after) behind it; the head of
    // what the run queues.
    RenderJob* cancelFrom(RenderJob* first, RenderJob& job, std::uint32_t flags);
    // Offers the loop to the callbacks, or starts the own thread; the state is
    // launching. A launch that throws leaves the worker stopped.
    void launchWorker();
    // Asks the worker to exit and waits until the loop has seen it, launching one
    // when none runs (so that the engine handle is released on the worker); then
    // joins the own thread.
    void stopWorker();
    void workerLoop(bool ownThread);
    // One processing pass from start; the first job not finished, or null with
    // allFinished set when every job up to the range's last one finished.
    RenderJob* processPass(RenderJob* start, RenderJob*& last, bool& allFinished);
    // The graph states of the range's jobs, each once, by id.
    static GraphStateList statesOf(const JobRange& range);
    // Pushes the range when pushing, then lets the engine compute unless a stop came.
    void pushAndStart(const JobRange& range, bool pushing);
    // After a refused link: each job of the range holding a graph the link left
    // unlinked fails, and its callbacks are told each such graph.
    static void failRefusedGraphs(const JobRange& range);

    GraphStates mRegistry;
    Engine mEngine;
    deque<unique_aligned_ptr<RenderJob>> mJobs;
    std::atomic<RenderJob*> mCurrentJob{nullptr};
    std::atomic<std::uint32_t> mWorkerState{Worker_Stopped};
    std::atomic<bool> mPaused{false};
    std::atomic<bool> mCancelRequested{false};
    std::atomic<bool> mStopRequested{false}; // the engine was stopped since the pass began
    std::atomic<bool> mResourcesChanged{false};
    std::atomic<bool> mExitRequested{false};
    std::atomic<bool> mIdleWaiter{false};
    bool mLaunched = false;
    std::uint64_t mPassCount = 0; // passes the worker finished
    std::condition_variable mWake;
    std::condition_variable mIdle;
    std::mutex mMutex;
    std::thread mThread;
    RenderCallbacks* mCallbacks = nullptr;
    std::uint32_t mJobCounter = 0;
    deque<unique_aligned_ptr<RenderJob>> mRequeued; // continuations made by cancelling runs
};

} // namespace Details
} // namespace Quendra
