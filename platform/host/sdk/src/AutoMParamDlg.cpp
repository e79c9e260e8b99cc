// The master dialog a class descriptor makes for an object in the material editor, and the hook through
// which the host's Qt library makes the pages that are widgets.
#include "Win32Rollup.h"

#include <hostcore/RollupMaker.h>
#include <hostsdk/ClassDesc.h>
#include <hostsdk/IParamBlock2.h>
#include <hostsdk/ParamDlg.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {
HostCore::RollupMaker* gRollupMaker = nullptr;

class AutoMParamDlg final : public IAutoMParamDlg
{
public:
    AutoMParamDlg(ClassDesc2& classDesc, ReferenceTarget* thing) : mClassDesc(classDesc), mThing(thing) {}

    Class_ID ClassID() override { return mClassDesc.ClassID(); }
    ReferenceTarget* GetThing() override { return mThing; }
    void SetThing(ReferenceTarget* thing) override
    {
        mThing = thing;
        ForEach([thing](ParamDlg* dlg) { dlg->SetThing(thing); });
    }
    void SetTime(TimeValue t) override
    {
        ForEach([t](ParamDlg* dlg) { dlg->SetTime(t); });
    }
    void ReloadDialog() override
    {
        ForEach([](ParamDlg* dlg) { dlg->ReloadDialog(); });
    }
    void ActivateDlg(BOOL onOff) override
    {
        ForEach([onOff](ParamDlg* dlg) { dlg->ActivateDlg(onOff); });
    }

    // A dialog may take itself, or others, out of the master while it is deleted: the lists are emptied
    // before any dialog goes.
    void DeleteThis() override
    {
        const std::vector<ParamDlg*> rollups = std::exchange(mRollups, {});
        const std::vector<ParamDlg*> dlgs = std::exchange(mDlgs, {});
        for (ParamDlg* dlg : rollups)
            dlg->DeleteThis();
        for (ParamDlg* dlg : dlgs)
            dlg->DeleteThis();
        delete this;
    }

    int NumDlgs() override { return static_cast<int>(mDlgs.size()); }
    ParamDlg* GetDlg(int i) override
    {
        return i >= 0 && i < NumDlgs() ? mDlgs[static_cast<std::size_t>(i)] : nullptr;
    }
    void AddDlg(ParamDlg* dlg) override
    {
        if (dlg && dlg != this && std::find(mDlgs.begin(), mDlgs.end(), dlg) == mDlgs.end())
            mDlgs.push_back(dlg);
    }
    void DeleteDlg(ParamDlg* dlg) override
    {
        mDlgs.erase(std::remove(mDlgs.begin(), mDlgs.end(), dlg), mDlgs.end());
    }

    void AddRollup(ParamDlg* dlg) { mRollups.push_back(dlg); }

private:
    // Over copies: a dialog called here may change the lists.
    template <class F> void ForEach(F f)
    {
        for (ParamDlg* dlg : std::vector<ParamDlg*>(mRollups))
            f(dlg);
        for (ParamDlg* dlg : std::vector<ParamDlg*>(mDlgs))
            f(dlg);
    }

    ClassDesc2& mClassDesc;
    ReferenceTarget* mThing;
    std::vector<ParamDlg*> mRollups; // the rollups of the class's blocks, made here
    std::vector<ParamDlg*> mDlgs;    // the dialogs the object added
};

// The block of obj made from that descriptor, or null.
IParamBlock2* BlockOf(ReferenceTarget& obj, ParamBlockDesc2* desc)
{
    for (int i = 0; i < obj.NumRefs(); ++i)
        if (auto* block = dynamic_cast<IParamBlock2*>(obj.GetReference(i)); block && block->GetDesc() == desc)
            return block;
    return nullptr;
}
} // namespace

namespace HostCore {
void SetRollupMaker(RollupMaker* maker)
{
    gRollupMaker = maker;
}

RollupMaker* GetRollupMaker()
{
    return gRollupMaker;
}
} // namespace HostCore

IAutoMParamDlg* ClassDesc2::CreateParamDlgs(HWND, IMtlParams* imp, ReferenceTarget* obj)
{
    auto* master = new AutoMParamDlg(*this, obj);
    if (!imp || !obj)
        return master;
    // Over a copy: making a rollup may register descriptors.
    for (ParamBlockDesc2* desc : std::vector<ParamBlockDesc2*>(mBlockDescs)) {
        IParamBlock2* block = BlockOf(*obj, desc);
        ParamDlg* rollup = nullptr;
        if (block && (desc->flags & P_AUTO_UI))
            rollup = HostSdk::Details::MakeWin32Rollup(*this, *imp, *block);
        else if (block && (desc->flags & P_AUTO_UI_QT) && gRollupMaker)
            rollup = gRollupMaker->MakeBlockRollup(*this, *imp, *obj, *block);
        if (rollup)
            master->AddRollup(rollup);
    }
    return master;
}
