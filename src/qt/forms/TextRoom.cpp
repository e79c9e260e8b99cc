/*
 * Raises widgets' and windows' minimum sizes to what their texts and layouts ask for, using
 * expandedTo so no size ever shrinks.
 */
#include "qt/forms/TextRoom.h"

#include <QLayout>
#include <QWidget>

namespace Ui {
void KeepTextWhole(QWidget& widget)
{
    widget.setMinimumSize(widget.minimumSize().expandedTo(widget.sizeHint()));
}

void FitWindowToLayout(QWidget& window)
{
    if (QLayout* layout = window.layout())
        window.setMinimumSize(window.minimumSize().expandedTo(layout->minimumSize()));
    window.resize(window.size().expandedTo(window.minimumSize()));
}
} // namespace Ui
