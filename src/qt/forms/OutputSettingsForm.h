#pragma once
// The form of the output-size rollup, built in code as Qt's user-interface compiler builds it: the "Lock
// Ratio" box over the width and height lists with their captions, and the "Bake Outputs" button. The rollup
// connects the controls' signals right after setupUi.
class QCheckBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QWidget;
class VorlaneComboEdit;

namespace Ui {
struct OutputSettings
{
    QGridLayout* gridLayout_2;
    QGridLayout* gridLayout;
    QCheckBox* ratioCheckbox;
    QLabel* label;
    VorlaneComboEdit* widthCombo;
    VorlaneComboEdit* heightCombo;
    QLabel* label2;
    QPushButton* bakeButton;

    void setupUi(QWidget* widget);
    void retranslateUi(QWidget* widget);
};
} // namespace Ui
