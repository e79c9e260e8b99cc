#pragma once
// The forms of the single-value slider widgets, built in code as Qt's user-interface compiler builds them:
// setupUi makes the controls on the widget (they are its Qt children) and retranslateUi gives them their
// texts in the form's translation context. The widgets connect the controls' signals right after setupUi.
class QDoubleSpinBox;
class QGridLayout;
class QLabel;
class QSpinBox;
class QToolButton;
class QWidget;
class VorlaneSliderInput;

namespace Ui {
// A float: a label over a double spin box, a slider in hundredths and a reset button.
struct FloatInput
{
    QGridLayout* gridLayout_2;
    QLabel* label;
    QGridLayout* gridLayout;
    QDoubleSpinBox* doubleSpinBox;
    VorlaneSliderInput* floatSlider;
    QToolButton* toolButton;

    void setupUi(QWidget* widget);
    void retranslateUi(QWidget* widget);
};

// An integer: a label over a spin box, a slider and a reset button.
struct IntSlider
{
    QGridLayout* gridLayout_2;
    QLabel* label;
    QGridLayout* gridLayout;
    QSpinBox* spinBox;
    VorlaneSliderInput* intSlider;
    QToolButton* toolButton;

    void setupUi(QWidget* widget);
    void retranslateUi(QWidget* widget);
};
} // namespace Ui
