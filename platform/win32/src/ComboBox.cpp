// Combo boxes: a list of texts, optionally kept sorted (CBS_SORT), a selected item and an edit field that
// shows it. Messages change the list and the selection without telling the parent; only the user's choice
// (ChooseComboItem) does.
#include "Window.h"

#include <windows.h>

#include <algorithm>
#include <string_view>

namespace Win32::Details {
namespace {
// The system compares list texts without regard to case. Texts here are ASCII and Latin-1 in practice
// (the system widens byte strings), so folding those two blocks is enough.
wchar_t Fold(wchar_t c)
{
    if ((c >= L'A' && c <= L'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return static_cast<wchar_t>(c + 32);
    return c;
}

// The system's alphabetical order: the folded texts decide; texts that differ only in case put the first
// lower-case letter first.
int Compare(std::wstring_view a, std::wstring_view b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i)
        if (Fold(a[i]) != Fold(b[i]))
            return Fold(a[i]) < Fold(b[i]) ? -1 : 1;
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    for (std::size_t i = 0; i < n; ++i)
        if (a[i] != b[i])
            return a[i] > b[i] ? -1 : 1; // lower case has the higher code
    return 0;
}

bool StartsWith(std::wstring_view text, std::wstring_view prefix)
{
    if (prefix.size() > text.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (Fold(text[i]) != Fold(prefix[i]))
            return false;
    return true;
}

bool EqualsFolded(std::wstring_view a, std::wstring_view b)
{
    return a.size() == b.size() && StartsWith(a, b);
}

// The search of CB_FINDSTRING and its kin: from the item after `start` to the end, then from the top back
// to `start`; a start outside the list searches the whole list from the top.
template <class Match> LRESULT Search(const Window& window, WPARAM start, LPARAM text, Match match)
{
    if (!text)
        return CB_ERR;
    const std::wstring_view wanted(reinterpret_cast<const wchar_t*>(text));
    const long long count = static_cast<long long>(window.items.size());
    long long first = static_cast<long long>(static_cast<int>(start)) + 1;
    if (first <= 0 || first > count)
        first = 0;
    for (long long n = 0; n < count; ++n) {
        const long long i = (first + n) % count;
        if (match(window.items[static_cast<std::size_t>(i)], wanted))
            return static_cast<LRESULT>(i);
    }
    return CB_ERR;
}

void Select(Window& window, int index)
{
    const bool changed = window.selection != index;
    window.selection = index;
    SetText(window, index >= 0 ? window.items[static_cast<std::size_t>(index)] : std::wstring());
    if (changed)
        Changed(window, WindowChange::Selection);
}

bool ValidIndex(const Window& window, WPARAM index)
{
    return static_cast<long long>(static_cast<int>(index)) >= 0 &&
           static_cast<std::size_t>(static_cast<int>(index)) < window.items.size();
}

LRESULT AddString(Window& window, LPARAM text)
{
    if (!text)
        return CB_ERR;
    std::wstring item(reinterpret_cast<const wchar_t*>(text));
    auto at = window.items.end();
    if (window.style & CBS_SORT)
        at = std::upper_bound(window.items.begin(), window.items.end(), item,
                              [](const std::wstring& a, const std::wstring& b) { return Compare(a, b) < 0; });
    const int index = static_cast<int>(at - window.items.begin());
    window.items.insert(at, std::move(item));
    if (window.selection >= index)
        ++window.selection; // the selection stays on its item
    Changed(window, WindowChange::Items);
    return index;
}
} // namespace

LRESULT ComboBoxProc(Window& window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case CB_ADDSTRING: return AddString(window, lParam);
    case CB_RESETCONTENT:
        window.items.clear();
        Changed(window, WindowChange::Items);
        Select(window, -1);
        return CB_OKAY;
    case CB_GETCOUNT: return static_cast<LRESULT>(window.items.size());
    case CB_GETCURSEL: return window.selection >= 0 ? window.selection : CB_ERR;
    case CB_SETCURSEL:
        // An index outside the list (-1 among them) clears the selection and answers CB_ERR.
        if (!ValidIndex(window, wParam)) {
            Select(window, -1);
            return CB_ERR;
        }
        Select(window, static_cast<int>(wParam));
        return window.selection;
    case CB_GETLBTEXTLEN:
        return ValidIndex(window, wParam) ? static_cast<LRESULT>(window.items[wParam].size()) : CB_ERR;
    case CB_GETLBTEXT: {
        // As on Windows the buffer is taken to hold the text and its terminator (CB_GETLBTEXTLEN + 1).
        if (!ValidIndex(window, wParam) || !lParam)
            return CB_ERR;
        const std::wstring& item = window.items[wParam];
        return CopyText(item, reinterpret_cast<wchar_t*>(lParam), static_cast<long long>(item.size()) + 1);
    }
    case CB_FINDSTRING: return Search(window, wParam, lParam, StartsWith);
    case CB_FINDSTRINGEXACT: return Search(window, wParam, lParam, EqualsFolded);
    case CB_SELECTSTRING: {
        const LRESULT found = Search(window, wParam, lParam, StartsWith);
        if (found != CB_ERR)
            Select(window, static_cast<int>(found));
        return found;
    }
    case WM_SETTEXT:
        // The edit field of a drop-down list shows only items.
        if ((window.style & CBS_DROPDOWNLIST) == CBS_DROPDOWNLIST)
            return CB_ERR;
        return DefaultProc(window, message, wParam, lParam);
    default: return DefaultProc(window, message, wParam, lParam);
    }
}
} // namespace Win32::Details

namespace Win32 {
bool ChooseComboItem(HWND comboBox, int index)
{
    auto window = Details::Find(comboBox);
    if (!window || window->windowClass != Details::WindowClass::ComboBox || !AcceptsInput(comboBox) ||
        index < 0 || static_cast<std::size_t>(index) >= window->items.size())
        return false;
    Details::Select(*window, index);
    for (WORD code : {CBN_SELENDOK, CBN_SELCHANGE})
        if (IsWindow(window->parent))
            SendMessageW(window->parent, WM_COMMAND, MAKEWPARAM(window->id, code),
                         reinterpret_cast<LPARAM>(comboBox));
    return true;
}
} // namespace Win32
