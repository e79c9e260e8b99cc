#pragma once
// The host's keyboard shortcuts (accelerators). A control that takes typed text switches them off while it
// has the focus, so that the keys reach it, and on again when it loses it. One switch, not a count: the last
// call decides. Main thread only.
#include <win32/WinTypes.h>

void DisableAccelerators();
void EnableAccelerators();
BOOL AcceleratorsEnabled();
