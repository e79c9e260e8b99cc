/*
 * Builds the float and integer slider forms. Each puts its label in row 0 of an outer grid, and in
 * row 1 an inner grid that holds the spin box, the slider and the reset button side by side. The
 * inner grid and the slider are made without a parent and come under the widget when the inner
 * grid is added to the outer one. Each setupUi ends by setting the texts and connecting the slots
 * named after the children.
 */
#include "qt/forms/SliderForms.h"

#include "qt/forms/FormParts.h"
#include "qt/widgets/VorlaneSliderInput.h"

#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>
#include <QToolButton>

namespace Ui {
namespace {
// Slider setup shared by both forms: the slider expands horizontally but keeps at least 32 pixels.
// The value 20 is only the starting position set here.
VorlaneSliderInput* MakeSlider(const char* name)
{
    auto* slider = new VorlaneSliderInput;
    slider->setObjectName(name);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    slider->setSizePolicy(policy);
    // A minimum height of 0 leaves the slider's height to its size hint.
    slider->setMinimumSize(QSize(32, 0));
    slider->setOrientation(Qt::Horizontal);
    slider->setValue(20);
    return slider;
}
} // namespace

void FloatInput::setupUi(QWidget* widget)
{
    if (widget->objectName().isEmpty())
        widget->setObjectName("FloatInput");
    widget->resize(370, 62);
    gridLayout_2 = new QGridLayout(widget);
    gridLayout_2->setObjectName("gridLayout_2");
    label = new QLabel(widget);
    label->setObjectName("label");
    // The label's own height-for-width flag is copied into the new policy so that replacing the
    // policy keeps it.
    QSizePolicy fixed(QSizePolicy::Fixed, QSizePolicy::Fixed);
    fixed.setHeightForWidth(label->sizePolicy().hasHeightForWidth());
    label->setSizePolicy(fixed);
    label->setMinimumSize(QSize(90, 0));
    label->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignVCenter);
    gridLayout_2->addWidget(label, 0, 0, 1, 1);

    // Made without a parent: it gets the widget as parent when it is added to gridLayout_2, and
    // the controls already in it are reparented to the widget at that point.
    gridLayout = new QGridLayout();
    gridLayout->setObjectName("gridLayout");
    doubleSpinBox = new QDoubleSpinBox(widget);
    doubleSpinBox->setObjectName("doubleSpinBox");
    doubleSpinBox->setMinimumSize(QSize(70, 0));
    // When an edit ends out of range, the spin box takes the nearest valid value instead of going
    // back to the previous one. For example, with a maximum of 1, typing 5 leaves 1.
    doubleSpinBox->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    gridLayout->addWidget(doubleSpinBox, 0, 0, 1, 1);
    floatSlider = MakeSlider("floatSlider");
    floatSlider->setAutoFillBackground(false);
    gridLayout->addWidget(floatSlider, 0, 1, 1, 1);
    toolButton = MakeResetButton(widget, "../resources/ResetIcon.png");
    gridLayout->addWidget(toolButton, 0, 2, 1, 1);
    // The inner grid goes in row 1, column 0, under the label.
    gridLayout_2->addLayout(gridLayout, 1, 0, 1, 1);

    retranslateUi(widget);
    QMetaObject::connectSlotsByName(widget);
}

void FloatInput::retranslateUi(QWidget* widget)
{
    widget->setWindowTitle(QCoreApplication::translate("FloatInput", "Form", nullptr));
    label->setText(QCoreApplication::translate("FloatInput", "TextLabel", nullptr));
    toolButton->setText(QCoreApplication::translate("FloatInput", "...", nullptr));
}

void IntSlider::setupUi(QWidget* widget)
{
    if (widget->objectName().isEmpty())
        widget->setObjectName("IntSlider");
    widget->resize(370, 61);
    gridLayout_2 = new QGridLayout(widget);
    gridLayout_2->setObjectName("gridLayout_2");
    label = new QLabel(widget);
    label->setObjectName("label");
    label->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignVCenter);
    gridLayout_2->addWidget(label, 0, 0, 1, 1);

    gridLayout = new QGridLayout();
    gridLayout->setObjectName("gridLayout");
    spinBox = new QSpinBox(widget);
    spinBox->setObjectName("spinBox");
    spinBox->setMinimumSize(QSize(70, 0));
    gridLayout->addWidget(spinBox, 0, 0, 1, 1);
    intSlider = MakeSlider("intSlider");
    // With click focus only, the slider is left out of the Tab chain and takes focus only when
    // clicked.
    intSlider->setFocusPolicy(Qt::ClickFocus);
    // A page step of 1 makes a click on the groove, or Page Up and Page Down, move the slider by
    // one.
    intSlider->setPageStep(1);
    gridLayout->addWidget(intSlider, 0, 1, 1, 1);
    toolButton = MakeResetButton(widget, "../../resources/ResetIcon.png");
    toolButton->setMinimumSize(QSize(23, 22));
    gridLayout->addWidget(toolButton, 0, 2, 1, 1);
    gridLayout_2->addLayout(gridLayout, 1, 0, 1, 1);

    retranslateUi(widget);
    QMetaObject::connectSlotsByName(widget);
}

void IntSlider::retranslateUi(QWidget* widget)
{
    widget->setWindowTitle(QCoreApplication::translate("IntSlider", "Form", nullptr));
    label->setText(QCoreApplication::translate("IntSlider", "TextLabel", nullptr));
    toolButton->setText(QCoreApplication::translate("IntSlider", "...", nullptr));
}
} // namespace Ui
