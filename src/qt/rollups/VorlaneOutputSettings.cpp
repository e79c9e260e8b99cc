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
    return Vorlane::VorlaneRenderer::GetInstance()->GetEngineType() == kGpuEngine ? 8192 : 2048;
}

Quendra::InputInstanceInt2* SizeInput(Quendra::InputInstanceBase* input)
{
    return dynamic_cast<Quendra::InputInstanceInt2*>(input);
}

// The list item data: log2 of the size.
int Log2Of(const QComboBox& list, int index)
{
    return list.itemData(index).toInt();
}

// Shows a size (log2) in a list: its item, or the nearest end of the list for a size outside it.
void ShowSize(QComboBox& list, int log2)
{
    if (list.count() == 0)
        return;
    const int first = Log2Of(list, 0), last = Log2Of(list, list.count() - 1);
    list.setCurrentIndex(std::clamp(log2, first, last) - first);
}
} // namespace

VorlaneOutputSettings::VorlaneOutputSettings(QWidget* /*parent*/, Quendra::InputInstanceBase* input)
    : MaxSDK::QMaxParamBlockWidget(nullptr), mForm(std::make_unique<Ui::OutputSettings>()), mInput(input),
      mParentVorlane(input ? VorlaneTexMap::GetTexMapFromGraph(&input->getGraphInstance()) : nullptr)
{
    Ui::OutputSettings& form = *mForm;
    form.setupUi(this);
    connect(form.ratioCheckbox, &QCheckBox::toggled, this, &VorlaneOutputSettings::LockRatioChanged);
    connect(form.widthCombo, qOverload<int>(&QComboBox::activated), this,
            &VorlaneOutputSettings::WidthComboSelectionChanged);
    connect(form.heightCombo, qOverload<int>(&QComboBox::activated), this,
            &VorlaneOutputSettings::HeightComboSelectionChanged);
    connect(form.bakeButton, &QPushButton::pressed, this, &VorlaneOutputSettings::OnBakeOutputs);
    QMetaObject::connectSlotsByName(this);
    setObjectName("OutputSettings");

    const int limit = SizeLimit();
    for (int size = 32, log2 = 5; size <= limit; size *= 2, ++log2) {
        form.heightCombo->addItem(QString::number(size), double(log2));
        form.widthCombo->addItem(QString::number(size), double(log2));
    }
    DbgAssert(mParentVorlane);
    DbgAssert(mInput);

    ShowHeldSize();
    form.ratioCheckbox->setChecked(mParentVorlane && mParentVorlane->GetLockResolutionRatio());
    RequestRender();
    if (mInput) {
        const auto& description = mInput->getDesc().mDescription;
        const QString tip = QString::fromUtf8(description.data(), static_cast<int>(description.size()));
        form.widthCombo->setToolTip(tip);
        form.heightCombo->setToolTip(tip);
    }
}

VorlaneOutputSettings::~VorlaneOutputSettings()
{
    if (mParentVorlane && mParentVorlane->GetVorlaneInput().GetOutputSettings() == this)
        mParentVorlane->GetVorlaneInput().ClearOutputSettings();
}

void VorlaneOutputSettings::RequestRender()
{
    if (mParentVorlane)
        mParentVorlane->RenderSelectedGraph();
}

void VorlaneOutputSettings::ShowHeldSize()
{
    if (const Quendra::InputInstanceInt2* size = SizeInput(mInput)) {
        ShowSize(*mForm->widthCombo, size->mValue[0]);
        ShowSize(*mForm->heightCombo, size->mValue[1]);
    }
}

void VorlaneOutputSettings::StoreSize(int widthLog2, int heightLog2)
{
    Quendra::InputInstanceInt2* size = SizeInput(mInput);
    if (size && (size->mValue[0] != widthLog2 || size->mValue[1] != heightLog2)) {
        size->mValue[0] = widthLog2;
        size->mValue[1] = heightLog2;
        size->markAlteredOutputsDirty();
    }
    ShowHeldSize();
}

void VorlaneOutputSettings::SideChosen(int index, bool width)
{
    Quendra::InputInstanceInt2* size = SizeInput(mInput);
    if (!size)
        return;
    // The other side keeps the size the map holds (a list may show a size near it), unless locked.
    const int chosen = Log2Of(*(width ? mForm->widthCombo : mForm->heightCombo), index);
    const bool locked = mForm->ratioCheckbox->isChecked();
    StoreSize(width || locked ? chosen : size->mValue[0], !width || locked ? chosen : size->mValue[1]);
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

void VorlaneOutputSettings::SetOutputSize(int width, int height)
{
    Vorlane::CheckOutputSize(width, height);
    if (mForm->ratioCheckbox->isChecked())
        width = height = std::max(width, height);
    StoreSize(Vorlane::FloorLog2(width), Vorlane::FloorLog2(height));
    RequestRender();
}

void VorlaneOutputSettings::OnBakeOutputs()
{
    const QString folder =
        QFileDialog::getExistingDirectory(this, "Bake Vorlane Outputs", QString(), QFileDialog::ShowDirsOnly);
    if (folder.isEmpty())
        return;
    QString extension;
    if (!VorlaneBakeFormatDlg::ChooseBakeFormat(extension))
        return;
    // In host text, so that a folder of any name is reached. A bake the host refuses (a folder gone
    // meanwhile), or one that could not write every output, is told to the user, not thrown through Qt's
    // event loop.
    Vorlane::ShowHostErrors(this, "Bake Vorlane Outputs", [&] {
        const auto failed = Vorlane::VorlaneCache::GetInstance().BakeAllVorlaneOutputs(
            mParentVorlane, folder.toStdWString(), extension.toStdWString());
        if (!failed.empty())
            throw MAXException(Vorlane::VorlaneCache::BakeFailureMessage(failed).c_str());
    });
}
