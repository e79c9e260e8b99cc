// An engine handle: runs one piece of linked data.
//
// Owner: the caller, through vorlaneHandleInit/Release. Threads: pushes, flush,
// start and release come from one thread (the caller's worker); stop, switch-hard
// and the state may come from any other thread. Start computes the queued work on
// the handle's engine threads and makes every callback from them, and only while
// it runs. Failure: every operation returns a status (EngineStatus.h).
//
// The queue holds input values and output requests in push order; each output is
// computed with the values in force at its place in the queue. Stop makes start
// return soon and keeps what is left; flush drops it. A result texture waits in
// its output's slot until vorlaneHandleGetOutputs hands it to the caller, who
// gives it back with vorlaneContextTextureRelease.
//
// Lock order: mMutex, then the cache's mutex; mResultMutex is taken alone.
#pragma once

#include "ContextCore.h"
#include "Program.h"
#include "ResultCache.h"
#include "WorkerPool.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace Vrl {

// The 112-byte resource block.
struct HardwareResources
{
    unsigned threads = 1; // enabled cores, at least 1, at most the machine's
    std::uint64_t memoryBudget = 0;

    static HardwareResources fromBlock(const std::uint8_t* block);
};

class EngineHandle
{
public:
    EngineHandle(VorlaneHandle* self, VorlaneContext* parent, std::shared_ptr<ContextCore> core,
                 std::shared_ptr<const Program> program, std::uint64_t dataHash,
                 const HardwareResources& hardware);
    EngineHandle(const EngineHandle&) = delete;
    EngineHandle& operator=(const EngineHandle&) = delete;
    ~EngineHandle();

    VorlaneContext* parent() const { return mParent; }
    const ContextCore& core() const { return *mCore; }
    const Program& program() const { return *mProgram; }
    void setUserData(void* data) { mUserData = data; }
    void* userData() const { return mUserData; }
    void setLabel(unsigned int label) { mLabel = label; }
    unsigned int label() const { return mLabel; }

    int pushInput(unsigned int flags, unsigned int index, unsigned int type, const void* value, void* job);
    int pushOutputs(unsigned int flags, const unsigned int* indices, std::size_t count, void* job);
    int start();
    // Also ends the hold of VORLANE_ENGINE_HOLD's file as it is now.
    void stop();
    void flush();
    int switchHardware(const std::uint8_t* block);
    unsigned int state();
    int takeOutput(unsigned int index, VorlaneTexture& texture);
    int transferCacheFrom(EngineHandle& old, std::uint64_t mapping);
    void freeCache();

private:
    struct Command
    {
        bool isInput = true;
        unsigned int index = 0;
        InputValue value;
        VorlaneInputImage* image = nullptr;
        std::vector<unsigned int> outputs; // what is left to compute
        void* job = nullptr;
    };
    struct Result
    {
        void* buffer = nullptr;
        std::uint32_t width = 0, height = 0, levels = 0;
    };

    struct OutputWork; // one output of a push being computed

    bool process(Command& command); // false when stopped before it was done
    void applyInput(const Command& command);
    // Computes the command's outputs; those a stop left are left in it.
    bool computeOutputs(Command& command);
    // The outputs of the command with their buffers; an output that gets no buffer is left out.
    std::vector<std::unique_ptr<OutputWork>> allocateOutputs(const Command& command);
    // Rows first to first + rows of the output; aborts it at a stop.
    void shadeRows(OutputWork& work, std::uint32_t first, std::uint32_t rows);
    // Runs body on one engine thread and waits for it.
    template <typename Body> void runOnEngineThread(Body&& body);
    void deliver(unsigned int index, const Result& result, void* job);
    void dropOrphanedData();
    ResultCache::DataHook dataHook();
    void applyHardware(const HardwareResources& hardware); // not computing

    VorlaneHandle* const mSelf;
    VorlaneContext* const mParent;
    const std::shared_ptr<ContextCore> mCore;
    const std::shared_ptr<const Program> mProgram;
    const std::uint64_t mDataHash;
    void* mUserData = nullptr;
    unsigned int mLabel = 0;

    std::mutex mMutex;
    std::condition_variable mIdle;
    std::deque<Command> mQueue;
    std::uint64_t mGeneration = 0; // advanced by flush, so start keeps no command flush dropped
    bool mRunning = false;
    bool mSwitchPending = false;
    HardwareResources mHardware, mPendingHardware;
    std::atomic<bool> mStop{false};

    // Touched only inside start, one command at a time; the values also by a cache
    // transfer, while neither handle computes (under both handles' mutexes).
    std::vector<InputValue> mValues;
    std::unique_ptr<WorkerPool> mPool;

    std::mutex mResultMutex;
    std::vector<Result> mResults;

    ResultCache mCache;
};

} // namespace Vrl
