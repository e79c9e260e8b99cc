// A plug-in module with a Qt user interface, for the host application's panel tests. Its texture map
// "Panel Test Map" has a block "settings" whose automatic Qt rollup "Settings" edits its "amount" in a
// spin box, and the host's "Coordinates" page for its UV generator. Opening a panel also makes a floating
// palette, a top-level widget of the module's own that no one closes: the host must delete it before it
// unloads the module. TestPluginWatchWidgets counts the module's widgets as they go.
#include "panel_map.h"

#include <hostsdk/PluginApi.h>
#include <hostsdk/qt/QMaxParamBlockWidget.h>
#include <windows.h>

#include <QDoubleSpinBox>
#include <QPointer>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {
HINSTANCE gModule = nullptr;
int* gWidgetsGone = nullptr;

constexpr Class_ID kPanelMapClassId(0x7e570010, 0x00000001);
enum SettingsParams : ParamID { pb_amount };

// Counts itself out when it goes, where the test watches.
class Counted
{
public:
    ~Counted()
    {
        if (gWidgetsGone)
            ++*gWidgetsGone;
    }
};

class SettingsRollup final : public MaxSDK::QMaxParamBlockWidget, Counted
{
public:
    SettingsRollup() : mAmount(new QDoubleSpinBox)
    {
        mAmount->setObjectName("amount");
        mAmount->setRange(0, 1);
        (new QVBoxLayout(this))->addWidget(mAmount);
        connect(mAmount, qOverload<double>(&QDoubleSpinBox::valueChanged), this, [this](double v) {
            if (mBlock)
                mBlock->SetValue(pb_amount, 0, static_cast<float>(v));
        });
    }
    void SetParamBlock(ReferenceMaker*, IParamBlock2* const block) override
    {
        mBlock = block;
        UpdateUI(0);
    }
    void UpdateUI(const TimeValue t) override
    {
        const QSignalBlocker quiet(mAmount);
        mAmount->setValue(mBlock ? mBlock->GetFloat(pb_amount, t) : 0.0);
    }
    void UpdateParameterUI(const TimeValue t, const ParamID, const int) override { UpdateUI(t); }

private:
    QDoubleSpinBox* mAmount;
    IParamBlock2* mBlock = nullptr;
};

class Palette final : public QWidget, Counted
{
};
QPointer<Palette> gPalette;

class PanelMapClassDesc : public ClassDesc2
{
public:
    int IsPublic() override { return 1; }
    void* Create(BOOL) override;
    const MCHAR* ClassName() override { return L"Panel Test Map"; }
    SClass_ID SuperClassID() override { return TEXMAP_CLASS_ID; }
    Class_ID ClassID() override { return kPanelMapClassId; }
    const MCHAR* Category() override { return L"Tests"; }
    const MCHAR* InternalName() override { return L"PanelTestMap"; }
    HINSTANCE HInstance() override { return gModule; }
    MaxSDK::QMaxParamBlockWidget* CreateQtWidget(ReferenceMaker& owner, IParamBlock2& block, MapID,
                                                 MSTR& title, int&, int&) override
    {
        title = MSTR(L"Settings");
        auto* rollup = new SettingsRollup;
        rollup->SetParamBlock(&owner, &block);
        return rollup;
    }
};

PanelMapClassDesc& MapClassDesc()
{
    static PanelMapClassDesc desc;
    return desc;
}

// clang-format off
ParamBlockDesc2 gSettings(0, L"settings", 0, &MapClassDesc(), P_AUTO_CONSTRUCT | P_AUTO_UI_QT, 1,
    pb_amount, L"amount", TYPE_FLOAT, P_ANIMATABLE, 0, p_default, 0.5f, p_range, 0.0f, 1.0f, p_end,
    p_end);
// clang-format on

// Opening its panel also opens the palette.
class PaletteMap final : public PanelMap
{
public:
    PaletteMap() : PanelMap(MapClassDesc()) {}
    ParamDlg* CreateParamDlg(HWND window, IMtlParams* editor) override
    {
        if (!gPalette) {
            gPalette = new Palette;
            gPalette->show();
        }
        return PanelMap::CreateParamDlg(window, editor);
    }
};

void* PanelMapClassDesc::Create(BOOL)
{
    return static_cast<Animatable*>(new PaletteMap);
}
} // namespace

extern "C" {
BOOL DllMain(HINSTANCE module, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        gModule = module;
    return TRUE;
}

const MCHAR* LibDescription()
{
    return L"Host panel test plug-in";
}
int LibNumberClasses()
{
    return 1;
}
ClassDesc* LibClassDesc(int i)
{
    return i == 0 ? &MapClassDesc() : nullptr;
}
ULONG LibVersion()
{
    return VERSION_HOST_SDK;
}
int LibInitialize()
{
    return TRUE;
}
int LibShutdown()
{
    // The host deleted every widget before: a palette left now would be a widget without its code soon.
    return gPalette ? FALSE : TRUE;
}

void TestPluginWatchWidgets(int* gone)
{
    gWidgetsGone = gone;
}
}
