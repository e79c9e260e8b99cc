// Push buttons: a click (BM_CLICK, as the user's) tells the parent BN_CLICKED unless the user could not
// reach the button.
#include "Window.h"

#include <windows.h>

namespace Win32::Details {
LRESULT ButtonProc(Window& window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != BM_CLICK)
        return DefaultProc(window, message, wParam, lParam);
    if (AcceptsInput(window.handle) && IsWindow(window.parent))
        SendMessageW(window.parent, WM_COMMAND, MAKEWPARAM(window.id, BN_CLICKED),
                     reinterpret_cast<LPARAM>(window.handle));
    return 0;
}
} // namespace Win32::Details
