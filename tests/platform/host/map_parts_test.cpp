/*
 * Checks the parts a texture map is built from, as the host supplies them: the default UV
 * generator and texture output with their parameter blocks and class entries, the class
 * directory's rule of one description per id, bitmaps made through the manager with their size and
 * type limits, path splitting and joining, and hold suspension counting. Each test releases what
 * it made and checks that the live counters fall back to zero, so a leaked object fails the test.
 */
#include "test_objects.h"

#include <hostcore/AssertionLog.h>
#include <hostcore/ClassDirectory.h>
#include <hostsdk/Bitmap.h>
#include <hostsdk/Hold.h>
#include <hostsdk/IParamBlock2.h>
#include <hostsdk/Path.h>

#include <gtest/gtest.h>

namespace {
TEST(MapParts, TheHostsUVGeneratorAndTextureOutputCarryTheirBlocks)
{
    // The owner holds the generator at reference 0 and the output at reference 1, which keeps both
    // alive during the test. Its heard list shows which target sent each message that reached it.
    auto* owner = new TestNode(2);
    UVGen* uv = GetNewDefaultUVGen();
    TextureOutput* output = GetNewDefaultTextureOutput();
    owner->ReplaceReference(0, uv);
    owner->ReplaceReference(1, output);

    IParamBlock2* coordinates = uv->GetParamBlock(0);
    ASSERT_NE(coordinates, nullptr);
    // IndextoID turns the block position into the parameter id that GetFloat needs, because the
    // block is addressed by id rather than by index.
    EXPECT_EQ(coordinates->GetFloat(coordinates->IndextoID(2)), 1.0f); // U tiling
    uv->SetMapChannel(3);
    EXPECT_EQ(uv->GetMapChannel(), 3);
    EXPECT_EQ(owner->heard.back().target, uv) << "a block's change reaches the map holding the generator";
    EXPECT_EQ(output->GetOutputLevel(0), 1.0f);
    output->SetOutputLevel(0, 0.5f);
    // Reset has to bring the level back to 1.0 after it was set to 0.5, which shows that it
    // restores the default and does not keep the last value.
    output->Reset();
    EXPECT_EQ(output->GetOutputLevel(0), 1.0f);

    // Both are listed classes: a scene can make them by id.
    for (MtlBase* part : std::initializer_list<MtlBase*>{uv, output}) {
        ClassDesc* desc = HostCore::FindClass(part->SuperClassID(), part->ClassID());
        ASSERT_NE(desc, nullptr);
        EXPECT_TRUE(HostCore::IsBuiltInClass(desc));
        // CreateInstance returns void*, so the pointer goes through Animatable before its ClassID
        // is compared with the part's. MaybeAutoDelete then releases the new instance, which
        // nothing references.
        auto* made = static_cast<Animatable*>(CreateInstance(part->SuperClassID(), part->ClassID()));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->ClassID(), part->ClassID());
        dynamic_cast<ReferenceTarget*>(made)->MaybeAutoDelete();
    }
    // Deleting the owner drops both references. sLive at zero shows that no TestNode was left
    // behind.
    owner->DeleteMe();
    EXPECT_EQ(TestNode::sLive, 0);
}

TEST(MapParts, ClassesAreListedOncePerIdAndGoWhenRemoved)
{
    // Both instances report the same super class and class id, so the directory accepts desc and
    // refuses twin.
    struct Desc : ClassDesc2
    {
        int IsPublic() override { return 1; }
        void* Create(BOOL) override { return static_cast<Animatable*>(new TestMap); }
        const MCHAR* ClassName() override { return L"Test Map"; }
        SClass_ID SuperClassID() override { return TEXMAP_CLASS_ID; }
        Class_ID ClassID() override { return Class_ID(0x11, 0x22); }
        const MCHAR* Category() override { return L""; }
    } desc, twin;
    ASSERT_TRUE(HostCore::AddClass(&desc));
    EXPECT_FALSE(HostCore::AddClass(&twin));
    // A name lookup finds the description that was registered, not the refused twin.
    EXPECT_EQ(HostCore::FindClassByName(L"Test Map"), &desc);
    auto* map = static_cast<TestMap*>(
        static_cast<Animatable*>(CreateInstance(TEXMAP_CLASS_ID, Class_ID(0x11, 0x22))));
    ASSERT_NE(map, nullptr);
    map->MaybeAutoDelete();
    // After RemoveClass the id is unknown, so CreateInstance yields null. The map made earlier is
    // already released, so sLive can reach zero.
    HostCore::RemoveClass(&desc);
    EXPECT_EQ(CreateInstance(TEXMAP_CLASS_ID, Class_ID(0x11, 0x22)), nullptr);
    EXPECT_EQ(TestMap::sLive, 0);
}

TEST(MapParts, BitmapsOfUsableSizesOnly)
{
    // A 4x2 bitmap of 64-bit colours, so one row holds four BMM_Color_64 pixels.
    BitmapInfo info;
    info.SetType(BMM_TRUE_64);
    info.SetWidth(4);
    info.SetHeight(2);
    Bitmap* bitmap = TheManager->Create(&info);
    ASSERT_NE(bitmap, nullptr);
    // Row 1 is written in full. A red value of 0x12AB needs more than 8 bits, so reading it back
    // unchanged shows that the channels keep 16 bits. The two middle pixels stay zero.
    const BMM_Color_64 row[4] = {{0x12AB, 1, 2, 3}, {}, {}, {4, 5, 6, 7}};
    EXPECT_EQ(bitmap->PutPixels(0, 1, 4, row), 1);
    BMM_Color_64 back[4];
    EXPECT_EQ(bitmap->Storage()->GetPixels(0, 1, 4, back), 1);
    EXPECT_EQ(back[0].r, 0x12AB);
    EXPECT_EQ(back[3].a, 7);
    // Reading four pixels from x=1 would need x up to 4 in a row of width 4, so the call returns
    // 0. In the same way, y=2 lies past the last row of a bitmap 2 high.
    EXPECT_EQ(bitmap->GetPixels(1, 1, 4, back), 0) << "past the row";
    EXPECT_EQ(bitmap->GetPixels(0, 2, 1, back), 0);
    EXPECT_EQ(TheManager->LiveBitmaps(), 1u);
    bitmap->DeleteThis();

    // The manager must refuse every case: zero width, the largest WORD size in both directions,
    // and a type value it does not accept. LiveBitmaps staying at zero shows that none of them
    // left a bitmap behind.
    for (auto [width, height, type] :
         {std::tuple{0, 4, BMM_TRUE_32}, std::tuple{65535, 65535, BMM_TRUE_64}, std::tuple{4, 4, 99}}) {
        info.SetType(type);
        info.SetWidth(static_cast<WORD>(width));
        info.SetHeight(static_cast<WORD>(height));
        EXPECT_EQ(TheManager->Create(&info), nullptr) << width << "x" << height << " type " << type;
    }
    EXPECT_EQ(TheManager->LiveBitmaps(), 0u);
}

TEST(MapParts, PathsSplitOnEitherSeparator)
{
    // The source mixes backslash and slash. Both count as separators, so the leaf and the parent
    // split at the last separator of either kind.
    MaxSDK::Util::Path path(L"C:\\packages/wood\\oak.vrlar");
    EXPECT_EQ(MaxSDK::Util::Path(path).StripToLeaf().GetString(), MSTR(L"oak.vrlar"));
    EXPECT_EQ(MaxSDK::Util::Path(path).RemoveLeaf().GetString(), MSTR(L"C:\\packages/wood"));
    // Append inserts a backslash only when the path does not already end in one, so both forms
    // give the same joined path.
    EXPECT_EQ(MaxSDK::Util::Path(L"C:\\a").Append(L"b.txt").GetString(), MSTR(L"C:\\a\\b.txt"));
    EXPECT_EQ(MaxSDK::Util::Path(L"C:\\a\\").Append(L"b.txt").GetString(), MSTR(L"C:\\a\\b.txt"));
    EXPECT_TRUE(MaxSDK::Util::Path().IsEmpty());
    EXPECT_FALSE(MaxSDK::Util::Path().Exists());
    EXPECT_FALSE(MaxSDK::Util::Path(L"\\no\\such\\file").Exists());
    // Exists consults the file system, so this line relies on a rooted \tmp being reachable where
    // the tests run.
    EXPECT_TRUE(MaxSDK::Util::Path(L"\\tmp").Exists());
}

TEST(MapParts, HoldSuspensionsNest)
{
    // Suspensions are counted. Two Suspend calls need two Resume calls before IsSuspended turns
    // false, and a third Resume leaves the count at zero instead of going below it.
    theHold.Suspend();
    theHold.Suspend();
    theHold.Resume();
    EXPECT_TRUE(theHold.IsSuspended());
    theHold.Resume();
    EXPECT_FALSE(theHold.IsSuspended());
    theHold.Resume();
    EXPECT_FALSE(theHold.IsSuspended());
    // No Begin was ever called, so nothing is being held even after all the suspend and resume
    // calls.
    EXPECT_FALSE(theHold.Holding());
}
} // namespace
