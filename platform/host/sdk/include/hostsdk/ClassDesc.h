#pragma once
// Class descriptors: through them the host lists a plug-in's classes and creates their objects. A
// descriptor lives as long as its module and is used on the host's main thread. The interfaces it lists
// (AddInterface) are not owned.
#include <hostsdk/HostText.h>
#include <hostsdk/MaxTypes.h>
#include <hostsdk/ParamBlockDesc2.h>

#include <vector>

class ActionTable;
class FPInterface;
class ILoad;
class IParamBlock2;
class IAutoMParamDlg;
class IMtlParams;
class ISave;
class Interface;
class ParamBlockDesc2;
class ParamMap2UserDlgProc;
class ReferenceMaker;
class ReferenceTarget;
namespace MaxSDK {
class QMaxParamBlockWidget;
}

class ClassDesc
{
public:
    ClassDesc() = default;
    ClassDesc(const ClassDesc&) = delete;
    ClassDesc& operator=(const ClassDesc&) = delete;
    virtual ~ClassDesc() = default;

    virtual int IsPublic() = 0;
    // The new object as the host takes it: a GUP* for global utility plug-ins, an Animatable* for every other
    // class (convert to that base before returning it as void*). The host owns it.
    virtual void* Create(BOOL loading = FALSE) = 0;
    virtual const MCHAR* ClassName() = 0;
    virtual SClass_ID SuperClassID() = 0;
    virtual Class_ID ClassID() = 0;
    virtual const MCHAR* Category() = 0;

    virtual BOOL OkToCreate(Interface*) { return TRUE; }
    virtual BOOL HasClassParams() { return FALSE; }
    virtual BOOL IsManipulator() { return FALSE; }
    virtual const MCHAR* InternalName() { return nullptr; }
    virtual HINSTANCE HInstance() { return nullptr; }
    virtual Class_ID SubClassID() { return Class_ID(); }

    virtual int NumActionTables() { return 0; }
    virtual ActionTable* GetActionTable(int) { return nullptr; }

    // Class data, saved with every scene when NeedsToSave answers TRUE.
    virtual BOOL NeedsToSave() { return FALSE; }
    virtual IOResult Save(ISave*) { return IO_OK; }
    virtual IOResult Load(ILoad*) { return IO_OK; }

    virtual int NumInterfaces() const { return static_cast<int>(mInterfaces.size()); }
    virtual FPInterface* GetInterfaceAt(int i) const;
    virtual FPInterface* GetInterface(Interface_ID id);
    virtual void AddInterface(FPInterface* fpi);
    virtual void ClearInterfaces() { mInterfaces.clear(); }

private:
    std::vector<FPInterface*> mInterfaces;
};

// A class descriptor with parameter-block descriptors. Block descriptors register themselves here when
// they are built (AddParamBlockDesc) and unregister when destroyed; the list does not own them.
// A new object of the listed class with that super class and id (see <hostcore/ClassDirectory.h>), made
// through its descriptor's Create; null when no such class is listed or it makes none. The caller owns the
// object (references decide its life from then on).
void* CreateInstance(SClass_ID superID, Class_ID classID);

class ClassDesc2 : public ClassDesc
{
public:
    ~ClassDesc2() override;

    int NumParamBlockDescs() const { return static_cast<int>(mBlockDescs.size()); }
    ParamBlockDesc2* GetParamBlockDesc(int i) const;
    // The first descriptor registered with that block id, or null.
    ParamBlockDesc2* GetParamBlockDescByID(BlockID id) const;
    ParamBlockDesc2* GetParamBlockDescByName(const MCHAR* name) const;
    void AddParamBlockDesc(ParamBlockDesc2* pbd);
    void RemoveParamBlockDesc(ParamBlockDesc2* pbd);

    // Makes a block of each auto-constructed descriptor (P_AUTO_CONSTRUCT) and installs it as the owner's
    // reference that the descriptor names.
    void MakeAutoParamBlocks(ReferenceMaker* owner);
    // Asks the shown parameter maps of that block to show parameter id again (-1: every parameter). Counted
    // for the host (HostCore::InvalidatedUI); the Qt rollups show it.
    void InvalidateUI(ParamBlockDesc2* pbd, ParamID id = -1, int tabIndex = -1);
    // The dialog procedure of the block's automatic Win32 rollup; its rollups that are up take it at once
    // (see <hostsdk/IParamMap2.h>).
    void SetUserDlgProc(ParamBlockDesc2* pbd, ParamMap2UserDlgProc* proc = nullptr);
    // The master dialog of obj in the material editor (see <hostsdk/ParamDlg.h>), holding the rollups of
    // obj's blocks whose descriptors ask for one, in the order the descriptors were registered: a Win32
    // rollup (P_AUTO_UI, see <hostsdk/IParamMap2.h>) or a Qt rollup (P_AUTO_UI_QT) made through
    // CreateQtWidget. Deleted through its DeleteThis.
    IAutoMParamDlg* CreateParamDlgs(HWND hwMtlEdit, IMtlParams* imp, ReferenceTarget* obj);

    // The Qt rollup for one parameter block; the title, rollup flags and category are out-arguments.
    virtual MaxSDK::QMaxParamBlockWidget* CreateQtWidget(ReferenceMaker& owner, IParamBlock2& paramBlock,
                                                         MapID paramMapID, MSTR& rollupTitle,
                                                         int& rollupFlags, int& rollupCategory)
    {
        (void)owner, (void)paramBlock, (void)paramMapID, (void)rollupTitle, (void)rollupFlags,
            (void)rollupCategory;
        return nullptr;
    }

private:
    std::vector<ParamBlockDesc2*> mBlockDescs;
};
