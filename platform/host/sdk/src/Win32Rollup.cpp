// The automatic Win32 rollup of a block in an object's master dialog.
#include "Win32Rollup.h"

#include <hostcore/ParamMaps.h>
#include <hostcore/RollupMaker.h>
#include <hostsdk/ClassDesc.h>
#include <hostsdk/CoreInterface.h>
#include <hostsdk/IParamBlock2.h>
#include <hostsdk/ParamDlg.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace HostSdk::Details {
namespace {
// The dialog holds the parameter map; deleting it removes the page, then destroys the map (and, with the
// last map that uses it, the plug-in's procedure).
class Win32RollupDlg final : public ParamDlg
{
public:
    Win32RollupDlg(ClassDesc2& classDesc, IMtlParams& editor, IParamMap2& map)
        : mClassDesc(classDesc), mMap(&map), mDesc(map.GetDesc())
    {
        if (HostCore::RollupMaker* maker = HostCore::GetRollupMaker())
            mView = maker->ShowDialog(editor, map.GetHWnd(), HostCore::ParamMapTitle(&map).c_str(),
                                      static_cast<DWORD>(mDesc->rollup_flags), ROLLUP_CAT_STANDARD);
    }

    Class_ID ClassID() override { return mClassDesc.ClassID(); }
    ReferenceTarget* GetThing() override
    {
        IParamBlock2* block = Map() ? mMap->GetParamBlock() : nullptr;
        return block ? dynamic_cast<ReferenceTarget*>(block->GetOwner()) : nullptr;
    }
    // Another object of the class: the map shows its block.
    void SetThing(ReferenceTarget* thing) override
    {
        for (int i = 0; thing && Map() && i < thing->NumRefs(); ++i)
            if (auto* block = dynamic_cast<IParamBlock2*>(thing->GetReference(i));
                block && block->GetDesc() == mDesc)
                mMap->SetParamBlock(block);
    }
    void SetTime(TimeValue t) override
    {
        mTime = t;
        ReloadDialog();
    }
    void ReloadDialog() override
    {
        if (!Map())
            return;
        mMap->Invalidate();
        if (ParamMap2UserDlgProc* proc = mMap->GetUserDlgProc())
            proc->Update(mTime);
    }
    void ActivateDlg(BOOL) override {}
    void DeleteThis() override
    {
        mView.reset();
        HostCore::DestroyParamMap(mMap);
        delete this;
    }

private:
    // The map, unless the host destroyed it by other means.
    IParamMap2* Map() const
    {
        const std::vector<IParamMap2*> live = HostCore::ParamMaps();
        return std::find(live.begin(), live.end(), mMap) != live.end() ? mMap : nullptr;
    }

    ClassDesc2& mClassDesc;
    IParamMap2* mMap;
    ParamBlockDesc2* mDesc;
    std::unique_ptr<HostCore::RollupMaker::DialogView> mView;
    TimeValue mTime = GetCOREInterface()->GetTime();
};
} // namespace

ParamDlg* MakeWin32Rollup(ClassDesc2& classDesc, IMtlParams& editor, IParamBlock2& block)
{
    IParamMap2* map = HostCore::CreateAutoParamMap(block);
    return map ? new Win32RollupDlg(classDesc, editor, *map) : nullptr;
}
} // namespace HostSdk::Details
