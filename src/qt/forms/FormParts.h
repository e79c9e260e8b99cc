#pragma once
// Parts that several forms build alike. Main (Qt GUI) thread only.
class QToolButton;
class QWidget;

namespace Ui {
// The form's reset button ("toolButton") on widget, showing the icon in iconFile.
QToolButton* MakeResetButton(QWidget* widget, const char* iconFile);
} // namespace Ui
