#include "qt/widgets/VorlaneSliderInput.h"

VorlaneSliderInput::VorlaneSliderInput() = default;

void VorlaneSliderInput::wheelEvent(QWheelEvent* event)
{
    // Without the focus the event is neither taken nor refused: it is left as it came.
    if (hasFocus())
        QAbstractSlider::wheelEvent(event);
}
