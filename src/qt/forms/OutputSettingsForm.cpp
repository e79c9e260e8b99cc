/*
 * Builds the output settings form in code. An inner grid holds the "Lock Ratio" check box at the
 * top, X and Y captions beside two editable size lists, and a "Bake Outputs" button spanning both
 * columns at the bottom; an outer grid on the widget wraps it. Captions are right-aligned and at
 * most 20 pixels high, while the lists stretch across.
 */
#include "qt/forms/OutputSettingsForm.h"

#include "qt/widgets/VorlaneComboEdit.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace Ui {
namespace {
// As a maximum, this leaves a side unbounded; paired with a height of 20, a caption can grow only
// in width.
constexpr int kNoLimit = 16777215; // QWIDGETSIZE_MAX

QLabel* MakeCaption(QWidget* widget, const char* name)
{
    auto* caption = new QLabel(widget);
    caption->setObjectName(name);
    caption->setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum));
    caption->setMaximumSize(QSize(kNoLimit, 20));
    caption->setAlignment(Qt::AlignRight | Qt::AlignTrailing | Qt::AlignVCenter);
    return caption;
}

VorlaneComboEdit* MakeList(const char* name)
{
    // Built without a parent; addWidget in setupUi reparents it to the form's widget.
    auto* list = new VorlaneComboEdit; // the grid adopts it
    list->setObjectName(name);
    list->setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed));
    list->setMinimumSize(QSize(100, 0));
    list->setMaximumSize(QSize(kNoLimit, kNoLimit));
    return list;
}
} // namespace

void OutputSettings::setupUi(QWidget* widget)
{
    if (widget->objectName().isEmpty())
        widget->setObjectName("OutputSettings");
    widget->resize(313, 132);
    widget->setLayoutDirection(Qt::LeftToRight);
    gridLayout_2 = new QGridLayout(widget);
    gridLayout_2->setObjectName("gridLayout_2");
    gridLayout = new QGridLayout();
    gridLayout->setObjectName("gridLayout");
    // Margins are left, top, right and bottom: 6 below and 3 on the other sides.
    gridLayout->setContentsMargins(3, 3, 3, 6);

    ratioCheckbox = new QCheckBox(widget);
    ratioCheckbox->setObjectName("ratioCheckbox");
    ratioCheckbox->setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum));
    ratioCheckbox->setLayoutDirection(Qt::LeftToRight);
    gridLayout->addWidget(ratioCheckbox, 0, 1, 1, 1);

    label = MakeCaption(widget, "label");
    label->setAutoFillBackground(false);
    gridLayout->addWidget(label, 1, 0, 1, 1);
    widthCombo = MakeList("widthCombo");
    gridLayout->addWidget(widthCombo, 1, 1, 1, 1);
    heightCombo = MakeList("heightCombo");
    gridLayout->addWidget(heightCombo, 2, 1, 1, 1);
    label2 = MakeCaption(widget, "label2");
    label2->setMinimumSize(QSize(10, 10));
    gridLayout->addWidget(label2, 2, 0, 1, 1);

    bakeButton = new QPushButton(widget);
    bakeButton->setObjectName("bakeButton");
    bakeButton->setSizePolicy(QSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed));
    bakeButton->setMinimumSize(QSize(100, 30));
    // Row 3 spans both columns, under the captions and the lists.
    gridLayout->addWidget(bakeButton, 3, 0, 1, 2);
    gridLayout_2->addLayout(gridLayout, 0, 0, 1, 1);

    // Texts are set last, since retranslateUi sets them through members that exist only by now.
    retranslateUi(widget);
}

void OutputSettings::retranslateUi(QWidget* widget)
{
    const auto text = [](const char* source) {
        return QCoreApplication::translate("OutputSettings", source, nullptr);
    };
    widget->setWindowTitle(text("Form"));
    ratioCheckbox->setText(text("Lock Ratio"));
    label->setText(text("X:"));
    label2->setText(text("Y:"));
    bakeButton->setText(text("Bake Outputs"));
}
} // namespace Ui
