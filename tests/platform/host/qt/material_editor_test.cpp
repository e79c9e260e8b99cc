// The material editor's panel: its pages, the panel of an object made through its class's master dialog, the
// host's own "Coordinates" page, and the screenshot of the whole panel.
#include "panel_map.h"

#include <hostcore/Scene.h>
#include <hostqt/MaterialEditor.h>
#include <hostqt/WidgetDriver.h>
#include <hostsdk/ClassDesc.h>
#include <hostsdk/IParamBlock2.h>
#include <hostsdk/IParamMap2.h>
#include <hostsdk/MtlBase.h>
#include <hostsdk/qt/QMaxParamBlockWidget.h>

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Collects the page titles in the order the pages stand.
std::vector<std::wstring> Titles(IRollupWindow& pages)
{
    std::vector<std::wstring> titles;
    for (int i = 0; i < pages.GetNumPanels(); ++i)
        titles.push_back(pages.GetPanelTitle(i).ToStdWString());
    return titles;
}

// The minimum height makes each page taller than a window, so the screenshot test can tell full
// page height from window height.
QWidget* Tall(int height)
{
    auto* widget = new QWidget;
    widget->setMinimumHeight(height);
    return widget;
}

TEST(MaterialEditor, PagesStandByCategoryThenInTheOrderAdded)
{
    HostQt::MaterialEditor editor;
    editor.AddRollupPage(*new QWidget, L"b", 0, ROLLUP_CAT_STANDARD);
    editor.AddRollupPage(*new QWidget, L"c", APPENDROLL_CLOSED, ROLLUP_CAT_CUSTATTRIB);
    editor.AddRollupPage(*new QWidget, L"a", 4000, ROLLUP_CAT_SYSTEM); // flags other than "closed" do nothing
    editor.AddRollupPage(*new QWidget, L"b2", 0, ROLLUP_CAT_STANDARD);
    // Pages sort by category, system first, then standard, then custom attributes, and within a
    // category they keep the order added.
    EXPECT_EQ(Titles(editor), (std::vector<std::wstring>{L"a", L"b", L"b2", L"c"}));
    EXPECT_TRUE(editor.IsPanelOpen(0));
    // "c" was added with APPENDROLL_CLOSED and stands last.
    EXPECT_FALSE(editor.IsPanelOpen(3));
    // An index past the last page gives an empty title.
    EXPECT_EQ(editor.GetPanelTitle(9).ToStdWString(), L"");
}

TEST(MaterialEditor, DeletingAPageDeletesItsWidgetAtOnce)
{
    HostQt::MaterialEditor editor;
    auto* first = new QWidget;
    auto* child = new QLabel(first);
    QPointer<QLabel> watch(child);
    editor.AddRollupPage(*first, L"first");
    editor.AddRollupPage(*new QWidget, L"Noise");
    editor.AddRollupPage(*new QWidget, L"Coordinates");
    editor.AddRollupPage(*new QWidget, L"last");

    QWidget stranger;
    editor.DeleteRollupPage(stranger); // held by no page: left alone
    EXPECT_EQ(editor.GetNumPanels(), 4);
    editor.DeleteRollupPage(*first);
    EXPECT_TRUE(watch.isNull()) << "the page's widget and its children go before the call returns";
    // After "first" is gone, the pages are Noise, Coordinates and last. Removing two from index 0
    // leaves only "last".
    editor.DeleteRollup(0, 2);
    EXPECT_EQ(Titles(editor), std::vector<std::wstring>{L"last"});
    // A count running past the end removes what is there.
    editor.DeleteRollup(0, 5); // past the last page
    EXPECT_EQ(editor.GetNumPanels(), 0);
}

TEST(MaterialEditor, TheScreenshotHoldsEveryPageOpened)
{
    HostQt::MaterialEditor editor;
    // The editor is shown so the pages have real layouts before the screenshot.
    editor.show();
    editor.AddRollupPage(*Tall(500), L"one");
    editor.AddRollupPage(*Tall(500), L"two", APPENDROLL_CLOSED);
    editor.AddRollupPage(*Tall(500), L"three");
    const QImage shot = editor.Screenshot();
    // The closed page is open after the screenshot. Three pages of 500 give at least 1500 pixels.
    EXPECT_TRUE(editor.IsPanelOpen(1));
    EXPECT_GE(shot.height(), 1500) << "every page at its full height, not the window's";
    EXPECT_EQ(shot.width(), editor.width());
}

class ShowsBlock final : public MaxSDK::QMaxParamBlockWidget
{
public:
    // The comma operator first makes a layout on this widget and then adds the label to it.
    ShowsBlock() : mLabel(new QLabel(this)) { new QVBoxLayout(this), layout()->addWidget(mLabel); }
    void SetParamBlock(ReferenceMaker*, IParamBlock2* const block) override
    {
        // A null block shows "no block", so the label tells which block the widget was given.
        mLabel->setText(block ? QString("block %1").arg(block->ID()) : QString("no block"));
    }
    void UpdateUI(const TimeValue) override {}
    void UpdateParameterUI(const TimeValue, const ParamID, const int) override {}
    QLabel* mLabel;
};

// A map class that makes the Qt rollup of its block, closed.
class PanelClassDesc final : public ClassDesc2
{
public:
    int IsPublic() override { return 0; }
    void* Create(BOOL) override;
    const MCHAR* ClassName() override { return L"Panel Map"; }
    SClass_ID SuperClassID() override { return TEXMAP_CLASS_ID; }
    Class_ID ClassID() override { return Class_ID(0x7E57, 0x9A9E1); }
    const MCHAR* Category() override { return L""; }
    // Gives the rollup the title "Settings" and asks for it closed. The widget shows the block it
    // is handed.
    MaxSDK::QMaxParamBlockWidget* CreateQtWidget(ReferenceMaker& owner, IParamBlock2& block, MapID,
                                                 MSTR& title, int& flags, int&) override
    {
        title = MSTR(L"Settings");
        flags = APPENDROLL_CLOSED;
        auto* widget = new ShowsBlock;
        widget->SetParamBlock(&owner, &block);
        return widget;
    }
};

// Function-local statics make the descriptor exist before the block descriptor is given it, and
// both then live to the end of the program. The block is ID 1 with a float "amount" defaulting to
// 0.5.
PanelClassDesc& PanelClass()
{
    static PanelClassDesc desc;
    static ParamBlockDesc2 block(1, L"settings", 0, &desc, P_AUTO_CONSTRUCT | P_AUTO_UI_QT, 1, 0, L"amount",
                                 TYPE_FLOAT, 0, 0, p_default, 0.5f, p_end, p_end);
    return desc;
}

class CountedPanelMap final : public PanelMap
{
public:
    // sLive counts the maps alive, so tests can check when the editor lets a map go.
    CountedPanelMap() : PanelMap(PanelClass()) { ++sLive; }
    ~CountedPanelMap() override { --sLive; }
    static inline int sLive = 0;
};

void* PanelClassDesc::Create(BOOL)
{
    // Create returns void*, and callers cast back through Animatable* to PanelMap*. Casting
    // through the same base in both directions keeps the pointer adjustment consistent.
    return static_cast<Animatable*>(new CountedPanelMap);
}

TEST(MaterialEditor, ShowsAnObjectsRollupsUntilClosedAndHoldsTheObjectMeanwhile)
{
    HostQt::MaterialEditor editor;
    auto* map = static_cast<PanelMap*>(static_cast<Animatable*>(PanelClass().Create(FALSE)));
    map->SetName(L"Map #1");
    ASSERT_TRUE(editor.Open(map));
    EXPECT_EQ(editor.windowTitle(), "Material Editor - Map #1");
    // The class's own rollup comes first, followed by the host's Coordinates page.
    EXPECT_EQ(Titles(editor), (std::vector<std::wstring>{L"Settings", L"Coordinates"}));
    EXPECT_FALSE(editor.IsPanelOpen(0)) << "the class asked for a closed rollup";
    EXPECT_EQ(static_cast<ShowsBlock*>(editor.PanelWidget(0))->mLabel->text(), "block 1");

    // The coordinates page edits the map's UV generator as the user types.
    UVGen* uv = static_cast<UVGen*>(map->GetReference(0));
    ASSERT_TRUE(HostQt::SetWidgetValue(HostQt::FindWidget(&editor, "U_Tiling"), "2.5"));
    EXPECT_EQ(uv->GetParamBlock(0)->GetFloat(2), 2.5f);
    ASSERT_TRUE(HostQt::SetWidgetValue(HostQt::FindWidget(&editor, "mapChannel"), "4"));
    EXPECT_EQ(uv->GetMapChannel(), 4);

    // While shown, the map is held: dropping its only other holder does not delete it.
    EXPECT_FALSE(map->MaybeAutoDelete());
    editor.Close();
    EXPECT_EQ(editor.GetNumPanels(), 0);
    EXPECT_EQ(CountedPanelMap::sLive, 0) << "closing the panel let the unreferenced map go";
}

// A plug-in finds the widget of its block's Qt rollup through the block's parameter map, while it is up.
TEST(MaterialEditor, AShownQtRollupIsItsBlocksParameterMap)
{
    HostCore::Scene scene; // holds the map beyond the panel
    HostQt::MaterialEditor editor;
    auto* map = static_cast<PanelMap*>(static_cast<Animatable*>(PanelClass().Create(FALSE)));
    ASSERT_TRUE(scene.Add(L"map", map));
    IParamBlock2* block = map->GetParamBlock(0);
    // No parameter map exists for the block until the editor opens its rollup.
    EXPECT_EQ(block->GetMap(0), nullptr);
    ASSERT_TRUE(editor.Open(map));
    IParamMap2* paramMap = block->GetMap(0);
    ASSERT_NE(paramMap, nullptr);
    EXPECT_EQ(paramMap->GetQtWidget(), editor.PanelWidget(0));
    EXPECT_EQ(paramMap->GetParamBlock(), block);
    // Only map ID 0 is made for this block.
    EXPECT_EQ(block->GetMap(1), nullptr);
    editor.Close();
    EXPECT_EQ(block->GetMap(0), nullptr) << "the rollup is gone";
}

TEST(MaterialEditor, AnObjectDeletedWhileShownClosesItsPanelFirst)
{
    HostQt::MaterialEditor editor;
    auto* map = static_cast<PanelMap*>(static_cast<Animatable*>(PanelClass().Create(FALSE)));
    ASSERT_TRUE(editor.Open(map));
    QPointer<QWidget> page = editor.PanelWidget(0);
    // Deleting the shown object first closes the panel, so its page widget is gone, Object returns
    // null and no page is left.
    map->DeleteMe();
    EXPECT_EQ(CountedPanelMap::sLive, 0);
    EXPECT_TRUE(page.isNull());
    EXPECT_EQ(editor.Object(), nullptr);
    EXPECT_EQ(editor.GetNumPanels(), 0);
}

TEST(MaterialEditor, TheCoordinatesPageFollowsItsGeneratorWeakly)
{
    HostQt::MaterialEditor editor;
    UVGen* first = GetNewDefaultUVGen();
    UVGen* second = GetNewDefaultUVGen();
    second->SetMapChannel(7);
    // Puts a Coordinates page on the editor for the first generator, whose map channel reads 1.
    ParamDlg* dlg = first->CreateParamDlg(editor.WindowHandle(), &editor);
    ASSERT_NE(dlg, nullptr);
    QWidget* channel = HostQt::FindWidget(&editor, "mapChannel");
    EXPECT_EQ(HostQt::WidgetValue(channel), "1");
    dlg->SetThing(second);
    EXPECT_EQ(HostQt::WidgetValue(channel), "7");
    // The page holds no reference to the generator, so this deletes the second generator, and the
    // reload then disables the channel field.
    second->MaybeAutoDelete();
    dlg->ReloadDialog();
    EXPECT_FALSE(channel->isEnabled()) << "a generator that is gone leaves nothing to edit";
    // Deleting the dialog removes its page, and the first generator is released afterwards.
    dlg->DeleteThis();
    EXPECT_EQ(editor.GetNumPanels(), 0);
    first->MaybeAutoDelete();
}
} // namespace
