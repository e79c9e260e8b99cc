// The rollup pages the host builds itself, installed with the host's core when this library is loaded: the
// automatic Qt rollups of parameter blocks (through the class descriptor's CreateQtWidget), the
// "Coordinates" page of the host's UV generator, and the pages of Win32 rollups' dialogs.
#include "DialogPage.h"

#include <hostcore/ParamMaps.h>
#include <hostcore/RollupMaker.h>
#include <hostsdk/ClassDesc.h>
#include <hostsdk/CoreInterface.h>
#include <hostsdk/IParamBlock2.h>
#include <hostsdk/IParamMap2.h>
#include <hostsdk/MtlBase.h>
#include <hostsdk/ParamDlg.h>
#include <hostsdk/qt/QMaxParamBlockWidget.h>

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QPointer>
#include <QSignalBlocker>
#include <QSpinBox>

#include <cwchar>
#include <vector>

namespace {
// The block of owner made from that descriptor, or null.
IParamBlock2* BlockOf(ReferenceMaker* owner, ParamBlockDesc2* desc)
{
    if (!owner)
        return nullptr;
    for (int i = 0; i < owner->NumRefs(); ++i)
        if (auto* block = dynamic_cast<IParamBlock2*>(owner->GetReference(i));
            block && block->GetDesc() == desc)
            return block;
    return nullptr;
}

// The parameter map of a block's Qt rollup (map 0): the block it shows and the widget. It is registered
// with the block while the rollup is up, so that the block's GetMap finds the widget.
class QtParamMap final : public IParamMap2
{
public:
    QtParamMap(IParamBlock2* block, MaxSDK::QMaxParamBlockWidget& widget) : mWidget(&widget) { Show(block); }
    QtParamMap(const QtParamMap&) = delete;
    QtParamMap& operator=(const QtParamMap&) = delete;
    ~QtParamMap() { Show(nullptr); }

    // Registers the map with the block it now shows (null: with none).
    void Show(IParamBlock2* block)
    {
        if (mBlock)
            HostCore::SetQtParamMap(*mBlock, 0, nullptr);
        mBlock = block;
        if (mBlock)
            HostCore::SetQtParamMap(*mBlock, 0, this);
    }

    IParamBlock2* GetParamBlock() override { return mBlock; }
    ParamBlockDesc2* GetDesc() override { return mBlock ? mBlock->GetDesc() : nullptr; }
    HWND GetHWnd() override { return nullptr; }
    void SetUserDlgProc(ParamMap2UserDlgProc*) override {}
    ParamMap2UserDlgProc* GetUserDlgProc() override { return nullptr; }
    void Invalidate(ParamID id, int tabIndex) override
    {
        if (!mWidget)
            return;
        if (id < 0)
            mWidget->UpdateUI(GetCOREInterface()->GetTime());
        else
            mWidget->UpdateParameterUI(GetCOREInterface()->GetTime(), id, tabIndex);
    }
    void SetParamBlock(IParamBlock2* block) override
    {
        Show(block);
        if (mWidget)
            mWidget->SetParamBlock(block ? block->GetOwner() : nullptr, block);
    }
    MaxSDK::QMaxParamBlockWidget* GetQtWidget() override { return mWidget; }

private:
    IParamBlock2* mBlock = nullptr;
    QPointer<MaxSDK::QMaxParamBlockWidget> mWidget;
};

// The dialog of one block's rollup: it removes the page when deleted and hands the widget the block of
// the object the editor shows.
class BlockRollupDlg final : public ParamDlg
{
public:
    BlockRollupDlg(ClassDesc2& classDesc, IMtlParams& editor, ReferenceMaker& owner, IParamBlock2& block,
                   MaxSDK::QMaxParamBlockWidget& widget)
        : mClassDesc(classDesc), mEditor(editor), mDesc(block.GetDesc()), mWidget(&widget),
          mThing(dynamic_cast<ReferenceTarget*>(&owner)), mMap(&block, widget)
    {
    }

    Class_ID ClassID() override { return mClassDesc.ClassID(); }
    ReferenceTarget* GetThing() override { return mThing; }
    void SetThing(ReferenceTarget* thing) override
    {
        mThing = thing;
        IParamBlock2* block = BlockOf(thing, mDesc);
        mMap.Show(block);
        if (mWidget)
            mWidget->SetParamBlock(thing, block);
    }
    void SetTime(TimeValue t) override
    {
        mTime = t;
        ReloadDialog();
    }
    void ReloadDialog() override
    {
        if (mWidget)
            mWidget->UpdateUI(mTime);
    }
    void ActivateDlg(BOOL) override {}
    void DeleteThis() override
    {
        mMap.Show(nullptr);
        if (mWidget)
            mEditor.DeleteRollupPage(*mWidget);
        delete this;
    }

private:
    ClassDesc2& mClassDesc;
    IMtlParams& mEditor;
    ParamBlockDesc2* mDesc;
    QPointer<MaxSDK::QMaxParamBlockWidget> mWidget; // the editor deletes it with its page
    ReferenceTarget* mThing;
    TimeValue mTime = 0;
    QtParamMap mMap;
};

// The UV generator's "Coordinates" page: its offsets, tiling, angle and map channel, each a spin box that
// sets the block as the user edits it. The dialog follows the generator weakly: a generator that is
// replaced (the map's reset) leaves the page showing nothing it can change.
class CoordinatesDlg final : public ParamDlg
{
public:
    CoordinatesDlg(UVGen& uvGen, IMtlParams& editor) : mEditor(editor), mPage(new QWidget)
    {
        mPage->setObjectName("coordinates");
        auto* form = new QFormLayout(mPage);
        const struct
        {
            const MCHAR* name;
            const char* label;
        } fields[] = {{L"U_Offset", "U offset"}, {L"V_Offset", "V offset"}, {L"U_Tiling", "U tiling"},
                      {L"V_Tiling", "V tiling"}, {L"W_Angle", "W angle"},   {L"mapChannel", "Map channel"}};
        for (const auto& field : fields) {
            QAbstractSpinBox* box;
            if (std::wcscmp(field.name, L"mapChannel") == 0) {
                auto* spin = new QSpinBox;
                spin->setRange(1, 99);
                QObject::connect(spin, qOverload<int>(&QSpinBox::valueChanged),
                                 [this, name = field.name](int v) { Set(name, v); });
                box = spin;
            } else {
                auto* spin = new QDoubleSpinBox;
                spin->setRange(-1e6, 1e6);
                spin->setDecimals(3);
                QObject::connect(spin, qOverload<double>(&QDoubleSpinBox::valueChanged),
                                 [this, name = field.name](double v) { Set(name, static_cast<float>(v)); });
                box = spin;
            }
            box->setObjectName(QString::fromWCharArray(field.name));
            form->addRow(field.label, box);
            mFields.push_back({field.name, box});
        }
        SetThing(&uvGen);
        mEditor.AddRollupPage(*mPage, L"Coordinates", 0, ROLLUP_CAT_STANDARD);
    }

    Class_ID ClassID() override { return mGenerator.GetRef() ? mGenerator.GetRef()->ClassID() : Class_ID(); }
    ReferenceTarget* GetThing() override { return mGenerator.GetRef(); }
    void SetThing(ReferenceTarget* thing) override
    {
        mGenerator.SetRef(dynamic_cast<UVGen*>(thing));
        ReloadDialog();
    }
    void SetTime(TimeValue t) override
    {
        mTime = t;
        ReloadDialog();
    }
    void ReloadDialog() override
    {
        IParamBlock2* block = Block();
        for (const Field& field : mFields) {
            const QSignalBlocker quiet(field.box);
            const ParamID id = Id(block, field.name);
            field.box->setEnabled(id >= 0);
            if (id < 0)
                continue;
            if (auto* spin = qobject_cast<QSpinBox*>(field.box))
                spin->setValue(block->GetInt(id, mTime));
            else if (auto* spin = qobject_cast<QDoubleSpinBox*>(field.box))
                spin->setValue(block->GetFloat(id, mTime));
        }
    }
    void ActivateDlg(BOOL) override {}
    void DeleteThis() override
    {
        if (mPage)
            mEditor.DeleteRollupPage(*mPage);
        delete this;
    }

private:
    struct Field
    {
        const MCHAR* name;
        QAbstractSpinBox* box;
    };

    IParamBlock2* Block()
    {
        auto* generator = dynamic_cast<UVGen*>(mGenerator.GetRef());
        return generator ? generator->GetParamBlock(0) : nullptr;
    }

    static ParamID Id(IParamBlock2* block, const MCHAR* name)
    {
        if (!block)
            return -1;
        for (const ParamDef& def : block->GetDesc()->paramdefs)
            if (def.int_name && std::wcscmp(def.int_name, name) == 0)
                return def.ID;
        return -1;
    }

    template <class T> void Set(const MCHAR* name, T value)
    {
        IParamBlock2* block = Block();
        const ParamID id = Id(block, name);
        if (id >= 0)
            block->SetValue(id, mTime, value);
    }

    IMtlParams& mEditor;
    MaxSDK::SingleWeakRefMaker mGenerator;
    QPointer<QWidget> mPage; // the editor deletes it with its page
    std::vector<Field> mFields;
    TimeValue mTime = GetCOREInterface()->GetTime();
};

// The page of a Win32 rollup's dialog, removed from the editor with the view.
class Win32DialogView final : public HostCore::RollupMaker::DialogView
{
public:
    Win32DialogView(IMtlParams& editor, HWND dialog, const MCHAR* title, DWORD rollupFlags, int category)
        : mEditor(editor), mPage(new HostQt::DialogPage(dialog))
    {
        editor.AddRollupPage(*mPage, title, rollupFlags, category);
    }
    ~Win32DialogView() override
    {
        if (mPage)
            mEditor.DeleteRollupPage(*mPage);
    }

private:
    IMtlParams& mEditor;
    QPointer<HostQt::DialogPage> mPage; // the editor deletes it with its page
};

class HostRollupMaker final : public HostCore::RollupMaker
{
public:
    HostRollupMaker() { HostCore::SetRollupMaker(this); }
    ~HostRollupMaker() override
    {
        if (HostCore::GetRollupMaker() == this)
            HostCore::SetRollupMaker(nullptr);
    }

    ParamDlg* MakeBlockRollup(ClassDesc2& classDesc, IMtlParams& editor, ReferenceMaker& owner,
                              IParamBlock2& block) override
    {
        MSTR title;
        int flags = 0;
        int category = ROLLUP_CAT_STANDARD;
        MaxSDK::QMaxParamBlockWidget* widget =
            classDesc.CreateQtWidget(owner, block, 0, title, flags, category);
        if (!widget)
            return nullptr;
        if (title.isNull() && block.GetDesc()->int_name)
            title = MSTR(block.GetDesc()->int_name);
        editor.AddRollupPage(*widget, title.data(), static_cast<DWORD>(flags), category);
        return new BlockRollupDlg(classDesc, editor, owner, block, *widget);
    }

    ParamDlg* MakeUVGenDlg(UVGen& uvGen, IMtlParams& editor) override
    {
        return new CoordinatesDlg(uvGen, editor);
    }

    std::unique_ptr<DialogView> ShowDialog(IMtlParams& editor, HWND dialog, const MCHAR* title,
                                           DWORD rollupFlags, int category) override
    {
        return std::make_unique<Win32DialogView>(editor, dialog, title, rollupFlags, category);
    }
};

HostRollupMaker gRollupMaker;
} // namespace
