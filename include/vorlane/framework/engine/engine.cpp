/*
 * Links graph states into engine data and runs the result through a bound engine API. link pushes
 * each state's link data through the linker, copies the linked bytes into one of two buffers,
 * makes a new handle on that buffer, moves the old handle's cache across and releases the old
 * handle, then maps each state's input and output uids to the handle's indices. The context
 * callbacks send computed outputs to their GraphJob, input locks to image tokens, allocations to
 * the aligned allocator and, when hooks are enabled, cache data to the global hooks. mHandleMutex
 * guards the handle, hardware limits and context; the release queue tags textures with the library
 * serial.
 */
#include <vorlane/framework/engine/engine.h>

#include <vorlane/framework/engine/linkdata.h>
#include <vorlane/framework/engine/linkuidstack.h>
#include <vorlane/framework/engine/texturereleasequeue.h>
#include <vorlane/framework/globalcallbacks.h>
#include <vorlane/framework/inputimage.h>
#include <vorlane/framework/render/graphjob.h>
#include <vorlane/framework/render/renderjob.h>
#include <vorlane/framework/rendercallbacks.h>
#include <vorlane/framework/values/inputimagetoken.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <utility>

namespace Quendra {
namespace Details {

namespace {

// Each engine takes the next count with the high bit set, so the first engine's uid is 0x80000001;
// the uid also keys the release queue and forms the upper half of cache data keys.
std::atomic<std::uint32_t> gEngineCounter{0};

using UserDataReader = decltype(&vorlaneHandleGetUserData);

// Engine callbacks. They are C functions: nothing may be thrown through them.

void onOutputComputed(VorlaneHandle* handle, unsigned int outputIndex, void* job)
{
    // job is the GraphJob pointer handed to the engine; with no job or no engine, the output is
    // not read at all.
    auto* layer = static_cast<GraphJob*>(job);
    Engine* engine = layer ? layer->getJob().getEngine() : nullptr;
    if (!engine)
        return; // nothing asked for it: the texture stays with the engine, never handed out
    // No exception may cross this C callback, so any failure, including a null result, only marks
    // the job failed.
    try {
        auto result = engine->readOutput(handle, outputIndex);
        if (!result) {
            layer->getJob().markFailed();
            return;
        }
        // The result, which owns the texture, passes to the layer.
        layer->onOutputComputed(outputIndex, std::move(result));
    } catch (...) {
        layer->getJob().markFailed();
    }
}

void onJobProcessed(VorlaneHandle*, void* job)
{
    if (job)
        static_cast<GraphJob*>(job)->onJobProcessed();
}

// The engine's allocations and frees must both go through the aligned pair below.
void* onMalloc(std::size_t size, std::size_t alignment)
{
    return aligned_malloc(size, alignment);
}

void onFree(void* pointer)
{
    aligned_free(pointer);
}

// The engine locks an input image before an engine thread reads it and unlocks it
// on the same thread afterwards; the record leads back to its token.
void onInputLock(VorlaneHandle*, unsigned int, unsigned int, VorlaneInputImage** image)
{
    // Both the pointer and the record it points to are checked, since the token is reached from
    // the record.
    if (image && *image)
        InputImageToken::fromRecord(*image)->lock();
}

void onInputUnlock(VorlaneHandle*, unsigned int, unsigned int, VorlaneInputImage* image)
{
    if (image)
        InputImageToken::fromRecord(image)->unlock();
}

// The data callback carries only the handle, whose user data must be read through
// the library that made it. One callback per distinct library reader: a slot holds
// the reader, and the callback registered for a context reads through its slot.
constexpr std::size_t ReaderSlots = 8;
// Shared by every engine in the process; a slot, once filled, is never cleared by the code shown
// here.
std::atomic<UserDataReader> gReaders[ReaderSlots];

// Each instantiation is bound to one slot and finds the engine through the handle's user data,
// which link sets to this; a missing reader, a failing read or null user data drops the call
// silently.
template <std::size_t Slot>
void onEngineData(VorlaneHandle* handle, unsigned int flags, unsigned int id, void* buffer, std::size_t size)
{
    void* userData = nullptr;
    const UserDataReader read = gReaders[Slot].load(std::memory_order_acquire);
    if (!read || read(handle, &userData) != 0 || !userData)
        return;
    auto* engine = static_cast<Engine*>(userData);
    // A throw from the hooks is turned into recordLostData, so nothing propagates into the engine.
    try {
        engine->forwardEngineData(flags, id, buffer, size);
    } catch (...) {
        engine->recordLostData();
    }
}

// Builds, at compile time, one function pointer per slot, onEngineData<0> through onEngineData<7>.
template <std::size_t... Slots> constexpr auto makeDataCallbacks(std::index_sequence<Slots...>)
{
    return std::array<VorlaneCacheDataCallback, ReaderSlots>{&onEngineData<Slots>...};
}

// The data callback reading through reader; null when every slot is taken.
VorlaneCacheDataCallback dataCallbackFor(UserDataReader reader)
{
    static constexpr auto callbacks = makeDataCallbacks(std::make_index_sequence<ReaderSlots>());
    // Slots are scanned in order. An empty slot is claimed by compare-exchange; if another thread
    // claims it first, held receives that reader, and it still matches when it is the same one.
    // Example: A in slot 0 and a new reader B gives slot 1.
    for (std::size_t slot = 0; slot < ReaderSlots; ++slot) {
        UserDataReader held = gReaders[slot].load(std::memory_order_acquire);
        if (!held && gReaders[slot].compare_exchange_strong(held, reader, std::memory_order_acq_rel))
            return callbacks[slot];
        if (held == reader)
            return callbacks[slot];
    }
    // Eight distinct readers already hold every slot; createContext then registers no data
    // callback.
    return nullptr;
}

// The linker's uid callback, during a push of a link in progress.
void onLinkerUidChanged(VorlaneLinkerHandle* handle, unsigned int kind, unsigned int oldUid,
                        unsigned int newUid)
{
    // The user data is the engine, set by createLinker.
    void* userData = nullptr;
    if (vorlaneLinkerHandleGetUserData(handle, &userData) == 0 && userData)
        static_cast<Engine*>(userData)->onLinkerUidChanged(kind, oldUid, newUid);
}

// The engine must call the result with the function's real signature; the cast only fits the
// registration type.
template <typename Function> VorlaneCallback asCallback(Function function)
{
    return reinterpret_cast<VorlaneCallback>(function);
}

// True when any of the four components has a level range other than the default 0 to 1.
bool hasLevels(const OutputFormat& format)
{
    for (const auto& component : format.mComponents) {
        if (component.mLevelMin != 0.0f || component.mLevelMax != 1.0f)
            return true;
    }
    return false;
}

} // namespace

EngineContext::~EngineContext()
{
    // The release function comes from the API that made the handle, so the context is freed
    // through its own library.
    if (mHandle && mRelease)
        mRelease(mHandle);
}

Engine::Engine(const ResourceLimits& limits, EngineModule module)
    : mUid((gEngineCounter.fetch_add(1, std::memory_order_relaxed) + 1) | 0x80000000u),
      mReleaseQueue(make_shared_aligned<TextureReleaseQueue>(mUid))
{
    // The imported engine is bound first, so it stays in use when no module is given or binding
    // fails.
    mApi.bindStatic();
    if (module)
        switchEngineModule(module); // a library that cannot be bound leaves the imported engine in use
    mHardware = HardwareResources::fromLimits(limits);
    // With a module, switchEngineModule has already made the linker; this makes exactly one linker
    // either way.
    if (!module)
        createLinker();
}

Engine::~Engine()
{
    // The handle goes first: releaseHandle flushes the release queue through the context before
    // resetting it. The queue is shared with RenderResults, so it is closed rather than destroyed.
    releaseHandle();
    releaseLinker();
    mReleaseQueue->close();
}

bool Engine::switchEngineModule(EngineModule module)
{
    // releaseHandle flushes queued textures through the old context and API, so it must run before
    // bindModule.
    releaseHandle();
    releaseLinker();
    mBuffers[0].clear();
    mBuffers[1].clear();
    mHandleBuffer = -1;
    mCacheMapping = 0;
    // The serial rises only on a successful bind; it goes with every queued texture and with each
    // flush, marking the library a texture came from.
    const bool bound = mApi.bindModule(module);
    if (bound)
        ++mLibrarySerial;
    // The linker is rebuilt against whichever API is bound, even after a failed bind.
    createLinker();
    return bound;
}

void Engine::createLinker()
{
    VorlaneVersion version{};
    mApi.mGetCurrentVersionImpl(&version, VORLANE_ENGINE_HEADER_VERSION);
    // The linker is built for the bound engine's id. On failure both pointers stay null, so link
    // accepts no state and links nothing.
    if (vorlaneLinkerContextInit(&mLinkerContext, VORLANE_LINKER_HEADER_VERSION, version.engineId) != 0 ||
        !mLinkerContext) {
        mLinkerContext = nullptr;
        return;
    }
    vorlaneLinkerContextSetOption(mLinkerContext, VORLANE_LINKER_OPTION_INIT, 0);
    // The uid callback is set before the handle exists, so renumberings during every push reach
    // the engine.
    vorlaneLinkerContextSetCallback(mLinkerContext, VORLANE_LINKER_CALLBACK_UID_CHANGED,
                                    reinterpret_cast<VorlaneLinkerCallback>(&Details::onLinkerUidChanged));
    if (vorlaneLinkerHandleInit(&mLinkerHandle, mLinkerContext) != 0 || !mLinkerHandle) {
        mLinkerHandle = nullptr;
        return;
    }
    vorlaneLinkerHandleSetUserData(mLinkerHandle, this);
}

void Engine::releaseLinker()
{
    // The handle is released before its context; nulling both makes a second call harmless.
    if (mLinkerHandle)
        vorlaneLinkerHandleRelease(mLinkerHandle);
    if (mLinkerContext)
        vorlaneLinkerContextRelease(mLinkerContext);
    mLinkerHandle = nullptr;
    mLinkerContext = nullptr;
}

// The limits are always stored for the next handle; with a live handle they are applied at once,
// and the result is false only when the handle reports that the switch failed.
bool Engine::setResourceLimits(const ResourceLimits& limits)
{
    std::lock_guard<std::mutex> lock(mHandleMutex);
    mHardware = HardwareResources::fromLimits(limits);
    if (!mHandle)
        return true;
    mApi.mHandleSwitchHard(mHandle, VORLANE_SWITCH_APPLY, mHardware.mBytes, 0, 0);
    unsigned int state = 0;
    mApi.mHandleGetState(mHandle, 0, &state);
    return !(state & VORLANE_STATE_SWITCH_FAILED);
}

void Engine::stop()
{
    std::lock_guard<std::mutex> lock(mHandleMutex);
    if (mHandle)
        mApi.mHandleStop(mHandle, VORLANE_STOP_CURRENT);
}

void Engine::flush()
{
    if (mHandle)
        mApi.mHandleFlush(mHandle);
}

void Engine::restoreStates()
{
    std::lock_guard<std::mutex> lock(mHandleMutex);
    if (mContext)
        mApi.mContextRestoreStates(mContext->getHandle());
}

void Engine::releaseHandle()
{
    std::lock_guard<std::mutex> lock(mHandleMutex);
    if (mHandle) {
        mApi.mHandleRelease(mHandle);
        mHandle = nullptr;
    }
    // The buffers are cleared only once the handle that reads them is gone.
    mBuffers[0].clear();
    mBuffers[1].clear();
    mHandleBuffer = -1;
    // Flushed while the context still exists; with no context the textures stay queued.
    flushReleaseQueue();
    mContext.reset();
}

void Engine::queueTextureRelease(const VorlaneTexture& texture)
{
    mReleaseQueue->push(texture, mLibrarySerial);
}

void Engine::flushReleaseQueue()
{
    if (mContext)
        mReleaseQueue->flush(mLibrarySerial, mContext->getHandle(), mApi.mContextTextureRelease);
}

void Engine::createContext(RenderCallbacks* callbacks)
{
    const std::uint32_t platform = mApi.mVersion.platformId;
    // A zeroed 16-byte record, filled only when render callbacks are given.
    alignas(16) std::uint8_t record[16] = {};
    if (callbacks)
        callbacks->prepareEngineContext(platform, record);
    VorlaneContext* handle = nullptr;
    // mContext stays null, so the next link calls this again.
    if (mApi.mContextInitImpl(&handle, record, VORLANE_ENGINE_HEADER_VERSION, platform) != 0 || !handle)
        return; // tried again at the next link
    auto context = make_unique_aligned<EngineContext>(handle, mApi.mContextRelease);
    // If the wrapper cannot be allocated, the raw context is released before throwing so it does
    // not leak.
    if (!context) {
        mApi.mContextRelease(handle);
        throw std::bad_alloc();
    }
    mApi.mContextSetCallback(handle, VORLANE_CALLBACK_OUTPUT_COMPUTED, asCallback(&onOutputComputed));
    mApi.mContextSetCallback(handle, VORLANE_CALLBACK_JOB_PROCESSED, asCallback(&onJobProcessed));
    mApi.mContextSetCallback(handle, VORLANE_CALLBACK_INPUT_LOCK, asCallback(&onInputLock));
    mApi.mContextSetCallback(handle, VORLANE_CALLBACK_INPUT_UNLOCK, asCallback(&onInputUnlock));
    // The data callback is set only when engine data hooks are enabled and a reader slot is free.
    if (GlobalCallbacks::getInstance()->getEnabledHooks() & GlobalCallbacks::EnableEngineDataHooks) {
        if (VorlaneCacheDataCallback data = dataCallbackFor(mApi.mHandleGetUserData))
            mApi.mContextSetCallback(handle, VORLANE_CALLBACK_CACHE_DATA, asCallback(data));
    }
    mApi.mContextSetCallback(handle, VORLANE_CALLBACK_MALLOC, asCallback(&onMalloc));
    mApi.mContextSetCallback(handle, VORLANE_CALLBACK_FREE, asCallback(&onFree));

    // The context becomes visible only after all of its callbacks are set.
    std::lock_guard<std::mutex> lock(mHandleMutex);
    mContext = std::move(context);
}

bool Engine::linkState(GraphState& state)
{
    GraphUidTables& tables = state.getUidTables();
    // mCurrentLinkTable points at this local stack while the push runs, so onLinkerUidChanged can
    // record renumberings; the guard nulls it on every return and on a throw, before the stack is
    // destroyed.
    LinkUidStack table(mLinkerHandle, tables, state.getId());
    tables.resetTranslations();
    struct CurrentTable
    {
        LinkUidStack*& mSlot;
        ~CurrentTable() { mSlot = nullptr; }
    } current{mCurrentLinkTable};
    mCurrentLinkTable = &table;
    const auto& linkData = state.getLinkData();
    // False when the state has no link data or its push is refused.
    if (!linkData || !linkData->push(table))
        return false;

    for (OutputUidEntry& output : tables.getOutputs()) {
        output.mRequested = false;
        const StateFormat& captured = output.mFormat;
        const OutputFormat& format = captured.mFormat;
        // -1 means the description's value; e.g. format -1 with description format 5 gives 5.
        const std::int32_t pixelFormat = format.mFormat != -1 ? format.mFormat : output.mDescFormat;
        const std::int32_t mipmaps = format.mMipmaps != -1 ? format.mMipmaps : output.mDescMipmaps;
        const bool remap = captured.mOverrideSet && format.remapsChannels();
        // A custom output is made only when an override sets a non-default option, either value or
        // a channel remap; otherwise the existing output is selected and re-formatted only if
        // overridden or its description changed.
        if (captured.mOverrideSet &&
            (format.mOption != 0 || format.mValue1 != -1 || format.mValue2 != -1 || remap)) {
            OutputCreateRecord record{};
            record.format = pixelFormat;
            record.mipmaps = mipmaps;
            record.option = format.mOption;
            record.value1 = format.mValue1;
            record.value2 = format.mValue2;
            record.remap = remap ? 1 : 0;
            record.uid = output.mTranslatedUid;
            if (remap) {
                for (int k = 0; k < 4; ++k) {
                    const OutputFormat::Component& source = format.mComponents[k];
                    VorlaneLinkerOutputComponent& target = record.components[k];
                    target.levelMin = source.mLevelMin;
                    target.levelMax = source.mLevelMax;
                    target.shuffleIndex = source.mShuffleIndex;
                    // -1 takes this output's own uid, 0 stays 0, and any other uid is translated;
                    // e.g. 12 becomes translate(Output, 12).first.
                    if (source.mOutputUid == -1)
                        target.sourceUid = std::int32_t(output.mTranslatedUid);
                    else if (source.mOutputUid == 0)
                        target.sourceUid = 0;
                    else
                        target.sourceUid = std::int32_t(
                            table.translate(LinkUidStack::Kind_Output, std::uint32_t(source.mOutputUid))
                                .first);
                }
                record.levels = hasLevels(format) ? 1 : 0;
            }
            // The uid is passed by address, so the linker may write it back.
            vorlaneLinkerHandleCreateOutputEx(mLinkerHandle, &output.mTranslatedUid, &record);
        } else if (vorlaneLinkerHandleSelectOutputs(mLinkerHandle, VORLANE_LINKER_SELECT_ONE,
                                                    output.mTranslatedUid) == 0) {
            if (captured.mOverrideSet || output.mDescChanged)
                vorlaneLinkerHandleSetOutputFormat(mLinkerHandle, output.mTranslatedUid, pixelFormat,
                                                   mipmaps);
        }
    }
    return true;
}

bool Engine::link(RenderCallbacks* callbacks, const GraphStateList& states)
{
    // One refused graph leaves the others linked: they may belong to other maps.
    vector<bool> accepted(states.size(), false);
    if (mLinkerHandle) {
        // Clearing the selection first leaves only the outputs chosen by this run's linkState
        // calls.
        vorlaneLinkerHandleSelectOutputs(mLinkerHandle, VORLANE_LINKER_SELECT_CLEAR, 0);
        for (std::size_t i = 0; i < states.size(); ++i)
            accepted[i] = linkState(*states[i]);
    }

    // The live handle reads its own buffer until it is released: link into the other.
    const int buffer = mHandleBuffer == 0 ? 1 : 0;
    const void* bytes = nullptr;
    std::size_t count = 0;
    const bool linked = mLinkerHandle && vorlaneLinkerHandleLink(mLinkerHandle, &bytes, &count) == 0;
    if (linked && bytes)
        mBuffers[buffer].assign(static_cast<const char*>(bytes), count);
    else
        mBuffers[buffer].clear();
    // The mapping is updated from its previous value and later given to the cache transfer.
    if (mLinkerHandle)
        vorlaneLinkerHandleGetCacheMapping(mLinkerHandle, &mCacheMapping, 0, mCacheMapping);

    if (!mContext)
        createContext(callbacks);

    // Copied under the lock so handle creation runs without holding it.
    HardwareResources hardware;
    {
        std::lock_guard<std::mutex> lock(mHandleMutex);
        hardware = mHardware;
    }
    VorlaneHandle* handle = nullptr;
    if (mContext && (mApi.mHandleInit(&handle, mContext->getHandle(), mBuffers[buffer].data(),
                                      mBuffers[buffer].size(), hardware.mBytes) != 0 ||
                     !handle))
        handle = nullptr;
    if (handle)
        mApi.mHandleSetUserData(handle, this);

    {
        std::lock_guard<std::mutex> lock(mHandleMutex);
        // The old cache moves into the new handle before the old one is released, and the old
        // buffer is cleared only afterwards. A failed new handle still releases the old one,
        // leaving no handle.
        if (mHandle) {
            if (handle)
                mApi.mHandleTransferCache(handle, mHandle, mCacheMapping);
            mApi.mHandleRelease(mHandle);
            if (mHandleBuffer >= 0)
                mBuffers[mHandleBuffer].clear();
        }
        mHandle = handle;
        mHandleBuffer = handle ? buffer : -1;
        if (!handle)
            mBuffers[buffer].clear();
    }
    // Without linked data or a handle the engine runs none of the graphs.
    if (!linked || !handle)
        accepted.assign(states.size(), false);
    assignEngineIndices(states, accepted);
    // An empty state list gives true, since all_of over nothing is true.
    return std::all_of(accepted.begin(), accepted.end(), [](bool state) { return state; });
}

void Engine::assignEngineIndices(const GraphStateList& states, const vector<bool>& accepted)
{
    using UidIndex = std::pair<std::uint32_t, std::int32_t>;
    // Pairs of handle uid and the handle's index for that uid; empty when there is no handle or
    // its description fails.
    vector<UidIndex> handleInputs, handleOutputs;
    if (mHandle) {
        VorlaneHandleDesc desc{};
        if (mApi.mHandleGetDesc(mHandle, &desc) == 0) {
            for (std::uint32_t i = 0; i < desc.inputCount; ++i) {
                VorlaneInputDesc input{};
                if (mApi.mHandleGetInputDesc(mHandle, i, &input) == 0)
                    handleInputs.push_back({input.uid, std::int32_t(i)});
            }
            for (std::uint32_t i = 0; i < desc.outputCount; ++i) {
                VorlaneOutputDesc output{};
                if (mApi.mHandleGetOutputDesc(mHandle, i, &output) == 0)
                    handleOutputs.push_back({output.uid, std::int32_t(i)});
            }
        }
    }

    vector<std::pair<std::uint32_t, InputUidEntry*>> inputs;
    vector<std::pair<std::uint32_t, OutputUidEntry*>> outputs;
    for (std::size_t i = 0; i < states.size(); ++i) {
        GraphUidTables& tables = states[i]->getUidTables();
        if (!accepted[i]) {
            // No engine index: nothing of it is pushed, and the next run that needs it links again.
            for (InputUidEntry& input : tables.getInputs())
                input.mEngineIndex = -1;
            for (OutputUidEntry& output : tables.getOutputs())
                output.mEngineIndex = -1;
            tables.clearLinkMarks();
            // A refused state is also marked, and its entries are left out of the matching below.
            states[i]->markRefused();
            continue;
        }
        for (InputUidEntry& input : tables.getInputs())
            inputs.push_back({input.mTranslatedUid, &input});
        for (OutputUidEntry& output : tables.getOutputs())
            outputs.push_back({output.mTranslatedUid, &output});
        tables.markLinked();
    }

    // A merge of two uid-sorted lists: each entry advances to the first known uid not below its
    // own. E.g. known (3,0),(7,1) with entries 3, 5, 7 gives 0, -1, 1; entries sharing a uid get
    // the same index.
    const auto byUid = [](const auto& a, const auto& b) { return a.first < b.first; };
    const auto assign = [&byUid](auto& entries, auto& known) {
        std::stable_sort(entries.begin(), entries.end(), byUid);
        std::stable_sort(known.begin(), known.end(), byUid);
        auto next = known.begin();
        for (auto& [uid, entry] : entries) {
            while (next != known.end() && next->first < uid)
                ++next;
            entry->mEngineIndex = next != known.end() && next->first == uid ? next->second : -1;
        }
    };
    assign(inputs, handleInputs);
    assign(outputs, handleOutputs);
}

void Engine::onLinkerUidChanged(unsigned kind, std::uint32_t oldUid, std::uint32_t newUid)
{
    // Every linker kind other than output counts as input; outside linkState there is no table and
    // the change is ignored.
    if (mCurrentLinkTable)
        mCurrentLinkTable->recordRenumbering(kind == VORLANE_LINKER_UID_OUTPUT ? LinkUidStack::Kind_Output
                                                                               : LinkUidStack::Kind_Input,
                                             oldUid, newUid);
}

unique_aligned_ptr<RenderResult> Engine::readOutput(VorlaneHandle* handle, unsigned outputIndex)
{
    VorlaneTexture texture{};
    texture.platform = mApi.mVersion.platformId;
    // A failed read yields null, which onOutputComputed turns into a failed job.
    if (mApi.mHandleGetOutputs(handle, 0, outputIndex, 1, &texture) != 0)
        return nullptr;
    // The result keeps the serial and the shared queue so its texture can be released later; if it
    // cannot be allocated, the texture is queued at once.
    auto result = make_unique_aligned<RenderResult>(texture, mLibrarySerial, mReleaseQueue);
    if (!result)
        queueTextureRelease(texture);
    return result;
}

void Engine::forwardEngineData(unsigned flags, unsigned id, void* buffer, std::size_t size)
{
    GlobalCallbacks* hooks = GlobalCallbacks::getInstance();
    // E.g. uid 0x80000001 and id 5 give key 0x8000000100000005.
    const std::uint64_t key = (std::uint64_t(mUid) << 32) | id;
    // Store wins over fetch when both flags are set; drop is checked separately, so it can follow
    // either.
    if (flags & VORLANE_CACHE_STORE)
        hooks->storeEngineData(key, buffer, size);
    else if (flags & VORLANE_CACHE_FETCH)
        hooks->fetchEngineData(key, buffer, size);
    if (flags & VORLANE_CACHE_DROP)
        hooks->dropEngineData(key);
}

} // namespace Details
} // namespace Quendra
