/*
 * Keeps one process-wide switch, on at start, that tells callers whether accelerators are enabled.
 */
#include <hostsdk/Accelerators.h>

namespace {
bool gEnabled = true;
}

void DisableAccelerators()
{
    gEnabled = false;
}

void EnableAccelerators()
{
    gEnabled = true;
}

BOOL AcceleratorsEnabled()
{
    return gEnabled ? TRUE : FALSE;
}
