// The material editor's side that needs no widget: the master dialog of ClassDesc2::CreateParamDlgs, with a
// rollup maker of the test's own in place of the host's Qt library.
#include "test_objects.h"

#include <hostcore/RollupMaker.h>
#include <hostsdk/ClassDesc.h>
#include <hostsdk/IParamBlock2.h>
#include <hostsdk/ParamDlg.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// The log that every LoggingDlg appends to. The first test clears it just before CreateParamDlgs,
// so the order of its entries is exactly the order of the master's calls into its dialogs.
std::vector<std::string> gLog;

// A dialog that logs what it is told; on deletion it may take itself out of its master, as plug-in
// dialogs do.
class LoggingDlg final : public ParamDlg
{
public:
    // When leaveOnDelete is given, DeleteThis also takes the dialog out of that master. This lets
    // the test check that the master copes with a dialog leaving while the master itself is
    // deleting its dialogs.
    LoggingDlg(std::string name, IAutoMParamDlg* leaveOnDelete = nullptr)
        : mName(std::move(name)), mMaster(leaveOnDelete)
    {
    }
    Class_ID ClassID() override { return Class_ID(1, 2); }
    void SetThing(ReferenceTarget*) override { gLog.push_back(mName + " thing"); }
    ReferenceTarget* GetThing() override { return nullptr; }
    void SetTime(TimeValue t) override { gLog.push_back(mName + " time " + std::to_string(t)); }
    void ReloadDialog() override { gLog.push_back(mName + " reload"); }
    void ActivateDlg(BOOL) override {}
    void DeleteThis() override
    {
        // The deletion is logged before the dialog leaves its master. Nothing touches a member
        // after delete this.
        gLog.push_back(mName + " deleted");
        if (mMaster)
            mMaster->DeleteDlg(this);
        delete this;
    }

private:
    std::string mName;
    IAutoMParamDlg* mMaster;
};

// Stands in for the host's rollup maker. Each block rollup is a LoggingDlg named after the block's
// ID. With blocks 1 and 3 asking for a Qt rollup, the log holds "block 1" and "block 3" but never
// "block 2".
class BlockRollups final : public HostCore::RollupMaker
{
public:
    ParamDlg* MakeBlockRollup(ClassDesc2&, IMtlParams&, ReferenceMaker&, IParamBlock2& block) override
    {
        return new LoggingDlg("block " + std::to_string(block.ID()));
    }
    // The expected log has no "coordinates" entry, so no UV generator dialog is made for the
    // test's object.
    ParamDlg* MakeUVGenDlg(UVGen&, IMtlParams&) override { return new LoggingDlg("coordinates"); }
};

// An editor with nowhere to put pages: page calls are ignored and GetMtlEditorRollup returns null,
// so dialogs are built without any editor window.
class NoEditor final : public IMtlParams
{
public:
    void AddRollupPage(QWidget&, const MCHAR*, DWORD, int) override {}
    void DeleteRollupPage(QWidget&) override {}
    IRollupWindow* GetMtlEditorRollup() override { return nullptr; }
};

// A minimal class. Create returns null, so the test's blocks come from MakeAutoParamBlocks on a
// TestNode rather than from an instance of the class.
struct PanelClass : ClassDesc2
{
    int IsPublic() override { return 0; }
    void* Create(BOOL) override { return nullptr; }
    const MCHAR* ClassName() override { return L"Panel Test"; }
    SClass_ID SuperClassID() override { return 0x7E57; }
    Class_ID ClassID() override { return Class_ID(0x7E57, 1); }
    const MCHAR* Category() override { return L""; }
};

TEST(MaterialEditorSide, TheMasterHoldsTheQtRollupsOfTheObjectsBlocksAndTheDialogsItIsGiven)
{
    PanelClass cd;
    // Three blocks; the first and third ask for a Qt rollup, the second for none.
    ParamBlockDesc2 first(1, L"first", 0, &cd, P_AUTO_CONSTRUCT | P_AUTO_UI_QT, 0, p_end);
    ParamBlockDesc2 plain(2, L"plain", 0, &cd, P_AUTO_CONSTRUCT, 1, p_end);
    ParamBlockDesc2 third(3, L"third", 0, &cd, P_AUTO_CONSTRUCT | P_AUTO_UI_QT, 2, p_end);
    ParamBlockDesc2 unused(4, L"unused", 0, &cd, P_AUTO_UI_QT, p_end); // the object has no such block
    auto* object = new TestNode(3);
    // Builds only the blocks flagged P_AUTO_CONSTRUCT, so "unused" is never made and gets no
    // rollup.
    cd.MakeAutoParamBlocks(object);

    BlockRollups maker;
    // The maker is a local, so it is set back to null before the test ends, which keeps later code
    // from reaching a destroyed object.
    HostCore::SetRollupMaker(&maker);
    NoEditor editor;
    gLog.clear();
    IAutoMParamDlg* master = cd.CreateParamDlgs(nullptr, &editor, object);
    ASSERT_NE(master, nullptr);
    EXPECT_EQ(master->ClassID(), cd.ClassID());
    EXPECT_EQ(master->GetThing(), object);
    EXPECT_EQ(master->NumDlgs(), 0) << "the class's rollups are the master's own, not added dialogs";

    master->AddDlg(new LoggingDlg("inputs", master));
    ParamDlg* kept = new LoggingDlg("kept");
    master->AddDlg(kept);
    // Adding the same dialog twice counts once: NumDlgs is 2, not 3.
    master->AddDlg(kept);
    EXPECT_EQ(master->NumDlgs(), 2);
    // SetTime reaches the block rollups first and then the added dialogs in the order added: block
    // 1, block 3, inputs, kept.
    master->SetTime(160);
    // DeleteDlg only removes "kept": no "kept deleted" entry appears, "kept" gets no reload, and
    // the test still owns it until its DeleteThis below.
    master->DeleteDlg(kept);
    EXPECT_EQ(master->NumDlgs(), 1);
    master->ReloadDialog();
    // Deletes the block rollups and "inputs". The DeleteDlg call that "inputs" makes on the master
    // from inside this teardown still leaves exactly one "inputs deleted" in the log.
    master->DeleteThis();
    HostCore::SetRollupMaker(nullptr);

    const std::vector<std::string> expected{
        "block 1 time 160", "block 3 time 160", "inputs time 160", "kept time 160",   "block 1 reload",
        "block 3 reload",   "inputs reload",    "block 1 deleted", "block 3 deleted", "inputs deleted"};
    EXPECT_EQ(gLog, expected);
    kept->DeleteThis();
    object->DeleteMe();
}

// With no rollup maker installed, CreateParamDlgs still returns a master, and a UV generator's
// CreateParamDlg returns null.
TEST(MaterialEditorSide, WithoutTheQtLibraryNoPageIsMade)
{
    PanelClass cd;
    ParamBlockDesc2 block(1, L"block", 0, &cd, P_AUTO_CONSTRUCT | P_AUTO_UI_QT, 0, p_end);
    auto* object = new TestNode(1);
    cd.MakeAutoParamBlocks(object);
    NoEditor editor;
    HostCore::SetRollupMaker(nullptr);
    IAutoMParamDlg* master = cd.CreateParamDlgs(nullptr, &editor, object);
    UVGen* uv = GetNewDefaultUVGen();
    EXPECT_EQ(uv->CreateParamDlg(nullptr, &editor), nullptr);
    // Releases the generator made by GetNewDefaultUVGen, since no one else holds it.
    uv->MaybeAutoDelete();
    ASSERT_NE(master, nullptr);
    master->DeleteThis();
    object->DeleteMe();
}
} // namespace
