/*
 * Builds what the script functions hand back to scripts: errors carrying the function's name,
 * checked argument lists, quoted paths and tables of texts made with new. CallArguments throws
 * through ThrowScriptError, so a call with too few arguments ends before any dispatch reads them.
 */
#include "script/ScriptResults.h"

#include <hostsdk/MaxException.h>

namespace Vorlane {
void ThrowScriptError(const std::wstring& function, const std::wstring& message)
{
    throw MAXException((L"Function: " + function + L" - " + message).c_str());
}

const MaxSDK::Array<FPValue>& CallArguments(const FPInterfaceDesc& desc, FunctionID fid,
                                            const FPParams* params)
{
    // A call with no parameter block is checked against this empty list. A function that publishes
    // arguments still gets the count error.
    static const FPParams kNone;
    const MaxSDK::Array<FPValue>& given = params ? params->params : kNone.params;
    for (const FPFunctionDef& function : desc.functions)
        if (function.ID == fid && given.length() < function.params.size())
            ThrowScriptError(function.internal_name.ToStdWString(),
                             L"Argument count error: wanted " + std::to_wstring(function.params.size()) +
                                 L", got " + std::to_wstring(given.length()));
    return given;
}

std::wstring QuotedPath(const MSTR& path)
{
    return L"\"" + path.ToStdWString() + L"\"";
}

Tab<MSTR*>* NewTextTable(const std::vector<std::wstring>& texts)
{
    auto* table = new Tab<MSTR*>;
    for (const std::wstring& text : texts) {
        // Each text is its own new MSTR, so the host frees each item as well as the table.
        MSTR* item = new MSTR(text);
        table->Append(1, &item);
    }
    return table;
}
} // namespace Vorlane
