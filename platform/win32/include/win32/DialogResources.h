#pragma once
// A module's dialog resources, as the resource compiler embeds them: the module exports one DialogTable
// under the symbol name below, and CreateDialogParamW finds it through the module handle.
// resources/DialogResources.cmake compiles the DIALOG and DIALOGEX resources of a resource script into it.
// Positions and sizes are in dialog units.
#include <win32/WinTypes.h>

#include <cstddef>

namespace Win32 {
struct DialogControl
{
    const wchar_t* className;
    const wchar_t* text;
    int id;
    DWORD style;
    DWORD exStyle;
    short x, y, cx, cy;
};

struct DialogTemplate
{
    unsigned int id;
    DWORD style;
    DWORD exStyle;
    short x, y, cx, cy;
    const wchar_t* caption;
    const wchar_t* fontFace; // with DS_SETFONT
    short pointSize;
    const DialogControl* controls;
    std::size_t controlCount;
};

struct DialogTable
{
    const DialogTemplate* dialogs;
    std::size_t count;
};
} // namespace Win32

#define WIN32_DIALOG_TABLE_SYMBOL Win32ModuleDialogTable
#define WIN32_DIALOG_TABLE_SYMBOL_NAME "Win32ModuleDialogTable"
