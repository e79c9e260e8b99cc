#pragma once
// The form of the bake format dialog, built in code as Qt's user-interface compiler builds it: a group box
// "Export Formats" with the three exclusive format buttons (BMP chosen) between two spacers, and OK and
// Cancel below. The dialog connects the buttons' signals right after setupUi.
class QButtonGroup;
class QDialog;
class QDialogButtonBox;
class QGridLayout;
class QGroupBox;
class QRadioButton;
class QSpacerItem;
class QVBoxLayout;

namespace Ui {
struct bakeFormatDlg
{
    QGridLayout* gridLayout;
    QGroupBox* groupBox;
    QGridLayout* gridLayout_3;
    QGridLayout* gridLayout_2;
    QSpacerItem* horizontalSpacer;
    QVBoxLayout* verticalLayout;
    QSpacerItem* verticalSpacer;
    QRadioButton* radioButton_2;
    QRadioButton* radioButton;
    QRadioButton* radioButton_3;
    QSpacerItem* verticalSpacer_2;
    QSpacerItem* horizontalSpacer_2;
    QDialogButtonBox* buttonBox;
    QButtonGroup* buttonGroup;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};
} // namespace Ui
