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
int Log2Of(const QComboBox& list)
{
    return list.currentData().toInt();
}

// Selects the item showing that size; a size the list does not hold leaves its item.
void SelectSize(QComboBox& list, int pixels)
{
    const int index = list.findText(QString::number(pixels));
    if (index >= 0)
        list.setCurrentIndex(index);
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

    if (Quendra::InputInstanceInt2* size = SizeInput(mInput)) {
        // 2^x lowered to the limit; a negative x is below every item.
        const auto pixels = [limit](int log2) {
            return log2 < 0 ? 0 : log2 >= Vorlane::FloorLog2(limit) ? limit : 1 << log2;
        };
        SelectSize(*form.widthCombo, pixels(size->mValue[0]));
        SelectSize(*form.heightCombo, pixels(size->mValue[1]));
    }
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

void VorlaneOutputSettings::StoreSize(int widthLog2, int heightLog2)
{
    Quendra::InputInstanceInt2* size = SizeInput(mInput);
    if (!size || (size->mValue[0] == widthLog2 && size->mValue[1] == heightLog2))
        return;
    size->mValue[0] = widthLog2;
    size->mValue[1] = heightLog2;
    size->markAlteredOutputsDirty();
}

void VorlaneOutputSettings::SizeChosen()
{
    StoreSize(Log2Of(*mForm->widthCombo), Log2Of(*mForm->heightCombo));
    RequestRender();
}

void VorlaneOutputSettings::WidthComboSelectionChanged(int index)
{
    if (!mInput)
        return;
    mForm->widthCombo->setCurrentIndex(index);
    if (mForm->ratioCheckbox->isChecked())
        mForm->heightCombo->setCurrentIndex(index);
    SizeChosen();
}

void VorlaneOutputSettings::HeightComboSelectionChanged(int index)
{
    if (!mInput)
        return;
    mForm->heightCombo->setCurrentIndex(index);
    if (mForm->ratioCheckbox->isChecked())
        mForm->widthCombo->setCurrentIndex(index);
    SizeChosen();
}

void VorlaneOutputSettings::LockRatioChanged(bool on)
{
    if (mParentVorlane)
        mParentVorlane->SetLockResolutionRatio(on);
    if (!on)
        return;
    const int m = std::max(Log2Of(*mForm->widthCombo), Log2Of(*mForm->heightCombo));
    SelectSize(*mForm->heightCombo, 1 << m);
    SelectSize(*mForm->widthCombo, 1 << m);
    StoreSize(m, m);
    RequestRender();
}

void VorlaneOutputSettings::SetOutputSize(int width, int height)
{
    if (!Vorlane::IsPowerOfTwo(width))
        throw MAXException(
            L"Invalid width value passed to ouputsize property - Values must be a power of two.");
    SelectSize(*mForm->widthCombo, width);
    if (!Vorlane::IsPowerOfTwo(height))
        throw MAXException(
            L"Invalid height value passed to ouputsize property - Values must be a power of two.");
    SelectSize(*mForm->heightCombo, height);
    if (mForm->ratioCheckbox->isChecked()) {
        width = height = std::max(width, height);
        SelectSize(*mForm->widthCombo, width);
        SelectSize(*mForm->heightCombo, height);
    }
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
    // meanwhile), or one that could not write its files, is told to the user, not thrown through Qt's event
    // loop.
    Vorlane::ShowHostErrors(this, "Bake Vorlane Outputs", [&] {
        const std::vector<std::wstring> failed = Vorlane::VorlaneCache::GetInstance().BakeAllVorlaneOutputs(
            mParentVorlane, folder.toStdWString(), extension.toStdWString());
        if (!failed.empty())
            throw MAXException(Vorlane::VorlaneCache::BakeFailureMessage(failed).c_str());
    });
}
