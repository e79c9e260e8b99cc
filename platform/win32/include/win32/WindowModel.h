#pragma once
// What the stand-in's windows offer beyond the Windows calls (<winuser.h>): the user's actions on
// controls, the windows' tree and places, and observers that follow the windows, such as a view that shows
// them as widgets. Main thread only, like the windows.
#include <win32/WinTypes.h>
#include <winuser.h>

#include <cstddef>
#include <string>
#include <vector>

namespace Win32 {
// The user picks an item from a combo box's list: the item becomes the selection and the text of the edit
// field, then the parent gets WM_COMMAND with CBN_SELENDOK and with CBN_SELCHANGE. False, with nothing
// done, when the window is not a combo box, it or a parent is disabled, or the list has no such item.
// (A click on a button is the message BM_CLICK, which a disabled button ignores.)
bool ChooseComboItem(HWND comboBox, int index);
// Whether the user can reach the window: it and every parent are enabled.
bool AcceptsInput(HWND window);

// The children of a window, in the order they were made.
std::vector<HWND> ChildWindows(HWND parent);
// The window's place in its parent (on the screen for a window without one), in pixels.
RECT WindowPlacement(HWND window);
// The windows that exist.
std::size_t LiveWindows();
// A new top-level window of the host (an editor, a dialog of its own) with that title and no procedure of
// its own; destroyed with DestroyWindow.
HWND CreateTopLevelWindow(const std::wstring& title);

enum class WindowChange {
    Text,      // the window's text (a combo box's edit field)
    Enabled,   // enabled or disabled
    Items,     // a combo box's list
    Selection, // a combo box's selected item
};

// Told of every change after it happened, on the windows' thread. An observer may send messages, and add
// or remove observers, from its calls; one removed meanwhile is not called again.
class WindowObserver
{
public:
    virtual void WindowChanged(HWND window, WindowChange change) = 0;
    // The window is going: its handle is still valid during the call.
    virtual void WindowDestroyed(HWND window) = 0;

protected:
    ~WindowObserver() = default;
};
void AddWindowObserver(WindowObserver* observer);
void RemoveWindowObserver(WindowObserver* observer);
} // namespace Win32
