// The host's asset tracking over EnumAuxFiles: each object is asked once, missing files are told apart,
// and accessors point objects at other files.
#include "saved_node.h"
#include "test_support.h"

#include <hostcore/AssetTracking.h>
#include <hostcore/Scene.h>
#include <win32/Paths.h>

#include <gtest/gtest.h>

namespace {
using MaxSDK::AssetManagement::AssetUser;
using MaxSDK::AssetManagement::IAssetAccessor;

// first and second both reference mShared through slot 0. Only mShared's file exists in the temp
// folder; first's file does not, and second names no file of its own.
class AssetTrackingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        WriteFile(mFolder.File("shared.png"), "png");
        mShared->file = Win32::WindowsPathFromLinux(mFolder.File("shared.png"));
        mFirst->file = Win32::WindowsPathFromLinux(mFolder.File("missing.png"));
        mFirst->ReplaceReference(0, mShared);
        mSecond->ReplaceReference(0, mShared);
        mScene.Add(L"first", mFirst);
        mScene.Add(L"second", mSecond);
    }
    void TearDown() override
    {
        mScene.Clear();
        // sLive counts the SavedNodes still alive. Clearing the scene must release all three.
        EXPECT_EQ(SavedNode::sLive, 0);
    }

    // Lists the tracked files of first and second as names, with " missing" added to each one not
    // found. For each entry it also checks that the found flag agrees with GetFullFilePath.
    std::vector<std::wstring> Files(DWORD flags = 0)
    {
        std::vector<std::wstring> files;
        // TrackedAssets starts from the two objects and walks their references with the given
        // FILE_ENUM flags.
        for (const HostCore::TrackedAsset& tracked : HostCore::TrackedAssets({mFirst, mSecond}, flags)) {
            MSTR path;
            EXPECT_EQ(tracked.found, tracked.asset.GetFullFilePath(path));
            files.push_back(tracked.asset.GetFileName().ToStdWString() + (tracked.found ? L"" : L" missing"));
        }
        return files;
    }

    TempFolder mFolder;
    HostCore::Scene mScene;
    SavedNode* mFirst = new SavedNode;
    SavedNode* mSecond = new SavedNode;
    SavedNode* mShared = new SavedNode;
};

TEST_F(AssetTrackingTest, AnObjectSharedBySeveralIsAskedOnce)
{
    const std::wstring shared = mShared->file, missing = mFirst->file;
    // Expected order: first's own missing file, then the shared file. The shared file appears
    // once, even though both objects reach it.
    EXPECT_EQ(Files(), (std::vector<std::wstring>{missing + L" missing", shared}));
    EXPECT_EQ(Files(), (std::vector<std::wstring>{missing + L" missing", shared}))
        << "each walk starts afresh";
    // With FILE_ENUM_MISSING_ONLY the found shared file drops out of the list.
    EXPECT_EQ(Files(FILE_ENUM_MISSING_ONLY), std::vector<std::wstring>{missing + L" missing"});

    // Without the visited check the marks the host's walks left are ignored: an object is asked once per path
    // to it.
    EXPECT_TRUE(mShared->TestAFlag(A_WORK1));
    struct Count : AssetEnumCallback
    {
        void RecordAsset(const AssetUser&) override { ++records; }
        int records = 0;
    } count;
    // Without the visited check there are 3 records: first's missing file, shared reached through
    // first, and shared reached through second. second names no file, and an empty file is never
    // recorded.
    mFirst->EnumAuxFiles(count, FILE_ENUM_ALL);
    mSecond->EnumAuxFiles(count, FILE_ENUM_ALL);
    EXPECT_EQ(count.records, 3);
}

TEST_F(AssetTrackingTest, AccessorsReadAndRepointTheFiles)
{
    std::vector<std::wstring> seen;
    // There is one accessor per tracked file, so 2 here. Repointing the shared file's accessor
    // writes straight into mShared->file.
    HostCore::VisitAssetAccessors({mFirst, mSecond}, [&](IAssetAccessor& accessor) {
        seen.push_back(accessor.GetAsset().GetFileName().ToStdWString());
        EXPECT_EQ(accessor.GetAssetType(), MaxSDK::AssetManagement::kBitmapAsset);
        EXPECT_TRUE(accessor.IsInputAsset());
        EXPECT_EQ(std::wstring(accessor.GetAssetDesc()), L"Saved node file");
        EXPECT_EQ(accessor.GetAssetClientDesc(), nullptr);
        if (accessor.GetAsset().GetFileName() == MSTR(mShared->file)) {
            EXPECT_TRUE(accessor.SetAsset(AssetUser(MSTR(L"\\elsewhere.png"), accessor.GetAssetType())));
        }
    });
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(mShared->file, L"\\elsewhere.png");
    // The new path does not exist, so the next walk reports it missing.
    EXPECT_EQ(Files().back(), L"\\elsewhere.png missing");
}

// A default AssetUser has no file name. RecordInputAsset skips it, and it can never resolve to a
// full path.
TEST(AssetUsers, EmptyAssetsAreNotRecordedAndAreNeverFound)
{
    struct Count : AssetEnumCallback
    {
        void RecordAsset(const AssetUser&) override { ++records; }
        int records = 0;
    } count;
    IPathConfigMgr::GetPathConfigMgr()->RecordInputAsset(AssetUser(), count, 0);
    EXPECT_EQ(count.records, 0);
    MSTR path;
    EXPECT_FALSE(AssetUser().GetFullFilePath(path));
}
} // namespace
