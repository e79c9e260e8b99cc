#include "qt/dialogs/VorlaneSettingsDlg.h"

#include "qt/forms/VorlaneSettingsForm.h"
#include "qt/style/VorlaneStyleSheets.h"
#include "qt/widgets/HostErrors.h"
#include "settings/OutputSize.h"
#include "settings/VorlaneSettingsManager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSlider>
#include <QStyle>

#include <algorithm>
#include <utility>

namespace {
constexpr int kCpuEngine = 0;
constexpr int kGpuEngine = 1;

// A record value held to a slider's range, without the narrowing a cast of a large value would do.
int HeldToRange(std::uint64_t value, const QSlider& slider)
{
    const auto low = static_cast<std::uint64_t>(slider.minimum());
    const auto high = static_cast<std::uint64_t>(slider.maximum());
    return static_cast<int>(std::clamp(value, low, high));
}

void FillSizes(QComboBox& list, bool withLargest)
{
    for (int size = 32; size <= (withLargest ? 8192 : 4096); size *= 2)
        list.addItem(QString::number(size), size);
}

// The index of a size in a list; a size the list does not offer gets an item of its own, in order, so that
// the list shows what the settings hold.
int IndexOfSize(QComboBox& list, int size)
{
    int index = list.findData(size);
    if (index >= 0)
        return index;
    index = 0;
    while (index < list.count() && list.itemData(index).toInt() < size)
        ++index;
    list.insertItem(index, QString::number(size), size);
    return index;
}

Vorlane::VorlaneSettings& CoreSettings()
{
    return Vorlane::VorlaneSettingsManager::GetInstance()->GetSettings();
}
} // namespace

VorlaneSettingsDlg::VorlaneSettingsDlg(QWidget* /*parent*/)
    : QDialog(nullptr), mForm(std::make_unique<Ui::VorlaneSettings>()), mSettings(CoreSettings())
{
    // Modeless and parentless: nothing but closing ends it.
    setAttribute(Qt::WA_DeleteOnClose);
    Ui::VorlaneSettings& form = *mForm;
    form.setupUi(this);
    connect(form.comboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &VorlaneSettingsDlg::EngineSelectionChanged);
    connect(form.applyButton, &QPushButton::pressed, this, &VorlaneSettingsDlg::ApplySettingsChanges);
    connect(form.cancelButton, &QPushButton::pressed, this, &VorlaneSettingsDlg::CancelSettingsChanges);
    connect(form.importOutputSizeComboX, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &VorlaneSettingsDlg::XResolutionChanged);
    connect(form.importOutputSizeComboY, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &VorlaneSettingsDlg::YResolutionChanged);
    connect(form.memBudgetSlider, &QSlider::valueChanged, this, &VorlaneSettingsDlg::MemoryBudgetChanged);
    connect(form.cpuCoreSlider, &QSlider::valueChanged, this, &VorlaneSettingsDlg::CPUBudgetChanged);
    connect(form.lockResCheckbox, &QCheckBox::toggled, this, &VorlaneSettingsDlg::LockRatioToggled);
    QMetaObject::connectSlotsByName(this);

    // The controls' slots fill the copy as the controls change, so the order below decides the copy.
    form.comboBox->addItem("CPU", kCpuEngine);
    form.comboBox->addItem("GPU", kGpuEngine);
    const bool gpuStart = mSettings.mInitialEngineType == kGpuEngine;
    FillSizes(*form.importOutputSizeComboX, gpuStart);
    FillSizes(*form.importOutputSizeComboY, gpuStart);
    form.comboBox->setCurrentIndex(form.comboBox->findData(mSettings.mInitialEngineType));

    // Each index is found as it is selected: with the lock on, selecting X may give the Y list an item.
    const Vorlane::VorlaneSettings& core = CoreSettings();
    form.lockResCheckbox->setChecked(core.mLockResolution);
    form.importOutputSizeComboX->setCurrentIndex(IndexOfSize(*form.importOutputSizeComboX, core.mGlobalX));
    form.importOutputSizeComboY->setCurrentIndex(IndexOfSize(*form.importOutputSizeComboY, core.mGlobalY));

    mCpuValueLabel.setParent(form.cpuCoreSlider);
    mMemoryValueLabel.setParent(form.memBudgetSlider);
    mMemoryValueLabel.move(0, form.memBudgetSlider->height() / 6);
    mCpuValueLabel.move(0, form.cpuCoreSlider->height() / 6);
    mMemoryValueLabel.setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Minimum);
    mMemoryValueLabel.setAlignment(Qt::AlignHCenter);
    mMemoryValueLabel.setMinimumWidth(100);

    form.memBudgetSlider->setMaximum(2048);
    form.memBudgetSlider->setMinimum(256);
    form.cpuCoreSlider->setValue(HeldToRange(core.mCoreCount, *form.cpuCoreSlider));
    form.memBudgetSlider->setValue(HeldToRange(core.mMemoryBudget, *form.memBudgetSlider));
    // A value that leaves a slider where it stood runs no slot: the copy and the label take the slider's
    // value here, so that a core limit of 0 (shown as 1) is never applied as 0.
    CPUBudgetChanged(form.cpuCoreSlider->value());
    MemoryBudgetChanged(form.memBudgetSlider->value());

    form.memBudgetSlider->setStyleSheet(BuildSettingsSliderStyleSheet());
    form.cpuCoreSlider->setStyleSheet(BuildSettingsSliderStyleSheet());
    mMemoryValueLabel.setStyleSheet(BuildLabelStyleSheet());
    mCpuValueLabel.setStyleSheet(BuildLabelStyleSheet());
    // Each slider as tall as its value label, which sits on the handle.
    for (auto [slider, label] :
         {std::pair{form.memBudgetSlider, &mMemoryValueLabel}, {form.cpuCoreSlider, &mCpuValueLabel}})
        slider->setMinimumHeight(std::max(slider->minimumHeight(), label->sizeHint().height()));
    mMemoryValueLabel.show();
    mCpuValueLabel.show();
    UpdateFeedbackVisibility();
}

// The form's widgets go with the dialog; the value labels, members, leave their sliders as they die, before
// the dialog deletes its children.
VorlaneSettingsDlg::~VorlaneSettingsDlg() = default;

void VorlaneSettingsDlg::UpdateFeedbackVisibility()
{
    mForm->feedbackLabel->setVisible(mSettings.mEngineType != mSettings.mInitialEngineType);
}

void VorlaneSettingsDlg::resizeEvent(QResizeEvent* event)
{
    emit mForm->cpuCoreSlider->valueChanged(static_cast<int>(mSettings.mCoreCount));
    emit mForm->memBudgetSlider->valueChanged(static_cast<int>(mSettings.mMemoryBudget));
    QDialog::resizeEvent(event);
}

void VorlaneSettingsDlg::EngineSelectionChanged(int index)
{
    mSettings.mEngineType = index;
    UpdateFeedbackVisibility();
}

void VorlaneSettingsDlg::ApplySettingsChanges()
{
    // A default size must be one a map takes; one the settings held before is refused here, not applied.
    Vorlane::ShowHostErrors(this, windowTitle(), [this] {
        Vorlane::CheckOutputSize(mSettings.mGlobalX, mSettings.mGlobalY);
        CoreSettings() = mSettings;
        close();
    });
}

void VorlaneSettingsDlg::CancelSettingsChanges()
{
    close();
}

void VorlaneSettingsDlg::XResolutionChanged(int index)
{
    // The lists follow each other by size, not by index: either may hold a size of its own.
    mSettings.mGlobalX = mForm->importOutputSizeComboX->itemData(index).toInt();
    if (mForm->lockResCheckbox->isChecked())
        mForm->importOutputSizeComboY->setCurrentIndex(
            IndexOfSize(*mForm->importOutputSizeComboY, mSettings.mGlobalX));
}

void VorlaneSettingsDlg::YResolutionChanged(int index)
{
    mSettings.mGlobalY = mForm->importOutputSizeComboY->itemData(index).toInt();
    if (mForm->lockResCheckbox->isChecked())
        mForm->importOutputSizeComboX->setCurrentIndex(
            IndexOfSize(*mForm->importOutputSizeComboX, mSettings.mGlobalY));
}

void VorlaneSettingsDlg::MemoryBudgetChanged(int value)
{
    mMemoryValueLabel.setText(QString::number(value) + " MB");
    PlaceValueLabel(mMemoryValueLabel, *mForm->memBudgetSlider, value);
    mSettings.mMemoryBudget = static_cast<std::uint64_t>(value);
}

void VorlaneSettingsDlg::CPUBudgetChanged(int value)
{
    mCpuValueLabel.setText(QString::number(value));
    PlaceValueLabel(mCpuValueLabel, *mForm->cpuCoreSlider, value);
    mSettings.mCoreCount = static_cast<std::uint64_t>(value);
}

void VorlaneSettingsDlg::LockRatioToggled(bool on)
{
    mSettings.mLockResolution = on;
    if (!on)
        return;
    QComboBox& x = *mForm->importOutputSizeComboX;
    QComboBox& y = *mForm->importOutputSizeComboY;
    const int largest = std::max(x.currentData().toInt(), y.currentData().toInt());
    y.setCurrentIndex(IndexOfSize(y, largest));
    x.setCurrentIndex(IndexOfSize(x, largest));
}

void VorlaneSettingsDlg::PlaceValueLabel(QLabel& label, const QSlider& slider, int value)
{
    // As wide as its new text and centred on the handle both ways, so that the slider holds the text whole.
    label.adjustSize();
    const int handle = QStyle::sliderPositionFromValue(slider.minimum(), slider.maximum(), value,
                                                       slider.width() - 60, false);
    label.move(handle + 30 - label.width() / 2, (slider.height() - label.height()) / 2);
}
