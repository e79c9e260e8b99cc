#pragma once
// A texture map whose panel is made as texture maps make theirs: the master dialog of its class (with the
// Qt rollups of its blocks) and the host's "Coordinates" page of its UV generator. Its UV generator is
// reference 0 and its class's auto-constructed block reference 1.
#include <hostsdk/ClassDesc.h>
#include <hostsdk/IParamBlock2.h>
#include <hostsdk/MtlBase.h>
#include <hostsdk/ParamDlg.h>

class PanelMap : public Texmap
{
public:
    explicit PanelMap(ClassDesc2& classDesc) : mClassDesc(classDesc)
    {
        classDesc.MakeAutoParamBlocks(this);
        ReplaceReference(0, GetNewDefaultUVGen());
    }

    Class_ID ClassID() override { return mClassDesc.ClassID(); }
    void GetClassName(MSTR& s) override { s = MSTR(mClassDesc.ClassName()); }
    int NumRefs() override { return 2; }
    RefTargetHandle GetReference(int i) override
    {
        return i == 0 ? static_cast<ReferenceTarget*>(mUV) : i == 1 ? mBlock : nullptr;
    }
    RefResult NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, RefMessage, BOOL) override
    {
        return REF_SUCCEED;
    }
    int NumParamBlocks() override { return 1; }
    IParamBlock2* GetParamBlock(int i) override { return i == 0 ? mBlock : nullptr; }
    void Update(TimeValue, Interval&) override {}
    void Reset() override {}
    Interval Validity(TimeValue) override { return FOREVER; }
    ParamDlg* CreateParamDlg(HWND window, IMtlParams* editor) override
    {
        IAutoMParamDlg* master = mClassDesc.CreateParamDlgs(window, editor, this);
        if (ParamDlg* coordinates = mUV ? mUV->CreateParamDlg(window, editor) : nullptr)
            master->AddDlg(coordinates);
        return master;
    }

protected:
    void SetReference(int i, RefTargetHandle target) override
    {
        if (i == 0)
            mUV = dynamic_cast<UVGen*>(target);
        else if (i == 1)
            mBlock = dynamic_cast<IParamBlock2*>(target);
    }

private:
    ClassDesc2& mClassDesc;
    UVGen* mUV = nullptr;
    IParamBlock2* mBlock = nullptr;
};
