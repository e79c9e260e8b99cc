// The map's presets: the store per graph group, preset files written and read back, and what scripts see
// when a file operation fails.
#include "map_fixture.h"

#include "presets/PresetFile.h"
#include "script/IVorlaneTexMap.h"

#include <vorlane/framework/graphinstance.h>
#include <vorlane/framework/inputinstance.h>

#include <hostsdk/MaxException.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

namespace {
class PresetsTest : public MapTest
{
protected:
    void SetUp() override
    {
        MapTest::SetUp();
        mMap = NewMap();
        SetPackagePath(mMap, SamplePath("brick_wall"));
        mInput = &mMap->GetVorlaneInput();
        // The store holds the package's own presets after a load; these tests start from an empty one.
        mMap->RemoveAllPresets();
    }

    // The names of the selected graph's presets, in store order.
    std::vector<std::wstring> Names()
    {
        std::vector<std::wstring> names;
        for (const auto& entry : *mInput->GetSelectedGraphPresets())
            names.push_back(entry.first.ToStdWString());
        return names;
    }
    float Bevel() { return mMap->iGetInputFloat(MSTR(L"bevel")); }
    void SetBevel(float value) { mMap->setInputFloat(value, MSTR(L"bevel")); }
    std::wstring Selected() { return mInput->GetSelection().mSelectedPreset.ToStdWString(); }
    std::string File(const std::string& leaf) { return mFiles.File(leaf); }

    VorlaneTexMap* mMap = nullptr;
    VorlaneInput* mInput = nullptr;
    TempFolder mFiles;
};

std::string Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The message of the script error a call throws, or "" when it returns.
template <class Call> std::wstring ScriptError(Call call)
{
    try {
        call();
    } catch (const MAXException& error) {
        return error.message.ToStdWString();
    }
    return L"";
}

// The store's edge cases, each on a map of its own (so no case sees another's presets) with brick_wall
// loaded: the steps, then the names the selected graph's presets hold, the selected name and the bevel.
TEST_F(PresetsTest, TheStoreKeepsOnePresetPerNameAndActsOnTheNamedOne)
{
    struct Case
    {
        const char* what;
        std::function<void()> steps;
        std::vector<std::wstring> names;
        std::wstring selected;
        float bevel;
    };
    auto create = [this](const wchar_t* name) { mMap->CreatePreset(MSTR(name)); };
    const Case cases[] = {
        {"three presets of one name get unique names; the last is selected",
         [&] {
             for (int i = 0; i < 3; ++i)
                 create(L"Preset");
         },
         {L"Preset", L"Preset(1)", L"Preset(2)"},
         L"Preset(2)",
         0.12f},
        {"selecting applies the preset, resetting what it does not hold",
         [&] {
             create(L"Plain");
             SetBevel(0.5f);
             create(L"Bevelled");
             mInput->SelectedPresetChanged(L"Plain");
         },
         {L"Bevelled", L"Plain"},
         L"Plain",
         0.12f},
        {"selecting an absent name keeps it as selected and changes no value",
         [&] {
             create(L"Plain");
             SetBevel(0.5f);
             mInput->SelectedPresetChanged(L"Absent");
         },
         {L"Plain"},
         L"Absent",
         0.5f},
        {"the script's remove removes the named preset and applies nothing",
         [&] {
             create(L"Plain");
             SetBevel(0.5f);
             create(L"Bevelled");
             mMap->RemoveOnePreset(MSTR(L"Plain"));
         },
         {L"Bevelled"},
         L"Bevelled",
         0.5f},
        {"removing an absent name changes nothing",
         [&] {
             create(L"Plain");
             mMap->RemoveOnePreset(MSTR(L"Absent"));
         },
         {L"Plain"},
         L"Plain",
         0.12f},
        {"removing all leaves none selected",
         [&] {
             create(L"Plain");
             create(L"Other");
             mMap->RemoveAllPresets();
         },
         {},
         L"",
         0.12f},
        {"the script's removal of the selected preset leaves none selected",
         [&] {
             create(L"Plain");
             mMap->RemoveOnePreset(MSTR(L"Plain"));
         },
         {},
         L"",
         0.12f},
        {"storing replaces the selected preset's values",
         [&] {
             create(L"Plain");
             SetBevel(0.3f);
             mMap->ApplyValuesToSelectedPreset();
             SetBevel(0.5f);
             mMap->ApplyValuesToSelectedPreset();
             SetBevel(0.9f);
             mInput->SelectedPresetChanged(L"Plain");
             const Quendra::Preset& stored = mInput->GetSelectedGraphPresets()->at(MSTR(L"Plain"));
             ASSERT_EQ(stored.mInputValues.size(), 1u);
             EXPECT_EQ(stored.mInputValues[0].mValue, "0.5");
             EXPECT_EQ(stored.mLabel, "Plain");
         },
         {L"Plain"},
         L"Plain",
         0.5f},
    };
    int mapNumber = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mMap = NewMap(L"case " + std::to_wstring(++mapNumber));
        SetPackagePath(mMap, SamplePath("brick_wall"));
        mInput = &mMap->GetVorlaneInput();
        mMap->RemoveAllPresets(); // the package's own presets
        c.steps();
        EXPECT_EQ(Names(), c.names);
        EXPECT_EQ(Selected(), c.selected);
        EXPECT_FLOAT_EQ(Bevel(), c.bevel);
    }
}

TEST_F(PresetsTest, AnExportedFileIsByteExactAndImportsBackUnderAUniqueName)
{
    SetBevel(0.25f);
    mMap->setInputInt(1, MSTR(L"bond"));
    mMap->CreatePreset(MSTR(L"Preset"));
    const std::string path = File("preset.vrlprs");
    mMap->ExprtPreset(MSTR(HostPath(path)));
    // Text mode: every line break of the preset element is CRLF on disk, and none follows the list.
    EXPECT_EQ(Bytes(path), "<vrlpresets formatversion=\"1.0\" count=\"1\">"
                           " <vrlpreset pkgurl=\"pkg://materials/brick_wall\" label=\"Preset\" >\r\n"
                           "  <presetinput identifier=\"bond\" uid=\"211\" type=\"4\" value=\"1\" />\r\n"
                           "  <presetinput identifier=\"bevel\" uid=\"214\" type=\"0\" value=\"0.25\" />\r\n"
                           " </vrlpreset>\r\n"
                           "</vrlpresets>");

    // Into a graph that has "Preset" and "Preset(1)": stored as "Preset(2)", labelled so, with the values.
    mMap->CreatePreset(MSTR(L"Preset"));
    mInput->SelectedPresetChanged(L"Preset(1)");
    mMap->ImportPreset(MSTR(HostPath(path)));
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"Preset", L"Preset(1)", L"Preset(2)"}));
    EXPECT_EQ(Selected(), L"Preset(1)");
    SetBevel(0.9f);
    mInput->SelectedPresetChanged(L"Preset(2)");
    EXPECT_FLOAT_EQ(Bevel(), 0.25f);
    EXPECT_EQ(mMap->iGetInputComboboxSelectedIndex(MSTR(L"bond")), 1);
    const std::string again = File("again.vrlprs");
    mMap->ExprtPreset(MSTR(HostPath(again)));
    EXPECT_NE(Bytes(again).find("label=\"Preset(2)\""), std::string::npos);
}

// A preset file may hold any output size: applied from the list, one the engines do not render is refused
// with the side's message and the size kept, while the preset's other values apply.
TEST_F(PresetsTest, APresetsOutputSizeIsAppliedOnlyWhenTheEnginesRenderIt)
{
    const std::wstring width =
        L"Invalid width value passed to ouputsize property - Values must be a power of two.";
    const std::wstring height =
        L"Invalid height value passed to ouputsize property - Values must be a power of two.";
    const struct
    {
        const char* size;
        Point2 stored;
        std::wstring error;
    } cases[] = {{"30,-4", Point2(9, 9), width},
                 {"5,14", Point2(9, 9), height},
                 {"-1,3", Point2(9, 9), width},
                 {"0,13", Point2(0, 13), L""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        const std::string path = File("size.vrlprs");
        std::ofstream(path, std::ios::binary)
            << "<vrlpresets formatversion=\"1.0\" count=\"1\"> <vrlpreset "
               "pkgurl=\"pkg://materials/brick_wall\" "
               "label=\"Sized\" >\n  <presetinput identifier=\"$outputsize\" uid=\"201\" type=\"8\" value=\""
            << c.size
            << "\" />\n  <presetinput identifier=\"bevel\" uid=\"214\" type=\"0\" value=\"0.5\" />\n"
            << " </vrlpreset>\n</vrlpresets>";
        mMap->RemoveAllPresets();
        mMap->ImportPreset(MSTR(HostPath(path)));
        mMap->setInputVec2(Point2(9, 9), MSTR(L"$outputsize"));
        SetBevel(0.12f);
        EXPECT_EQ(ScriptError([&] { mInput->SelectedPresetChanged(L"Sized"); }), c.error);
        EXPECT_FLOAT_EQ(Bevel(), 0.5f);
        EXPECT_EQ(mMap->iGetInputVec2(MSTR(L"$outputsize")), c.stored);
    }
}

// A name with characters past ASCII is one name for scripts, files and the store: created, exported,
// imported and found again by the same text.
TEST_F(PresetsTest, ANameBeyondAsciiIsFoundByEveryPath)
{
    // Host text: a character past U+FFFF is a surrogate pair.
    const std::wstring name = L"Brique \u00e9t\u00e9 \xD83E\xDDF1";
    mMap->CreatePreset(MSTR(name));
    const std::string path = File("name.vrlprs");
    mMap->ExprtPreset(MSTR(HostPath(path)));
    EXPECT_NE(Bytes(path).find("label=\"Brique \xc3\xa9t\xc3\xa9 \xf0\x9f\xa7\xb1\""), std::string::npos);
    mMap->ImportPreset(MSTR(HostPath(path)));
    EXPECT_EQ(Names(), (std::vector<std::wstring>{name, name + L"(1)"}));
    mMap->RemoveOnePreset(MSTR(name + L"(1)"));
    EXPECT_EQ(Names(), std::vector<std::wstring>{name});
}

// A text emptied by the user differs from its default like any other value: the preset keeps it, applies it,
// and carries it through its file, rather than taking the input back to its default.
TEST_F(PresetsTest, AnEmptiedTextIsKeptByThePresetAndItsFile)
{
    mMap = NewMap(L"plates");
    SetPackagePath(mMap, SamplePath("metal_plates"));
    mInput = &mMap->GetVorlaneInput();
    mMap->RemoveAllPresets();
    // Through the block the map holds now: applying a preset rebuilds it.
    const ParamID serial = mInput->GetParamIdForInput(mMap->GetInputByIdentifier("serial"));
    const auto setSerial = [&](const wchar_t* value) {
        return mMap->GetParamBlockByID(VorlaneTexMap::kDynamicBlockId)->SetValue(serial, 0, value);
    };
    auto text = [&] {
        const auto* input =
            dynamic_cast<const Quendra::InputInstanceString*>(mMap->GetInputByIdentifier("serial"));
        return input ? input->getString() : "(none)";
    };

    ASSERT_TRUE(setSerial(L""));
    mMap->CreatePreset(MSTR(L"Blank"));
    ASSERT_TRUE(setSerial(L"XYZ"));
    mInput->SelectedPresetChanged(L"Blank");
    EXPECT_EQ(text(), "");

    const std::string path = File("blank.vrlprs");
    mMap->ExprtPreset(MSTR(HostPath(path)));
    EXPECT_NE(Bytes(path).find("<presetinput identifier=\"serial\" uid=\"2216\" type=\"6\" value=\"\" />"),
              std::string::npos)
        << Bytes(path);
    mMap->ImportPreset(MSTR(HostPath(path)));
    ASSERT_TRUE(setSerial(L"XYZ"));
    mInput->SelectedPresetChanged(L"Blank(1)");
    EXPECT_EQ(text(), "");
}

// File operations that fail reach the script as errors naming the function and the file; nothing is written
// and the store keeps what it had.
TEST_F(PresetsTest, FailedFileOperationsAreScriptErrors)
{
    const std::string notPreset = File("package.xml");
    std::ofstream(notPreset) << "<package/>";
    const std::string big = File("big.vrlprs");
    std::ofstream(big, std::ios::binary) << std::string(Vorlane::kMaxPresetFileSize + 1, ' ');
    const std::wstring folder = HostPath(mFiles.Path());

    // Export without a selected preset, then after the selected one was removed.
    const std::string unwritten = File("unwritten.vrlprs");
    EXPECT_EQ(ScriptError([&] { mMap->ExprtPreset(MSTR(HostPath(unwritten))); }),
              L"Function: ExprtPreset - Could not export a preset to \"" + HostPath(unwritten) +
                  L"\": no preset is selected");
    EXPECT_EQ(TakeReports(), std::vector<std::string>{"false"});
    mMap->CreatePreset(MSTR(L"Kept"));
    mMap->CreatePreset(MSTR(L"Gone"));
    mMap->RemoveOnePreset(MSTR(L"Gone"));
    EXPECT_NE(ScriptError([&] { mMap->ExprtPreset(MSTR(HostPath(unwritten))); }), L"");
    EXPECT_EQ(TakeReports(), std::vector<std::string>{"false"});
    EXPECT_FALSE(std::ifstream(unwritten).good());

    mInput->SelectedPresetChanged(L"Kept");
    const std::wstring noFolder = HostPath(mFiles.Path() + "/none/kept.vrlprs");
    EXPECT_EQ(ScriptError([&] { mMap->ExprtPreset(MSTR(noFolder)); }),
              L"Function: ExprtPreset - Could not export a preset to \"" + noFolder +
                  L"\": the file cannot be written: No such file or directory");

    struct Case
    {
        std::wstring path;
        std::wstring reason;
    };
    const Case imports[] = {
        {folder, L"\"" + folder + L"\" is not a file"},
        {folder + L"\\none.vrlprs", L"the preset file \"" + folder + L"\\none.vrlprs\" does not exist"},
        {HostPath(notPreset), L"the file holds no preset"},
        {HostPath(big), L"the preset file \"" + HostPath(big) + L"\" is too large"},
        {L"", L"no preset file was given"},
    };
    for (const Case& c : imports) {
        EXPECT_EQ(ScriptError([&] { mMap->ImportPreset(MSTR(c.path)); }),
                  L"Function: ImportPreset - Could not import presets from \"" + c.path + L"\": " + c.reason);
    }
    EXPECT_EQ(Names(), std::vector<std::wstring>{L"Kept"});
}

TEST_F(PresetsTest, TheOfferedOperations)
{
    EXPECT_EQ(VorlaneInput::PresetNameFromPath(L"C:\\presets\\Red Brick.vrlprs"), MSTR(L"Red Brick"));
    EXPECT_EQ(VorlaneInput::PresetNameFromPath(L"presets/a.VRLPRS"), MSTR(L"a.VRLPRS"));
    EXPECT_EQ(VorlaneInput::PresetNameFromPath(L".vrlprs"), MSTR(L".vrlprs"));

    // Nothing selected: the empty preset, no report.
    EXPECT_TRUE(mInput->GetSelectedPreset().mInputValues.empty());
    Quendra::Preset preset;
    preset.mLabel = "Added";
    mInput->AddPreset(L"Added", preset);
    mInput->AddPreset(L"Added", Quendra::Preset());
    EXPECT_EQ(mInput->GetSelectedGraphPresets()->at(MSTR(L"Added")).mLabel, "Added");
    mInput->SelectedPresetChanged(L"Added");
    EXPECT_EQ(mInput->GetSelectedPreset().mLabel, "Added");
    mInput->SelectedPresetChanged(L"Absent");
    EXPECT_TRUE(mInput->GetSelectedPreset().mLabel.empty());
    EXPECT_EQ(TakeReports(), std::vector<std::string>{"false"});
}
} // namespace
