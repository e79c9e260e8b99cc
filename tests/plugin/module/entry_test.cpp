/*
 * Loads each built plugin module through PluginTest and checks what the host reads from it. That
 * covers the exports, the three class descriptors with their ids, flags and renderer
 * compatibility, and the Qt rollups descriptor 0 makes for each parameter block. It also covers
 * the dialog monitor that creating the menu manager registers and that shutdown removes. Tests run
 * once per deliverable and share the fixture's module, its Desc accessor and the assertion log
 * read through TakeAssertions.
 */
#include "plugin_fixture.h"

#include <hostsdk/DropTypes.h>
#include <hostsdk/IMtlRenderCompatibility.h>
#include <hostsdk/IParamBlock2.h>
#include <hostsdk/ParamDlg.h>
#include <hostsdk/qt/QMaxParamBlockWidget.h>

namespace {
using EntryTest = PluginTest;

TEST_P(EntryTest, ExportsAnswerAsTheHostExpects)
{
    // Must equal the version field of the deliverable this instance runs with.
    EXPECT_EQ(mPlugin->Export<LibVersionProc>("LibVersion")(), GetParam().version);
    EXPECT_EQ(mPlugin->Export<LibNumberClassesProc>("LibNumberClasses")(), 3);
    EXPECT_STREQ(mPlugin->Export<LibDescriptionProc>("LibDescription")(), L"#zelk_plugin_description");
    // Indexes past the three classes, and below zero, give no descriptor.
    EXPECT_EQ(mPlugin->Desc(3), nullptr);
    EXPECT_EQ(mPlugin->Desc(-1), nullptr);
    EXPECT_TRUE(Win32::ThreadLibraryCallsDisabled(mPlugin->Module())); // DllMain ran
}

// One row per descriptor index. Only index 2 owns an action table and lacks the renderer
// compatibility interface.
struct ClassCase
{
    const wchar_t* name;
    Class_ID classId;
    SClass_ID superClass;
    const wchar_t* internalName;
    int isPublic;
    int actionTables;
    BOOL needsToSave;
    bool rendererCompatibility;
};

TEST_P(EntryTest, DescriptorsDescribeTheThreeClasses)
{
    const ClassCase cases[] = {
        {L"Vorlane2", Class_ID(0x50fea622, 0x964a50ea), 0xC10, L"Vorlane", 1, 0, TRUE, true},
        {L"Vorlane Output", Class_ID(0x39670366, 0x5b80451d), 0xC10, L"VorlaneOutput", 0, 0, FALSE, true},
        {L"Vorlane Menu Manager", Class_ID(0x18f74f53, 0x51d0461a), 0x10E0, L"VorlaneMenuManager", 0, 1,
         FALSE, false},
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const ClassCase& c = cases[i];
        ClassDesc* desc = mPlugin->Desc(i);
        ASSERT_NE(desc, nullptr);
        EXPECT_EQ(mPlugin->Desc(i), desc); // one instance each
        const MCHAR* name = desc->ClassName();
        const MCHAR* category = desc->Category();
        EXPECT_STREQ(name, c.name); // both texts stay valid side by side
        EXPECT_STREQ(category, L"#zelk_category");
        EXPECT_EQ(desc->ClassID(), c.classId);
        EXPECT_EQ(desc->SuperClassID(), c.superClass);
        EXPECT_STREQ(desc->InternalName(), c.internalName);
        EXPECT_EQ(desc->IsPublic(), c.isPublic);
        EXPECT_EQ(desc->HInstance(), mPlugin->Module());
        EXPECT_EQ(desc->NumActionTables(), c.actionTables);
        EXPECT_EQ(desc->NeedsToSave(), c.needsToSave);
        EXPECT_TRUE(desc->OkToCreate(GetCOREInterface()));
        auto* compatibility = static_cast<IMtlRender_Compatibility_MtlBase*>(
            desc->GetInterface(IMTLRENDER_COMPATIBILITY_MTLBASE_INTERFACEID));
        ASSERT_EQ(compatibility != nullptr, c.rendererCompatibility);
        if (compatibility) {
            EXPECT_EQ(compatibility->internal_name, MSTR(L"IMtlRender_Compability_MtlBase"));
            EXPECT_EQ(compatibility->cd, desc);
            // Each compatible class must report itself compatible with descriptor 2.
            EXPECT_TRUE(compatibility->IsCompatibleWithRenderer(*mPlugin->Desc(2)));
        }
    }
    EXPECT_EQ(mPlugin->Desc(0)->SubClassID(), Class_ID(0x0ef12512, 0x11351ed1));
    EXPECT_EQ(mPlugin->Desc(1)->SubClassID(), Class_ID());
}

// A block of that id, deleted with the object.
class Block
{
public:
    // The description is a member so it outlives the block made from it. Members are built in
    // declaration order, so mDesc exists before CreateParameterBlock2 reads it.
    explicit Block(BlockID id)
        : mDesc(id, L"block", 0, nullptr, 0, p_end), mBlock(CreateParameterBlock2(&mDesc, nullptr))
    {
    }
    ~Block() { mBlock->MaybeAutoDelete(); }
    IParamBlock2& operator*() { return *mBlock; }

private:
    ParamBlockDesc2 mDesc;
    IParamBlock2* mBlock;
};

TEST_P(EntryTest, QtWidgetsOnlyForTheDynamicAndPresetsBlocks)
{
    MaxSDK::SingleWeakRefMaker owner; // an owner the descriptor does not touch here
    auto* desc = static_cast<ClassDesc2*>(mPlugin->Desc(0));
    MSTR title;
    // category starts at 7 so the last check can show that a refused widget leaves it untouched.
    int flags = 0, category = 7;
    Block dynamicBlock(2);
    std::unique_ptr<QWidget> rollup(desc->CreateQtWidget(owner, *dynamicBlock, 0, title, flags, category));
    EXPECT_NE(rollup, nullptr);
    EXPECT_EQ(title.ToStdWString(), L"Vorlane Tweaks (Qt)");
    rollup.reset(); // before the module goes
    Block presetsBlock(3);
    rollup.reset(desc->CreateQtWidget(owner, *presetsBlock, 0, title, flags, category));
    EXPECT_NE(rollup, nullptr);
    EXPECT_EQ(title.ToStdWString(), L"Vorlane Presets");
    EXPECT_EQ(flags, static_cast<int>(APPENDROLL_CLOSED)) << "the presets page starts closed";
    rollup.reset();
    // No assertion so far. The block with id 1 gets no widget and logs exactly one assertion,
    // naming the descriptor's method.
    EXPECT_TRUE(TakeAssertions().empty());
    Block fileBlock(1);
    EXPECT_EQ(desc->CreateQtWidget(owner, *fileBlock, 0, title, flags, category), nullptr);
    EXPECT_EQ(TakeAssertions(), (std::vector<std::pair<std::string, std::string>>{
                                    {"createdWidget", "VorlaneTexMapClassDesc::CreateQtWidget"}}));
    EXPECT_EQ(category, 7);
}

TEST_P(EntryTest, MenuManagerWatchesDialogsUntilShutdown)
{
    // Drag state is set up stale before Initialize; creating the menu manager must reset each of
    // these shared statics.
    FileDropType::drag_setting = L"stale";
    FileDropType::current_package.append(L"C:\\old.vrlar");
    DropType::loaded = true;
    DropType::current_dataobject = reinterpret_cast<IDataObject*>(0x10);
    ASSERT_TRUE(mPlugin->Initialize());

    // Creating the manager registers one dialog monitor and enables it.
    mPlugin->Desc(2)->Create(FALSE);
    EXPECT_EQ(HostCore::RegisteredDialogMonitors(), 1u);
    EXPECT_TRUE(HostCore::DialogMonitorEnabled());
    EXPECT_TRUE(FileDropType::drag_setting.isNull());
    EXPECT_TRUE(FileDropType::current_package.isEmpty());
    EXPECT_FALSE(DropType::loaded);
    EXPECT_EQ(DropType::current_dataobject, nullptr);
    EXPECT_TRUE(TakeAssertions().empty());

    mPlugin->Desc(2)->Create(FALSE); // the monitor is registered already: reported, created all the same
    EXPECT_EQ(TakeAssertions(), (std::vector<std::pair<std::string, std::string>>{
                                    {"dlgMonitor->RegisterNotification(&gVorlaneDlgMonitor)",
                                     "VorlaneMenuManagerClassDesc::Create"}}));

    // Shutdown answers TRUE and removes the monitor.
    EXPECT_EQ(mPlugin->Shutdown(), TRUE);
    EXPECT_EQ(HostCore::RegisteredDialogMonitors(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Plugin, EntryTest, testing::ValuesIn(kDeliverables),
                         [](const auto& info) { return std::string(info.param.name); });
} // namespace
