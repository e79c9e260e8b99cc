/*
 * Tests the reference system using TestNode objects, whose live count is TestNode::sLive. A target
 * lives while a real reference holds it and goes with the last one, unless a replace asks to keep
 * it. Loops of real references are refused, while weak references neither keep nor delete their
 * targets. A deleted target tells its dependents and clears their references, and change messages
 * travel up until a dependent stops them. TearDown requires every node gone, so each test deletes
 * its top nodes and relies on those deletions to take the targets along.
 */
#include "test_objects.h"

#include <hostcore/Scene.h>

#include <gtest/gtest.h>

#include <functional>

namespace {
class References : public ::testing::Test
{
protected:
    void TearDown() override { EXPECT_EQ(TestNode::sLive, 0) << "nodes leaked"; }
};

TEST_F(References, ATargetGoesWithItsLastRealDependent)
{
    auto* a = new TestNode;
    auto* b = new TestNode;
    auto* shared = new TestNode;
    ASSERT_EQ(a->ReplaceReference(0, shared), REF_SUCCEED);
    ASSERT_EQ(b->ReplaceReference(0, shared), REF_SUCCEED);
    // Dependents are listed in the order their references were made.
    ASSERT_EQ(shared->Dependents(), (std::vector<ReferenceMaker*>{a, b}));

    a->DeleteReference(0);
    EXPECT_EQ(TestNode::sLive, 3); // b still holds it
    b->DeleteReference(0);
    // With b's reference gone, shared has no dependent left and is deleted, so the count drops
    // from 3 to 2.
    EXPECT_EQ(TestNode::sLive, 2);
    a->DeleteMe();
    b->DeleteMe();
}

TEST_F(References, ReplacingDeletesTheOldTargetUnlessAskedNotTo)
{
    auto* owner = new TestNode;
    auto* first = new TestNode;
    auto* second = new TestNode;
    owner->ReplaceReference(0, first);
    owner->ReplaceReference(0, second);
    // Replacing first with second deletes first, leaving only owner and second alive.
    EXPECT_EQ(TestNode::sLive, 2);
    EXPECT_EQ(owner->GetReference(0), second);

    auto* kept = new TestNode;
    owner->ReplaceReference(1, kept);
    // FALSE keeps the old target even though nothing holds it any more, so the count stays 3 until
    // MaybeAutoDelete removes it.
    owner->ReplaceReference(1, nullptr, FALSE);
    EXPECT_TRUE(kept->Dependents().empty());
    EXPECT_EQ(TestNode::sLive, 3);
    kept->MaybeAutoDelete();
    owner->DeleteMe(); // takes second along
}

TEST_F(References, ALoopOfRealReferencesIsRefused)
{
    auto* a = new TestNode;
    auto* b = new TestNode;
    auto* c = new TestNode;
    ASSERT_EQ(a->ReplaceReference(0, b), REF_SUCCEED);
    ASSERT_EQ(b->ReplaceReference(0, c), REF_SUCCEED);
    // c to a would close the loop a to b to c to a, and a node referencing itself is the shortest
    // loop.
    EXPECT_EQ(c->ReplaceReference(0, a), REF_FAIL);
    EXPECT_EQ(c->ReplaceReference(1, c), REF_FAIL);
    EXPECT_EQ(c->GetReference(0), nullptr);
    // a now reaches c both directly and through b; that is two paths to c, not a cycle.
    EXPECT_EQ(a->ReplaceReference(1, c), REF_SUCCEED); // a diamond is no loop

    // A weak reference may point back: it does not keep anything alive.
    MaxSDK::SingleWeakRefMaker back;
    back.SetRef(a);
    EXPECT_EQ(back.GetRef(), a);
    a->DeleteMe(); // takes b and c along
    // Deleting the target clears the weak reference rather than leaving it dangling.
    EXPECT_EQ(back.GetRef(), nullptr);
}

TEST_F(References, AWeakReferenceNeitherKeepsNorDeletesItsTarget)
{
    auto* owner = new TestNode;
    auto* target = new TestNode;
    owner->ReplaceReference(0, target);
    {
        MaxSDK::SingleWeakRefMaker weak;
        weak.SetRef(target);
        weak.SetRef(nullptr);
        weak.SetRef(target);
    } // dropping the weak reference leaves the target to its owner
    EXPECT_EQ(TestNode::sLive, 2);

    MaxSDK::SingleWeakRefMaker weak;
    weak.SetRef(target);
    owner->DeleteReference(0);
    // The weak reference did not keep target alive, so dropping owner's real one deletes it, going
    // from 2 to 1.
    EXPECT_EQ(TestNode::sLive, 1) << "a weak reference keeps nothing alive";
    EXPECT_EQ(weak.GetRef(), nullptr);
    owner->DeleteMe();
}

TEST_F(References, ADeletedTargetTellsItsDependentsAndLeavesNoReferenceBehind)
{
    auto* a = new TestNode;
    auto* b = new TestNode;
    auto* target = new TestNode;
    a->ReplaceReference(0, target);
    // A maker that references the target twice still gets only one deletion message, as the loop
    // below checks.
    a->ReplaceReference(1, target); // twice from one maker
    b->ReplaceReference(1, target);

    target->DeleteMe();
    for (TestNode* maker : {a, b}) {
        ASSERT_EQ(maker->heard.size(), 1u);
        EXPECT_EQ(maker->heard[0].message, REFMSG_TARGET_DELETED);
        EXPECT_EQ(maker->GetReference(0), nullptr);
        EXPECT_EQ(maker->GetReference(1), nullptr);
    }
    a->DeleteMe();
    b->DeleteMe();
}

TEST_F(References, ObjectsDeletedDirectlyCleanBothSides)
{
    // A maker deleted without dropping its references lets its targets go; a target deleted directly
    // clears the references to it.
    auto* maker = new TestNode;
    auto* child = new TestNode;
    auto* grandchild = new TestNode;
    maker->ReplaceReference(0, child);
    child->ReplaceReference(0, grandchild);
    // Deleting maker directly releases child, which releases grandchild, so all three go.
    delete maker;
    EXPECT_EQ(TestNode::sLive, 0);

    auto* holder = new TestNode;
    auto* target = new TestNode;
    holder->ReplaceReference(0, target);
    target->DeleteThis();
    EXPECT_EQ(holder->GetReference(0), nullptr);
    auto* next = new TestNode;
    // The slot cleared by the target's deletion can be filled again.
    EXPECT_EQ(holder->ReplaceReference(0, next), REF_SUCCEED);
    holder->DeleteMe();
}

TEST_F(References, ChangesReachDependentsAndPropagateUnlessStopped)
{
    auto* leaf = new TestNode;
    auto* middle = new TestNode;
    auto* top = new TestNode;
    auto* other = new TestNode;
    middle->ReplaceReference(0, leaf);
    top->ReplaceReference(0, middle);
    other->ReplaceReference(0, leaf);

    leaf->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    ASSERT_EQ(top->heard.size(), 1u);
    // leaf tells middle and other, middle passes the change on to top, and top hears it with
    // middle as the target, not leaf.
    EXPECT_EQ(top->heard[0].target, middle) << "each level names its own target";

    top->heard.clear();
    // middle answering REF_STOP keeps the change from going past it, so top hears nothing.
    middle->answer = REF_STOP;
    leaf->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    EXPECT_TRUE(top->heard.empty());
    // With the last argument FALSE the message is not passed on. other, a direct dependent of
    // leaf, still receives it.
    leaf->NotifyDependents(FOREVER, PART_ALL, 0x13664851, NOTIFY_ALL, FALSE);
    EXPECT_TRUE(top->heard.empty());
    EXPECT_EQ(other->heard.back().message, 0x13664851u);

    leaf->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE, 0x1234); // no dependent of that class
    // other has heard two changes and the message above, three in all. The class-filtered message
    // reaches no one.
    EXPECT_EQ(other->heard.size(), 3u);
    top->DeleteMe();
    other->DeleteMe();
}

TEST_F(References, ATargetReleasedWhileItNotifiesGoesWhenTheNotificationReturns)
{
    auto* target = new TestNode;
    auto* holder = new TestNode;
    auto* watcher = new TestNode;
    // The watcher's reference is weak, so holder's is the only real one.
    watcher->weak = true;
    holder->ReplaceReference(0, target);
    watcher->ReplaceReference(0, target);
    // The only real holder lets go while the target is still telling its dependents: the watcher, told
    // after it, must still meet a live target, which goes when the notification returns.
    holder->onMessage = [holder](ReferenceTarget*, RefMessage message) {
        if (message == REFMSG_CHANGE)
            holder->DeleteReference(0);
    };
    int liveWhenWatcherHeard = 0;
    watcher->onMessage = [&](ReferenceTarget*, RefMessage message) {
        if (message == REFMSG_CHANGE)
            liveWhenWatcherHeard = TestNode::sLive;
    };
    target->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    // While the watcher is told, target, holder and watcher are all still alive. When the
    // notification returns, the target is deleted, leaving 2.
    EXPECT_EQ(liveWhenWatcherHeard, 3);
    EXPECT_EQ(TestNode::sLive, 2);
    EXPECT_EQ(watcher->GetReference(0), nullptr);
    EXPECT_EQ(watcher->heard.back().message, REFMSG_TARGET_DELETED);
    holder->DeleteMe();
    watcher->DeleteMe();
}

TEST_F(References, DependentsAreEnumeratedOnceDepthFirstWithSkipAndHalt)
{
    auto* map = new TestNode;
    auto* material = new TestNode;
    auto* consumer = new TestNode;
    auto* outer = new TestNode;
    material->ReplaceReference(0, map);
    material->ReplaceReference(1, map);
    consumer->ReplaceReference(0, map);
    outer->ReplaceReference(0, material);

    struct Walk : DependentEnumProc
    {
        std::vector<ReferenceMaker*> seen;
        ReferenceMaker* skip = nullptr;
        ReferenceMaker* halt = nullptr;
        // Each visited maker is recorded, and its return value tells the walk whether to go on,
        // skip that maker's dependents or stop altogether.
        int proc(ReferenceMaker* m) override
        {
            seen.push_back(m);
            return m == halt ? DEP_ENUM_HALT : m == skip ? DEP_ENUM_SKIP : DEP_ENUM_CONTINUE;
        }
    };
    Walk all;
    EXPECT_EQ(map->DoEnumDependents(&all), 0);
    // material references map twice but is visited once, and outer, reached through material,
    // comes before consumer; 0 means the walk was not halted.
    EXPECT_EQ(all.seen, (std::vector<ReferenceMaker*>{map, material, outer, consumer}));
    Walk skipping;
    skipping.skip = material;
    map->DoEnumDependents(&skipping);
    // Skipping material leaves out outer, which is reached only through it, but the walk still
    // goes on to consumer.
    EXPECT_EQ(skipping.seen, (std::vector<ReferenceMaker*>{map, material, consumer}));
    Walk halting;
    halting.halt = material;
    // Halting returns 1 and ends the walk at material.
    EXPECT_EQ(map->DoEnumDependents(&halting), 1);
    EXPECT_EQ(halting.seen, (std::vector<ReferenceMaker*>{map, material}));
    // map is still referenced by consumer, so it goes only when consumer is deleted.
    outer->DeleteMe();
    consumer->DeleteMe();
}

TEST_F(References, TheSceneHoldsNamedRootsAndDropsThemWhenTheyGo)
{
    {
        HostCore::Scene scene;
        auto* shared = new TestNode;
        auto* a = new TestNode;
        auto* b = new TestNode;
        a->ReplaceReference(0, shared);
        b->ReplaceReference(0, shared);
        ASSERT_TRUE(scene.Add(L"a", a));
        ASSERT_TRUE(scene.Add(L"b", b));
        auto* spare = new TestNode;
        // The name "a" is taken, so spare is not added, nothing holds it, and MaybeAutoDelete
        // deletes it.
        EXPECT_FALSE(scene.Add(L"a", spare)); // the name is taken
        spare->MaybeAutoDelete();
        EXPECT_EQ(scene.Find(L"b"), b);
        EXPECT_EQ(scene.NameOf(a), L"a");

        auto* c = new TestNode;
        ASSERT_TRUE(scene.Replace(L"a", c));
        EXPECT_EQ(scene.Find(L"a"), c);
        // Live now are shared, b and c: a went when it was replaced, but shared is still held by
        // b.
        EXPECT_EQ(TestNode::sLive, 3) << "the replaced root went, its shared child stayed";

        c->DeleteMe(); // a root deleted by other means leaves the scene
        EXPECT_EQ(scene.Names(), std::vector<std::wstring>{L"b"});
        EXPECT_TRUE(scene.Add(L"a", new TestNode));
        EXPECT_TRUE(scene.Remove(L"a"));
        EXPECT_FALSE(scene.Remove(L"a"));
        // Only b and shared remain, and the scene deletes them when it closes.
        EXPECT_EQ(TestNode::sLive, 2);
    } // closing the scene takes b and then the shared child
}
} // namespace
