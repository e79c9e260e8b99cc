// Dialogs made from a module's dialog resources (see <win32/DialogResources.h>).
#include "Window.h"

#include <win32/DialogResources.h>
#include <windows.h>

#include <dlfcn.h>

#include <cwctype>
#include <string_view>

namespace Win32::Details {
namespace {
const DialogTemplate* FindTemplate(HINSTANCE instance, LPCWSTR name)
{
    // The module's dialog table is an exported data symbol looked up by name with dlsym; a null
    // instance has no table.
    const auto* table =
        instance ? static_cast<const DialogTable*>(dlsym(instance, WIN32_DIALOG_TABLE_SYMBOL_NAME)) : nullptr;
    if (!table) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    // Dialogs are named by number only.
    const auto id = reinterpret_cast<ULONG_PTR>(name);
    // Because IS_INTRESOURCE is part of the loop condition, a string name never enters the loop
    // and falls through to not found.
    for (std::size_t i = 0; IS_INTRESOURCE(name) && i < table->count; ++i)
        if (table->dialogs[i].id == id)
            return &table->dialogs[i];
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
}

bool ClassOf(std::wstring_view name, WindowClass& windowClass)
{
    // Each character of the template's class name is lowercased before the comparison, so "BUTTON"
    // and "Button" both match; the known names are written in lowercase.
    auto is = [name](std::wstring_view known) {
        if (name.size() != known.size())
            return false;
        for (std::size_t i = 0; i < name.size(); ++i)
            if (std::towlower(static_cast<wint_t>(name[i])) != static_cast<wint_t>(known[i]))
                return false;
        return true;
    };
    if (is(L"button"))
        windowClass = WindowClass::Button;
    else if (is(L"static"))
        windowClass = WindowClass::Static;
    else if (is(L"combobox"))
        windowClass = WindowClass::ComboBox;
    else
        return false;
    return true;
}

// Pixels of dialog units: the dialog's font gives the base units, as MS Sans Serif at 96 dots per inch
// does (6 by 13 pixels at 8 points); without DS_SETFONT the system font's 8 by 16.
void BaseUnits(const DialogTemplate& dialog, int& x, int& y)
{
    // Font-based units scale the 8-point figures: 8 points give (48+4)/8 = 6 by (104+4)/8 = 13,
    // and 10 points give (60+4)/8 = 8 by (130+4)/8 = 16; the +4 rounds to the nearest pixel.
    if ((dialog.style & DS_SETFONT) && dialog.pointSize > 0) {
        x = (6 * dialog.pointSize + 4) / 8;
        y = (13 * dialog.pointSize + 4) / 8;
    } else {
        x = 8, y = 16;
    }
}

void Scale(RECT& r, int baseX, int baseY)
{
    // Horizontal dialog units are quarters of the base width and vertical ones are eighths of the
    // base height: with base units of 6 by 13, x 100 becomes 150 and y 50 becomes 650/8 = 81.
    r.left = r.left * baseX / 4;
    r.right = r.right * baseX / 4;
    r.top = r.top * baseY / 8;
    r.bottom = r.bottom * baseY / 8;
}

RECT Pixels(int baseX, int baseY, short x, short y, short cx, short cy)
{
    // Right and bottom are built in dialog units before scaling, so each edge is rounded on its
    // own rather than a rounded width being added.
    RECT r{x, y, x + cx, y + cy};
    Scale(r, baseX, baseY);
    return r;
}
} // namespace
} // namespace Win32::Details

using namespace Win32::Details;

extern "C" {
HWND CreateDialogParamW(HINSTANCE instance, LPCWSTR templateName, HWND parent, DLGPROC dialogProc,
                        LPARAM initParam)
{
    const Win32::DialogTemplate* dialog = FindTemplate(instance, templateName);
    if (!dialog)
        return nullptr;
    // A non-null parent must name an existing window.
    if (parent && !Find(parent))
        return nullptr;
    // Every control class is checked before any window is added, so an unknown class leaves no
    // partly built dialog behind.
    std::vector<WindowClass> classes(dialog->controlCount);
    for (std::size_t i = 0; i < dialog->controlCount; ++i)
        if (!ClassOf(dialog->controls[i].className, classes[i])) {
            SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
            return nullptr;
        }

    auto window = std::make_shared<Window>();
    window->parent = parent;
    window->windowClass = WindowClass::Dialog;
    // "#32770" is Windows' class name for dialog boxes.
    window->className = L"#32770";
    window->style = dialog->style;
    window->exStyle = dialog->exStyle;
    window->text = dialog->caption ? dialog->caption : L"";
    BaseUnits(*dialog, window->baseUnitX, window->baseUnitY);
    window->place =
        Pixels(window->baseUnitX, window->baseUnitY, dialog->x, dialog->y, dialog->cx, dialog->cy);
    // The base units are copied before the window is moved into Add, because the move leaves the
    // pointer empty.
    const int baseX = window->baseUnitX, baseY = window->baseUnitY;
    const HWND handle = Add(std::move(window));

    HWND firstTabStop = nullptr;
    for (std::size_t i = 0; i < dialog->controlCount; ++i) {
        const Win32::DialogControl& c = dialog->controls[i];
        auto control = std::make_shared<Window>();
        control->parent = handle;
        control->windowClass = classes[i];
        control->className = c.className;
        control->style = c.style;
        control->exStyle = c.exStyle;
        control->id = c.id;
        // Combo boxes take no text from the template.
        if (classes[i] != WindowClass::ComboBox)
            control->text = c.text ? c.text : L"";
        control->place = Pixels(baseX, baseY, c.x, c.y, c.cx, c.cy);
        const HWND made = Add(std::move(control));
        // The first control in template order that has WS_TABSTOP becomes WM_INITDIALOG's wParam;
        // it is null when no control has the style.
        if (!firstTabStop && (c.style & WS_TABSTOP))
            firstTabStop = made;
    }
    // The procedure comes in only now: it sees its first message, WM_INITDIALOG, with every control made.
    if (auto w = Find(handle))
        w->dialogProc = dialogProc;
    if (dialogProc)
        dialogProc(handle, WM_INITDIALOG, reinterpret_cast<WPARAM>(firstTabStop), initParam);
    // The procedure may destroy the dialog while handling WM_INITDIALOG, and then null is
    // returned.
    return IsWindow(handle) ? handle : nullptr;
}

BOOL MapDialogRect(HWND dialog, RECT* rect)
{
    auto w = Find(dialog);
    // Only dialogs carry base units, so other windows are refused; the rectangle is converted in
    // place with the same rounding the template's rectangles get.
    if (!w || w->windowClass != WindowClass::Dialog || !rect)
        return FALSE;
    Scale(*rect, w->baseUnitX, w->baseUnitY);
    return TRUE;
}
}
