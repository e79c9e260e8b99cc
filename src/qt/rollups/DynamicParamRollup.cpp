/*
 * Builds the grid page that stacks input widgets one per row. setupUi nests an inner grid inside
 * the outer one, and AddInputWidget places each widget in that inner grid at the next free row.
 * The param-block overrides are empty, so a block never refreshes the page.
 */
#include "qt/rollups/DynamicParamRollup.h"

#include <hostsdk/Assert.h>

#include <QCoreApplication>
#include <QGridLayout>

namespace Ui {
void DynamicParamRollup::setupUi(QWidget* widget)
{
    if (widget->objectName().isEmpty())
        widget->setObjectName("DynamicParamRollup");
    widget->resize(236, 183);
    widget->setStyleSheet(QString());
    gridLayout_2 = new QGridLayout(widget);
    gridLayout_2->setObjectName("gridLayout_2");
    gridLayout = new QGridLayout();
    gridLayout->setObjectName("gridLayout");
    // The inner grid sits in cell (1, 0) of the outer layout. Every input widget goes into the
    // inner grid, never into the outer one.
    gridLayout_2->addLayout(gridLayout, 1, 0, 1, 1);
    retranslateUi(widget);
    QMetaObject::connectSlotsByName(widget);
}

void DynamicParamRollup::retranslateUi(QWidget* widget)
{
    widget->setWindowTitle(QCoreApplication::translate("DynamicParamRollup", "Form", nullptr));
}
} // namespace Ui

DynamicParamRollup::DynamicParamRollup() : mForm(std::make_unique<Ui::DynamicParamRollup>())
{
    mForm->setupUi(this);
}

DynamicParamRollup::~DynamicParamRollup() = default;

void DynamicParamRollup::SetParamBlock(ReferenceMaker*, IParamBlock2* const) {}

void DynamicParamRollup::UpdateUI(const TimeValue) {}

void DynamicParamRollup::UpdateParameterUI(const TimeValue, const ParamID, const int) {}

void DynamicParamRollup::AddInputWidget(QWidget* widget)
{
    setObjectName("DynamicParamRollup");
    DbgAssert(widget);
    if (!widget)
        return;
    // The widget goes in column 1 and spans two columns. Rows start at 2, so the first widget
    // lands in row 2, the second in row 3, and so on.
    mForm->gridLayout->addWidget(widget, mNextRow, 1, 1, 2);
    ++mNextRow;
}
