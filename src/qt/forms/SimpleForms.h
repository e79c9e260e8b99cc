#pragma once
// The forms of the simple widgets, built in code as Qt's user-interface compiler builds them: a grid
// "gridLayout" with a label "label", the control and a reset button "toolButton". The colour form leaves
// the swatch's cell (1, 0) to the widget, which places its swatch there when it is bound.
class QCheckBox;
class QGridLayout;
class QLabel;
class QSpacerItem;
class QToolButton;
class QWidget;
class VorlaneComboEdit;
class VorlaneTextInput;

namespace Ui {
struct BoolInput
{
    QGridLayout* gridLayout;
    QLabel* label;
    QCheckBox* checkBox;
    QToolButton* toolButton;

    void setupUi(QWidget* widget);
    void retranslateUi(QWidget* widget);
};

struct ColorInput
{
    QGridLayout* gridLayout;
    QLabel* label;
    QToolButton* toolButton;

    void setupUi(QWidget* widget);
    void retranslateUi(QWidget* widget);
};

struct ComboInput
{
    QGridLayout* gridLayout;
    QToolButton* toolButton;
    VorlaneComboEdit* comboBox;
    QLabel* label;
    QSpacerItem* horizontalSpacer;

    void setupUi(QWidget* widget);
    void retranslateUi(QWidget* widget);
};

struct StringInput
{
    QGridLayout* gridLayout;
    QLabel* label;
    VorlaneTextInput* lineEdit;
    QToolButton* toolButton;

    void setupUi(QWidget* widget);
    void retranslateUi(QWidget* widget);
};
} // namespace Ui
