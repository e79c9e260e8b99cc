#include "settings/OutputSize.h"

#include <hostsdk/MaxException.h>

namespace Vorlane {
void CheckOutputSize(int width, int height)
{
    if (!IsOutputSide(width))
        throw MAXException(
            L"Invalid width value passed to ouputsize property - Values must be a power of two.", 0);
    if (!IsOutputSide(height))
        throw MAXException(
            L"Invalid height value passed to ouputsize property - Values must be a power of two.", 0);
}
} // namespace Vorlane
