/*
 * Keeps a graph description's lookup tables and makes its deep copy. buildTable pairs each item's
 * uid with its position and sorts the pairs, so outputIndex and inputIndex can find a uid by
 * binary search. buildInputTable also sorts input positions by identifier for inputIndexOf. Every
 * lookup returns the container's size when nothing matches, so callers test presence with "index <
 * size". The tables store positions, so they must be rebuilt after mOutputs or mInputs change, and
 * each build must run before its lookups. A copy clones every input and copies the tables as they
 * are, since the positions stay the same.
 */
#include <vorlane/framework/graphdesc.h>

#include <algorithm>
#include <tuple>

namespace Quendra {

namespace {

// Pairs are sorted by uid and then by index, so duplicate uids keep their original order and
// lookUp, which takes the first match, yields the lowest position. Example: uids 7, 3, 7 give the
// pairs (3,1), (7,0), (7,2).
template <typename Items, typename UidOf> GraphDesc::UidTable buildTable(const Items& items, UidOf uidOf)
{
    GraphDesc::UidTable table;
    table.reserve(items.size());
    for (std::uint64_t i = 0; i < items.size(); ++i)
        table.push_back({uidOf(items[i]), i});
    std::sort(table.begin(), table.end(), [](const GraphDesc::UidIndex& a, const GraphDesc::UidIndex& b) {
        return std::tie(a.mUid, a.mIndex) < std::tie(b.mUid, b.mIndex);
    });
    return table;
}

// lower_bound finds the first entry whose uid is not below the key. It is a hit only if that
// entry's uid equals the key; otherwise the caller's notFound value is returned.
std::uint64_t lookUp(const GraphDesc::UidTable& table, std::uint32_t uid, std::uint64_t notFound)
{
    const auto found = std::lower_bound(
        table.begin(), table.end(), uid,
        [](const GraphDesc::UidIndex& entry, std::uint32_t value) { return entry.mUid < value; });
    return found != table.end() && found->mUid == uid ? found->mIndex : notFound;
}

// Each input is cloned through its own clone method, so the copy owns descriptions of the same
// concrete types instead of sharing pointers with the source.
GraphDesc::Inputs cloneInputs(const GraphDesc::Inputs& inputs)
{
    GraphDesc::Inputs clones;
    clones.reserve(inputs.size());
    for (const auto& input : inputs)
        clones.push_back(allocatedOrThrow(input->clone()));
    return clones;
}

} // namespace

GraphDesc::GraphDesc(const GraphDesc& other)
    : mPackageUrl(other.mPackageUrl), mLabel(other.mLabel), mDescription(other.mDescription),
      mCategory(other.mCategory), mKeywords(other.mKeywords), mAuthor(other.mAuthor),
      mAuthorUrl(other.mAuthorUrl), mUserTag(other.mUserTag), mOutputs(other.mOutputs),
      mInputs(cloneInputs(other.mInputs)), mPresets(other.mPresets), mPackage(other.mPackage),
      mOutputTable(other.mOutputTable), mInputTable(other.mInputTable),
      mIdentifierTable(other.mIdentifierTable)
{
}

// The full copy is built before anything is assigned, so a copy that throws leaves *this as it
// was. The self check avoids cloning every input for nothing.
GraphDesc& GraphDesc::operator=(const GraphDesc& other)
{
    if (this != &other) {
        GraphDesc copy(other);
        *this = std::move(copy);
    }
    return *this;
}

void GraphDesc::buildOutputTable()
{
    mOutputTable = buildTable(mOutputs, [](const OutputDesc& output) { return output.mUid; });
}

void GraphDesc::buildInputTable()
{
    mInputTable = buildTable(mInputs, [](const auto& input) { return input->mUid; });
    mIdentifierTable.resize(mInputs.size());
    for (std::uint32_t i = 0; i < mIdentifierTable.size(); ++i)
        mIdentifierTable[i] = i;
    // Equal identifiers are ordered by position, so inputIndexOf returns the lowest index among
    // duplicate identifiers.
    std::sort(mIdentifierTable.begin(), mIdentifierTable.end(), [this](std::uint32_t a, std::uint32_t b) {
        const int order = mInputs[a]->mIdentifier.compare(mInputs[b]->mIdentifier);
        return order < 0 || (order == 0 && a < b);
    });
}

std::uint64_t GraphDesc::outputIndex(std::uint32_t uid) const
{
    return lookUp(mOutputTable, uid, mOutputs.size());
}

std::uint64_t GraphDesc::inputIndex(std::uint32_t uid) const
{
    return lookUp(mInputTable, uid, mInputs.size());
}

// Binary search in identifier order over mIdentifierTable, which buildInputTable must have filled.
// The result is a position in mInputs, or mInputs.size() when no input has this identifier.
std::uint64_t GraphDesc::inputIndexOf(std::string_view identifier) const
{
    const auto found = std::lower_bound(mIdentifierTable.begin(), mIdentifierTable.end(), identifier,
                                        [this](std::uint32_t index, std::string_view key) {
                                            return std::string_view(mInputs[index]->mIdentifier) < key;
                                        });
    return found != mIdentifierTable.end() && mInputs[*found]->mIdentifier == identifier ? *found
                                                                                         : mInputs.size();
}

} // namespace Quendra
