#pragma once
// The form of the presets panel, built in code as Qt's user-interface compiler builds it: the list of preset
// names beside a column of six buttons (create, import, save, export; a gap; remove all, remove selected).
// The panel connects the controls' signals right after setupUi.
class QGridLayout;
class QListWidget;
class QPushButton;
class QWidget;

namespace Ui {
struct Presets
{
    QGridLayout* gridLayout_2;
    QListWidget* listWidget;
    QGridLayout* gridLayout;
    QPushButton* pushButton_3;
    QPushButton* ImportPresetsButton;
    QPushButton* pushButton_2;
    QPushButton* ExportPresetsButton;
    QPushButton* pushButton_4;
    QPushButton* pushButton_5;

    void setupUi(QWidget* widget);
    void retranslateUi(QWidget* widget);
};
} // namespace Ui
