#pragma once
// The form of the plug-in settings dialog, built in code as Qt's user-interface compiler builds it: the
// engine-change notice on top, six captions beside the engine list, the two default-resolution lists, the
// lock box and the memory and core sliders, and the Apply and Cancel buttons at the bottom. The dialog
// connects the controls' signals right after setupUi.
class QCheckBox;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSlider;
class QSpacerItem;
class QWidget;

namespace Ui {
struct VorlaneSettings
{
    QGridLayout* gridLayout_2;
    QLabel* feedbackLabel;
    QGridLayout* gridLayout;
    QLabel* engineLabel;
    QLabel* outputSizeLabel;
    QLabel* outputSizeLabel_2;
    QLabel* lockResolutionRatio;
    QLabel* memoryLabel;
    QLabel* coreLabel;
    QComboBox* comboBox;
    QComboBox* importOutputSizeComboX;
    QComboBox* importOutputSizeComboY;
    QCheckBox* lockResCheckbox;
    QSlider* memBudgetSlider;
    QSlider* cpuCoreSlider;
    QHBoxLayout* horizontalLayout;
    QSpacerItem* horizontalSpacer;
    QPushButton* applyButton;
    QPushButton* cancelButton;

    void setupUi(QWidget* dialog);
    void retranslateUi(QWidget* dialog);
};
} // namespace Ui
