/*
 * Keeps the width and height lists in step with the "$outputsize" input, whose two values are log2
 * of the sides. The constructor fills both lists with the standard sizes and shows the size the
 * input holds. A user's choice goes through SideChosen to StoreSize, which writes the input only
 * when the size differs, marks outputs dirty and shows the result again; a render of the selected
 * graph is then requested. Ticking the lock squares the held size, and the bake button asks for a
 * folder and format and hands the work to the cache.
 */
#include "qt/rollups/VorlaneOutputSettings.h"

#include "cache/VorlaneCache.h"
#include "qt/dialogs/VorlaneBakeFormatDlg.h"
#include "qt/forms/OutputSettingsForm.h"
#include "qt/widgets/HostErrors.h"
#include "qt/widgets/VorlaneComboEdit.h"
#include "render/VorlaneRenderer.h"
#include "settings/OutputSize.h"
#include "texmap/VorlaneTexMap.h"

#include <vorlane/framework/graphinstance.h>
#include <vorlane/framework/inputdesc.h>
#include <vorlane/framework/inputinstance.h>

#include <hostsdk/Assert.h>
#include <hostsdk/MaxException.h>

#include <QCheckBox>
#include <QFileDialog>
#include <QPushButton>

#include <algorithm>

namespace {
constexpr int kGpuEngine = 1;

int SizeLimit()
{
    // The limit is in pixels. The renderer is asked only when a rollup is built, so a rollup keeps
    // the range of the engine that was active then.
    return Vorlane::VorlaneRenderer::GetInstance()->GetEngineType() == kGpuEngine ? 8192 : 2048;
}

Quendra::InputInstanceInt2* SizeInput(Quendra::InputInstanceBase* input)
{
    // Returns null when the input is missing or is not a two-int input. Every caller checks for
    // null, so such an input leaves the lists and the size untouched.
    return dynamic_cast<Quendra::InputInstanceInt2*>(input);
}

// The list item data: log2 of the size.
int Log2Of(const QComboBox& list, int index)
{
    return list.itemData(index).toInt();
}

void AddSize(QComboBox& list, int index, int log2)
{
    // The item text is the side in pixels, and the data is log2 stored as a double. ShowSize
    // searches with findData using the same double form.
    list.insertItem(index, QString::number(Vorlane::OutputSideOfLog2(log2)), double(log2));
}
} // namespace

VorlaneOutputSettings::VorlaneOutputSettings(QWidget* /*parent*/, Quendra::InputInstanceBase* input)
    : MaxSDK::QMaxParamBlockWidget(nullptr), mForm(std::make_unique<Ui::OutputSettings>()), mInput(input),
      mParentVorlane(input ? VorlaneTexMap::GetTexMapFromGraph(&input->getGraphInstance()) : nullptr)
{
    Ui::OutputSettings& form = *mForm;
    form.setupUi(this);
    connect(form.widthCombo, qOverload<int>(&QComboBox::activated), this,
            &VorlaneOutputSettings::WidthComboSelectionChanged);
    connect(form.heightCombo, qOverload<int>(&QComboBox::activated), this,
            &VorlaneOutputSettings::HeightComboSelectionChanged);
    connect(form.bakeButton, &QPushButton::pressed, this, &VorlaneOutputSettings::OnBakeOutputs);
    QMetaObject::connectSlotsByName(this);
    setObjectName("OutputSettings");

    // With the GPU engine the limit is 8192, which gives log2 13, so the lists hold log2 5 to 13,
    // that is 32 to 8192. Otherwise they hold 5 to 11.
    mLastLog2 = Vorlane::FloorLog2(SizeLimit());
    for (int log2 = mFirstLog2; log2 <= mLastLog2; ++log2) {
        AddSize(*form.heightCombo, form.heightCombo->count(), log2);
        AddSize(*form.widthCombo, form.widthCombo->count(), log2);
    }
    DbgAssert(mParentVorlane);
    DbgAssert(mInput);

    // Shows the map as it is: the box is ticked from code before it is connected, so the lock squares
    // nothing here.
    ShowOutputSize();
    form.ratioCheckbox->setChecked(mParentVorlane && mParentVorlane->GetLockResolutionRatio());
    connect(form.ratioCheckbox, &QCheckBox::clicked, this, &VorlaneOutputSettings::LockRatioChanged);
    if (mInput) {
        const auto& description = mInput->getDesc().mDescription;
        const QString tip = QString::fromUtf8(description.data(), static_cast<int>(description.size()));
        form.widthCombo->setToolTip(tip);
        form.heightCombo->setToolTip(tip);
    }
}

VorlaneOutputSettings::~VorlaneOutputSettings()
{
    // The input manager's pointer is cleared only when it still names this rollup, so a rollup
    // that has since replaced it stays registered.
    if (mParentVorlane && mParentVorlane->GetVorlaneInput().GetOutputSettings() == this)
        mParentVorlane->GetVorlaneInput().ClearOutputSettings();
}

void VorlaneOutputSettings::RequestRender()
{
    if (mParentVorlane)
        mParentVorlane->RenderSelectedGraph();
}

void VorlaneOutputSettings::ShowSize(QComboBox& list, int log2) const
{
    // Walking backward removes any extra item an earlier call added outside mFirstLog2..mLastLog2,
    // without skipping indices as the items shift.
    for (int i = list.count() - 1; i >= 0; --i)
        if (Log2Of(list, i) < mFirstLog2 || Log2Of(list, i) > mLastLog2)
            list.removeItem(i);
    // A held size outside the standard range gets its own item, at the top when smaller and at the
    // bottom when larger, so the list stays ordered. For example, log2 4 (16) goes first.
    if (log2 < mFirstLog2)
        AddSize(list, 0, log2);
    else if (log2 > mLastLog2)
        AddSize(list, list.count(), log2);
    list.setCurrentIndex(list.findData(double(log2)));
}

void VorlaneOutputSettings::ShowOutputSize()
{
    if (const Quendra::InputInstanceInt2* size = SizeInput(mInput)) {
        ShowSize(*mForm->widthCombo, size->mValue[0]);
        ShowSize(*mForm->heightCombo, size->mValue[1]);
    }
}

void VorlaneOutputSettings::StoreSize(int widthLog2, int heightLog2)
{
    Quendra::InputInstanceInt2* size = SizeInput(mInput);
    // An unchanged size writes nothing and marks nothing dirty, but the lists are still shown
    // again. This drops a stray item once the user picks a standard size.
    if (size && (size->mValue[0] != widthLog2 || size->mValue[1] != heightLog2)) {
        size->mValue[0] = widthLog2;
        size->mValue[1] = heightLog2;
        size->markAlteredOutputsDirty();
    }
    ShowOutputSize();
}

void VorlaneOutputSettings::SideChosen(int index, bool width)
{
    Quendra::InputInstanceInt2* size = SizeInput(mInput);
    if (!size)
        return;
    // The other side keeps the size the map holds, unless locked.
    const int chosen = Log2Of(*(width ? mForm->widthCombo : mForm->heightCombo), index);
    const bool locked = mForm->ratioCheckbox->isChecked();
    // Trace: the width list picks log2 10 while the input holds {9, 8}. Unlocked, this stores {10,
    // 8}; locked, it stores {10, 10}.
    StoreSize(width || locked ? chosen : size->mValue[0], !width || locked ? chosen : size->mValue[1]);
    // The render is requested even when StoreSize found the size unchanged.
    RequestRender();
}

void VorlaneOutputSettings::WidthComboSelectionChanged(int index)
{
    SideChosen(index, true);
}

void VorlaneOutputSettings::HeightComboSelectionChanged(int index)
{
    SideChosen(index, false);
}

void VorlaneOutputSettings::LockRatioChanged(bool on)
{
    if (mParentVorlane)
        mParentVorlane->SetLockResolutionRatio(on);
    const Quendra::InputInstanceInt2* size = SizeInput(mInput);
    if (!on || !size)
        return;
    // The size the map holds is squared, whatever the lists show.
    const int m = std::max(size->mValue[0], size->mValue[1]);
    StoreSize(m, m);
    RequestRender();
}

void VorlaneOutputSettings::OnBakeOutputs()
{
    const QString folder =
        QFileDialog::getExistingDirectory(this, "Bake Vorlane Outputs", QString(), QFileDialog::ShowDirsOnly);
    // An empty folder means the user cancelled the dialog, and nothing is baked.
    if (folder.isEmpty())
        return;
    QString extension;
    // A false result from the format dialog stops the bake before anything is written.
    if (!VorlaneBakeFormatDlg::ChooseBakeFormat(extension))
        return;
    // In host text, so that a folder of any name is reached. A bake the host refuses (a folder gone
    // meanwhile), or one that could not write every output, is told to the user, not thrown through Qt's
    // event loop.
    Vorlane::ShowHostErrors(this, "Bake Vorlane Outputs", [&] {
        // The cache returns the outputs it failed to write, and a non-empty list becomes one host
        // exception for ShowHostErrors to report.
        const auto failed = Vorlane::VorlaneCache::GetInstance().BakeAllVorlaneOutputs(
            mParentVorlane, folder.toStdWString(), extension.toStdWString());
        if (!failed.empty())
            throw MAXException(Vorlane::VorlaneCache::BakeFailureMessage(failed).c_str());
    });
}
