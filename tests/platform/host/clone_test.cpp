// Cloning through the host's remap directory: a hierarchy is copied once per object, and weak references
// follow the copies once the cloning ends.
#include "saved_node.h"
#include "test_objects.h"

#include <hostcore/Scene.h>

#include <gtest/gtest.h>

namespace {
SavedNode* NewNode(int value)
{
    auto* node = new SavedNode;
    node->value = value;
    return node;
}

TEST(Cloning, SharedTargetsAreClonedOnceAndWeakReferencesFollowTheCopies)
{
    SavedNode *root = NewNode(1), *x = NewNode(2), *y = NewNode(3), *z = NewNode(4), *outside = NewNode(5);
    root->ReplaceReference(0, x);
    root->ReplaceReference(1, y);
    x->ReplaceReference(0, z);
    y->ReplaceReference(0, z); // z is shared
    x->SetWeak(y);             // y is cloned after x: only the post-patch step can find its copy
    z->SetWeak(outside);       // outside the hierarchy: the copy keeps the original
    HostCore::Scene scene;
    scene.Add(L"root", root);
    scene.Add(L"outside", outside);

    auto* copy = dynamic_cast<SavedNode*>(CloneRefHierarchy(root));
    ASSERT_NE(copy, nullptr);
    scene.Add(L"copy", copy);
    auto* xc = dynamic_cast<SavedNode*>(copy->Ref(0));
    auto* yc = dynamic_cast<SavedNode*>(copy->Ref(1));
    ASSERT_TRUE(xc && yc);
    EXPECT_NE(xc, x);
    EXPECT_NE(yc, y);
    EXPECT_EQ(xc->value, 2);
    EXPECT_EQ(yc->value, 3);
    ASSERT_NE(xc->Ref(0), z);
    EXPECT_EQ(xc->Ref(0), yc->Ref(0)) << "a shared target is cloned once";
    EXPECT_EQ(xc->Ref(2), yc) << "the weak reference follows the copy of its target";
    EXPECT_EQ(dynamic_cast<SavedNode*>(xc->Ref(0))->Ref(2), outside);
    EXPECT_EQ(SavedNode::sLive, 9);

    scene.Remove(L"root"); // the originals go; the copies hold nothing of them
    EXPECT_EQ(SavedNode::sLive, 5);
    EXPECT_EQ(xc->Ref(2), yc);
    scene.Clear();
    EXPECT_EQ(SavedNode::sLive, 0);
}

TEST(Cloning, NothingAndUncloneableObjectsGiveNoCopy)
{
    EXPECT_EQ(CloneRefHierarchy(nullptr), nullptr);
    auto* node = new TestNode(1); // answers Clone with null, as objects that cannot be cloned do
    EXPECT_EQ(CloneRefHierarchy(node), nullptr);
    node->DeleteMe();
    EXPECT_EQ(TestNode::sLive, 0);
}

TEST(Cloning, PostPatchProceduresRunInTurnAndHandedOverOnesAreDeletedOnce)
{
    struct Counting : PostPatchProc
    {
        Counting(int& runs, int& deleted, PostPatchProc* later)
            : mRuns(runs), mDeleted(deleted), mLater(later)
        {
        }
        ~Counting() override { ++mDeleted; }
        int Proc(RemapDir& remap) override
        {
            if (++mRuns == 1 && mLater)
                remap.AddPostPatchProc(mLater, false); // added while they run: runs too
            return TRUE;
        }
        int& mRuns;
        int& mDeleted;
        PostPatchProc* mLater;
    };
    int runs = 0, lateRuns = 0, deleted = 0, lateDeleted = 0;
    Counting late(lateRuns, lateDeleted, nullptr);
    RemapDir* remap = NewRemapDir();
    auto* proc = new Counting(runs, deleted, &late);
    remap->AddPostPatchProc(proc, true);
    remap->AddPostPatchProc(proc, true);
    remap->AddPostPatchProc(nullptr, true);
    EXPECT_EQ(remap->CloneRef(nullptr), nullptr);
    remap->DeleteThis();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(lateRuns, 1);
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(lateDeleted, 0);
}
} // namespace
