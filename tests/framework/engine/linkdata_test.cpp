// Link data pushed into the linker, and the link-uid table that follows the
// linker's renumbering into a render state's uid tables.
#include "samplepackages.h"

#include <vorlane/framework/engine/linkdata.h>
#include <vorlane/framework/engine/linkuidstack.h>
#include <vorlane/framework/state/graphuidtables.h>

#include <vorlane_linker.h>

#include <gtest/gtest.h>

#include <vector>

using namespace Quendra;
using namespace Quendra::Details;
using namespace QuendraTest;

namespace {

// Calls of the stacking functions, which the stand-in linker does not support.
std::vector<std::pair<unsigned, unsigned>> gConnected, gFused;

// A linker handle whose renumbering goes to the current table, as during a link.
class LinkSession
{
public:
    // Context before handle, and the session as the handle's user data, so the static callback can
    // find which table to update.
    LinkSession()
    {
        vorlaneLinkerContextInit(&mContext, VORLANE_LINKER_HEADER_VERSION, 0);
        vorlaneLinkerContextSetCallback(mContext, VORLANE_LINKER_CALLBACK_UID_CHANGED,
                                        reinterpret_cast<VorlaneLinkerCallback>(&onUidChanged));
        vorlaneLinkerHandleInit(&mHandle, mContext);
        vorlaneLinkerHandleSetUserData(mHandle, this);
    }
    // Releases in reverse order of creation: the handle before the context it was made from.
    ~LinkSession()
    {
        vorlaneLinkerHandleRelease(mHandle);
        vorlaneLinkerContextRelease(mContext);
    }
    VorlaneLinkerHandle* handle() const { return mHandle; }
    // mTable points at the local LinkUidStack only while data.push runs, so renumberings the
    // linker reports during the push reach this graph's tables. It is cleared before returning
    // because the stack object dies at the end of the call.
    bool push(const LinkData& data, GraphUidTables& tables, std::uint32_t stateId = 0x80000001u)
    {
        LinkUidStack table(mHandle, tables, stateId);
        mTable = &table;
        const bool pushed = data.push(table);
        mTable = nullptr;
        return pushed;
    }

private:
    // Recovers the session from the handle's user data. A renumbering reported while no push is
    // running finds mTable null and is dropped. Kind 0 maps to outputs, and any other kind to
    // inputs.
    static void onUidChanged(VorlaneLinkerHandle* handle, unsigned kind, unsigned from, unsigned to)
    {
        void* session = nullptr;
        vorlaneLinkerHandleGetUserData(handle, &session);
        if (LinkUidStack* table = static_cast<LinkSession*>(session)->mTable)
            table->recordRenumbering(kind == 0 ? LinkUidStack::Kind_Output : LinkUidStack::Kind_Input, from,
                                     to);
    }

    VorlaneLinkerContext* mContext = nullptr;
    VorlaneLinkerHandle* mHandle = nullptr;
    LinkUidStack* mTable = nullptr;
};

// Link data that renumbers a uid as a linker would while it is pushed.
class RenumberingLinkData : public LinkData
{
public:
    // Pushing records one renumbering and then answers mAccepted, so a test chooses both what is
    // renumbered and whether the push succeeds.
    RenumberingLinkData(LinkUidStack::Kind kind, std::uint32_t from, std::uint32_t to, bool accepted = true)
        : mKind(kind), mFrom(from), mTo(to), mAccepted(accepted)
    {
    }
    bool push(LinkUidStack& table) const override
    {
        table.recordRenumbering(mKind, mFrom, mTo);
        return mAccepted;
    }

private:
    LinkUidStack::Kind mKind;
    std::uint32_t mFrom, mTo;
    bool mAccepted;
};

std::shared_ptr<LinkData> renumbering(LinkUidStack::Kind kind, std::uint32_t from, std::uint32_t to,
                                      bool accepted = true)
{
    return make_shared_aligned<RenumberingLinkData>(kind, from, to, accepted);
}

} // namespace

extern "C" {
// Records each connection as (output, input), with the arguments swapped into that order, and
// reports status 0.
VorlaneLinkerStatus vorlaneLinkerConnectOutputToInput(VorlaneLinkerHandle*, unsigned int input,
                                                      unsigned int output)
{
    gConnected.push_back({output, input});
    return 0;
}
// Records each fusion as (input, other) and reports status 0.
VorlaneLinkerStatus vorlaneLinkerFuseInputs(VorlaneLinkerHandle*, unsigned int input, unsigned int other)
{
    gFused.push_back({input, other});
    return 0;
}
}

TEST(LinkDataAssembly, SecondPushOfAGraphIsRenumberedIntoItsOwnTables)
{
    auto package = loadSample("brick_wall");
    auto first = instantiateFirst(*package);
    auto second = instantiateFirst(*package);
    GraphUidTables firstTables(*first), secondTables(*second);
    const LinkData& assembly = *package->getLinkData();
    ASSERT_NE(assembly.getAssembly(), nullptr);

    LinkSession session;
    // The assembly holds zero bytes: only its count lets the linker read it whole.
    ASSERT_TRUE(session.push(assembly, firstTables));
    ASSERT_TRUE(session.push(assembly, secondTables));
    // The first push meets no collision, so every translated uid equals its own uid.
    for (const auto& input : firstTables.getInputs())
        EXPECT_EQ(input.mTranslatedUid, input.mUid);
    // The same graph pushed again collides, so the linker renumbers each of its uids.
    for (const auto& input : secondTables.getInputs())
        EXPECT_NE(input.mTranslatedUid, input.mUid);
    for (const auto& output : secondTables.getOutputs()) {
        EXPECT_NE(output.mTranslatedUid, output.mUid);
        // The handle knows each second-push output by its translated uid: selecting it returns
        // status 0.
        EXPECT_EQ(vorlaneLinkerHandleSelectOutputs(session.handle(), VORLANE_LINKER_SELECT_ONE,
                                                   output.mTranslatedUid),
                  0);
    }

    // Resetting the translations puts each uid back and clears the engine index to -1.
    secondTables.resetTranslations();
    EXPECT_EQ(secondTables.getOutputs()[0].mTranslatedUid, secondTables.getOutputs()[0].mUid);
    EXPECT_EQ(secondTables.getOutputs()[0].mEngineIndex, -1);
}

TEST(LinkDataAssembly, RefusedBytesFailThePush)
{
    auto package = loadSample("brick_wall");
    auto instance = instantiateFirst(*package);
    GraphUidTables tables(*instance);
    const string& bytes = *package->getLinkData()->getAssembly();
    // The bytes are one short of the assembly, so the linker refuses them and the push fails.
    LinkDataAssembly truncated(bytes.data(), bytes.size() - 1);
    LinkSession session;
    EXPECT_FALSE(session.push(truncated, tables));
}

TEST(LinkDataStacking, ConnectsAndFusesThroughTheFramesRenumbering)
{
    auto package = loadSample("brick_wall");
    auto instance = instantiateFirst(*package);
    GraphUidTables tables(*instance);
    gConnected.clear();
    gFused.clear();

    // Trace: the inner stacking renumbers output 101 to 501 and input 202 to 602, then the second
    // part renumbers input 210 to 710. The connections become (501, 710) and (102, 211), with 102
    // and 211 untouched, and the fusion becomes (602, 212).
    LinkDataStacking::Parts parts;
    parts.mConnections = {{101, 210}, {102, 211}};
    parts.mFusedInputs = {{202, 212}};
    // The first graph's output 101 and the second graph's input 210 are renumbered
    // while their graphs are pushed; the first graph's input 202 is a tabled uid.
    LinkDataStacking stacked(make_shared_aligned<LinkDataStacking>(
                                 renumbering(LinkUidStack::Kind_Output, 101, 501),
                                 renumbering(LinkUidStack::Kind_Input, 202, 602), LinkDataStacking::Parts()),
                             renumbering(LinkUidStack::Kind_Input, 210, 710), parts);
    // A stacking has no assembly of its own.
    EXPECT_EQ(stacked.getAssembly(), nullptr);

    LinkSession session;
    EXPECT_TRUE(session.push(stacked, tables));
    EXPECT_EQ(gConnected, (std::vector<std::pair<unsigned, unsigned>>{{501, 710}, {102, 211}}));
    EXPECT_EQ(gFused, (std::vector<std::pair<unsigned, unsigned>>{{602, 212}}));
    EXPECT_EQ(tables.findInput(202)->mTranslatedUid, 602u);
    EXPECT_EQ(tables.findOutput(101)->mTranslatedUid, 101u); // kept by the frame, not the tables
}

TEST(LinkDataStacking, MissingOrRefusedGraphFailsAndClosesItsFrame)
{
    auto package = loadSample("brick_wall");
    auto instance = instantiateFirst(*package);
    GraphUidTables tables(*instance);
    LinkSession session;
    // Each stacking fails on a different part: a null second, a null first, and a second that
    // answers false.
    LinkDataStacking noSecond(renumbering(LinkUidStack::Kind_Input, 1, 2), nullptr, {});
    LinkDataStacking refused(nullptr, renumbering(LinkUidStack::Kind_Input, 1, 2), {});
    LinkDataStacking secondRefused(renumbering(LinkUidStack::Kind_Input, 1, 2),
                                   renumbering(LinkUidStack::Kind_Input, 202, 9, false), {});
    EXPECT_FALSE(session.push(noSecond, tables));
    EXPECT_FALSE(session.push(refused, tables));
    EXPECT_FALSE(session.push(secondRefused, tables));
    // Frames closed: the refused push's renumbering reached the tables directly.
    EXPECT_EQ(tables.findInput(202)->mTranslatedUid, 9u);
}

TEST(LinkUidStack, TranslatesThroughTheTablesWithoutFrames)
{
    auto package = loadSample("brick_wall");
    auto instance = instantiateFirst(*package);
    GraphUidTables tables(*instance);
    // A null handle with no frame open: renumberings go straight to the tables.
    LinkUidStack table(nullptr, tables, 1);
    table.recordRenumbering(LinkUidStack::Kind_Input, 210, 900);
    // 4242 is not in the tables, so its renumbering has nowhere to land.
    table.recordRenumbering(LinkUidStack::Kind_Output, 4242, 1); // unknown: ignored
    // The second member tells whether the uid was found. A tabled uid that was never renumbered
    // translates to itself with true.
    EXPECT_EQ(table.translate(LinkUidStack::Kind_Input, 210), std::make_pair(900u, true));
    EXPECT_EQ(table.translate(LinkUidStack::Kind_Output, 101), std::make_pair(101u, true));
    EXPECT_EQ(table.translate(LinkUidStack::Kind_Output, 4242), std::make_pair(4242u, false));
}
