#include "script/ScriptResults.h"

#include <hostsdk/MaxException.h>

namespace Vorlane {
void ThrowScriptError(const std::wstring& function, const std::wstring& message)
{
    throw MAXException((L"Function: " + function + L" - " + message).c_str());
}

std::wstring QuotedPath(const MSTR& path)
{
    return L"\"" + path.ToStdWString() + L"\"";
}

Tab<MSTR*>* NewTextTable(const std::vector<std::wstring>& texts)
{
    auto* table = new Tab<MSTR*>;
    for (const std::wstring& text : texts) {
        MSTR* item = new MSTR(text);
        table->Append(1, &item);
    }
    return table;
}
} // namespace Vorlane
