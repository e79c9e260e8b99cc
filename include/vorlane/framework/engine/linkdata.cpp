/*
 * Pushes link data into the linker. A package sends its assembly bytes. A stacking pushes both
 * graphs inside a table frame, then joins them with connections and fused inputs.
 */
#include <vorlane/framework/engine/linkdata.h>

#include <vorlane/framework/engine/linkuidstack.h>

#include <vorlane_linker.h>

namespace Quendra {
namespace Details {

bool LinkDataAssembly::push(LinkUidStack& table) const
{
    // Tagged with the table's state id; the table's address goes along with the push as its user
    // pointer.
    const VorlaneLinkerAssembly record{VORLANE_LINKER_ASSEMBLY_PACKAGE, mAssembly.data(), mAssembly.size(),
                                       table.getStateId()};
    return vorlaneLinkerHandlePushAssemblyEx(table.getLinkerHandle(), &record, &table) == 0;
}

bool LinkDataStacking::push(LinkUidStack& table) const
{
    // Closes the frame on every path, also when a push throws.
    struct FrameScope
    {
        LinkUidStack& mTable;
        ~FrameScope() { mTable.closeFrame(); }
    };
    // While the frame is at phase 0, output renumberings from the first graph land in this frame's
    // output map.
    table.openFrame(*this);
    FrameScope scope{table};

    if (!mFirst || !mFirst->push(table))
        return false;
    // The first graph's fused inputs are translated before the frame advances. After advanceFrame,
    // input lookups stop at this frame's map, which is built for the second graph's inputs.
    vector<UidPair> fused(mParts.mFusedInputs.begin(), mParts.mFusedInputs.end());
    for (UidPair& pair : fused)
        pair.mFirst = table.translate(LinkUidStack::Kind_Input, pair.mFirst).first;

    // From here on, input renumberings from the second graph land in this frame's input map.
    table.advanceFrame();
    if (!mSecond || !mSecond->push(table))
        return false;

    VorlaneLinkerHandle* linker = table.getLinkerHandle();
    // Connections are made only after both graphs are pushed, so both uids already carry the
    // linker's final numbers.
    for (const Connection& connection : mParts.mConnections) {
        const std::uint32_t input =
            LinkUidStack::translateInFrame(table.topInputMap(), connection.mInputUid).first;
        const std::uint32_t output =
            LinkUidStack::translateInFrame(table.topOutputMap(), connection.mOutputUid).first;
        vorlaneLinkerConnectOutputToInput(linker, input, output);
    }
    for (const UidPair& pair : fused) {
        vorlaneLinkerFuseInputs(linker, pair.mFirst,
                                LinkUidStack::translateInFrame(table.topInputMap(), pair.mSecond).first);
    }
    return true;
}

} // namespace Details
} // namespace Quendra
