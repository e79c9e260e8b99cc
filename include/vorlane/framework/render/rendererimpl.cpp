/*
 * Runs render jobs on a worker. push adds graph instances to the newest job still new. run queues
 * that job after the chain that begins at mCurrentJob, then wakes or launches the worker. The
 * worker takes the chain under mMutex and, without the lock, collects a range, links the engine if
 * needed, pushes and starts it, and finishes jobs before moving mCurrentJob on. Cancelling stops
 * the engine and, with the cancel flags of run, rebuilds cancelled jobs as continuations. Waiters
 * sleep on mIdle, which the worker notifies when it idles or ends a pass.
 */
#include <vorlane/framework/render/rendererimpl.h>

#include <vorlane/framework/engine/enginepush.h>
#include <vorlane/framework/graphinstance.h>
#include <vorlane/framework/rendercallbacks.h>
#include <vorlane/framework/renderer.h>

#include <algorithm>
#include <system_error>

namespace Quendra {
namespace Details {

RendererImpl::RendererImpl(const ResourceLimits& limits, EngineModule module)
    : mRegistry(this), mEngine(limits, module)
{
}

RendererImpl::~RendererImpl()
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // The engine is stopped only if cancel(true) on the current job took effect.
        RenderJob* current = mCurrentJob.load();
        if (current && current->cancel(true)) {
            mCancelRequested = true;
            stopEngine();
        }
    }
    unpause();
    waitIdle();
    purgeFinished();
    // Results still waiting in output instances go back while the engine exists.
    mRegistry.dropEngineResults(mEngine.getUid());
    stopWorker();
}

void RendererImpl::stopEngine()
{
    // Set before stopping, so pushAndStart skips a start that has not begun yet.
    mStopRequested = true;
    mEngine.stop();
}

void RendererImpl::hostedWorkerEntry(void* renderer)
{
    // A host-launched worker runs with ownThread false, so the loop returns when idle instead of
    // waiting on mWake.
    static_cast<RendererImpl*>(renderer)->workerLoop(false);
}

unique_aligned_ptr<RenderJob> RendererImpl::makeJob()
{
    return allocatedOrThrow(make_unique_aligned<RenderJob>(++mJobCounter, mCallbacks));
}

bool RendererImpl::push(GraphInstance& instance)
{
    // Instances gather in the last job while it is new; once that job was run, a fresh job with
    // the next id takes them.
    if (mJobs.empty() || mJobs.back()->getState() != RenderJob::State_New)
        mJobs.push_back(makeJob());
    RenderJob& job = *mJobs.back();
    return job.add(mRegistry.findOrCreate(instance), instance);
}

RenderJob* RendererImpl::jobToRun()
{
    const bool lastIsNew = !mJobs.empty() && mJobs.back()->getState() == RenderJob::State_New;
    // After a resource change, a run goes ahead even without graph jobs, adding a job if the last
    // one is not new. Otherwise it needs a new job that has graph jobs.
    if (mResourcesChanged.exchange(false)) {
        if (!lastIsNew)
            mJobs.push_back(makeJob());
    } else if (!lastIsNew || !mJobs.back()->hasGraphJobs()) {
        return nullptr;
    }
    return mJobs.back().get();
}

RenderJob* RendererImpl::cancelFrom(RenderJob* first, RenderJob& job, std::uint32_t flags)
{
    // Set even with Run_KeepRendering, so the next pass pushes.
    mCancelRequested = true;
    if (!(flags & Renderer::Run_KeepRendering))
        stopEngine();

    RenderedOutputs rendered;
    if (flags & Renderer::Run_CancelRendered)
        job.collectRenderedOutputs(rendered);
    const bool requeueAfter = flags & Renderer::Run_RequeueAfter;
    // The deltas of every cancelled job from first on are gathered before any continuation is
    // built, so each continuation sees all of them.
    StateDeltaMap deltas(job.getGraphStates(), (flags & Renderer::Run_CancelRendered) ? &rendered : nullptr,
                         mRegistry, requeueAfter);
    for (RenderJob* cancelled : JobChain(first))
        cancelled->collectDeltas(deltas);

    // With Run_RequeueAfter, continuations are chained behind the new job; otherwise they chain
    // from nothing, and the new job follows the last of them.
    RenderJob* previous = requeueAfter ? &job : nullptr;
    RenderJob* firstContinuation = nullptr;
    for (RenderJob* cancelled : JobChain(first)) {
        auto continuation = allocatedOrThrow(make_unique_aligned<RenderJob>(*cancelled, deltas, mCallbacks));
        // A continuation without layers has nothing left to compute and is dropped.
        if (!continuation->hasLayers())
            continue;
        continuation->queueAfter(previous);
        previous = continuation.get();
        if (!firstContinuation)
            firstContinuation = previous;
        // Continuations live in mRequeued, apart from mJobs, until purgeFinished removes them.
        mRequeued.push_back(std::move(continuation));
    }
    if (requeueAfter || !firstContinuation)
        return &job;
    job.queueAfter(previous);
    return firstContinuation;
}

std::uint32_t RendererImpl::run(std::uint32_t flags, std::uint64_t userData)
{
    purgeFinished();
    RenderJob* job = jobToRun();
    if (!job)
        return 0;

    // The first job that cancelling may touch, and the chain's tail.
    RenderJob* first = nullptr;
    RenderJob* tail = nullptr;
    // first is the earliest job not yet cancelled, passing over a rendering job when
    // Run_KeepRendering lets it finish; tail is the chain's last job.
    for (RenderJob* chained : JobChain(mCurrentJob.load())) {
        if (!first && !chained->isCancelled() &&
            !((flags & Renderer::Run_KeepRendering) && chained->getState() == RenderJob::State_Rendering))
            first = chained;
        tail = chained;
    }

    mRegistry.collectStates(job->getGraphStates());
    job->setUserData(userData);

    const bool cancelling = flags & (Renderer::Run_CancelRendered | Renderer::Run_RequeueAfter);
    // Cancelling needs a cancel flag, a job to cancel, and a cancel that took effect; otherwise
    // the new job is queued alone.
    RenderJob* head = first && cancelling && first->cancel(true) ? cancelFrom(first, *job, flags) : job;
    {
        std::unique_lock<std::mutex> lock(mMutex);
        head->queueAfter(tail);
        // mCurrentJob is set only when the worker has no chain; otherwise head is linked behind
        // the tail, where the worker reaches it.
        if (!mCurrentJob.load() && head->getState() == RenderJob::State_Queued)
            mCurrentJob = head;
        // A synchronous run unpauses, since waitIdle would otherwise return at once with the work
        // not done.
        if (!(flags & Renderer::Run_Asynchronous))
            mPaused = false;
        if (!mPaused)
            wakeOrStartWorker(lock);
    }
    if (!(flags & Renderer::Run_Asynchronous))
        waitIdle();
    else
        waitForBacklog();
    // The new job's id, also when continuations head the chain.
    return job->getId();
}

void RendererImpl::waitForBacklog()
{
    std::unique_lock<std::mutex> lock(mMutex);
    const auto backlog = [this] {
        std::size_t jobs = 0;
        // Counting stops at MaxBacklog plus one, enough to decide the comparison.
        for ([[maybe_unused]] const RenderJob* job : JobChain(mCurrentJob.load())) {
            if (++jobs > MaxBacklog)
                break;
        }
        return jobs;
    };
    // A paused worker makes no progress: the caller decides when to go on.
    waitForWorker(lock, [&] { return !mPaused && mWorkerState != Worker_Stopped && backlog() > MaxBacklog; });
}

bool RendererImpl::cancel(std::uint32_t runId)
{
    std::lock_guard<std::mutex> lock(mMutex);
    RenderJob* current = mCurrentJob.load();
    if (!current)
        return false;
    bool cancelled = false;
    if (runId == 0) {
        // Run id 0 cancels from the current job with cancel(true). Any other id is searched in the
        // chain and cancelled with cancel(false), and an id not found returns false.
        cancelled = current->cancel(true);
    } else {
        RenderJob* found = nullptr;
        for (RenderJob* job : JobChain(current)) {
            if (job->getId() == runId) {
                found = job;
                break;
            }
        }
        if (!found)
            return false;
        cancelled = found->cancel(false);
    }
    if (cancelled) {
        mCancelRequested = true;
        stopEngine();
    }
    return cancelled;
}

void RendererImpl::flush()
{
    unpause();
    waitIdle();
    purgeFinished();
}

void RendererImpl::pause()
{
    // Set before stopping the engine; after the pass, the worker loop sees it and idles.
    mPaused = true;
    stopEngine();
}

void RendererImpl::unpause()
{
    std::unique_lock<std::mutex> lock(mMutex);
    // Only a change from paused, with a job waiting, wakes the worker.
    if (mPaused.exchange(false) && mCurrentJob.load())
        wakeOrStartWorker(lock);
}

bool RendererImpl::isPending(std::uint32_t runId) const
{
    // Searched from the newest job; continuations in mRequeued are not looked at.
    for (auto job = mJobs.rbegin(); job != mJobs.rend(); ++job) {
        if ((*job)->getId() != runId)
            continue;
        const RenderJob::State state = (*job)->getState();
        return (state == RenderJob::State_Queued || state == RenderJob::State_Rendering) &&
               !(*job)->isCancelled();
    }
    return false;
}

bool RendererImpl::hasFailed(std::uint32_t runId) const
{
    // A cancelled job and its continuation share the run id.
    const auto failed = [runId](const unique_aligned_ptr<RenderJob>& job) {
        return job->getId() == runId && job->getState() == RenderJob::State_Failed;
    };
    return std::any_of(mJobs.begin(), mJobs.end(), failed) ||
           std::any_of(mRequeued.begin(), mRequeued.end(), failed);
}

bool RendererImpl::setResourceLimits(const ResourceLimits& limits)
{
    const bool accepted = mEngine.setResourceLimits(limits);
    // Stores whether the engine refused the limits and returns the previous mark; a stored true
    // makes jobToRun create a job on the next run.
    return mResourcesChanged.exchange(!accepted);
}

bool RendererImpl::switchEngineModule(EngineModule module)
{
    unpause();
    waitIdle();
    purgeFinished();
    mRegistry.dropEngineResults(mEngine.getUid());
    // Pushed but not run: pushed again, with fresh states, after the switch.
    while (!mJobs.empty() && mJobs.back()->getState() == RenderJob::State_New) {
        // Dirty marks are restored before the cancel, so a push after the switch picks those
        // outputs up again.
        mJobs.back()->restoreDirtyMarks();
        mJobs.back()->cancel(false);
        mJobs.pop_back();
    }
    mRegistry.clear();
    stopWorker();
    return mEngine.switchEngineModule(module);
}

void RendererImpl::onInstanceDestroyed(std::uint32_t instanceId)
{
    // Jobs not run yet: no worker sees them.
    for (const auto& job : mJobs) {
        // A new job just loses the instance's pieces.
        if (job->getState() == RenderJob::State_New)
            job->removeInstance(instanceId);
    }

    // A cancelled job pushes no output any more, and the next pass drops what the
    // engine still holds before it starts. Only the pass under way may still deliver
    // to the instance, and only for a job it already pushed: stop it and wait for it.
    std::unique_lock<std::mutex> lock(mMutex);
    bool cancelled = false;
    bool pushed = false;
    for (RenderJob* job : JobChain(mCurrentJob.load())) {
        if (!job->holdsInstance(instanceId))
            continue;
        cancelled = job->cancel(false) || cancelled;
        // A job past Queued was already taken by a pass.
        pushed = pushed || job->getState() != RenderJob::State_Queued;
    }
    if (cancelled)
        mCancelRequested = true;
    if (!pushed)
        return;
    stopEngine();
    const std::uint64_t pass = mPassCount;
    // Waits until the pass running when the wait began has ended; returns at once if the worker is
    // not working.
    waitForWorker(lock, [&] { return mWorkerState == Worker_Working && mPassCount == pass; });
}

void RendererImpl::purgeFinished()
{
    std::lock_guard<std::mutex> lock(mMutex);
    // The worker reaches only the current job and what follows it, and it marks jobs
    // finished there during a pass, without the mutex. Every finished job before the
    // current one is behind it for good, also while it works, so that a busy worker
    // never lets finished jobs pile up.
    vector<const RenderJob*> reachable;
    for (const RenderJob* job : JobChain(mCurrentJob.load()))
        reachable.push_back(job);
    std::sort(reachable.begin(), reachable.end());
    const auto purgeable = [&reachable](const unique_aligned_ptr<RenderJob>& job) {
        // A job is purged only when it has ended and the worker cannot reach it. mJobs is purged
        // from the front only, so one job still kept keeps every later one.
        return job->hasEnded() && !std::binary_search(reachable.begin(), reachable.end(), job.get());
    };
    while (!mJobs.empty() && purgeable(mJobs.front())) {
        mJobs.front()->abandonUnfilled();
        mJobs.pop_front();
    }
    mRequeued.erase(std::remove_if(mRequeued.begin(), mRequeued.end(), purgeable), mRequeued.end());
}

template <typename Busy> void RendererImpl::waitForWorker(std::unique_lock<std::mutex>& lock, Busy busy)
{
    while (busy()) {
        // mIdleWaiter tells the worker that someone waits on mIdle, so it notifies only then.
        mIdleWaiter = true;
        mIdle.wait(lock);
        mIdleWaiter = false;
    }
}

void RendererImpl::wakeOrStartWorker(std::unique_lock<std::mutex>& lock)
{
    if (mWorkerState == Worker_Waiting)
        mWake.notify_one();
    // Worker_Launching is set under the mutex so a second caller does not launch again. The launch
    // itself runs unlocked, and the lock stays released for the caller.
    const bool launch = mWorkerState == Worker_Stopped;
    if (launch)
        mWorkerState = Worker_Launching;
    lock.unlock();
    if (launch)
        launchWorker();
}

void RendererImpl::waitIdle()
{
    std::unique_lock<std::mutex> lock(mMutex);
    waitForWorker(lock,
                  [this] { return mWorkerState == Worker_Working || (mCurrentJob.load() && !mPaused); });
}

void RendererImpl::launchWorker()
{
    mLaunched = true;
    try {
        // The host may run the worker itself; otherwise a thread of the renderer's own is started
        // if none is joinable.
        if (mCallbacks && mCallbacks->launchWorker(&RendererImpl::hostedWorkerEntry, this))
            return;
        if (!mThread.joinable())
            mThread = std::thread([this] { workerLoop(true); });
    } catch (...) {
        // On failure the state goes back to Worker_Stopped so a later call can launch again, and
        // the exception propagates.
        std::lock_guard<std::mutex> lock(mMutex);
        mWorkerState = Worker_Stopped;
        throw;
    }
}

void RendererImpl::stopWorker()
{
    // Joining its own thread would deadlock, so a call from the worker thread throws.
    if (mThread.joinable() && mThread.get_id() == std::this_thread::get_id())
        throw std::system_error(std::make_error_code(std::errc::resource_deadlock_would_occur));
    std::unique_lock<std::mutex> lock(mMutex);
    // Exit is requested when a worker exists or was launched. The worker clears mExitRequested
    // after releasing the engine handle, which ends the wait below.
    mExitRequested = mWorkerState != Worker_Stopped || mLaunched;
    if (mExitRequested) {
        wakeOrStartWorker(lock);
        // wakeOrStartWorker returned with the lock released, so it is taken again for the wait.
        lock.lock();
        waitForWorker(lock, [this] { return mExitRequested.load(); });
    }
    lock.unlock();
    mLaunched = false;
    if (mThread.joinable()) {
        mThread.join();
        mThread = std::thread();
    }
}

void RendererImpl::workerLoop(bool ownThread)
{
    std::unique_lock<std::mutex> lock(mMutex);
    for (;;) {
        for (;;) {
            if (!mExitRequested && !mPaused && mCurrentJob.load())
                break;
            if (mExitRequested) {
                mEngine.releaseHandle();
                mExitRequested = false;
                // The loop returns below, even on the renderer's own thread.
                ownThread = false; // returns below
            }
            if (mIdleWaiter)
                mIdle.notify_all();
            if (ownThread) {
                mWorkerState = Worker_Waiting;
                mWake.wait(lock);
                continue;
            }
            mWorkerState = Worker_Stopped;
            return;
        }
        mWorkerState = Worker_Working;
        RenderJob* start = mCurrentJob.load();
        lock.unlock();

        // The pass runs without the mutex while others see Worker_Working.
        mEngine.flushReleaseQueue();
        mResourcesChanged = false;
        RenderJob* last = nullptr;
        bool allFinished = false;
        RenderJob* next = processPass(start, last, allFinished);

        lock.lock();
        // Read under the mutex: a run that appends to the chain links its head after
        // the tail under it too, so a job appended while the pass ended is never lost.
        mCurrentJob = allFinished ? last->getNext() : next;
        // mPassCount lets onInstanceDestroyed wait for the end of one pass.
        ++mPassCount;
        if (mIdleWaiter)
            mIdle.notify_all();
    }
}

GraphStateList RendererImpl::statesOf(const JobRange& range)
{
    GraphStateList states;
    for (RenderJob* job : JobChain(range.mFirst, range.mLast)) {
        const GraphStateList& listed = job->getGraphStates();
        states.insert(states.end(), listed.begin(), listed.end());
    }
    // Sorting by id puts identical pointers side by side, so unique removes states listed by
    // several jobs.
    std::sort(states.begin(), states.end(),
              [](const auto& a, const auto& b) { return a->getId() < b->getId(); });
    states.erase(std::unique(states.begin(), states.end()), states.end());
    return states;
}

void RendererImpl::pushAndStart(const JobRange& range, bool pushing)
{
    // The engine keeps the values it processed, and a new handle takes them over
    // from the one before it. A flush drops only values not processed yet, whose
    // layers are not done and push them again.
    EnginePush push(mEngine, pushing);
    // With pushing false, no range is pushed, but the EnginePush is still built and may run.
    if (pushing)
        RenderJob::pushRange(range, push);
    // A stop asked for meanwhile would be lost on a start that has not begun; a
    // cancel that stopped nothing only took jobs this push already left out.
    const std::uint64_t lostData = mEngine.getLostData();
    if (!mStopRequested.load())
        push.run();
    // Engine data belongs to no job: each job the start call computed fails.
    if (mEngine.getLostData() != lostData) {
        for (RenderJob* job : JobChain(range.mFirst, range.mLast))
            job->markFailed();
    }
}

void RendererImpl::failRefusedGraphs(const JobRange& range)
{
    for (RenderJob* job : JobChain(range.mFirst, range.mLast)) {
        vector<GraphInstance*> refused;
        job->forEachPiece([&refused](const GraphEngineJob& piece) {
            if (piece.getState().getUidTables().isLinked())
                return;
            for (const RenderEntry& entry : piece.getEntries())
                if (std::find(refused.begin(), refused.end(), entry.mGraphInstance) == refused.end())
                    refused.push_back(entry.mGraphInstance);
        });
        if (refused.empty())
            continue;
        job->markFailed();
        if (RenderCallbacks* callbacks = job->getCallbacks())
            for (GraphInstance* instance : refused)
                callbacks->onRenderFailed(job->getId(), std::uintptr_t(job->getUserData()), instance);
    }
}

RenderJob* RendererImpl::processPass(RenderJob* start, RenderJob*& last, bool& allFinished)
{
    // Cleared at the start of the pass. A cancel during the pass sets it again, which skips
    // clearing the link marks below and makes the next pass push.
    const bool cancelRequested = mCancelRequested.exchange(false);
    mStopRequested = false;
    JobRange range;
    range.mFirst = start;
    const bool newWork = RenderJob::collectRange(range);
    // A cancel alone also forces a push, so cancelled layers still send their inputs.
    const bool pushing = newWork || cancelRequested;

    GraphStateList states;
    if (range.mLinkNeeded || range.mRelinkNeeded) {
        states = statesOf(range);
        // A failed link fails the jobs whose pieces still have unlinked tables.
        if (range.mLinkNeeded && !mEngine.link(range.mLast->getCallbacks(), states))
            failRefusedGraphs(range);
    }

    if (mEngine.hasHandle())
        pushAndStart(range, pushing);

    if (range.mRelinkNeeded && !mCancelRequested.load()) {
        for (const auto& state : states)
            state->getUidTables().clearLinkMarks();
    }

    last = range.mLast;
    // Jobs finish in chain order up to the first unfinished one, where the next pass starts. When
    // all are finished, the worker continues after range.mLast.
    for (RenderJob* job : JobChain(start, range.mLast)) {
        if (!job->isFinished())
            return job;
        job->finish();
    }
    allFinished = true;
    return nullptr;
}

} // namespace Details
} // namespace Quendra
