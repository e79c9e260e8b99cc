/*
 * Pairs each disabling of the host's accelerators with one enabling: mAcceleratorsOff records
 * whether this box currently holds them off.
 */
#include "qt/widgets/VorlaneTextInput.h"

#include <hostsdk/Accelerators.h>

VorlaneTextInput::VorlaneTextInput() = default;

VorlaneTextInput::~VorlaneTextInput()
{
    // Only a box that turned the accelerators off turns them back on.
    if (mAcceleratorsOff)
        EnableAccelerators();
}

void VorlaneTextInput::focusInEvent(QFocusEvent*)
{
    DisableAccelerators();
    mAcceleratorsOff = true;
}

void VorlaneTextInput::focusOutEvent(QFocusEvent*)
{
    EnableAccelerators();
    mAcceleratorsOff = false;
}
