/*
 * Runs one handle's queue of input and output commands. Push calls validate and append commands
 * under mMutex, and start drains the queue on the caller's thread. Inputs are applied, and cache
 * lookups made, on a single worker task. Outputs are shaded in bands of rows across a WorkerPool,
 * then cached and delivered into mResults, where takeOutput hands them to the caller through the
 * context registry. stop and the destructor set mStop, which bands check per row. A command left
 * unfinished keeps only its aborted outputs for the next start, and a flush bumps mGeneration so a
 * running start leaves the new queue alone. An optional hold file named by an environment variable
 * delays start until a stop.
 */
#include "EngineHandle.h"

#include "EngineStatus.h"
#include "PixelCodec.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>

namespace Vrl {

namespace {

// Reported as each returned texture's channelOrder.
constexpr unsigned int kChannelOrder = 0xE4; // red, green, blue, alpha in that order
// Upper limit on worker threads, whatever the hardware block or the machine reports.
constexpr unsigned int kMaxThreads = 64;

// Rows per task: enough tasks to balance the threads, none too small to pay off.
std::uint32_t bandRows(std::uint32_t height, unsigned threads)
{
    // About four bands per thread, at least 8 rows each: 1080 rows on 8 threads gives 1080/32 = 33
    // rows per band, while 100 rows gives 3, raised to 8.
    return std::max<std::uint32_t>(8, height / (threads * 4));
}

// A quarter of the memory budget holds cached results.
std::size_t cacheCapacity(const HardwareResources& hardware)
{
    // The std::min keeps a 64-bit budget from overflowing a narrower size_t.
    return std::size_t(std::min<std::uint64_t>(hardware.memoryBudget / 4, SIZE_MAX));
}

// The file VORLANE_ENGINE_HOLD names, as it is now: which file, and when it was last written.
struct HoldFile
{
    // The device, inode and both times together identify one version of the file. Recreating it,
    // or writing to it, changes at least one of them and so holds again.
    dev_t device;
    ino_t inode;
    timespec modified, changed;

    bool operator==(const HoldFile& other) const
    {
        const auto same = [](const timespec& a, const timespec& b) {
            return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
        };
        return device == other.device && inode == other.inode && same(modified, other.modified) &&
               same(changed, other.changed);
    }
};

std::optional<HoldFile> holdFile()
{
    const char* const path = std::getenv("VORLANE_ENGINE_HOLD");
    struct stat status;
    if (!path || !*path || ::stat(path, &status) != 0)
        return std::nullopt;
    return HoldFile{status.st_dev, status.st_ino, status.st_mtim, status.st_ctim};
}

// The hold file a stop released; process-wide, as the hold is.
std::mutex gHoldMutex;
// Empty until a stop sees the file; compared with the file's current state by held.
std::optional<HoldFile> gReleasedHold;

bool held()
{
    const std::optional<HoldFile> file = holdFile();
    std::lock_guard<std::mutex> lock(gHoldMutex);
    // Held only while the file exists and differs from the version a stop released.
    return file && !(gReleasedHold && *file == *gReleasedHold);
}

// A held start stands for a long computation, which a stop ends: the file as it is holds no start any more,
// so that the work after the stop is computed. Making the file again (a new file or a new time) holds again.
void releaseHold()
{
    const std::optional<HoldFile> file = holdFile();
    std::lock_guard<std::mutex> lock(gHoldMutex);
    // Nothing is recorded when the file is absent, so a later file holds.
    if (file)
        gReleasedHold = file;
}

// While the hold file exists, a start computes nothing (until a stop): a script can so make edits while a
// render is certainly in flight, however fast the machine.
void waitWhileHeld(const std::atomic<bool>& stop)
{
    // Polls every millisecond, so a stop, including the destructor's, ends the wait within about
    // that time.
    while (!stop && held())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

} // namespace

// Expects at least 80 readable bytes, since it reads offsets 4 to 35 and 72 to 79.
HardwareResources HardwareResources::fromBlock(const std::uint8_t* block)
{
    HardwareResources hardware;
    unsigned enabled = 0;
    // Counts the zero bytes among the 32 at offsets 4 to 35 as usable cores.
    for (int core = 0; core < 32; ++core)
        enabled += block[4 + core] == 0 ? 1 : 0;
    const unsigned machine = std::max(1u, std::thread::hardware_concurrency());
    // For example, 32 zero bytes on an 8-thread machine give 8 threads, and no zero bytes still
    // give 1.
    hardware.threads = std::clamp(enabled, 1u, std::min(machine, kMaxThreads));
    // Builds a little-endian 64-bit value: byte 72 ends up least significant, and the eight shifts
    // push out whatever the field held before.
    for (int i = 7; i >= 0; --i)
        hardware.memoryBudget = hardware.memoryBudget << 8 | block[72 + i];
    return hardware;
}

EngineHandle::EngineHandle(VorlaneHandle* self, VorlaneContext* parent, std::shared_ptr<ContextCore> core,
                           std::shared_ptr<const Program> program, std::uint64_t dataHash,
                           const HardwareResources& hardware)
    : mSelf(self), mParent(parent), mCore(std::move(core)), mProgram(std::move(program)), mDataHash(dataHash),
      mCache(mCore)
{
    // Each input starts at its program default, indexed as in the program.
    for (const Program::Input& input : mProgram->inputs())
        mValues.push_back(input.initial);
    // One empty result slot per output; the size never changes afterwards, so takeOutput can check
    // the index without a lock.
    mResults.resize(mProgram->outputCount());
    // Sets the cache capacity; the pool is created lazily by the first start.
    applyHardware(hardware);
    // Registered last, so freeCaches never reaches a handle that is only partly built.
    mCore->addHandle(this);
}

EngineHandle::~EngineHandle()
{
    // Removed first, so freeCaches cannot reach this handle while it is torn down.
    mCore->removeHandle(this);
    mStop = true; // a handle replaced by a link leaves a hold as it is
    {
        std::unique_lock<std::mutex> lock(mMutex);
        // Waits for a running start to see mStop and return, since it uses the pool, the results
        // and the cache.
        mIdle.wait(lock, [this] { return !mRunning; });
    }
    // The pool goes before the results are freed, once no task can still write to them.
    mPool.reset();
    // Results never taken by the caller are still owned here; taken ones were cleared from their
    // slots by takeOutput.
    for (Result& result : mResults)
        mCore->release(result.buffer);
    // The host may still hold cached data of this handle: the next handle to compute drops it.
    mCore->orphanData(mCache.releaseStoredIds());
}

void EngineHandle::stop()
{
    // Ends the current or next run: a held start stops waiting, bands stop at their next row, and
    // the loop returns stopped.
    mStop = true;
    releaseHold();
}

void EngineHandle::applyHardware(const HardwareResources& hardware)
{
    // A pool of another size is dropped and rebuilt by the next start. start applies pending
    // switches before it creates the pool, so a switch never lands under running tasks.
    if (mPool && mPool->size() != hardware.threads)
        mPool.reset();
    mHardware = hardware;
    // Setting a new capacity may evict entries to fit it; no data hook is passed, so the host is
    // not told of those evictions.
    mCache.setCapacity(cacheCapacity(hardware), nullptr);
}

int EngineHandle::pushInput(unsigned int flags, unsigned int index, unsigned int type, const void* value,
                            void* job)
{
    // Only the hint flag is allowed; any other bit is unsupported.
    if (flags & ~unsigned(VORLANE_PUSH_HINT))
        return kEngineUnsupported;
    if (index >= mProgram->inputs().size())
        return kEngineNotFound;
    const Program::Input& input = mProgram->inputs()[index];
    // Only the low byte of type is compared with the input's declared type.
    if ((type & 0xFF) != input.type)
        return kEngineUnsupported;
    // A hint is fully checked but never queued.
    if (flags & VORLANE_PUSH_HINT)
        return kEngineOk; // this engine schedules nothing ahead

    Command command;
    command.index = index;
    command.job = job;
    if (input.type == kImage) {
        // Only the record's address is kept: its pixels are read when the value is applied.
        command.image = static_cast<VorlaneInputImage*>(const_cast<void*>(value));
    } else if (input.type == kString) {
        const auto* text = static_cast<const std::uint32_t*>(value);
        std::size_t length = 0;
        // Counts code points up to the terminating zero, failing past kMaxText. A null string
        // counts as empty and is hashed with length zero.
        while (text && text[length] != 0)
            if (++length > kMaxText)
                return kEngineBadArgument;
        command.value.textHash = hashCodePoints(text, length);
    } else {
        if (!value)
            return kEngineBadArgument;
        // Other types are copied as 16 raw bytes, so value must point to at least that many.
        std::memcpy(command.value.raw.data(), value, 16);
    }
    std::lock_guard<std::mutex> lock(mMutex);
    // Queued in push order; start applies commands strictly in this order.
    mQueue.push_back(std::move(command));
    return kEngineOk;
}

int EngineHandle::pushOutputs(unsigned int flags, const unsigned int* indices, std::size_t count, void* job)
{
    if (flags & ~unsigned(VORLANE_PUSH_HINT))
        return kEngineUnsupported;
    // A null list with count zero queues an output command with no outputs, which still reports
    // its job.
    if (!indices && count > 0)
        return kEngineBadArgument;
    Command command;
    command.isInput = false;
    command.job = job;
    // Every index is checked before anything is queued. Duplicates are kept once in first-seen
    // order: [2, 0, 2] becomes [2, 0].
    for (std::size_t i = 0; i < count; ++i) {
        if (indices[i] >= mProgram->outputCount())
            return kEngineNotFound;
        if (std::find(command.outputs.begin(), command.outputs.end(), indices[i]) == command.outputs.end())
            command.outputs.push_back(indices[i]);
    }
    if (flags & VORLANE_PUSH_HINT)
        return kEngineOk;
    std::lock_guard<std::mutex> lock(mMutex);
    mQueue.push_back(std::move(command));
    return kEngineOk;
}

void EngineHandle::flush()
{
    std::lock_guard<std::mutex> lock(mMutex);
    mQueue.clear();
    // A start still processing the old front compares generations and then leaves the new queue
    // untouched.
    ++mGeneration;
}

int EngineHandle::switchHardware(const std::uint8_t* block)
{
    if (!block)
        return kEngineBadArgument;
    const HardwareResources hardware = HardwareResources::fromBlock(block);
    std::lock_guard<std::mutex> lock(mMutex);
    // With no run in progress the switch applies at once, pool size included.
    if (mRunning) {
        // The threads cannot change under a computation: applied when the next start begins.
        mPendingHardware = hardware;
        mSwitchPending = true;
    } else {
        applyHardware(hardware);
    }
    return kEngineOk;
}

unsigned int EngineHandle::state()
{
    std::lock_guard<std::mutex> lock(mMutex);
    // The switch-failed bit stays set while a switch waits for the next start.
    return (mRunning ? unsigned(VORLANE_STATE_RUNNING) : 0u) |
           (mQueue.empty() ? 0u : unsigned(VORLANE_STATE_QUEUED)) |
           (mSwitchPending ? unsigned(VORLANE_STATE_SWITCH_FAILED) : 0u);
}

ResultCache::DataHook EngineHandle::dataHook()
{
    // Read once per call, so one computation uses a single callback even if it is replaced
    // meanwhile.
    const VorlaneCacheDataCallback callback = mCore->onCacheData();
    if (!callback)
        return nullptr;
    // Reports to the host with the handle's public wrapper rather than the engine object.
    return [callback, self = mSelf](unsigned int flags, std::uint32_t id, void* buffer, std::size_t size) {
        callback(self, flags, id, buffer, size);
    };
}

template <typename Body> void EngineHandle::runOnEngineThread(Body&& body)
{
    // body is captured by reference; waiting on the group keeps it alive until the task has
    // finished. mPool must already exist, as start makes sure.
    TaskGroup group(1);
    mPool->submit([&] {
        body();
        group.done();
    });
    group.wait();
}

void EngineHandle::dropOrphanedData()
{
    // The ids leave the context even when no hook is set, so they are not offered again.
    const std::vector<std::uint32_t> ids = mCore->takeOrphanedData();
    const ResultCache::DataHook hook = dataHook();
    if (ids.empty() || !hook)
        return;
    runOnEngineThread([&] {
        for (std::uint32_t id : ids)
            hook(VORLANE_CACHE_DROP, id, nullptr, 0);
    });
}

int EngineHandle::start()
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // One run at a time: a concurrent start returns busy without touching the queue.
        if (mRunning)
            return kEngineBusy;
        mRunning = true;
        // Cleared here, so a stop made before this start does not abort it.
        mStop = false;
        if (mSwitchPending) {
            // Applied before the pool is created below, so the pool is built with the new thread
            // count.
            applyHardware(mPendingHardware);
            mSwitchPending = false;
        }
    }
    if (!mPool)
        mPool = std::make_unique<WorkerPool>(mHardware.threads);
    dropOrphanedData();
    // Waits until no hold applies, or until stop is called.
    waitWhileHeld(mStop);

    int status = kEngineOk;
    for (;;) {
        Command command;
        std::uint64_t generation;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            if (mQueue.empty())
                break;
            // A stop with work still queued returns stopped; an empty queue returns ok even after
            // a stop.
            if (mStop) {
                status = kEngineStopped;
                break;
            }
            // A copy is processed, so pushes and flushes can change the queue meanwhile without
            // the lock being held.
            command = mQueue.front();
            generation = mGeneration;
        }
        const bool done = process(command);
        {
            std::lock_guard<std::mutex> lock(mMutex);
            // After a flush the queue has a new generation, and the copy's outcome must not pop or
            // rewrite an entry it never came from.
            if (generation == mGeneration) {
                if (done)
                    mQueue.pop_front();
                else
                    mQueue.front().outputs = command.outputs;
            }
        }
        if (!done) {
            status = kEngineStopped;
            break;
        }
    }
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // Cleared under the lock before notifying, so the destructor's wait sees the change.
        mRunning = false;
    }
    mIdle.notify_all();
    return status;
}

bool EngineHandle::process(Command& command)
{
    // Output commands fan out over the pool; inputs run as one task, so the host's lock and job
    // callbacks come from a worker thread.
    if (!command.isInput)
        return computeOutputs(command);
    runOnEngineThread([&] {
        applyInput(command);
        if (command.job)
            if (const VorlaneJobProcessedCallback processed = mCore->onJobProcessed())
                processed(mSelf, command.job);
    });
    return true;
}

void EngineHandle::applyInput(const Command& command)
{
    InputValue value = command.value;
    // An image input whose record pointer is null keeps the value queued with the command.
    if (mProgram->inputs()[command.index].type == kImage && command.image) {
        // Read between the lock and unlock callbacks, on this one thread, so the
        // host cannot change the pixels while they are copied.
        VorlaneInputImage* record = command.image;
        if (const VorlaneInputLockCallback lock = mCore->onInputLock())
            lock(mSelf, 0, 0, &record);
        if (record)
            value.image = EngineImage::copyFrom(*record, mCore);
        if (const VorlaneInputUnlockCallback unlock = mCore->onInputUnlock())
            unlock(mSelf, 0, 0, command.image);
    }
    mValues[command.index] = std::move(value);
}

void EngineHandle::deliver(unsigned int index, const Result& result, void* job)
{
    Result replaced;
    {
        std::lock_guard<std::mutex> lock(mResultMutex);
        // The previous result, if never taken, is freed below; the swap under mResultMutex keeps
        // takeOutput from seeing a half-written slot.
        replaced = mResults[index];
        mResults[index] = result;
    }
    mCore->release(replaced.buffer); // never handed out: nobody else holds it
    // Runs on the worker thread that finished the output.
    if (const VorlaneOutputComputedCallback computed = mCore->onOutputComputed())
        computed(mSelf, index, job);
}

struct EngineHandle::OutputWork
{
    // Output index within the program.
    unsigned int index;
    Program::Resolved resolved;
    const PixelLayout* layout;
    Result result;
    // Full byte size of the texture including all mipmap levels, as allocated and as given to the
    // cache.
    std::size_t bytes;
    bool cached = false;
    // Band tasks still to run for this output; whichever task brings it to zero calls finish.
    std::atomic<std::size_t> bandsLeft{0};
    // Set by any band that saw a stop; the whole output is then dropped.
    std::atomic<bool> aborted{false};
};

std::vector<std::unique_ptr<EngineHandle::OutputWork>> EngineHandle::allocateOutputs(const Command& command)
{
    std::vector<std::unique_ptr<OutputWork>> work;
    for (unsigned int index : command.outputs) {
        auto w = std::make_unique<OutputWork>();
        w->index = index;
        // Size, shader, cache key and cacheability come from the input values as they are now.
        w->resolved = mProgram->resolve(index, mValues);
        w->layout = mProgram->output(index).layout;
        w->result.width = w->resolved.width;
        w->result.height = w->resolved.height;
        w->result.levels = w->resolved.levels;
        w->bytes = textureBytes(*w->layout, w->result.width, w->result.height, w->result.levels);
        w->result.buffer = mCore->allocate(w->bytes);
        // The output is dropped from the command, so it is not in the aborted list and the command
        // still counts as done.
        if (!w->result.buffer)
            continue; // out of memory: this output gives no result
        work.push_back(std::move(w));
    }
    return work;
}

void EngineHandle::shadeRows(OutputWork& w, std::uint32_t first, std::uint32_t rows)
{
    const std::uint32_t width = w.result.width, height = w.result.height;
    const std::size_t pixel = w.layout->bytesPerPixel();
    // Samples pixel centres: a width of 4 gives du 0.25, so x 0 samples at u 0.125 and x 3 at
    // 0.875.
    const float du = 1.0f / float(width), dv = 1.0f / float(height);
    auto* pixels = static_cast<std::uint8_t*>(w.result.buffer);
    // The last band is clipped to the height.
    for (std::uint32_t y = first; y < std::min(first + rows, height); ++y) {
        // Checked once per row, so a stop is noticed within one row's work per band.
        if (mStop) {
            w.aborted = true;
            return;
        }
        const float v = (float(y) + 0.5f) * dv;
        for (std::uint32_t x = 0; x < width; ++x) {
            const Float4 c = w.resolved.shader->evaluate((float(x) + 0.5f) * du, v, du, dv);
            // Writes only the base level; finish builds the mipmap levels afterwards.
            encodePixel(*w.layout, c, pixels + (std::size_t(y) * width + x) * pixel);
        }
    }
}

bool EngineHandle::computeOutputs(Command& command)
{
    std::vector<std::unique_ptr<OutputWork>> work = allocateOutputs(command);
    const ResultCache::DataHook hook = dataHook();
    const VorlaneJobProcessedCallback processed = mCore->onJobProcessed();
    // Counts outputs, not tasks; the job is reported once the last output is finished.
    std::atomic<std::size_t> outputsLeft{work.size()};
    std::atomic<bool> anyAborted{false};
    auto finish = [&](OutputWork& w) {
        // An aborted output frees its buffer and is neither cached nor delivered.
        if (w.aborted) {
            mCore->release(w.result.buffer);
            anyAborted = true;
        } else {
            auto* pixels = static_cast<std::uint8_t*>(w.result.buffer);
            // A cache hit already holds every level, so it skips the mipmap build and is not
            // inserted again.
            if (!w.cached) {
                buildMipmaps(*w.layout, pixels, w.result.width, w.result.height, w.result.levels);
                if (w.resolved.cacheable)
                    mCache.insert(w.resolved.key, pixels, w.bytes, hook);
            }
            deliver(w.index, w.result, command.job);
        }
        // The push is processed once its last output is delivered.
        if (outputsLeft.fetch_sub(1) == 1 && !anyAborted && command.job && processed)
            processed(mSelf, command.job);
    };

    // Looked up on an engine thread: a miss may fetch from the host (callback 11).
    runOnEngineThread([&] {
        for (auto& w : work)
            w->cached =
                w->resolved.cacheable && mCache.find(w->resolved.key, w->result.buffer, w->bytes, hook);
    });

    // One task per band of rows, or one per output found in the cache; one for a push that
    // left nothing to compute, which is processed all the same.
    const auto rowsOf = [this](const OutputWork& w) { return bandRows(w.result.height, mPool->size()); };
    // For example, 100 rows in 8-row bands give 13 band tasks, and a cached output gives one.
    std::size_t tasks = work.empty() ? 1 : 0;
    for (auto& w : work) {
        const std::uint32_t rows = rowsOf(*w);
        w->bandsLeft = w->cached ? 1 : (w->result.height + rows - 1) / rows;
        tasks += w->bandsLeft;
    }
    // Counts every task before any is submitted, so wait cannot return early.
    TaskGroup group(tasks);
    if (work.empty()) {
        mPool->submit([&] {
            if (command.job && processed)
                processed(mSelf, command.job);
            group.done();
        });
    }
    for (auto& owned : work) {
        OutputWork& w = *owned;
        if (w.cached) {
            // work, finish and command are captured by reference; group.wait below keeps them
            // alive until all tasks end.
            mPool->submit([&] {
                finish(w);
                group.done();
            });
            continue;
        }
        const std::uint32_t rows = rowsOf(w);
        for (std::uint32_t first = 0; first < w.result.height; first += rows) {
            mPool->submit([&, first, rows] {
                shadeRows(w, first, rows);
                // Only the band that brings the count to zero calls finish, after every row of the
                // output is written.
                if (w.bandsLeft.fetch_sub(1) == 1)
                    finish(w);
                group.done();
            });
        }
    }
    group.wait();

    std::vector<unsigned int> left;
    for (auto& w : work)
        if (w->aborted)
            left.push_back(w->index);
    // The command keeps only the aborted outputs; an empty list means it is complete.
    command.outputs = left;
    return left.empty();
}

int EngineHandle::takeOutput(unsigned int index, VorlaneTexture& texture)
{
    if (index >= mResults.size())
        return kEngineNotFound;
    Result result;
    {
        std::lock_guard<std::mutex> lock(mResultMutex);
        // The slot is emptied, so each result is handed out at most once, and deliver will not
        // free a buffer the caller holds.
        result = mResults[index];
        mResults[index] = Result();
    }
    if (!result.buffer)
        return kEngineNotFound;
    // From here the buffer belongs to the context registry until ContextCore::takeBack.
    mCore->handOut(result.buffer);
    texture = VorlaneTexture();
    texture.buffer = result.buffer;
    texture.width = std::uint16_t(result.width);
    texture.height = std::uint16_t(result.height);
    texture.format = std::uint8_t(mProgram->output(index).format);
    texture.channelOrder = kChannelOrder;
    texture.mipmaps = std::uint8_t(result.levels);
    texture.platform = 0;
    return kEngineOk;
}

int EngineHandle::transferCacheFrom(EngineHandle& old, std::uint64_t mapping)
{
    if (&old == this || old.mCore != mCore)
        return kEngineBadArgument;
    // The mapping names the linked data the old handle runs; any other is not ours to trust.
    if (mapping != old.mDataHash)
        return kEngineBadArgument;
    // Locks both handles without risk of deadlock, whichever order two concurrent transfers name
    // them in.
    std::scoped_lock lock(mMutex, old.mMutex);
    if (mRunning || old.mRunning)
        return kEngineBusy;
    // Taken before any inputs match, so the cache comes over even when no input carries over.
    mCache.adopt(old.mCache);
    // The values the old handle processed go on in this one, input by input.
    std::unordered_map<std::uint64_t, std::size_t> oldInputs;
    const std::vector<Program::Input>& previous = old.mProgram->inputs();
    // Old inputs are indexed by origin; if two share an origin, emplace keeps the first.
    for (std::size_t i = 0; i < previous.size(); ++i)
        oldInputs.emplace(previous[i].origin, i);
    const std::vector<Program::Input>& inputs = mProgram->inputs();
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const auto found = oldInputs.find(inputs[i].origin);
        // A value carries over only when the origin matches and the type is the same: an input
        // whose type changed keeps its default.
        if (found != oldInputs.end() && previous[found->second].type == inputs[i].type)
            mValues[i] = old.mValues[found->second];
    }
    return kEngineOk;
}

void EngineHandle::freeCache()
{
    std::lock_guard<std::mutex> lock(mMutex);
    // A capacity of zero evicts every entry; then the budget-based capacity is restored for later
    // results.
    mCache.setCapacity(0, nullptr);
    mCache.setCapacity(cacheCapacity(mHardware), nullptr);
}

} // namespace Vrl
