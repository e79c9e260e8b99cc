/*
 * Tests graph descriptions, graph instances and output instances, built from small XML
 * descriptions through readPackage and description. They check the sorted uid tables and their
 * fallback to the table size, deep copies of input descriptions, and instance ids. They cover one
 * instance member per description and how destroying an instance or a registry keeps each
 * GraphStates consistent. They also check how added outputs and format overrides pass dirty marks
 * on. The static_asserts fail the build if any of these types becomes copyable.
 */
#include "descriptionfixtures.h"
#include "samplepackages.h"

#include <vorlane/framework/graphinstance.h>
#include <vorlane/framework/inputinstance.h>
#include <vorlane/framework/outputinstance.h>
#include <vorlane/framework/state/graphstates.h>

#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

using namespace Quendra;
using namespace QuendraTest;

static_assert(!std::is_copy_constructible_v<GraphInstance> && !std::is_copy_assignable_v<GraphInstance>);
static_assert(!std::is_copy_constructible_v<OutputInstance> && !std::is_copy_assignable_v<OutputInstance>);
static_assert(!std::is_copy_constructible_v<InputInstanceBase>);
static_assert(!std::is_copy_constructible_v<PackageDesc>);

namespace {

// For example, input(5, "a", "") yields an input element with identifier a, uid 5, type 0 and an
// empty alteroutputs list.
std::string input(unsigned uid, const char* identifier, const char* alters)
{
    return "<input identifier=\"" + std::string(identifier) + "\" uid=\"" + std::to_string(uid) +
           "\" type=\"0\" alteroutputs=\"" + alters + "\"/>";
}

vector<std::uint32_t> uidsOf(const GraphDesc::UidTable& table)
{
    vector<std::uint32_t> uids;
    for (const auto& entry : table)
        uids.push_back(entry.mUid);
    return uids;
}

} // namespace

// Outputs declared as 30, 10, 20 come back sorted as 10, 20, 30, and each entry's mIndex is the
// declaration position: 10 was second, so 1. A uid that is absent, 25 or 40, yields 3, the output
// count.
TEST(GraphDesc, UidTablesAreSortedAndLookUpsFallBackToTheSize)
{
    auto package = readPackage(description(graph(output(30) + output(10) + output(20),
                                                 input(5, "a", "") + input(5, "b", "") + input(2, "c", ""))));
    const GraphDesc& g = package->getGraphs().at(0);
    EXPECT_EQ(uidsOf(g.mOutputTable), (vector<std::uint32_t>{10, 20, 30}));
    EXPECT_EQ(g.mOutputTable[0].mIndex, 1u);
    EXPECT_EQ(g.mOutputTable[2].mIndex, 0u);
    EXPECT_EQ(g.outputIndex(20), 2u);
    EXPECT_EQ(g.outputIndex(25), 3u);
    EXPECT_EQ(g.outputIndex(40), 3u);
    EXPECT_EQ(g.inputIndex(5), 0u); // the lowest position wins among equal uids
    EXPECT_EQ(g.inputIndex(2), 2u);

    auto instance = instantiateFirst(*package);
    // Lookup by uid returns the instance member at the description's position, or null for an
    // unknown uid.
    EXPECT_EQ(instance->findInput(5), instance->getInputs()[0].get());
    EXPECT_EQ(instance->findInput(6), nullptr);
    EXPECT_EQ(instance->findOutput(10), instance->getOutputs()[1].get());
    EXPECT_EQ(instance->findOutput(11), nullptr);
}

// A copy must own new input objects while keeping the same package pointer and uid table.
TEST(GraphDesc, CopiesHoldIndependentClonesOfTheInputs)
{
    auto package = readPackage(description(graph(output(1), input(1, "a", "1"))));
    const GraphDesc& source = package->getGraphs().at(0);
    {
        GraphDesc copy(source);
        ASSERT_EQ(copy.mInputs.size(), 1u);
        EXPECT_NE(copy.mInputs[0].get(), source.mInputs[0].get());
        EXPECT_EQ(copy.mInputs[0]->mIdentifier, "a");
        EXPECT_EQ(copy.mPackage, package.get());
        EXPECT_EQ(copy.inputIndex(1), 0u);

        GraphDesc assigned;
        assigned = copy;
        // Self-assignment must keep the input rather than free it.
        assigned = assigned;
        EXPECT_EQ(assigned.mInputs.size(), 1u);
    }
    // Destroying the copy must leave the source's inputs intact.
    EXPECT_EQ(source.mInputs[0]->mIdentifier, "a");
}

// The first of equal identifiers wins ("b" at 0, not 2). Matching is exact and case-sensitive: "B"
// and "ab" fall back to 4, the input count. The empty identifier is an ordinary key.
TEST(GraphDesc, IdentifierLookUpsFindTheFirstOfEqualIdentifiersAlsoInCopies)
{
    auto package = readPackage(description(
        graph(output(1), input(1, "b", "1") + input(2, "a", "1") + input(3, "b", "1") + input(4, "", "1"))));
    const GraphDesc copy(package->getGraphs().at(0));
    package.reset(); // the copy's table must not lean on the original's inputs
    EXPECT_EQ(copy.inputIndexOf("a"), 1u);
    EXPECT_EQ(copy.inputIndexOf("b"), 0u);
    EXPECT_EQ(copy.inputIndexOf(""), 3u);
    EXPECT_EQ(copy.inputIndexOf("B"), 4u);
    EXPECT_EQ(copy.inputIndexOf("ab"), 4u);
}

// Two instances made one after the other get consecutive ids, both with the top bit set.
TEST(GraphInstance, IdsCountUpWithBit31Set)
{
    auto package = readPackage(description(graph(output(1))));
    auto first = instantiateFirst(*package);
    auto second = instantiateFirst(*package);
    EXPECT_NE(first->getId() & 0x80000000u, 0u);
    EXPECT_EQ(second->getId(), first->getId() + 1);
    EXPECT_EQ(first->getUserValue(), 0u);
}

TEST(GraphInstance, HasOneValueAndOneOutputPerDescription)
{
    auto package =
        readPackage(description(graph(output(1) + output(2), input(1, "a", "1") + input(2, "b", "2"))));
    auto instance = instantiateFirst(*package);
    const GraphDesc& g = package->getGraphs().at(0);
    ASSERT_EQ(instance->getOutputs().size(), 2u);
    ASSERT_EQ(instance->getInputs().size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(&instance->getOutputs()[i]->getDesc(), &g.mOutputs[i]);
        EXPECT_EQ(&instance->getOutputs()[i]->getGraphInstance(), instance.get());
        EXPECT_EQ(&instance->getInputs()[i]->getDesc(), g.mInputs[i].get());
        EXPECT_EQ(&instance->getInputs()[i]->getGraphInstance(), instance.get());
    }
}

// A second insert of the same instance is refused. Destroying the instance must empty it from both
// registries and drop the package's live count to zero.
TEST(GraphInstance, DestroyingAnInstanceRemovesItsStateFromEveryRegistry)
{
    auto package = readPackage(description(graph(output(1))));
    Details::GraphStates first, second;
    auto instance = instantiateFirst(*package);
    const std::uint32_t id = instance->getId();
    EXPECT_TRUE(first.insert(*instance, nullptr));
    EXPECT_FALSE(first.insert(*instance, nullptr));
    EXPECT_TRUE(second.insert(*instance, nullptr));
    EXPECT_EQ(first.findInstance(id), instance.get());

    instance.reset();
    EXPECT_EQ(first.findInstance(id), nullptr);
    EXPECT_EQ(second.findInstance(id), nullptr);
    EXPECT_EQ(package->getLiveInstanceCount(), 0u);
}

// The listener on the surviving registry must hear of the destruction exactly once, with the
// instance's id.
TEST(GraphInstance, ClearedRegistryIsForgottenByItsInstances)
{
    struct Listener : Details::GraphStates::Listener
    {
        std::vector<std::uint32_t> mDestroyed;
        void onInstanceDestroyed(std::uint32_t id) override { mDestroyed.push_back(id); }
    };
    auto package = readPackage(description(graph(output(1))));
    auto instance = instantiateFirst(*package);
    const std::uint32_t id = instance->getId();
    Listener listener;
    Details::GraphStates kept(&listener);
    kept.insert(*instance, nullptr);
    {
        Details::GraphStates destroyed; // clears itself
        destroyed.insert(*instance, nullptr);
    }
    instance->detachRenderer(nullptr); // not attached: no change

    // Tells the registry it is still attached to; reaching the destroyed one would be a use after free,
    // which the sanitizer build reports.
    instance.reset();
    EXPECT_EQ(listener.mDestroyed, std::vector<std::uint32_t>{id});
    EXPECT_TRUE(kept.empty());
}

// Output uids 1 and 2 are taken, so an added output needs a new uid, expected with bit 31 set and
// above 2. Every component reads from the base's uid 1. The altering inputs come out ascending, 3
// then 4, although they were declared 4 then 3.
TEST(GraphInstance, AddedOutputReadsFromItsBaseAndIsDirtiedWithIt)
{
    auto package =
        readPackage(description(graph(output(1) + output(2), input(4, "a", "1") + input(3, "b", "1"))));
    auto instance = instantiateFirst(*package);
    OutputInstance* base = instance->getOutputs()[0].get();

    OutputFormat format;
    format.mFormat = PixelFormat_L8;
    OutputInstance* added = instance->addOutput(format, base->getDesc());
    ASSERT_EQ(instance->getOutputs().size(), 3u);
    EXPECT_EQ(instance->getOutputs()[2].get(), added);
    EXPECT_NE(added->getDesc().mUid & 0x80000000u, 0u);
    EXPECT_GT(added->getDesc().mUid, 2u);
    EXPECT_EQ(added->getDesc().mIdentifier, "out1");
    EXPECT_TRUE(added->isFormatOverridden());
    for (const auto& component : added->getFormatOverride().mComponents)
        EXPECT_EQ(component.mOutputUid, 1);
    EXPECT_EQ(added->getDesc().mAlteringInputs, (vector<std::uint32_t>{3, 4}));

    // Each further added output gets a larger uid than the last.
    OutputInstance* next = instance->addOutput(format, base->getDesc());
    EXPECT_GT(next->getDesc().mUid, added->getDesc().mUid);

    // Fresh outputs start dirty, so every mark is cleared before the dirtying is observed.
    for (const auto& output : instance->getOutputs())
        output->takeDirty();
    // The base's mark must reach both added outputs but not the unrelated second output.
    base->markDirty();
    EXPECT_TRUE(added->isDirty());
    EXPECT_TRUE(next->isDirty());
    EXPECT_FALSE(instance->getOutputs()[1]->isDirty());
}

TEST(OutputInstance, FreshOutputIsEnabledAndDirty)
{
    auto package = readPackage(description(graph(output(1))));
    auto instance = instantiateFirst(*package);
    OutputInstance& output = *instance->getOutputs()[0];
    EXPECT_TRUE(output.isEnabled());
    EXPECT_EQ(output.getUserValue(), 0u);
    EXPECT_FALSE(output.isFormatOverridden());
    EXPECT_TRUE(output.takeDirty());
    EXPECT_FALSE(output.takeDirty());
}

// outputs[1] reads from uid 1 and outputs[2] reads from uid 2, which is outputs[1]. Marking
// outputs[0] therefore dirties outputs[1] but not outputs[2], so marks do not chain.
TEST(OutputInstance, DirtyMarksFollowOverridesOneLevelOnly)
{
    auto package = readPackage(description(graph(output(1) + output(2) + output(3) + output(4))));
    auto instance = instantiateFirst(*package);
    auto& outputs = instance->getOutputs();

    OutputFormat fromFirst;
    fromFirst.mComponents[0].mOutputUid = 1;
    OutputFormat fromSecond;
    fromSecond.mComponents[1].mOutputUid = 2;
    fromSecond.mComponents[2].mOutputUid = 77; // names no output
    outputs[1]->setFormatOverride(fromFirst);
    outputs[2]->setFormatOverride(fromSecond);
    // A component naming uid 77, which no output has, is stored as 0.
    EXPECT_EQ(outputs[2]->getFormatOverride().mComponents[2].mOutputUid, 0);

    for (const auto& output : outputs)
        output->takeDirty();
    outputs[0]->markDirty();
    EXPECT_TRUE(outputs[1]->isDirty());
    EXPECT_FALSE(outputs[2]->isDirty());

    // Re-pointing an override unlinks it from its previous source.
    outputs[1]->setFormatOverride(OutputFormat());
    // Cleared again, so the next check sees only the mark made after the override was reset.
    for (const auto& output : outputs)
        output->takeDirty();
    outputs[0]->markDirty();
    EXPECT_FALSE(outputs[1]->isDirty());
}
