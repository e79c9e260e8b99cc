#pragma once
// The host's side of drag-and-drop: the handlers windows were given, and the user dragging files from
// outside the host onto a window and letting go. Main thread only.
#include <hostsdk/DragAndDrop.h>

#include <string>
#include <vector>

namespace HostCore {
// The handler drags onto the window go to, or null.
DragAndDropHandler* DropHandlerOf(HWND window);

struct DragOutcome
{
    bool handled = false;        // the window has a handler
    DWORD enterEffect = 0;       // what DragEnter answered
    DWORD overEffect = 0;        // what DragOver answered
    bool dropped = false;        // Drop was called (else DragLeave)
    HRESULT dropResult = E_FAIL; // what Drop answered
};

// Drags a list of files (Windows paths) from outside the host onto the window, with the copy, move and
// link effects offered, and lets go: DragEnter, one DragOver, then Drop when the effect is not none, else
// DragLeave; as the system's drag-and-drop does.
DragOutcome DragFilesOnto(HWND window, const std::vector<std::wstring>& files);
} // namespace HostCore
