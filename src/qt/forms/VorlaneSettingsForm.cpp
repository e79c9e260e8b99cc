/*
 * Builds the plug-in settings dialog on a given widget. Row 0 of the outer grid is the notice
 * label across both columns. In column 0, an inner grid of right-aligned captions spans rows 1 to
 * 6, and column 1 holds one control per row. Row 7 holds the Apply and Cancel buttons, pushed
 * right by a spacer. The helpers make each caption, list, slider and button with the dialog as
 * parent. setupUi ends with retranslateUi and connects no slots by name.
 */
#include "qt/forms/VorlaneSettingsForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpacerItem>

namespace Ui {
namespace {
// The orange notice that the engine chosen loads only at the host's next start.
constexpr const char* kNoticeStyleSheet = "QLabel {\n"
                                          "  color: rgb(230, 81, 12);\n"
                                          "  background: transparent;\n"
                                          "  border: none;\n"
                                          "  font-size: 12px\n"
                                          "}";

// Puts a caption in column 0 of the given inner-grid row, right-aligned so its text ends next to
// the control column.
QLabel* MakeCaption(QWidget* dialog, QGridLayout* grid, int row, const char* name)
{
    auto* caption = new QLabel(dialog);
    caption->setObjectName(name);
    caption->setAlignment(Qt::AlignRight | Qt::AlignTrailing | Qt::AlignVCenter);
    grid->addWidget(caption, row, 0, 1, 1);
    return caption;
}

// Lists and sliders go straight into the outer grid's column 1, not into the caption grid.
QComboBox* MakeList(QWidget* dialog, QGridLayout* grid, int row, const char* name)
{
    auto* list = new QComboBox(dialog);
    list->setObjectName(name);
    grid->addWidget(list, row, 1, 1, 1);
    return list;
}

QSlider* MakeSlider(QWidget* dialog, QGridLayout* grid, int row, const char* name)
{
    auto* slider = new QSlider(dialog);
    slider->setObjectName(name);
    slider->setOrientation(Qt::Horizontal);
    grid->addWidget(slider, row, 1, 1, 1);
    return slider;
}

QPushButton* MakeButton(QWidget* dialog, const char* name)
{
    auto* button = new QPushButton(dialog);
    button->setObjectName(name);
    // A Minimum width lets the button grow but never shrink below its hint; Fixed holds its
    // height.
    button->setSizePolicy(QSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed));
    return button;
}
} // namespace

void VorlaneSettings::setupUi(QWidget* dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName("VorlaneSettings");
    dialog->resize(600, 216);
    // Only the width has a floor of 600 pixels; the height stays free.
    dialog->setMinimumSize(QSize(600, 0));
    gridLayout_2 = new QGridLayout(dialog);
    gridLayout_2->setObjectName("gridLayout_2");

    feedbackLabel = new QLabel(dialog);
    feedbackLabel->setObjectName("feedbackLabel");
    // The notice is at least 320 pixels wide and may grow wider, but its Maximum height keeps it
    // no taller than its text needs.
    feedbackLabel->setSizePolicy(QSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Maximum));
    feedbackLabel->setMinimumSize(QSize(320, 0));
    feedbackLabel->setStyleSheet(QString::fromLatin1(kNoticeStyleSheet));
    feedbackLabel->setAlignment(Qt::AlignCenter);
    gridLayout_2->addWidget(feedbackLabel, 0, 0, 1, 2);

    gridLayout = new QGridLayout();
    gridLayout->setObjectName("gridLayout");
    engineLabel = MakeCaption(dialog, gridLayout, 0, "engineLabel");
    outputSizeLabel = MakeCaption(dialog, gridLayout, 1, "outputSizeLabel");
    outputSizeLabel_2 = MakeCaption(dialog, gridLayout, 2, "outputSizeLabel_2");
    lockResolutionRatio = MakeCaption(dialog, gridLayout, 3, "lockResolutionRatio");
    lockResolutionRatio->setSizePolicy(QSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred));
    memoryLabel = MakeCaption(dialog, gridLayout, 4, "memoryLabel");
    coreLabel = MakeCaption(dialog, gridLayout, 5, "coreLabel");
    // The caption in inner row k goes with the control in outer row k + 1; for example memoryLabel
    // (inner row 4) goes with memBudgetSlider (outer row 5).
    gridLayout_2->addLayout(gridLayout, 1, 0, 6, 1);

    comboBox = MakeList(dialog, gridLayout_2, 1, "comboBox");
    importOutputSizeComboX = MakeList(dialog, gridLayout_2, 2, "importOutputSizeComboX");
    importOutputSizeComboY = MakeList(dialog, gridLayout_2, 3, "importOutputSizeComboY");
    lockResCheckbox = new QCheckBox(dialog);
    lockResCheckbox->setObjectName("lockResCheckbox");
    // The lock box starts checked.
    lockResCheckbox->setChecked(true);
    gridLayout_2->addWidget(lockResCheckbox, 4, 1, 1, 1);
    memBudgetSlider = MakeSlider(dialog, gridLayout_2, 5, "memBudgetSlider");
    cpuCoreSlider = MakeSlider(dialog, gridLayout_2, 6, "cpuCoreSlider");
    // The core limit runs from 1 to 32; memBudgetSlider is given no range here, so it keeps
    // QSlider's default of 0 to 99.
    cpuCoreSlider->setMinimum(1);
    cpuCoreSlider->setMaximum(32);

    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName("horizontalLayout");
    // This expanding spacer takes any extra width, so the two buttons stay at the right end of the
    // row.
    horizontalSpacer = new QSpacerItem(250, 17, QSizePolicy::Expanding, QSizePolicy::Minimum);
    horizontalLayout->addItem(horizontalSpacer);
    applyButton = MakeButton(dialog, "applyButton");
    horizontalLayout->addWidget(applyButton);
    cancelButton = MakeButton(dialog, "cancelButton");
    horizontalLayout->addWidget(cancelButton);
    gridLayout_2->addLayout(horizontalLayout, 7, 0, 1, 2);

    retranslateUi(dialog);
}

void VorlaneSettings::retranslateUi(QWidget* dialog)
{
    const auto text = [](const char* source) {
        return QCoreApplication::translate("VorlaneSettings", source, nullptr);
    };
    dialog->setWindowTitle(text("Vorlane Settings"));
    feedbackLabel->setText(text("Selected Engine Changed: 3ds Max Restart Required"));
    engineLabel->setText(text("Selected Engine:"));
    outputSizeLabel->setText(text("Default Import Resolution X:"));
    outputSizeLabel_2->setText(text("Default Import Resolution Y:"));
    lockResolutionRatio->setText(text("Default Lock Resolution Ratio:"));
    memoryLabel->setText(text("Memory Budget:"));
    coreLabel->setText(text("CPU Cores Limit:"));
    // The check box has no text; the lockResolutionRatio caption beside it names it.
    lockResCheckbox->setText(QString());
    applyButton->setText(text("Apply"));
    cancelButton->setText(text("Cancel"));
}
} // namespace Ui
