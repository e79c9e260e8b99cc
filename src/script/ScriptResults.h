#pragma once
// What the plug-in's script functions hand back to scripts: errors and tables of texts; and the arguments
// they are called with.
#include <hostsdk/FunctionPublishing.h>
#include <hostsdk/HostText.h>
#include <hostsdk/Tab.h>

#include <string>
#include <vector>

namespace Vorlane {
// Throws the script error of a function: a MAXException (code 0) "Function: <function> - <message>".
[[noreturn]] void ThrowScriptError(const std::wstring& function, const std::wstring& message);

// A path in double quotes, for error texts.
std::wstring QuotedPath(const MSTR& path);

// The arguments of a call of function fid of the interface desc. A caller that passes fewer than the
// function publishes (or none) gets the script error "Function: <name> - Argument count error: wanted N,
// got M", so that a dispatch never reads past the arguments it was given.
const MaxSDK::Array<FPValue>& CallArguments(const FPInterfaceDesc& desc, FunctionID fid,
                                            const FPParams* params);

// A new table of new texts, which the caller (the host) owns.
Tab<MSTR*>* NewTextTable(const std::vector<std::wstring>& texts);
} // namespace Vorlane
