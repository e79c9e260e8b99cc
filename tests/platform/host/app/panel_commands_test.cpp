// The host application's panels, in-process, with a plug-in module that has a Qt rollup: a panel opens with
// the module's and the host's pages, widgets take values as a user gives them, the whole panel is saved as
// a PNG file, and closing the host deletes the module's widgets before it unloads the module.
#include "HostApplication.h"
#include "test_support.h"

#include <hostsdk/MtlBase.h>
#include <win32/Paths.h>
#include <windows.h>

#include <QImage>
#include <gtest/gtest.h>

#include <sstream>

namespace {
class PanelCommands : public ::testing::Test
{
protected:
    bool Run(const std::string& line)
    {
        mOut.str("");
        return mApp->Execute(HostApp::SplitCommand(line));
    }
    std::string Output() const { return mOut.str(); }

    void SetUp() override
    {
        ASSERT_TRUE(Run(std::string("plugin ") + QT_TEST_PLUGIN_PATH)) << Output();
        HMODULE module = GetModuleHandleW(Win32::WindowsPathFromLinux(QT_TEST_PLUGIN_PATH).c_str());
        auto watch = reinterpret_cast<void (*)(int*)>(
            reinterpret_cast<void (*)()>(GetProcAddress(module, "TestPluginWatchWidgets")));
        ASSERT_NE(watch, nullptr);
        watch(&mWidgetsGone);
        ASSERT_TRUE(Run("create PanelTestMap m")) << Output();
    }

    std::ostringstream mOut;
    std::unique_ptr<HostApp::HostApplication> mApp = std::make_unique<HostApp::HostApplication>(mOut);
    int mWidgetsGone = 0;
};

TEST_F(PanelCommands, APanelShowsTheModulesAndTheHostsPagesAndTakesValuesAsAUserGivesThem)
{
    ASSERT_TRUE(Run("panel m"));
    EXPECT_EQ(Output(), "panel \"m\": 2 pages\n  page 0 \"Settings\"\n  page 1 \"Coordinates\"\n");

    ASSERT_TRUE(Run("ui-set m amount 0.25")) << Output();
    EXPECT_EQ(Output(), "m amount = 0.25\n");
    ASSERT_TRUE(Run("get m settings.amount"));
    EXPECT_EQ(Output(), "m settings.amount = 0.25\n");
    ASSERT_TRUE(Run("ui-set m U_Tiling 3"));
    ASSERT_TRUE(Run("get m coordinates.U_Tiling"));
    EXPECT_EQ(Output(), "m coordinates.U_Tiling = 3\n");
    ASSERT_TRUE(Run("ui-get m mapChannel"));
    EXPECT_EQ(Output(), "m mapChannel = 1\n");

    ASSERT_TRUE(Run("panel-widgets m"));
    EXPECT_NE(Output().find("page \"Settings\"\namount QDoubleSpinBox 0.25\n"), std::string::npos)
        << Output();

    EXPECT_FALSE(Run("ui-set m nothing 1"));
    EXPECT_EQ(Output(), "error: no widget nothing\n");
    EXPECT_FALSE(Run("panel nobody"));
    EXPECT_EQ(Output(), "error: no material or map named nobody\n");
}

TEST_F(PanelCommands, TheScreenshotIsAPngOfTheWholePanel)
{
    TempFolder folder;
    const std::string file = folder.File("panel.png");
    ASSERT_TRUE(Run("panel-shot m " + file)) << Output();
    QImage shot;
    ASSERT_TRUE(shot.load(QString::fromStdString(file), "PNG"));
    EXPECT_GT(shot.height(), 100);
    EXPECT_FALSE(Run("panel-shot m " + folder.File("no/such/folder.png")));
}

TEST_F(PanelCommands, ClosingTheHostDeletesTheModulesWidgetsWhileItsCodeIsThere)
{
    ASSERT_TRUE(Run("panel m"));
    EXPECT_EQ(mWidgetsGone, 0);
    mApp->Close(); // the panel's rollup and the module's floating palette are still open
    EXPECT_EQ(mWidgetsGone, 2);
}

// The panel of an object that went (deleted, or replaced by a scene load) closes before the panel of the
// object that now has its name opens, as the editor shows one object at a time: the new panel's rollups
// stay the new object's.
TEST_F(PanelCommands, APanelOfAnObjectThatWentMakesWayForTheNewObjectOfItsName)
{
    ASSERT_TRUE(Run("panel m"));
    ASSERT_TRUE(Run("delete m"));
    ASSERT_TRUE(Run("create PanelTestMap m")) << Output();
    ASSERT_TRUE(Run("panel m")) << Output();
    EXPECT_EQ(mWidgetsGone, 1) << "the old panel's rollup went";
    ASSERT_TRUE(Run("ui-set m amount 0.5")) << Output();
    ASSERT_TRUE(Run("get m settings.amount"));
    EXPECT_EQ(Output(), "m settings.amount = 0.5\n");
}

// An object shows in one panel: opened under another name (one it took after losing the first), its panel
// moves there, and its rollup goes once.
TEST_F(PanelCommands, AnObjectOpenedUnderANewNameKeepsItsOnePanel)
{
    auto* object = dynamic_cast<MtlBase*>(mApp->Scene().Find(L"m"));
    ASSERT_NE(object, nullptr);
    HostQt::MaterialEditor* panel = mApp->Ui().OpenPanel(L"m", object);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(mApp->Ui().OpenPanel(L"n", object), panel);
    EXPECT_EQ(mApp->Ui().Panel(L"n"), panel);
    EXPECT_EQ(mApp->Ui().Panel(L"m"), nullptr);
    EXPECT_EQ(mWidgetsGone, 0);
    EXPECT_FALSE(mApp->Ui().ClosePanel(L"m"));
    EXPECT_TRUE(mApp->Ui().ClosePanel(L"n"));
    EXPECT_EQ(mWidgetsGone, 1);
}

TEST_F(PanelCommands, AClosedPanelLetsTheObjectGo)
{
    ASSERT_TRUE(Run("panel m"));
    ASSERT_TRUE(Run("panel-close m"));
    EXPECT_EQ(mWidgetsGone, 1) << "the rollup went with its panel; the palette stays";
    EXPECT_FALSE(Run("panel-close m"));
    ASSERT_TRUE(Run("delete m"));
}
} // namespace
