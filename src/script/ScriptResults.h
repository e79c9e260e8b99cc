#pragma once
// What the map's script functions hand back to scripts: errors and tables of texts.
#include <hostsdk/HostText.h>
#include <hostsdk/Tab.h>

#include <string>
#include <vector>

namespace Vorlane {
// Throws the script error of a function: a MAXException (code 0) "Function: <function> - <message>".
[[noreturn]] void ThrowScriptError(const std::wstring& function, const std::wstring& message);

// A path in double quotes, for error texts.
std::wstring QuotedPath(const MSTR& path);

// A new table of new texts, which the caller (the host) owns.
Tab<MSTR*>* NewTextTable(const std::vector<std::wstring>& texts);
} // namespace Vorlane
