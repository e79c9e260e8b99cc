/*
 * Passes wheel events to QComboBox only while the box has the keyboard focus.
 */
#include "qt/widgets/VorlaneComboEdit.h"

VorlaneComboEdit::VorlaneComboEdit() = default;

void VorlaneComboEdit::wheelEvent(QWheelEvent* event)
{
    if (hasFocus())
        QComboBox::wheelEvent(event);
}
