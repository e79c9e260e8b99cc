/*
 * Builds the presets panel on the given widget: the outer grid holds the list in column 0 and an
 * inner grid of buttons in column 1. setupUi first lays out the controls, then retranslateUi gives
 * the buttons their texts, and only then are the buttons' minimum sizes raised to fit those texts.
 * The order matters because KeepTextWhole reads each button's size hint, which depends on the text
 * already set.
 */
#include "qt/forms/PresetsForm.h"

#include "qt/forms/TextRoom.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QListWidget>
#include <QPushButton>

namespace Ui {
namespace {
// Makes one button that expands both ways, with a floor of 120 by 28 pixels, and puts it in column
// 0 of the given grid row. The button is a Qt child of widget, which owns it.
QPushButton* MakeButton(QWidget* widget, QGridLayout* grid, int row, const char* name)
{
    auto* button = new QPushButton(widget);
    button->setObjectName(name);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    policy.setHeightForWidth(button->sizePolicy().hasHeightForWidth());
    button->setSizePolicy(policy);
    button->setMinimumSize(QSize(120, 28));
    grid->addWidget(button, row, 0, 1, 1);
    return button;
}
} // namespace

void Presets::setupUi(QWidget* widget)
{
    if (widget->objectName().isEmpty())
        widget->setObjectName("Presets");
    widget->resize(407, 224);
    gridLayout_2 = new QGridLayout(widget);
    gridLayout_2->setObjectName("gridLayout_2");
    // A margin of -1 keeps the style's default for left and right; only the top and bottom margins
    // become 12 pixels.
    gridLayout_2->setContentsMargins(-1, 12, -1, 12);

    listWidget = new QListWidget(widget);
    listWidget->setObjectName("listWidget");
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHorizontalStretch(0);
    policy.setVerticalStretch(0);
    policy.setHeightForWidth(listWidget->sizePolicy().hasHeightForWidth());
    listWidget->setSizePolicy(policy);
    listWidget->setStyleSheet(QString());
    listWidget->setFrameShape(QFrame::StyledPanel);
    listWidget->setSelectionRectVisible(true);
    gridLayout_2->addWidget(listWidget, 0, 0, 1, 1);

    gridLayout = new QGridLayout();
    gridLayout->setObjectName("gridLayout");
    pushButton_3 = MakeButton(widget, gridLayout, 0, "pushButton_3");
    ImportPresetsButton = MakeButton(widget, gridLayout, 1, "ImportPresetsButton");
    pushButton_2 = MakeButton(widget, gridLayout, 2, "pushButton_2");
    ExportPresetsButton = MakeButton(widget, gridLayout, 3, "ExportPresetsButton");
    // The two remove buttons go in rows 7 and 8, and rows 4 to 6 hold no item.
    pushButton_4 = MakeButton(widget, gridLayout, 7, "pushButton_4");
    pushButton_5 = MakeButton(widget, gridLayout, 8, "pushButton_5");
    gridLayout_2->addLayout(gridLayout, 0, 1, 1, 1);

    retranslateUi(widget);
    // This runs after retranslateUi so that each size hint includes the translated text. For
    // example, a translation wider than 120 pixels raises that button's minimum width past the 120
    // set by MakeButton.
    for (QPushButton* button :
         {pushButton_3, ImportPresetsButton, pushButton_2, ExportPresetsButton, pushButton_4, pushButton_5})
        KeepTextWhole(*button);
}

void Presets::retranslateUi(QWidget* widget)
{
    const auto text = [](const char* source) {
        return QCoreApplication::translate("Presets", source, nullptr);
    };
    widget->setWindowTitle(text("Form"));
    pushButton_3->setText(text("Create Preset"));
    ImportPresetsButton->setText(text("Import Preset"));
    pushButton_2->setText(text("Save Preset"));
    ExportPresetsButton->setText(text("Export Selected Preset"));
    pushButton_4->setText(text("Remove All Presets"));
    pushButton_5->setText(text("Remove Selected Preset"));
}
} // namespace Ui
