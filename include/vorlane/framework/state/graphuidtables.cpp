/*
 * Builds a render state's uid tables from a graph instance and finds entries by uid. The
 * constructor copies each input's and output's uid, with the translated uid equal to it and the
 * engine index -1; outputs also record their description's format, mipmaps and override mark. It
 * then builds pointer views sorted by uid for binary search. The views point into mInputs and
 * mOutputs, so those vectors must not grow after construction.
 */
#include <vorlane/framework/state/graphuidtables.h>

#include <vorlane/framework/graphinstance.h>
#include <vorlane/framework/inputinstance.h>
#include <vorlane/framework/outputinstance.h>

#include <algorithm>

namespace Quendra {
namespace Details {

namespace {

// stable_sort keeps entries with equal uids in instance order, so a lookup finds the first of
// them.
template <typename Entry> vector<Entry*> sortedByUid(vector<Entry>& entries)
{
    vector<Entry*> sorted;
    sorted.reserve(entries.size());
    for (Entry& entry : entries)
        sorted.push_back(&entry);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Entry* a, const Entry* b) { return a->mUid < b->mUid; });
    return sorted;
}

template <typename Entry> Entry* findByUid(const vector<Entry*>& sorted, std::uint32_t uid)
{
    // Binary search on ascending uid: with uids 3, 7, 9, searching 7 finds the second entry, while
    // searching 8 lands on 9, which does not match, giving null.
    const auto found =
        std::lower_bound(sorted.begin(), sorted.end(), uid,
                         [](const Entry* entry, std::uint32_t value) { return entry->mUid < value; });
    return found != sorted.end() && (*found)->mUid == uid ? *found : nullptr;
}

} // namespace

GraphUidTables::GraphUidTables(const GraphInstance& instance)
{
    mInputs.reserve(instance.getInputs().size());
    for (const auto& input : instance.getInputs()) {
        const std::uint32_t uid = input->getDesc().mUid;
        mInputs.push_back({uid, uid, -1});
    }
    mOutputs.reserve(instance.getOutputs().size());
    for (const auto& output : instance.getOutputs()) {
        const OutputDesc& desc = output->getDesc();
        // The selected format starts at its default and not requested, until a link sets them.
        mOutputs.push_back({desc.mUid, desc.mUid, -1, StateFormat(), false, desc.mFormat,
                            std::int32_t(desc.mMipmaps), desc.mFormatOverridden});
    }
    mInputsByUid = sortedByUid(mInputs);
    mOutputsByUid = sortedByUid(mOutputs);
}

InputUidEntry* GraphUidTables::findInput(std::uint32_t uid)
{
    return findByUid(mInputsByUid, uid);
}

OutputUidEntry* GraphUidTables::findOutput(std::uint32_t uid)
{
    return findByUid(mOutputsByUid, uid);
}

void GraphUidTables::clearLinkMarks()
{
    mLinked = false;
    for (OutputUidEntry& output : mOutputs)
        output.mRequested = false;
}

void GraphUidTables::resetTranslations()
{
    // Only translated uids and engine indices change; mUid stays, so the sorted views remain
    // valid.
    for (InputUidEntry& input : mInputs) {
        input.mTranslatedUid = input.mUid;
        input.mEngineIndex = -1;
    }
    for (OutputUidEntry& output : mOutputs) {
        output.mTranslatedUid = output.mUid;
        output.mEngineIndex = -1;
    }
}

} // namespace Details
} // namespace Quendra
