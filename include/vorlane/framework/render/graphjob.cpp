/*
 * Builds and drives the layers of a render job. Each GraphEngineJob takes the enabled dirty
 * outputs of one graph instance, gives each a fresh render token, and keeps the state delta since
 * that instance's previous push. A GraphJob groups these pieces. On the worker, prepareLink
 * applies output format changes to the uid tables and marks requested outputs. pushToEngine then
 * sends changed inputs and unfilled outputs, and records each output's entry in a slot indexed by
 * engine output index. Engine threads fill tokens through onOutputComputed and count pushed work
 * down in onJobProcessed, which sets the flags that status reads.
 */
#include <vorlane/framework/render/graphjob.h>

#include <vorlane/framework/engine/enginepush.h>
#include <vorlane/framework/graphinstance.h>
#include <vorlane/framework/inputimage.h>
#include <vorlane/framework/outputinstance.h>
#include <vorlane/framework/render/renderjob.h>
#include <vorlane/framework/render/rendertoken.h>
#include <vorlane/framework/rendercallbacks.h>
#include <vorlane/framework/state/graphstate.h>
#include <vorlane/framework/state/statedeltamap.h>

#include <algorithm>

namespace Quendra {
namespace Details {

namespace {

// Looks up the image and string the delta holds for this value and passes both to engineValue,
// which yields the pointer pushed to the engine.
const void* engineData(const StateDelta& delta, const StateValue& value)
{
    return engineValue(value, delta.getImage(value).get(), delta.getString(value).get());
}

} // namespace

GraphEngineJob::GraphEngineJob(std::shared_ptr<GraphState> state, GraphInstance& instance)
    : mState(std::move(state)), mInstanceId(instance.getId())
{
    const auto& outputs = instance.getOutputs();
    // i is the output's position in the instance's outputs and becomes mOutputIndex, which
    // prepareLink and pushToEngine map through the uid tables.
    for (std::uint32_t i = 0; i < outputs.size(); ++i) {
        OutputInstance& output = *outputs[i];
        // Because of the short-circuit, takeDirty is asked only of enabled outputs.
        if (!output.isEnabled() || !output.takeDirty())
            continue;
        auto token = make_shared_aligned<RenderToken>();
        mEntries.push_back({i, token, &instance, &output});
        // The output instance holds the same token as the entry, so a result filled into it by
        // onOutputComputed is reachable from the output.
        output.pushToken(std::move(token));
    }
    // A piece with no entries computes no delta and leaves the state untouched; add then discards
    // it.
    if (mEntries.empty())
        return;
    // Order matters: the delta is computed against the state before apply, so it holds only the
    // changes since the previous push. Applying it at once makes the next piece of this state
    // compare against what this push sends.
    mState->forgetIfRefused(instance);
    mDelta.compute(*mState, instance);
    mState->apply(mDelta);
}

// Shares the state and copies the delta; the continuation constructor rebuilds the entries.
GraphEngineJob::GraphEngineJob(const GraphEngineJob& source, WithoutEntries)
    : mState(source.mState), mInstanceId(source.mInstanceId), mDelta(source.mDelta)
{
}

GraphJob::GraphJob(RenderJob& job, const GraphJob& source, StateDeltaMap& deltas) : mJob(&job)
{
    for (const auto& piece : source.mPieces) {
        // An instance deltas no longer knows yields no piece in the continuation.
        GraphInstance* instance = deltas.findInstance(piece->getInstanceId());
        if (!instance)
            continue;
        auto copy =
            allocatedOrThrow(make_unique_aligned<GraphEngineJob>(*piece, GraphEngineJob::WithoutEntries()));

        // rendered stays null unless the cancel asked to skip outputs the new run renders itself;
        // binary_search below requires that list to be sorted.
        const vector<std::uint32_t>* rendered = nullptr;
        if (const RenderedOutputs* outputs = deltas.getRenderedOutputs()) {
            const auto found = outputs->find(piece->getInstanceId());
            if (found != outputs->end())
                rendered = &found->second;
        }
        const auto& outputs = instance->getOutputs();
        for (const RenderEntry& entry : piece->getEntries()) {
            if (entry.mToken->isDelivered())
                continue; // before the cancel: the output takes that result
            // Skips an entry whose index lies past the instance's current outputs.
            if (entry.mOutputIndex >= outputs.size())
                continue;
            if (rendered && std::binary_search(rendered->begin(), rendered->end(), entry.mOutputIndex))
                continue;
            OutputInstance* output = outputs[entry.mOutputIndex].get();
            std::shared_ptr<RenderToken> token = entry.mToken;
            if (token->isFilled()) {
                // Filled after the cancel: that result is never taken, and the output is
                // computed again under a token of its own.
                token = make_shared_aligned<RenderToken>();
            } else {
                // An unfilled token is reused and handed to the output again below, so the output
                // keeps waiting on the same token object.
                token->requeue();
            }
            copy->getEntries().push_back({entry.mOutputIndex, token, instance, output});
            output->pushToken(std::move(token));
        }

        // With no entry left, the piece is dropped and its delta goes to deltas through put.
        // Otherwise take is used and the continuation keeps the piece.
        if (copy->getEntries().empty()) {
            deltas.put(piece->getInstanceId(), copy->getDelta());
            continue;
        }
        deltas.take(piece->getInstanceId(), copy->getDelta());
        // The state is brought in line with the continuation's delta only when continuations
        // follow.
        if (deltas.continuationsFollow())
            copy->getState().apply(copy->getDelta());
        mPieces.push_back(std::move(copy));
    }
}

bool GraphJob::add(const std::shared_ptr<GraphState>& state, GraphInstance& instance)
{
    // Construction already pushed tokens and applied the delta if any output was dirty. An empty
    // piece did neither, and false tells the caller nothing was queued.
    auto piece = allocatedOrThrow(make_unique_aligned<GraphEngineJob>(state, instance));
    if (piece->getEntries().empty())
        return false;
    mPieces.push_back(std::move(piece));
    return true;
}

void GraphJob::cancel()
{
    // A result already delivered was announced to the callbacks: it stays takeable.
    forEachEntry([](const RenderEntry& entry) {
        if (!entry.mToken->isFilled())
            entry.mToken->dropProducer();
    });
}

bool GraphJob::hasUnfilledOutputs() const
{
    bool unfilled = false;
    // Visits every entry without stopping early; a layer with no entries reports false.
    forEachEntry([&unfilled](const RenderEntry& entry) { unfilled = unfilled || !entry.mToken->isFilled(); });
    return unfilled;
}

bool GraphJob::holdsInstance(std::uint32_t instanceId) const
{
    return std::any_of(mPieces.begin(), mPieces.end(),
                       [instanceId](const auto& piece) { return piece->getInstanceId() == instanceId; });
}

void GraphJob::removeInstance(std::uint32_t instanceId)
{
    // Erase-remove keeps the remaining pieces in their order.
    mPieces.erase(
        std::remove_if(mPieces.begin(), mPieces.end(),
                       [instanceId](const auto& piece) { return piece->getInstanceId() == instanceId; }),
        mPieces.end());
}

GraphJob::Status GraphJob::status(bool jobCancelled) const
{
    const std::uint32_t flags = getFlags();
    // Flags stay zero until prepareLink sets Prepared; pushToEngine then restarts them from
    // Prepared alone.
    if (flags == 0)
        return Status_Pending;
    // Exactly Prepared means the last push sent neither inputs nor outputs.
    if (flags == Prepared)
        return Status_NothingPushed;
    // Outputs count only while the job may still use them; a cancelled layer is done
    // once the inputs it pushed, if any, were processed.
    if ((flags & OutputsPushed) && !jobCancelled)
        return (flags & OutputsProcessed) ? Status_Done : Status_Pending;
    // Example: Prepared|InputsPushed stays Pending until onJobProcessed brings the count to 0 and
    // adds InputsProcessed, which gives Done. OutputsProcessed counts as well, since the count has
    // passed 0 by then.
    const bool inputsDone = !(flags & InputsPushed) || (flags & (InputsProcessed | OutputsProcessed));
    return inputsDone ? Status_Done : Status_Pending;
}

GraphJob::Preparation GraphJob::prepareLink()
{
    // Once prepared, the refusal check and format changes are skipped, and only the requested
    // marks are set again.
    const bool prepared = getFlags() & Prepared;
    if (!prepared) {
        for (const auto& piece : mPieces) {
            GraphUidTables& tables = piece->getState().getUidTables();
            for (const auto& change : piece->getDelta().getFormats()) {
                const OutputUidEntry* output = tables.outputAt(change.mIndex);
                // A format change to an output that earlier pushed work requested would break that
                // work. The whole layer is refused before any table is modified.
                if (output && output->mRequested)
                    return Refused_UntilRelink;
            }
        }
    }
    bool needLink = false;
    for (const auto& piece : mPieces) {
        GraphUidTables& tables = piece->getState().getUidTables();
        if (!prepared) {
            const auto& formats = piece->getDelta().getFormats();
            // A link is needed when any piece's tables are unlinked or any piece changes an output
            // format.
            needLink = needLink || !tables.isLinked() || !formats.empty();
            for (const auto& change : formats) {
                if (OutputUidEntry* output = tables.outputAt(change.mIndex))
                    output->mFormat = change.mTo;
            }
        }
        for (const RenderEntry& entry : piece->getEntries()) {
            if (OutputUidEntry* output = tables.outputAt(entry.mOutputIndex))
                output->mRequested = true;
        }
    }
    // The result depends on needLink only, so a second call after Prepared always reports
    // Prepared_Linked.
    mFlags.fetch_or(Prepared, std::memory_order_acq_rel);
    return needLink ? Prepared_NeedsLink : Prepared_Linked;
}

bool GraphJob::pushToEngine(EnginePush& push, bool jobCancelled)
{
    const std::uint32_t flags = getFlags();
    // A cancelled job may push without being prepared, so its changed inputs still reach the
    // engine.
    if (!(flags & Prepared) && !jobCancelled)
        return false;
    if (status(jobCancelled) == Status_Done)
        return true;

    // The engine's pending work was flushed before this push: the flags start afresh
    // and describe this push alone. Kept bits would say outputs were pushed when every
    // token was filled meanwhile and none is pushed again, and the layer would wait
    // for a report of an output push that never comes.
    push.setUserData(this);
    // Slots from the previous push are cleared, so a result for an output not pushed this time
    // finds a null slot in onOutputComputed.
    std::fill(mOutputSlots.begin(), mOutputSlots.end(), nullptr);
    mPendingCount.store(0, std::memory_order_relaxed);
    // Only the Prepared bit is kept; the push bits are added below.
    std::uint32_t pushed = flags & Prepared;
    vector<std::uint32_t> outputs;
    for (const auto& piece : mPieces) {
        GraphUidTables& tables = piece->getState().getUidTables();
        const StateDelta& delta = piece->getDelta();
        for (const auto& change : delta.getInputs()) {
            const InputUidEntry* input = tables.inputAt(change.mIndex);
            // A negative mEngineIndex marks an input the engine has no place for.
            if (!input || input->mEngineIndex < 0)
                continue;
            if (push.pushInput(std::uint32_t(input->mEngineIndex), change.mTo.mType,
                               engineData(delta, change.mTo))) {
                // Counted only when pushInput accepts the value; onJobProcessed counts it down
                // again.
                mPendingCount.fetch_add(1, std::memory_order_relaxed);
                pushed |= InputsPushed;
            }
        }
        // A cancelled layer sends its inputs but no outputs.
        if (jobCancelled)
            continue;
        for (RenderEntry& entry : piece->getEntries()) {
            const OutputUidEntry* output = tables.outputAt(entry.mOutputIndex);
            if (entry.mToken->isFilled() || !output || output->mEngineIndex < 0)
                continue;
            const auto index = std::uint32_t(output->mEngineIndex);
            outputs.push_back(index);
            pushed |= OutputsPushed;
            // Slots grow to the largest engine index. Example: index 7 with 3 slots resizes to 8,
            // and the new slots are null.
            if (index >= mOutputSlots.size())
                mOutputSlots.resize(index + 1, nullptr);
            mOutputSlots[index] = &entry;
        }
    }
    mFlags.store(pushed, std::memory_order_release);
    if (!outputs.empty())
        push.pushOutputs(outputs);
    return true;
}

void GraphJob::onOutputComputed(std::uint32_t engineOutputIndex, unique_aligned_ptr<RenderResult> result)
{
    // An index with no slot, or a null slot, belongs to no entry of this layer's current push.
    RenderEntry* entry = engineOutputIndex < mOutputSlots.size() ? mOutputSlots[engineOutputIndex] : nullptr;
    if (!entry)
        return; // the result goes back to its engine
    // The token is filled before the host is told, so the result is already in it when
    // onOutputRendered runs.
    entry->mToken->fill(std::move(result));
    if (RenderCallbacks* callbacks = mJob->getCallbacks()) {
        callbacks->onOutputRendered(mJob->getId(), std::uintptr_t(mJob->getUserData()), entry->mGraphInstance,
                                    entry->mOutputInstance);
    }
}

void GraphJob::onJobProcessed()
{
    // fetch_sub returns the old value, hence the minus one. Example: two inputs pushed, the count
    // goes 2, 1, 0 and sets InputsProcessed; one more call takes it to -1 and sets
    // OutputsProcessed.
    const std::int32_t count = mPendingCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (count == 0)
        mFlags.fetch_or(InputsProcessed, std::memory_order_acq_rel);
    else if (count == -1)
        mFlags.fetch_or(OutputsProcessed, std::memory_order_acq_rel);
}

} // namespace Details
} // namespace Quendra
