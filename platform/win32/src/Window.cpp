// Windows by handle: the calls every window takes, and the observers.
#include "Window.h"

#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <unordered_map>
#include <utility>

namespace Win32::Details {
namespace {
// The registry owns each window through a shared_ptr, so a Window that a caller is holding stays
// alive after it is erased here.
std::unordered_map<HWND, std::shared_ptr<Window>>& Windows()
{
    static std::unordered_map<HWND, std::shared_ptr<Window>> windows;
    return windows;
}

std::vector<WindowObserver*>& Observers()
{
    // Observers are held as raw pointers and never deleted here, so one must be removed before it
    // is destroyed.
    static std::vector<WindowObserver*> observers;
    return observers;
}

bool IsObserver(WindowObserver* observer)
{
    const auto& all = Observers();
    return std::find(all.begin(), all.end(), observer) != all.end();
}

// Handles count up and are never reused, so that a stale handle names no window.
HWND NewHandle()
{
    // The first handle is 0x10004, and each later one is 4 higher.
    static ULONG_PTR next = 0x10000;
    next += 4;
    return reinterpret_cast<HWND>(next);
}

void Destroy(const std::shared_ptr<Window>& window)
{
    // The flag is set before anything else, so that a DestroyWindow call made while WM_DESTROY is
    // being handled does not start a second teardown.
    window->destroying = true;
    SendMessageW(window->handle, WM_DESTROY, 0, 0);
    // The loop runs over a copy, since each child's Destroy erases it from this vector.
    for (HWND child : std::vector<HWND>(window->children))
        if (auto c = Find(child))
            Destroy(c);
    // The loop runs over a copy and checks IsObserver before each call, so an observer removed
    // during another observer's callback is not called.
    for (WindowObserver* observer : std::vector<WindowObserver*>(Observers()))
        if (IsObserver(observer))
            observer->WindowDestroyed(window->handle);
    // Unlinking from the parent keeps GetDlgItem and ChildWindows from returning the dead handle.
    if (auto parent = Windows().find(window->parent); parent != Windows().end()) {
        auto& siblings = parent->second->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), window->handle), siblings.end());
    }
    // This drops the registry's reference; the caller's shared_ptr keeps the Window alive until
    // Destroy returns.
    Windows().erase(window->handle);
}
} // namespace

std::shared_ptr<Window> Find(HWND handle)
{
    auto found = Windows().find(handle);
    if (found == Windows().end()) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    return found->second;
}

HWND Add(std::shared_ptr<Window> window)
{
    // Handles are assigned here, and a window whose parent is not registered is added without a
    // parent link.
    window->handle = NewHandle();
    if (auto parent = Windows().find(window->parent); parent != Windows().end())
        parent->second->children.push_back(window->handle);
    const HWND handle = window->handle;
    Windows().emplace(handle, std::move(window));
    return handle;
}

void Changed(const Window& window, WindowChange change)
{
    const HWND handle = window.handle;
    for (WindowObserver* observer : std::vector<WindowObserver*>(Observers()))
        if (IsObserver(observer))
            observer->WindowChanged(handle, change);
}

void SetText(Window& window, std::wstring text)
{
    // Setting the same text again sends no change notice to observers.
    if (window.text == text)
        return;
    window.text = std::move(text);
    Changed(window, WindowChange::Text);
}

int CopyText(const std::wstring& text, wchar_t* buffer, long long maxCount)
{
    if (!buffer || maxCount <= 0)
        return 0;
    // Truncates to maxCount-1 characters and always terminates, e.g. Hello with maxCount 3 copies
    // He and returns 2.
    const std::size_t copied = std::min(text.size(), static_cast<std::size_t>(maxCount - 1));
    std::wmemcpy(buffer, text.data(), copied);
    buffer[copied] = L'\0';
    return static_cast<int>(copied);
}

LRESULT DefaultProc(Window& window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    // A null lParam clears the text; the message always reports TRUE.
    case WM_SETTEXT: SetText(window, lParam ? reinterpret_cast<const wchar_t*>(lParam) : L""); return TRUE;
    // wParam carries the buffer size in characters, as GetWindowTextW sends it.
    case WM_GETTEXT: return CopyText(window.text, reinterpret_cast<wchar_t*>(lParam), wParam);
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(window.text.size());
    default: return 0;
    }
}
} // namespace Win32::Details

using namespace Win32::Details;

extern "C" {
BOOL DestroyWindow(HWND window)
{
    auto w = Find(window);
    if (!w)
        return FALSE;
    // A window already being torn down is not destroyed twice, yet the call still reports success.
    if (!w->destroying)
        Destroy(w);
    return TRUE;
}

BOOL IsWindow(HWND window)
{
    return Windows().count(window) ? TRUE : FALSE;
}

HWND GetParent(HWND window)
{
    auto w = Find(window);
    return w ? w->parent : nullptr;
}

HWND GetDlgItem(HWND dialog, int id)
{
    auto w = Find(dialog);
    if (!w)
        return nullptr;
    for (HWND child : w->children)
        if (auto c = Find(child); c && c->id == id)
            return child;
    SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
    return nullptr;
}

int GetDlgCtrlID(HWND window)
{
    auto w = Find(window);
    return w ? w->id : 0;
}

int GetClassNameW(HWND window, LPWSTR className, int maxCount)
{
    auto w = Find(window);
    return w ? CopyText(w->className, className, maxCount) : 0;
}

BOOL EnableWindow(HWND window, BOOL enable)
{
    auto w = Find(window);
    if (!w)
        return FALSE;
    const bool wasDisabled = (w->style & WS_DISABLED) != 0;
    // If nothing changes, the call returns the current state without WM_ENABLE or a notice; the
    // result is nonzero when the window was disabled before.
    if (wasDisabled == !enable)
        return wasDisabled;
    w->style = enable ? (w->style & ~WS_DISABLED) : (w->style | WS_DISABLED);
    // WM_ENABLE is sent after the style changes, so the window's procedure sees the new state.
    SendMessageW(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
    Changed(*w, Win32::WindowChange::Enabled);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND window)
{
    auto w = Find(window);
    return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

BOOL SetWindowTextW(HWND window, LPCWSTR text)
{
    // The text goes through SendMessageW so that a dialog procedure can handle WM_SETTEXT before
    // the default does.
    return IsWindow(window)
               ? static_cast<BOOL>(SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)))
               : FALSE;
}

int GetWindowTextW(HWND window, LPWSTR text, int maxCount)
{
    if (!IsWindow(window) || !text || maxCount <= 0)
        return 0;
    return static_cast<int>(
        SendMessageW(window, WM_GETTEXT, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(text)));
}

int GetWindowTextLengthW(HWND window)
{
    return IsWindow(window) ? static_cast<int>(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0)) : 0;
}

LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto w = Find(window);
    if (!w)
        return 0;
    switch (w->windowClass) {
    case WindowClass::Dialog:
        // A dialog procedure returning nonzero has handled the message, and TRUE is returned in
        // place of the default result.
        if (w->dialogProc && w->dialogProc(window, message, wParam, lParam))
            return TRUE;
        return DefaultProc(*w, message, wParam, lParam);
    case WindowClass::Button: return ButtonProc(*w, message, wParam, lParam);
    case WindowClass::ComboBox: return ComboBoxProc(*w, message, wParam, lParam);
    case WindowClass::Static: return DefaultProc(*w, message, wParam, lParam);
    }
    // Reached only for a class not listed above.
    return 0;
}

LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto w = Find(window);
    return w ? DefaultProc(*w, message, wParam, lParam) : 0;
}

LONG GetWindowLongW(HWND window, int index)
{
    // The value is truncated to LONG's width.
    return static_cast<LONG>(GetWindowLongPtrW(window, index));
}

LONG_PTR GetWindowLongPtrW(HWND window, int index)
{
    auto w = Find(window);
    if (!w)
        return 0;
    switch (index) {
    case GWL_STYLE: return static_cast<LONG_PTR>(w->style);
    case GWL_ID: return w->id;
    case GWLP_USERDATA: return w->userData;
    // Any other index fails with ERROR_INVALID_PARAMETER and returns 0.
    default: SetLastError(ERROR_INVALID_PARAMETER); return 0;
    }
}

LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value)
{
    auto w = Find(window);
    if (!w)
        return 0;
    if (index != GWLP_USERDATA) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Clearing the last error lets a caller tell a previous value of 0 from a failure, which also
    // returns 0.
    SetLastError(ERROR_SUCCESS);
    return std::exchange(w->userData, value);
}
}

namespace Win32 {
bool AcceptsInput(HWND window)
{
    // The loop walks from the window up through its parents, and a disabled window anywhere on the
    // way blocks input; the final IsWindow makes an unknown handle false.
    for (auto w = Details::Find(window); w; w = w->parent ? Details::Find(w->parent) : nullptr)
        if (w->style & WS_DISABLED)
            return false;
    return IsWindow(window);
}

std::vector<HWND> ChildWindows(HWND parent)
{
    auto w = Details::Find(parent);
    // A copy is returned, so later child changes do not reach the caller.
    return w ? w->children : std::vector<HWND>();
}

RECT WindowPlacement(HWND window)
{
    auto w = Details::Find(window);
    // An unknown handle gives an all-zero RECT.
    return w ? w->place : RECT{};
}

std::size_t LiveWindows()
{
    return Details::Windows().size();
}

HWND CreateTopLevelWindow(const std::wstring& title)
{
    auto window = std::make_shared<Details::Window>();
    // Only the text is set; every other field keeps the Window's defaults.
    window->text = title;
    return Details::Add(std::move(window));
}

void AddWindowObserver(WindowObserver* observer)
{
    // Null and already-registered observers are ignored, so each observer is called once per
    // event.
    if (observer && !Details::IsObserver(observer))
        Details::Observers().push_back(observer);
}

void RemoveWindowObserver(WindowObserver* observer)
{
    auto& all = Details::Observers();
    // Removing an observer that was never added does nothing.
    all.erase(std::remove(all.begin(), all.end(), observer), all.end());
}
} // namespace Win32
