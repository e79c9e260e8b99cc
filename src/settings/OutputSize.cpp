/*
 * Refuses output sides the engines do not render with a MAXException of code 0. The width and the
 * height each have their own message.
 */
#include "settings/OutputSize.h"

#include <hostsdk/MaxException.h>

namespace Vorlane {
void CheckOutputWidth(int pixels)
{
    if (!IsOutputSide(pixels))
        throw MAXException(
            L"Invalid width value passed to ouputsize property - Values must be a power of two.", 0);
}

void CheckOutputHeight(int pixels)
{
    if (!IsOutputSide(pixels))
        throw MAXException(
            L"Invalid height value passed to ouputsize property - Values must be a power of two.", 0);
}

void CheckOutputSize(int width, int height)
{
    // Width first: for a 3 by 5 size, the width's message is the one thrown.
    CheckOutputWidth(width);
    CheckOutputHeight(height);
}
} // namespace Vorlane
