/*
 * Builds a form's reset tool button on a given widget, named "toolButton" and showing the icon
 * loaded from iconFile.
 */
#include "qt/forms/FormParts.h"

#include <QIcon>
#include <QToolButton>

namespace Ui {
QToolButton* MakeResetButton(QWidget* widget, const char* iconFile)
{
    auto* button = new QToolButton(widget);
    button->setObjectName("toolButton");
    QIcon icon;
    icon.addFile(QString::fromUtf8(iconFile), QSize(), QIcon::Normal, QIcon::Off);
    button->setIcon(icon);
    return button;
}
} // namespace Ui
