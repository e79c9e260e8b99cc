/*
 * Keeps an output's pending render tokens, its dirty flag and its format override. The override's
 * components name source outputs by uid, and each source keeps a list of the outputs linked to it.
 * Marking a source dirty therefore also marks its linked outputs, and replacing an override moves
 * those links.
 */
#include <vorlane/framework/outputinstance.h>

#include <vorlane/framework/graphinstance.h>
#include <vorlane/framework/render/rendertoken.h>

#include <algorithm>

namespace Quendra {

OutputInstance::OutputInstance(const OutputDesc& desc, GraphInstance& graph)
    : mDesc(&desc), mGraphInstance(&graph)
{
}

OutputInstance::~OutputInstance() = default;

unique_aligned_ptr<RenderResult> OutputInstance::takeResult()
{
    // Only leading spent tokens are dropped; the loop below returns the first non-null result in
    // queue order.
    while (!mPendingTokens.empty() && mPendingTokens.front()->isSpent())
        mPendingTokens.pop_front();
    for (const auto& token : mPendingTokens) {
        if (auto result = token->take())
            return result;
    }
    return nullptr;
}

void OutputInstance::pushToken(std::shared_ptr<Details::RenderToken> token)
{
    mPendingTokens.push_back(std::move(token));
}

void OutputInstance::releaseResultsOfEngine(std::uint32_t engineUid)
{
    for (auto it = mPendingTokens.begin(); it != mPendingTokens.end();) {
        if ((*it)->dropIfFromEngine(engineUid))
            it = mPendingTokens.erase(it);
        else
            ++it;
    }
}

void OutputInstance::markDirty()
{
    mDirty = true;
    // This goes one level deep: outputs linked to a linked output are not marked.
    for (OutputInstance* linked : mLinkedOutputs)
        linked->mDirty = true;
}

bool OutputInstance::takeDirty()
{
    const bool dirty = mDirty;
    mDirty = false;
    return dirty;
}

void OutputInstance::unlinkFrom(std::int32_t sourceUid)
{
    // Uids -1 and 0 name no source output, so nothing is unlinked.
    if (sourceUid == -1 || sourceUid == 0)
        return;
    OutputInstance* source = mGraphInstance->findOutput(std::uint32_t(sourceUid));
    if (!source)
        return;
    auto& linked = source->mLinkedOutputs;
    const auto found = std::find(linked.begin(), linked.end(), this);
    if (found != linked.end())
        linked.erase(found);
}

void OutputInstance::linkTo(std::int32_t& sourceUid)
{
    if (sourceUid == -1 || sourceUid == 0)
        return;
    OutputInstance* source = mGraphInstance->findOutput(std::uint32_t(sourceUid));
    if (!source) {
        // A source uid this instance lacks is rewritten to 0 in the override, so later unlinking
        // skips it.
        sourceUid = 0;
        return;
    }
    auto& linked = source->mLinkedOutputs;
    // If this output is already at the back of the list, it is not added again.
    if (linked.empty() || linked.back() != this)
        linked.push_back(this);
}

void OutputInstance::setFormatOverride(const OutputFormat& format)
{
    const OutputFormat previous = mFormatOverride;
    mFormatOverride = format;
    for (int k = 0; k < 4; ++k) {
        // The previous override's links are undone only when an override was set, and each
        // component is unlinked before its replacement is linked.
        if (mOverrideSet)
            unlinkFrom(previous.mComponents[k].mOutputUid);
        linkTo(mFormatOverride.mComponents[k].mOutputUid);
    }
    mOverrideSet = true;
    mDirty = true;
}

} // namespace Quendra
