#pragma once
// The Windows error code for a failed Linux file call's errno.
#include <win32/WinTypes.h>

namespace Win32::Details {
DWORD LastErrorFromErrno(int error);
} // namespace Win32::Details
