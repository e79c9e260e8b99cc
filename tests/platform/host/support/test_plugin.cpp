// A plug-in module for the host's tests. Its texture map "Test Map" has a parameter block with a parameter
// of every type and a mixin interface "ITestEcho" whose functions hand back a value of every type; it clones
// itself with its block and shows its file parameter to the host's asset tracking. A core interface
// "ITestCore" registers itself when the module loads. Some echo functions take in-out and out arguments,
// tables of texts, print to the script listener, or answer a value of the wrong type. Its utility "Test
// Menus" offers an action table of two actions and, while started, shows them in a menu "Test" at the end
// of the main menu bar. TestPluginLeaveRegistrations leaves a notification, a dialog monitor, a main-thread
// task, a menu item showing an action, an action callback, a drop handler, a clip format and a file drop
// type behind, as a careless module would.
#include <hostsdk/ActionTable.h>
#include <hostsdk/ClassDesc.h>
#include <hostsdk/CoreInterface.h>
#include <hostsdk/DialogMonitor.h>
#include <hostsdk/DragAndDrop.h>
#include <hostsdk/GUP.h>
#include <hostsdk/IParamBlock2.h>
#include <hostsdk/Listener.h>
#include <hostsdk/MainThreadTask.h>
#include <hostsdk/MaxException.h>
#include <hostsdk/Menus.h>
#include <hostsdk/MtlBase.h>
#include <hostsdk/PluginApi.h>
#include <windows.h>

#include <memory>

namespace {
// Module handle saved by DllMain on process attach; both class descriptors and TestActions hand it
// to the host, so it is null until the module has been attached.
HINSTANCE gModule = nullptr;
// Count of TestMap objects alive: each constructor adds one, each destructor takes one away, and
// TestPluginLiveMaps reports it, so a test can see whether every map the host made was freed.
int gLiveMaps = 0;

// Both the descriptor and TestMap::ClassID answer this value, so the two must stay equal.
constexpr Class_ID kTestMapClassId(0x7e570001, 0x00000001);
constexpr Interface_ID kEchoInterfaceId(0x7e570002, 0x00000001);

// Parameter IDs run from 0 to 11 in declaration order, and each is the first entry of its
// parameter in gValues. pb_file is also the parameter the asset code reads and writes.
enum ValueParams : ParamID {
    pb_amount,
    pb_count,
    pb_enabled,
    pb_offset,
    pb_position,
    pb_plane,
    pb_tint,
    pb_color,
    pb_label,
    pb_file,
    pb_map,
    pb_size
};

class TestMapClassDesc : public ClassDesc2
{
public:
    int IsPublic() override { return 1; }
    void* Create(BOOL) override;
    const MCHAR* ClassName() override { return L"Test Map"; }
    SClass_ID SuperClassID() override { return TEXMAP_CLASS_ID; }
    Class_ID ClassID() override { return kTestMapClassId; }
    const MCHAR* Category() override { return L"Tests"; }
    const MCHAR* InternalName() override { return L"TestMap"; }
    HINSTANCE HInstance() override { return gModule; }
};

// A function-local static is built on its first call, so gValues and EchoDesc can take its address
// while namespace-scope objects are being initialised and never see an unconstructed descriptor.
TestMapClassDesc& MapClassDesc()
{
    static TestMapClassDesc desc;
    return desc;
}

// Sizes must be powers of two, as an output size is.
struct SizeAccessor : PBAccessor
{
    // Only the x component is checked, after truncation to int. For example, 256 gives 256 & 255 =
    // 0 and passes, and 300 gives 300 & 299 = 256 and throws. A width of 0 or below throws before
    // the bit test. The value itself is never altered.
    void Set(PB2Value& v, ReferenceMaker*, ParamID, int, TimeValue) override
    {
        const int width = static_cast<int>(v.p2->x);
        if (width <= 0 || (width & (width - 1)) != 0)
            throw MAXException(L"Invalid width value passed to size - Values must be a power of two.");
    }
} gSizeAccessor;

// clang-format off
ParamBlockDesc2 gValues(0, L"values", 0, &MapClassDesc(), P_AUTO_CONSTRUCT, 0,
    pb_amount, L"amount", TYPE_FLOAT, P_ANIMATABLE, 0, p_default, 0.5f, p_range, 0.0f, 1.0f, p_end,
    pb_count, L"count", TYPE_INT, 0, 0, p_default, 3, p_range, 0, 10, p_end,
    pb_enabled, L"enabled", TYPE_BOOL, 0, 0, p_default, 1, p_end,
    pb_offset, L"offset", TYPE_POINT2, 0, 0, p_end,
    pb_position, L"position", TYPE_POINT3, 0, 0, p_default, Point3(1, 2, 3), p_end,
    pb_plane, L"plane", TYPE_POINT4, 0, 0, p_end,
    pb_tint, L"tint", TYPE_FRGBA, 0, 0, p_default, AColor(1, 0.5f, 0.25f, 1), p_end,
    pb_color, L"color", TYPE_RGBA, 0, 0, p_end,
    pb_label, L"label", TYPE_STRING, 0, 0, p_default, L"none yet", p_end,
    pb_file, L"file", TYPE_FILENAME, 0, 0, p_assetTypeID, 1, p_end,
    pb_map, L"map", TYPE_TEXMAP, P_SUBANIM, 0, p_end,
    pb_size, L"size", TYPE_POINT2, 0, 0, p_default, Point2(256, 256), p_accessor, &gSizeAccessor, p_end,
    p_end);
// clang-format on

enum EchoFunctions : FunctionID {
    // Function IDs 0 to 15 tie each entry in EchoDesc to its case in _dispatch_fn, so a new
    // function needs the same ID in both places.
    echo_int,
    echo_float,
    echo_bool,
    echo_point2,
    echo_point3,
    echo_point4,
    echo_color,
    echo_acolor,
    echo_text,
    echo_map,
    echo_names,
    echo_fail,
    echo_step,
    echo_join,
    echo_say,
    echo_misfit
};

// Built once, on the first call. TestMapClassDesc::Create adds it to the class descriptor the
// first time a map is made.
FPInterfaceDesc& EchoDesc()
{
    // Builds the single-argument list, named value, that most echo functions take; the type passed
    // in decides whether the argument goes by reference or by value.
    auto one = [](ParamType2 type) { return std::vector<FPParamDef>{{L"value", type, 0, 0}}; };
    // Most echo functions take their argument by reference and return by value. step declares one
    // in-out and one out parameter, while names, fail and misfit take no arguments.
    static FPInterfaceDesc desc(
        kEchoInterfaceId, L"ITestEcho", 0, &MapClassDesc(), FP_MIXIN,
        {{echo_int, L"echoInt", TYPE_INT, one(TYPE_INT_BR), 0, 0},
         {echo_float, L"echoFloat", TYPE_FLOAT, one(TYPE_FLOAT_BR), 0, 0},
         {echo_bool, L"echoBool", TYPE_BOOL, one(TYPE_BOOL_BR), 0, 0},
         {echo_point2, L"echoPoint2", TYPE_POINT2, one(TYPE_POINT2_BR), 0, 0},
         {echo_point3, L"echoPoint3", TYPE_POINT3, one(TYPE_POINT3_BR), 0, 0},
         {echo_point4, L"echoPoint4", TYPE_POINT4, one(TYPE_POINT4_BR), 0, 0},
         {echo_color, L"echoColor", TYPE_RGBA_BV, one(TYPE_RGBA_BV), 0, 0},
         {echo_acolor, L"echoAColor", TYPE_FRGBA, one(TYPE_FRGBA), 0, 0},
         {echo_text, L"echoText", TYPE_TSTR_BV, one(TYPE_TSTR_BR), 0, 0},
         {echo_map, L"echoMap", TYPE_TEXMAP, one(TYPE_TEXMAP), 0, 0},
         {echo_names, L"names", TYPE_TSTR_TAB_BV, {}, 0, 0},
         {echo_fail, L"fail", TYPE_VOID, {}, 0, 0},
         {echo_step,
          L"step",
          TYPE_VOID,
          {{L"count", TYPE_INT_BR, 0, FPP_IN_OUT_PARAM}, {L"where", TYPE_POINT3_BR, 0, FPP_OUT_PARAM}},
          0,
          0},
         {echo_join, L"join", TYPE_TSTR_BV, one(TYPE_TSTR_TAB_BR), 0, 0},
         {echo_say, L"say", TYPE_VOID, one(TYPE_TSTR_BR), 0, 0},
         {echo_misfit, L"misfit", TYPE_INT, {}, 0, 0}});
    return desc;
}

// The map is its own function interface: deriving from FPMixinInterface lets GetInterface hand out
// this very object for the echo interface ID.
class TestMap : public Texmap, public FPMixinInterface
{
public:
    TestMap()
    {
        ++gLiveMaps;
        // Makes the P_AUTO_CONSTRUCT blocks of this descriptor for the map. mBlock is set only
        // through SetReference, so it stays null until a block is referenced there.
        MapClassDesc().MakeAutoParamBlocks(this);
    }
    ~TestMap() override { --gLiveMaps; }

    Class_ID ClassID() override { return kTestMapClassId; }
    void GetClassName(MSTR& s) override { s = MSTR(L"Test Map"); }
    // The parameter block is the only reference, in slot 0. GetReference, GetParamBlock and
    // SetReference all treat every other index as empty.
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int i) override { return i == 0 ? mBlock : nullptr; }
    // Messages from the block are accepted and ignored, since Update, Validity and the rest keep
    // no state derived from it.
    RefResult NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, RefMessage, BOOL) override
    {
        return REF_SUCCEED;
    }
    int NumParamBlocks() override { return 1; }
    IParamBlock2* GetParamBlock(int i) override { return i == 0 ? mBlock : nullptr; }
    void Update(TimeValue, Interval&) override {}
    void Reset() override {}
    Interval Validity(TimeValue) override { return FOREVER; }
    ParamDlg* CreateParamDlg(HWND, IMtlParams*) override { return nullptr; }

    FPInterfaceDesc* GetDesc() override { return &EchoDesc(); }
    using Texmap::GetInterface;
    // The echo ID is answered through the FPMixinInterface base, so the returned pointer addresses
    // that sub-object. Every other ID goes to Texmap.
    BaseInterface* GetInterface(Interface_ID id) override
    {
        return id == kEchoInterfaceId ? static_cast<FPMixinInterface*>(this) : Texmap::GetInterface(id);
    }

protected:
    // dynamic_cast leaves mBlock null when the target is not a parameter block, and a null target
    // clears it.
    void SetReference(int i, RefTargetHandle target) override
    {
        if (i == 0)
            mBlock = dynamic_cast<IParamBlock2*>(target);
    }

    // Arguments are read by position from p->params, in the order EchoDesc declares them, with no
    // check of count or type. Each case loads the result with the type the descriptor names,
    // except misfit.
    FPStatus _dispatch_fn(FunctionID fid, TimeValue, FPValue& result, FPParams* p) override
    {
        switch (fid) {
        case echo_int: result.Load(TYPE_INT, p->params[0].i); break;
        case echo_float: result.Load(TYPE_FLOAT, p->params[0].f); break;
        // A bool argument arrives in the int field and is loaded back as TYPE_BOOL.
        case echo_bool: result.Load(TYPE_BOOL, p->params[0].i); break;
        case echo_point2: result.Load(TYPE_POINT2, *p->params[0].p2); break;
        case echo_point3: result.Load(TYPE_POINT3, *p->params[0].p); break;
        case echo_point4: result.Load(TYPE_POINT4, *p->params[0].p4); break;
        case echo_color: result.Load(TYPE_RGBA_BV, *p->params[0].clr); break;
        case echo_acolor: result.Load(TYPE_FRGBA, *p->params[0].aclr); break;
        case echo_text: result.Load(TYPE_TSTR_BV, *p->params[0].tstr); break;
        case echo_map: result.Load(TYPE_TEXMAP, p->params[0].tex); break;
        case echo_names: {
            // Answers the two names baseColor and normal. The table and both strings are made on
            // the heap and passed to result with Adopt rather than Load.
            auto* names = new Tab<MSTR*>;
            MSTR* items[] = {new MSTR(L"baseColor"), new MSTR(L"normal")};
            names->Append(2, items);
            result.Adopt(TYPE_TSTR_TAB_BV, names);
            break;
        }
        // Throws so callers can test how a failing function surfaces; no result is loaded.
        case echo_fail: throw MAXException(L"Function: fail - as asked");
        // Worked case: a count of 4 comes back as 5 in the caller's variable, and where is
        // overwritten with (1, 2, 3) whatever it held before.
        case echo_step:
            p->params[0].i += 1;
            *p->params[1].p = Point3(1, 2, 3);
            break;
        // Puts a bar before every item but the first. For example, a, b and c give a|b|c, a single
        // item gives itself, and an empty table gives an empty text.
        case echo_join: {
            std::wstring joined;
            for (MSTR* item : *p->params[0].tstr_tab)
                joined += (joined.empty() ? L"" : L"|") + item->ToStdWString();
            result.LoadPtr(TYPE_TSTR_BV, new MSTR(joined));
            break;
        }
        // Writes said, the text and a newline, then no line end with nothing after it, so the
        // listener's output ends mid-line.
        case echo_say: mprintf(L"said %s\n%s", p->params[0].tstr->data(), L"no line end"); break;
        // The descriptor declares an int result but a float is loaded here, so a caller that
        // trusts the descriptor gets a value of another type.
        case echo_misfit: result.Load(TYPE_FLOAT, 1.0f); break;
        // IDs outside the sixteen declared ones report FPS_NO_SUCH_FUNCTION instead of throwing.
        default: return FPS_NO_SUCH_FUNCTION;
        }
        return FPS_OK;
    }

public:
    // Create gives a fresh map with a new block of its own. ReplaceReference swaps that block for
    // the remapped clone of this one before BaseClone copies the base state. AddEntry then records
    // this map against its copy in remap.
    RefTargetHandle Clone(RemapDir& remap) override
    {
        // Create turns an Animatable* into void*, so the pointer must be cast back through
        // Animatable* before the downcast to TestMap.
        auto* copy = static_cast<TestMap*>(static_cast<Animatable*>(MapClassDesc().Create(FALSE)));
        copy->ReplaceReference(0, remap.CloneRef(mBlock));
        BaseClone(this, copy, remap);
        remap.AddEntry(this, copy);
        return copy;
    }

    void EnumAuxFiles(AssetEnumCallback& callback, DWORD flags) override
    {
        // When FILE_ENUM_CHECK_AWORK1 is set, a map already flagged A_WORK1 is skipped entirely,
        // including the base class's files.
        if ((flags & FILE_ENUM_CHECK_AWORK1) && TestAFlag(A_WORK1))
            return;
        // With the accessor flag set, the callback must be an IEnumAuxAssetsCallback, as the
        // static_cast assumes. The accessor lives on the stack only for the DeclareAsset call.
        // Without the flag, the file is recorded as an input asset through the path manager.
        if (mBlock && (flags & FILE_ENUM_ACCESSOR_INTERFACE)) {
            FileAccessor accessor(*mBlock);
            static_cast<IEnumAuxAssetsCallback&>(callback).DeclareAsset(accessor);
        } else if (mBlock) {
            IPathConfigMgr::GetPathConfigMgr()->RecordInputAsset(mBlock->GetAssetUser(pb_file), callback,
                                                                 flags);
        }
        // The base class then enumerates its own files, even when no block exists.
        Texmap::EnumAuxFiles(callback, flags);
    }

private:
    // The file parameter as the asset tracking changes it.
    class FileAccessor final : public MaxSDK::AssetManagement::IAssetAccessor
    {
    public:
        // Holds a reference to the block, so it must not outlive it; it is made and used within a
        // single EnumAuxFiles call.
        explicit FileAccessor(IParamBlock2& block) : mBlock(block) {}
        MaxSDK::AssetManagement::AssetUser GetAsset() const override { return mBlock.GetAssetUser(pb_file); }
        bool SetAsset(const MaxSDK::AssetManagement::AssetUser& asset) override
        {
            // Writes the new asset at time 0 and reports whether the block took it.
            return mBlock.SetValue(pb_file, 0, asset);
        }
        MaxSDK::AssetManagement::AssetType GetAssetType() const override
        {
            // The file is always reported as a bitmap asset, whatever its extension.
            return MaxSDK::AssetManagement::kBitmapAsset;
        }
        const MCHAR* GetAssetDesc() const override { return L"Test map file"; }

    private:
        IParamBlock2& mBlock;
    };

    IParamBlock2* mBlock = nullptr;
};

// The echo interface is added only when the descriptor lacks it, so making many maps adds it once.
// The BOOL argument is ignored.
void* TestMapClassDesc::Create(BOOL)
{
    if (!GetInterface(kEchoInterfaceId))
        AddInterface(&EchoDesc());
    // Returned as Animatable* so that Clone's cast back through Animatable* recovers the same
    // address.
    return static_cast<Animatable*>(new TestMap);
}

// A core interface with no class descriptor and no functions. As a namespace-scope object, it is
// constructed when the module's static data is initialised.
FPInterfaceDesc gCore(Interface_ID(0x7e570003, 0x00000001), L"ITestCore", 0, nullptr, FP_CORE);

// TestActions, TestMenus::Start and Stop, and TestPluginLeaveRegistrations all use this ID, so
// they all refer to one table.
constexpr ActionTableId kTestActionTableId = 0x7e570010;
// The first field of each entry, 1 and 2, is the ID that Start asks GetAction for and that
// ExecuteAction tests.
ActionDescription gTestActions[] = {{1, 2, 3, 1}, {2, 4, 5, 1}};

class TestActions : public ActionTable
{
public:
    // The count 2 must match the length of gTestActions.
    TestActions()
        : ActionTable(kTestActionTableId, 0x7e570011, MSTR(L"TestActions"), nullptr, 2, gTestActions, gModule)
    {
    }
};

// Action 1 answers TRUE; action 2 opens a web page and answers FALSE.
class TestMenus : public GUP, public ActionCallback
{
public:
    // Activates the table with this object as its callback and builds the Test menu with one item
    // per action. It then hangs the menu from a new item at the end of the main menu bar and
    // redraws the bar. GUPRESULT_KEEP is answered on every run.
    DWORD Start() override
    {
        IMenuManager* menus = GetCOREInterface()->GetMenuManager();
        GetCOREInterface()->GetActionManager()->ActivateActionTable(this, kTestActionTableId);
        mMenu = GetIMenu();
        mMenu->SetTitle(L"Test");
        menus->RegisterMenu(mMenu);
        for (int id : {1, 2}) {
            IMenuItem* item = GetIMenuItem();
            // Without a table the items are still added, but they show no action.
            item->SetActionItem(GetTable() ? GetTable()->GetAction(id) : nullptr);
            mMenu->AddItem(item);
        }
        IMenuItem* opener = GetIMenuItem();
        opener->SetSubMenu(mMenu);
        menus->GetMainMenuBar()->AddItem(opener);
        menus->UpdateMenuBar();
        return GUPRESULT_KEEP;
    }
    // Unregisters the menu only if Start made one, and clears mMenu so a second Stop skips it. It
    // then deactivates the table for this callback.
    void Stop() override
    {
        if (mMenu)
            GetCOREInterface()->GetMenuManager()->UnRegisterMenu(mMenu);
        mMenu = nullptr;
        GetCOREInterface()->GetActionManager()->DeactivateActionTable(this, kTestActionTableId);
    }
    // Left empty because the instance is a function-local static in TestMenusClassDesc::Create, so
    // it must never be deleted.
    void DeleteThis() override {}

    // IDs other than 1 and 2 fall through to FALSE without any side effect.
    BOOL ExecuteAction(int id) override
    {
        if (id == 2)
            ShellExecuteW(nullptr, L"open", L"https://example.org/help", nullptr, nullptr, SW_SHOWNORMAL);
        return id == 1;
    }

private:
    // Set by Start and cleared by Stop; null means no menu is registered.
    IMenu* mMenu = nullptr;
};

class TestMenusClassDesc : public ClassDesc2
{
public:
    // Not public, unlike the map's descriptor.
    int IsPublic() override { return 0; }
    void* Create(BOOL) override
    {
        // Every Create returns the same static object, so the host only ever gets one utility,
        // alive until the module's statics are destroyed.
        static TestMenus menus;
        return static_cast<GUP*>(&menus);
    }
    const MCHAR* ClassName() override { return L"Test Menus"; }
    SClass_ID SuperClassID() override { return GUP_CLASS_ID; }
    Class_ID ClassID() override { return Class_ID(0x7e570004, 0x00000001); }
    const MCHAR* Category() override { return L"Tests"; }
    HINSTANCE HInstance() override { return gModule; }
    int NumActionTables() override { return 1; }
    ActionTable* GetActionTable(int i) override
    {
        if (i != 0)
            return nullptr;
        // Made on the first request and then kept, so every caller, including
        // TestPluginLeaveRegistrations, gets the same table. Any index other than 0 gets null.
        if (!mTable)
            mTable = std::make_unique<TestActions>();
        return mTable.get();
    }

private:
    std::unique_ptr<TestActions> mTable;
};

TestMenusClassDesc& MenusClassDesc()
{
    static TestMenusClassDesc desc;
    return desc;
}

// The callback that TestPluginLeaveRegistrations leaves active; it answers TRUE for every ID and
// does nothing else.
struct LeftCallback : ActionCallback
{
    BOOL ExecuteAction(int) override { return TRUE; }
} gLeftCallback;

// Overrides nothing in DragAndDropHandler.
struct LeftDropHandler : DragAndDropHandler
{
} gLeftDropHandler;

struct LeftClipFormat : DropClipFormat
{
};

// Accepts no suffix, since CheckDropSuffix answers false for every name.
struct LeftFileDropType : FileDropType
{
    int TypeCode() override { return 0x7E57; }
    bool CheckDropSuffix(const MCHAR*) override { return false; }
};

void LeftNotification(void*, NotifyInfo*) {}

struct LeftMonitor : IDialogMonitorNotification
{
    bool WindowActivated(HWND) override { return false; }
} gLeftMonitor;

struct LeftTask : MainThreadTask
{
    void Execute() override {}
};
} // namespace

extern "C" {
// Stores the module handle on attach only, and answers TRUE for every reason, so loading never
// fails here.
BOOL DllMain(HINSTANCE module, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        gModule = module;
    return TRUE;
}

const MCHAR* LibDescription()
{
    return L"Host test plug-in";
}
// Must equal the number of cases LibClassDesc answers, which are 0 and 1.
int LibNumberClasses()
{
    return 2;
}
ClassDesc* LibClassDesc(int i)
{
    switch (i) {
    case 0: return &MapClassDesc();
    case 1: return &MenusClassDesc();
    default: return nullptr;
    }
}
ULONG LibVersion()
{
    return VERSION_HOST_SDK;
}
// Initialisation and shutdown have nothing to do and always report success.
int LibInitialize()
{
    return TRUE;
}
int LibShutdown()
{
    return TRUE;
}

// The number of TestMap objects constructed and not yet destroyed.
int TestPluginLiveMaps()
{
    return gLiveMaps;
}

// Nothing registered here is recorded anywhere for later removal.
void TestPluginLeaveRegistrations()
{
    RegisterNotification(LeftNotification, nullptr, 0x7E57);
    auto* monitors = static_cast<IDialogMonitor*>(GetCOREInterface(IDIALOGMONITOR_INTERFACE_ID));
    monitors->RegisterNotification(&gLeftMonitor);
    auto* tasks = static_cast<IMainThreadTaskManager*>(GetCOREInterface(IMAINTHREADTASKMANAGER_INTERFACE_ID));
    // The task is made on the heap and handed to PostTask.
    tasks->PostTask(new LeftTask);

    // An item of the main menu bar that shows action 1, with the table activated for a callback of its own
    // (the host registered the table); a handler on the window, a clip format and a file drop type.
    IActionManager* actions = GetCOREInterface()->GetActionManager();
    // Activates the table again, this time with gLeftCallback, against the same ID that TestMenus
    // uses.
    actions->ActivateActionTable(&gLeftCallback, kTestActionTableId);
    IMenuItem* item = GetIMenuItem();
    // GetActionTable(0) makes the table if no one has asked for it yet, so this works even before
    // Test Menus has started.
    item->SetActionItem(MenusClassDesc().GetActionTable(0)->GetAction(1));
    GetCOREInterface()->GetMenuManager()->GetMainMenuBar()->AddItem(item);
    // The window handle is a constant cast to HWND, not a window made here.
    static_cast<IDragAndDropMgr*>(GetCOREInterface(DND_MGR_INTERFACE))
        ->EnableDandD(reinterpret_cast<HWND>(0x7E57), TRUE, &gLeftDropHandler);
    // Being static, these are constructed on the first call only and stay alive afterwards;
    // nothing here uses them again.
    static LeftClipFormat clipFormat;
    static LeftFileDropType fileDropType;
}
}
