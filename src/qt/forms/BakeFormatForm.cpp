/*
 * Builds the bake format dialog's widgets in code: a grid holding the group box of format buttons
 * above the OK/Cancel box. The three radio buttons share one button group, which makes them
 * exclusive. They sit in a vertical layout between expanding spacers, which is in turn centred
 * between two horizontal spacers. setupUi fills the struct's pointers, sets the texts through
 * retranslateUi, and then sizes the buttons and the window to those texts.
 */
#include "qt/forms/BakeFormatForm.h"

#include "qt/forms/TextRoom.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace Ui {
namespace {
QRadioButton* MakeFormatButton(QGroupBox* box, QButtonGroup* group, const char* name, bool checked)
{
    // The button is parented to the box and is deleted with it; the group only makes it exclusive.
    auto* button = new QRadioButton(box);
    group->addButton(button);
    button->setObjectName(name);
    button->setSizePolicy(QSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed));
    button->setMinimumSize(QSize(30, 0));
    button->setLayoutDirection(Qt::LeftToRight);
    // Checking here, before the dialog connects its slots, reaches no slot, so the dialog's own
    // field starts at BMP independently.
    button->setChecked(checked);
    return button;
}
} // namespace

void bakeFormatDlg::setupUi(QDialog* dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName("bakeFormatDlg");
    dialog->resize(384, 175);
    dialog->setMinimumSize(QSize(280, 140));
    gridLayout = new QGridLayout(dialog);
    gridLayout->setObjectName("gridLayout");

    groupBox = new QGroupBox(dialog);
    groupBox->setObjectName("groupBox");
    groupBox->setSizePolicy(QSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding));
    groupBox->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignVCenter);
    gridLayout_3 = new QGridLayout(groupBox);
    gridLayout_3->setObjectName("gridLayout_3");
    gridLayout_2 = new QGridLayout();
    gridLayout_2->setObjectName("gridLayout_2");
    horizontalSpacer = new QSpacerItem(100, 20, QSizePolicy::MinimumExpanding, QSizePolicy::Minimum);
    gridLayout_2->addItem(horizontalSpacer, 0, 0, 1, 1);

    verticalLayout = new QVBoxLayout();
    verticalLayout->setSpacing(10);
    verticalLayout->setObjectName("verticalLayout");
    verticalSpacer = new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding);
    verticalLayout->addItem(verticalSpacer);
    // The group belongs to the dialog and has no place in any layout.
    buttonGroup = new QButtonGroup(dialog);
    buttonGroup->setObjectName("buttonGroup");
    // Buttons go in from the top as JPEG, PNG and BMP, matching the texts in retranslateUi; only
    // the BMP button starts checked.
    radioButton_2 = MakeFormatButton(groupBox, buttonGroup, "radioButton_2", false);
    verticalLayout->addWidget(radioButton_2);
    radioButton = MakeFormatButton(groupBox, buttonGroup, "radioButton", false);
    verticalLayout->addWidget(radioButton);
    radioButton_3 = MakeFormatButton(groupBox, buttonGroup, "radioButton_3", true);
    verticalLayout->addWidget(radioButton_3);
    verticalSpacer_2 = new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding);
    verticalLayout->addItem(verticalSpacer_2);
    gridLayout_2->addLayout(verticalLayout, 0, 1, 1, 1);

    horizontalSpacer_2 = new QSpacerItem(100, 20, QSizePolicy::MinimumExpanding, QSizePolicy::Minimum);
    gridLayout_2->addItem(horizontalSpacer_2, 0, 2, 1, 1);
    gridLayout_3->addLayout(gridLayout_2, 0, 0, 1, 1);
    // The group box goes in row 1, and row 0 of the grid holds nothing.
    gridLayout->addWidget(groupBox, 1, 0, 1, 1);

    buttonBox = new QDialogButtonBox(dialog);
    buttonBox->setObjectName("buttonBox");
    buttonBox->setMinimumSize(QSize(0, 0));
    buttonBox->setOrientation(Qt::Horizontal);
    buttonBox->setStandardButtons(QDialogButtonBox::Cancel | QDialogButtonBox::Ok);
    gridLayout->addWidget(buttonBox, 2, 0, 1, 1);

    // The texts must be set first, because KeepTextWhole and FitWindowToLayout size by them.
    retranslateUi(dialog);
    for (QRadioButton* button : {radioButton_2, radioButton, radioButton_3})
        KeepTextWhole(*button);
    FitWindowToLayout(*dialog);
}

void bakeFormatDlg::retranslateUi(QDialog* dialog)
{
    // Each text is looked up in the "bakeFormatDlg" context with no disambiguation, so
    // translations must use that context.
    const auto text = [](const char* source) {
        return QCoreApplication::translate("bakeFormatDlg", source, nullptr);
    };
    dialog->setWindowTitle(text("Vorlane Select a Bake Format"));
    groupBox->setTitle(text("Export Formats"));
    radioButton_2->setText(text("JPEG File (.jpg)"));
    radioButton->setText(text("PNG Image File (.png)"));
    radioButton_3->setText(text("BMP Image File (.bmp)"));
}
} // namespace Ui
