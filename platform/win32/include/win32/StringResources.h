#pragma once
// A module's string table, as the resource compiler embeds it: the module exports one StringTable under
// the symbol name below and LoadStringW finds it through the module handle.
#include <cstddef>

namespace Win32 {
struct StringResource
{
    unsigned int id;
    const wchar_t* text;
};

struct StringTable
{
    const StringResource* entries;
    std::size_t count;
};
} // namespace Win32

#define WIN32_STRING_TABLE_SYMBOL Win32ModuleStringTable
#define WIN32_STRING_TABLE_SYMBOL_NAME "Win32ModuleStringTable"
