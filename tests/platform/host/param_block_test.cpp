/*
 * Tests the host's parameter block descriptors and the blocks built from them. A ParamBlockDesc2
 * reads the variable argument form of the SDK call and registers with its class description. It
 * reports arguments that do not fit through the assertion log. Blocks are installed as references
 * of a TestNode owner. Accessor records its set calls, clamps, refuses and overrides values, which
 * lets the tests check the order of accessor, store and notification, round trips for each value
 * type, texture maps held as references, and descriptors changed while blocks are alive.
 */
#include "test_objects.h"

#include <hostcore/AssertionLog.h>
#include <hostsdk/ClassDesc.h>
#include <hostsdk/IParamBlock2.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

namespace {
struct TestClassDesc : ClassDesc2
{
    int IsPublic() override { return 0; }
    // Only collects parameter block descriptors. Create returns null because no instance of this
    // class is ever made.
    void* Create(BOOL) override { return nullptr; }
    const MCHAR* ClassName() override { return L"Test"; }
    SClass_ID SuperClassID() override { return 0x7E57; }
    Class_ID ClassID() override { return Class_ID(1, 2); }
    const MCHAR* Category() override { return L""; }
};

// Records what it was called with and what the block held meanwhile; may change, replace or refuse values.
struct Accessor : PBAccessor
{
    void Set(PB2Value& v, ReferenceMaker* owner, ParamID id, int, TimeValue) override
    {
        calls.push_back("set " + std::to_string(id));
        seenOwner = owner;
        if (block)
            storedDuringSet = block->GetInt(id);
        if (id == kClamped && v.i > 10)
            v.i = 10;
        if (id == kRefused)
            throw std::runtime_error("refused");
    }
    void Get(PB2Value& v, ReferenceMaker*, ParamID id, int, TimeValue, Interval&) override
    {
        // Replaces the value read for kPath, so a get returns this path whatever was stored.
        if (id == kPath)
            v.s = L"C:\\from\\the\\owner.vrlar";
    }

    static constexpr ParamID kClamped = 1, kRefused = 2, kPath = 3;
    std::vector<std::string> calls;
    ReferenceMaker* seenOwner = nullptr;
    // Set by a test after Install. While it is null, Set skips reading the stored value.
    IParamBlock2* block = nullptr;
    int storedDuringSet = -1;
};

class ParamBlocks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mOwner = new TestNode(4);
        // Clears reports left by earlier tests, so each test sees only its own.
        HostCore::TakeAssertionReports();
    }
    void TearDown() override
    {
        // Deleting the owner releases every block installed on it and the maps those blocks
        // reference, so both live counters must reach zero.
        mOwner->DeleteMe();
        EXPECT_EQ(TestNode::sLive, 0);
        EXPECT_EQ(TestMap::sLive, 0);
    }

    // A block of desc installed as the owner's reference 0.
    IParamBlock2* Install(ParamBlockDesc2& desc, int ref = 0)
    {
        // REF_SUCCEED is expected for every install.
        IParamBlock2* block = CreateParameterBlock2(&desc, mOwner);
        EXPECT_EQ(mOwner->ReplaceReference(ref, block), REF_SUCCEED);
        return block;
    }

    TestClassDesc mClassDesc;
    Accessor mAccessor;
    TestNode* mOwner = nullptr;
};

TEST_F(ParamBlocks, DescriptorsReadTheSdkCallShape)
{
    // clang-format off
    ParamBlockDesc2 files(1, L"params", 0, &mClassDesc, P_AUTO_CONSTRUCT | P_AUTO_UI, 1,
        102, 8, 0, 0, nullptr,
        2, L"VorlaneFilePath", TYPE_FILENAME, 0, 10,
            p_ui, TYPE_FILEOPENBUTTON, 1003,
            p_caption, 9,
            p_file_types, 6,
            p_assetTypeID, 1,
            p_accessor, &mAccessor,
            p_end,
        p_end);
    ParamBlockDesc2 presets(3, L"Presets", 0, &mClassDesc, P_AUTO_CONSTRUCT | P_AUTO_UI_QT, 3,
        0, L"ExportPresetFilePath", TYPE_FILENAME, 0, 15, p_caption, 13, p_end,
        1, L"ImportPresetFilePath", TYPE_FILENAME, 0, 15, p_caption, 16, p_end,
        p_end);
    // These flags hold no construct or UI flag, as the empty reference 2 below shows, so the
    // parameter list follows at once.
    ParamBlockDesc2 reserved(2, L"VorlaneDynamicTweaks", 0, &mClassDesc, 0x20, p_end);
    // clang-format on
    EXPECT_TRUE(HostCore::TakeAssertionReports().empty());

    EXPECT_EQ(files.ref_no, 1);
    EXPECT_EQ(files.dlg_template, 102);
    EXPECT_EQ(files.title, 8);
    ASSERT_EQ(files.Count(), 1);
    const ParamDef& path = files.paramdefs[0];
    EXPECT_EQ(path.ID, 2);
    EXPECT_STREQ(path.int_name, L"VorlaneFilePath");
    EXPECT_EQ(path.type, TYPE_FILENAME);
    EXPECT_EQ(path.local_name, 10);
    EXPECT_EQ(path.ctrl_type, TYPE_FILEOPENBUTTON);
    EXPECT_EQ(path.ctrl_IDs, std::vector<int>{1003});
    EXPECT_EQ(path.caption, 9);
    EXPECT_EQ(path.file_types, 6);
    EXPECT_EQ(path.asset_type_id, MaxSDK::AssetManagement::kBitmapAsset);
    EXPECT_EQ(path.accessor, &mAccessor);
    EXPECT_EQ(presets.ref_no, 3);
    // IDtoIndex maps a parameter id to its position, or to -1 for an id that was never declared.
    EXPECT_EQ(presets.IDtoIndex(1), 1);
    EXPECT_EQ(presets.IDtoIndex(7), -1);

    // The three descriptors above registered with mClassDesc when they were constructed.
    EXPECT_EQ(mClassDesc.NumParamBlockDescs(), 3);
    EXPECT_EQ(mClassDesc.GetParamBlockDescByID(2), &reserved);
    {
        // A second descriptor with id 2 registers too, but the lookup keeps returning the first
        // one. Its destructor unregisters it, which leaves three.
        ParamBlockDesc2 perMap(2, L"DynamicParamRollup", 0, &mClassDesc, 32, p_end);
        EXPECT_EQ(mClassDesc.GetParamBlockDescByID(2), &reserved) << "the first of an id answers";
    }
    EXPECT_EQ(mClassDesc.NumParamBlockDescs(), 3) << "a destroyed descriptor unregisters";

    // Builds blocks only for the auto-constructed descriptors and places each at its reference
    // number: files at 1, presets at 3.
    mClassDesc.MakeAutoParamBlocks(mOwner);
    auto* filesBlock = dynamic_cast<IParamBlock2*>(mOwner->GetReference(1));
    auto* presetsBlock = dynamic_cast<IParamBlock2*>(mOwner->GetReference(3));
    ASSERT_TRUE(filesBlock && presetsBlock);
    EXPECT_EQ(filesBlock->ID(), 1);
    EXPECT_EQ(presetsBlock->GetOwner(), mOwner);
    EXPECT_EQ(mOwner->GetReference(2), nullptr) << "block 2 is not auto-constructed";
}

TEST_F(ParamBlocks, ArgumentsThatDoNotFitAreReportedAndStopTheReading)
{
    // Each case builds a bad descriptor and gives how many parameters were read before reading
    // stopped, plus a text that the single report must contain.
    struct Case
    {
        const char* name;
        std::function<void()> build;
        int paramsKept;
        const char* reason;
    };
    std::unique_ptr<ParamBlockDesc2> desc;
    // clang-format off
    const Case cases[] = {
        {"a float default of an int parameter",
         [&] {
             // Parameter 0 is kept. Parameter 1 gives the double 1.5 as an int default, so reading
             // stops there, parameter 2 is never read, and Count is 1.
             desc = std::make_unique<ParamBlockDesc2>(9, L"bad", 0, nullptr, 0,
                 0, L"ok", TYPE_INT, 0, 0, p_default, 1, p_end,
                 1, L"count", TYPE_INT, 0, 0, p_default, 1.5, p_end,
                 2, L"never", TYPE_INT, 0, 0, p_end, p_end);
         },
         1, "parameter 1: a value does not fit"},
        {"a missing p_end",
         [&] { desc = std::make_unique<ParamBlockDesc2>(9, L"bad", 0, nullptr, 0, 0, L"x", TYPE_FLOAT, 0, 0); },
         0, "p_end missing"},
        {"a control type where a parameter type belongs",
         [&] {
             // TYPE_TEXMAPBUTTON is a control type, so the first parameter is refused and nothing
             // is kept.
             desc = std::make_unique<ParamBlockDesc2>(9, L"bad", 0, nullptr, 0, 0, L"x", TYPE_TEXMAPBUTTON, 0, 0,
                                                      p_end, p_end);
         },
         0, "is not a parameter type"},
        {"a range with one end",
         [&] {
             // p_range needs two ends, but only one Point3 comes before p_end.
             desc = std::make_unique<ParamBlockDesc2>(9, L"bad", 0, nullptr, 0, 0, L"x", TYPE_POINT3, 0, 0,
                                                      p_range, Point3(), p_end, p_end);
         },
         0, "does not fit"},
        {"an id twice",
         [&] {
             // Id 4 is declared twice, so the first parameter is kept and the second is refused.
             desc = std::make_unique<ParamBlockDesc2>(9, L"bad", 0, nullptr, 0, 4, L"x", TYPE_INT, 0, 0, p_end,
                                                      4, L"y", TYPE_INT, 0, 0, p_end, p_end);
         },
         1, "in use"},
    };
    // clang-format on
    for (const Case& c : cases) {
        c.build();
        EXPECT_EQ(desc->Count(), c.paramsKept) << c.name;
        const auto reports = HostCore::TakeAssertionReports();
        ASSERT_EQ(reports.size(), 1u) << c.name;
        // The report names the descriptor by its internal name in quotes.
        EXPECT_NE(reports[0].expression.find("\"bad\""), std::string::npos) << reports[0].expression;
        EXPECT_NE(reports[0].expression.find(c.reason), std::string::npos) << reports[0].expression;
    }
}

TEST_F(ParamBlocks, ASetRunsTheAccessorThenStoresThenTellsTheDependents)
{
    // clang-format off
    ParamBlockDesc2 desc(5, L"values", 0, nullptr, 0,
        Accessor::kClamped, L"clamped", TYPE_INT, 0, 0, p_default, 3, p_accessor, &mAccessor, p_end,
        Accessor::kRefused, L"refused", TYPE_INT, 0, 0, p_default, 4, p_accessor, &mAccessor, p_end,
        p_end);
    // clang-format on
    IParamBlock2* block = Install(desc);
    // The accessor gets the block only after the install, so its Set can read the stored value.
    mAccessor.block = block;
    // The value is -1 until some parameter change has been notified.
    EXPECT_EQ(block->LastNotifyParamID(), -1);

    // 25 reaches the accessor first, which still sees 3 stored and cuts the value to 10. Then 10
    // is stored, and the owner hears one REFMSG_CHANGE naming kClamped.
    EXPECT_TRUE(block->SetValue(Accessor::kClamped, 0, 25));
    EXPECT_EQ(mAccessor.storedDuringSet, 3) << "the accessor runs before the value is stored";
    EXPECT_EQ(mAccessor.seenOwner, mOwner);
    EXPECT_EQ(block->GetInt(Accessor::kClamped), 10) << "what the accessor left is stored";
    ASSERT_EQ(mOwner->heard.size(), 1u);
    EXPECT_EQ(mOwner->heard[0].message, REFMSG_CHANGE);
    EXPECT_EQ(block->LastNotifyParamID(), Accessor::kClamped);

    // The exception leaves through SetValue, the default 4 stays stored, and no message is sent.
    EXPECT_THROW(block->SetValue(Accessor::kRefused, 0, 9), std::runtime_error);
    EXPECT_EQ(block->GetInt(Accessor::kRefused), 4);
    EXPECT_EQ(mOwner->heard.size(), 1u) << "a refused set tells nobody";

    // A Point3 for an int parameter and the unknown id 77 both fail, and each files one assertion
    // report.
    EXPECT_FALSE(block->SetValue(Accessor::kClamped, 0, Point3(1, 2, 3)));
    EXPECT_FALSE(block->SetValue(77, 0, 1));
    EXPECT_EQ(HostCore::TakeAssertionReports().size(), 2u);
    EXPECT_EQ(block->GetInt(Accessor::kClamped), 10);

    // Reset writes the default 3 back, which is below the clamp, so the value reads back as 3.
    block->Reset(Accessor::kClamped);
    EXPECT_EQ(block->GetInt(Accessor::kClamped), 3);
    EXPECT_EQ(mAccessor.calls.back(), "set 1") << "a reset sets through the accessor";
}

TEST_F(ParamBlocks, ValuesOfEveryTypeRoundTripAndGetsPassTheAccessor)
{
    // clang-format off
    ParamBlockDesc2 desc(5, L"values", 0, nullptr, 0,
        0, L"f", TYPE_FLOAT, 0, 0, p_default, 0.25, p_range, -1.0, 1.0, p_end,
        1, L"i", TYPE_INT, 0, 0, p_end,
        2, L"b", TYPE_BOOL, 0, 0, p_default, 0.5f, p_end,
        Accessor::kPath, L"path", TYPE_FILENAME, 0, 0, p_accessor, &mAccessor, p_assetTypeID, 1, p_end,
        4, L"p2", TYPE_POINT2, 0, 0, p_default, Point2(1, 2), p_end,
        5, L"p3", TYPE_POINT3, 0, 0, p_end,
        6, L"p4", TYPE_POINT4, 0, 0, p_end,
        7, L"rgba", TYPE_FRGBA, 0, 0, p_default, AColor(0.1f, 0.2f, 0.3f, 1.0f), p_end,
        8, L"s", TYPE_STRING, 0, 0, p_default, L"default", p_end,
        9, L"file", TYPE_FILENAME, 0, 0, p_end,
        10, L"color", TYPE_RGBA, 0, 0, p_end,
        p_end);
    // clang-format on
    IParamBlock2* block = Install(desc);
    EXPECT_EQ(block->GetFloat(0), 0.25f);
    EXPECT_EQ(block->GetInt(2), 1) << "a toggle over a float default";
    EXPECT_EQ(block->GetPoint2(4), Point2(1, 2));
    EXPECT_EQ(block->GetAColor(7), AColor(0.1f, 0.2f, 0.3f, 1.0f));
    EXPECT_STREQ(block->GetStr(8), L"default");

    // The float range from -1 to 1 does not hold a stored value of 2.5 back.
    EXPECT_TRUE(block->SetValue(0, 0, 2.5)); // no clamping: ranges are for the user interface
    EXPECT_TRUE(block->SetValue(1, 0, -7));
    EXPECT_TRUE(block->SetValue(2, 0, FALSE));
    EXPECT_TRUE(block->SetValue(4, 0, Point2(3, 4)));
    EXPECT_TRUE(block->SetValue(5, 0, Point3(5, 6, 7)));
    EXPECT_TRUE(block->SetValue(6, 0, Point4(1, 2, 3, 4)));
    EXPECT_TRUE(block->SetValue(7, 0, AColor(0.5f, 0.6f, 0.7f, 0.8f)));
    EXPECT_TRUE(block->SetValue(8, 0, L"text"));
    // A filename reads back as an asset user that holds the stored path.
    EXPECT_TRUE(block->SetValue(9, 0, L"C:\\presets\\a.vrlprs"));
    // A Color set on a TYPE_RGBA parameter reads back as a Point3 of its components.
    EXPECT_TRUE(block->SetValue(10, 0, Color(1, 0, 0)));
    EXPECT_EQ(block->GetFloat(0), 2.5f);
    EXPECT_EQ(block->GetInt(1), -7);
    EXPECT_EQ(block->GetInt(2), 0);
    EXPECT_EQ(block->GetPoint2(4), Point2(3, 4));
    EXPECT_EQ(block->GetPoint3(5), Point3(5, 6, 7));
    EXPECT_EQ(block->GetPoint4(6), Point4(1, 2, 3, 4));
    EXPECT_EQ(block->GetAColor(7), AColor(0.5f, 0.6f, 0.7f, 0.8f));
    EXPECT_STREQ(block->GetStr(8), L"text");
    EXPECT_EQ(block->GetAssetUser(9).GetFileName(), MSTR(L"C:\\presets\\a.vrlprs"));
    EXPECT_EQ(block->GetPoint3(10), Point3(1, 0, 0));

    // One path is stored, but the accessor's Get replaces it on the way out. The asset user reads
    // through the same Get and keeps the type set by p_assetTypeID.
    block->SetValue(Accessor::kPath, 0, L"C:\\stored.vrlar");
    EXPECT_STREQ(block->GetStr(Accessor::kPath), L"C:\\from\\the\\owner.vrlar")
        << "the accessor's Get answers";
    const auto asset = block->GetAssetUser(Accessor::kPath);
    EXPECT_EQ(asset.GetFileName(), MSTR(L"C:\\from\\the\\owner.vrlar"));
    EXPECT_EQ(asset.GetType(), MaxSDK::AssetManagement::kBitmapAsset);
    EXPECT_EQ(block->GetParameterType(6), TYPE_POINT4);
    // An unknown id answers TYPE_VOID without filing a report, as the empty report list below
    // shows.
    EXPECT_EQ(block->GetParameterType(66), TYPE_VOID);
    EXPECT_TRUE(HostCore::TakeAssertionReports().empty());
}

TEST_F(ParamBlocks, TextureMapValuesAreReferencesOfTheBlock)
{
    // The map is held as a reference of the block, so the block becomes the map's dependent.
    ParamBlockDesc2 desc(5, L"maps", 0, nullptr, 0, 0, L"map", TYPE_TEXMAP, P_SUBANIM, 0, p_end, p_end);
    IParamBlock2* block = Install(desc);
    auto* first = new TestMap;
    ASSERT_TRUE(block->SetValue(0, 0, first));
    EXPECT_EQ(block->GetTexmap(0), first);
    EXPECT_EQ(first->Dependents(), std::vector<ReferenceMaker*>{block});

    // The map's change reaches the block, which records parameter 0 and passes the change on to
    // its owner.
    first->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    EXPECT_EQ(block->LastNotifyParamID(), 0);
    EXPECT_EQ(mOwner->heard.back().target, block) << "a map's change reaches the block's owner";

    // Setting a new map drops the block's reference to the first one, which had no other holder,
    // so only one TestMap is alive.
    ASSERT_TRUE(block->SetValue(0, 0, new TestMap));
    EXPECT_EQ(TestMap::sLive, 1) << "the replaced map had no other holder";
    // Removing the block from the owner releases the block and, with it, its map.
    mOwner->DeleteReference(0);
    EXPECT_EQ(TestMap::sLive, 0) << "the block took its map along";
}

TEST_F(ParamBlocks, DynamicDescriptorsChangeUnderLiveBlocks)
{
    struct Names : PBAccessor
    {
        // For P_COMPUTED_NAME parameters the local name comes from the accessor, as "computed "
        // followed by the id.
        MSTR GetLocalName(ReferenceMaker*, ParamID id, int) override
        {
            return MSTR(L"computed " + std::to_wstring(id));
        }
    } names;
    // The descriptor starts with no parameters and is filled afterwards through AddParam and
    // ParamOption.
    auto desc = std::make_unique<ParamBlockDesc2>(2, L"DynamicParamRollup", 0, &mClassDesc, 32, p_end);
    for (ParamID id = 0; id < 3; ++id) {
        const ParamType2 types[] = {TYPE_STRING, TYPE_TEXMAP, TYPE_POINT3};
        // Ids 0, 1 and 2 get the types string, texture map and Point3, in that order.
        desc->AddParam(id, nullptr, types[id], P_ANIMATABLE | P_COMPUTED_NAME, 0, p_accessor, &names, p_end);
    }
    {
        MSTR current(L"the input's current text"); // dies before anyone reads the default
        // The default is a raw pointer into current. Reading it from the block after current is
        // gone shows that the descriptor keeps its own copy.
        desc->ParamOption(0, p_default, current.data(), p_end);
    }
    desc->ParamOption(1, p_ui, TYPE_TEXMAPBUTTON, 0, p_end);
    desc->ParamOption(2, p_default, Point3(1, 2, 3), p_range, Point3(0, 0, 0), Point3(4, 4, 4), p_end);
    EXPECT_TRUE(HostCore::TakeAssertionReports().empty());
    EXPECT_EQ(desc->GetParamDef(1).ctrl_type, TYPE_TEXMAPBUTTON);
    EXPECT_EQ(desc->IDtoIndex(2), 2);

    // Installed at reference 2, the block starts from the defaults that ParamOption set.
    IParamBlock2* block = Install(*desc, 2);
    EXPECT_STREQ(block->GetStr(0), L"the input's current text");
    EXPECT_EQ(block->GetPoint3(2), Point3(1, 2, 3));
    ASSERT_TRUE(block->SetValue(1, 0, new TestMap));
    EXPECT_EQ(block->GetLocalName(2), MSTR(L"computed 2"));

    // Deleting id 1 moves id 2 to index 1, shrinks the live block to two parameters and releases
    // the map it held.
    desc->DeleteParam(1);
    EXPECT_EQ(desc->IDtoIndex(2), 1);
    EXPECT_EQ(block->NumParams(), 2);
    EXPECT_EQ(TestMap::sLive, 0) << "a deleted parameter drops its map";
    // Adding to the descriptor extends the live block, and the new parameter starts at its default
    // of 42.
    desc->AddParam(3, nullptr, TYPE_INT, 0, 0, p_default, 42, p_end);
    EXPECT_EQ(block->GetInt(3), 42) << "a parameter added later starts at its default";

    // An unknown id returns a definition whose ID is -1 and files one assertion report.
    EXPECT_EQ(desc->GetParamDef(9).ID, -1);
    ASSERT_EQ(HostCore::TakeAssertionReports().size(), 1u);

    desc.reset(); // the descriptor goes first: the block answers no parameters
    EXPECT_EQ(block->NumParams(), 0);
    // Any read now fails and returns 0. The class description has no descriptors left, because
    // this was the only one this test registered with it.
    EXPECT_FALSE(block->GetInt(2));
    EXPECT_EQ(mClassDesc.NumParamBlockDescs(), 0);
}
} // namespace
