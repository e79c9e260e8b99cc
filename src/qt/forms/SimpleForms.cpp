/*
 * Builds the forms of four simple widgets on a given widget. Each setupUi starts with Begin, which
 * names and sizes the widget and puts a grid on it, and then adds the label, the control and the
 * reset button at fixed cells. It ends with retranslateUi and then connectSlotsByName, which
 * connects slots named after the children's object names. SetTexts sets the texts the forms share,
 * looking them up in each form's own translation context.
 */
#include "qt/forms/SimpleForms.h"

#include "qt/forms/FormParts.h"
#include "qt/widgets/VorlaneComboEdit.h"
#include "qt/widgets/VorlaneTextInput.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QToolButton>

namespace Ui {
namespace {
// The widget's name and size, and the form's grid on it.
QGridLayout* Begin(QWidget* widget, const char* name, int height)
{
    // An object name that the caller has already set is kept; only an unnamed widget gets the
    // form's name.
    if (widget->objectName().isEmpty())
        widget->setObjectName(name);
    widget->resize(370, height);
    // The grid is made with widget as its parent, so it becomes that widget's layout.
    auto* grid = new QGridLayout(widget);
    grid->setObjectName("gridLayout");
    return grid;
}

QLabel* MakeLabel(QWidget* widget)
{
    auto* label = new QLabel(widget);
    label->setObjectName("label");
    return label;
}

// The context is the form's name, so the same source text, such as "Form", can be translated
// differently in each form.
void SetTexts(QWidget* widget, const char* context, QLabel* label, QToolButton* button)
{
    widget->setWindowTitle(QCoreApplication::translate(context, "Form", nullptr));
    label->setText(QCoreApplication::translate(context, "TextLabel", nullptr));
    button->setText(QCoreApplication::translate(context, "...", nullptr));
}
} // namespace

void BoolInput::setupUi(QWidget* widget)
{
    gridLayout = Begin(widget, "BoolInput", 40);
    label = MakeLabel(widget);
    label->setAlignment(Qt::AlignRight | Qt::AlignTrailing | Qt::AlignVCenter);
    gridLayout->addWidget(label, 0, 0, 1, 1);
    checkBox = new QCheckBox(widget);
    checkBox->setObjectName("checkBox");
    // Fixed in both directions holds the check box at its size hint in width and height.
    checkBox->setSizePolicy(QSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed));
    gridLayout->addWidget(checkBox, 0, 1, 1, 1);
    toolButton = MakeResetButton(widget, "../resources/ResetIcon.png");
    gridLayout->addWidget(toolButton, 0, 2, 1, 1);
    retranslateUi(widget);
    QMetaObject::connectSlotsByName(widget);
}

void BoolInput::retranslateUi(QWidget* widget)
{
    SetTexts(widget, "BoolInput", label, toolButton);
    // The check box carries no text of its own; the label beside it names the value.
    checkBox->setText(QString());
}

void ColorInput::setupUi(QWidget* widget)
{
    gridLayout = Begin(widget, "ColorInput", 59);
    label = MakeLabel(widget);
    label->setSizePolicy(QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum));
    label->setAlignment(Qt::AlignBottom | Qt::AlignLeading | Qt::AlignLeft);
    gridLayout->addWidget(label, 0, 0, 1, 1);
    toolButton = MakeResetButton(widget, "../resources/ResetIcon.png");
    gridLayout->addWidget(toolButton, 1, 1, 1, 1);
    retranslateUi(widget);
    QMetaObject::connectSlotsByName(widget);
}

void ColorInput::retranslateUi(QWidget* widget)
{
    SetTexts(widget, "ColorInput", label, toolButton);
}

void ComboInput::setupUi(QWidget* widget)
{
    gridLayout = Begin(widget, "ComboInput", 59);
    toolButton = MakeResetButton(widget, "../resources/ResetIcon.png");
    gridLayout->addWidget(toolButton, 1, 2, 1, 1);
    // The list is made without a parent; addWidget on a grid that is installed on widget reparents
    // it to widget.
    comboBox = new VorlaneComboEdit;
    comboBox->setObjectName("comboBox");
    comboBox->setFocusPolicy(Qt::StrongFocus);
    comboBox->setLayoutDirection(Qt::LeftToRight);
    comboBox->setAutoFillBackground(true);
    gridLayout->addWidget(comboBox, 1, 1, 1, 1);
    label = MakeLabel(widget);
    label->setAlignment(Qt::AlignBottom | Qt::AlignLeading | Qt::AlignLeft);
    gridLayout->addWidget(label, 0, 1, 1, 1);
    // With a horizontal policy of Maximum, the spacer's 70 pixels are an upper bound and it may
    // shrink to nothing. It sits in cell (1, 0), left of the list, and both the label and the list
    // stay in column 1.
    horizontalSpacer = new QSpacerItem(70, 20, QSizePolicy::Maximum, QSizePolicy::Minimum);
    gridLayout->addItem(horizontalSpacer, 1, 0, 1, 1);
    retranslateUi(widget);
    QMetaObject::connectSlotsByName(widget);
}

void ComboInput::retranslateUi(QWidget* widget)
{
    SetTexts(widget, "ComboInput", label, toolButton);
}

void StringInput::setupUi(QWidget* widget)
{
    gridLayout = Begin(widget, "StringInput", 108);
    // StrongFocus lets the form widget itself take focus by both Tab and click.
    widget->setFocusPolicy(Qt::StrongFocus);
    label = MakeLabel(widget);
    gridLayout->addWidget(label, 0, 0, 1, 1);
    // Made without a parent, like the list in ComboInput; addWidget reparents it.
    lineEdit = new VorlaneTextInput;
    lineEdit->setObjectName("lineEdit");
    lineEdit->setSizePolicy(QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred));
    // With this set, Tab moves focus to the next widget instead of entering a tab character into
    // the text.
    lineEdit->setTabChangesFocus(true);
    gridLayout->addWidget(lineEdit, 1, 0, 1, 1);
    toolButton = MakeResetButton(widget, "../../../../../.designer/resources/ResetIcon.png");
    toolButton->setSizePolicy(QSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed));
    gridLayout->addWidget(toolButton, 1, 1, 1, 1);
    retranslateUi(widget);
    QMetaObject::connectSlotsByName(widget);
}

void StringInput::retranslateUi(QWidget* widget)
{
    SetTexts(widget, "StringInput", label, toolButton);
}
} // namespace Ui
