#include "module/VorlaneStrings.h"

#include "module/VorlaneModule.h"

#include <string>
#include <unordered_map>
#include <windows.h>

const MCHAR* GetString(int id)
{
    if (!gModuleInstance)
        return nullptr;
    // One text per id: pointers into this map stay valid however many ids are loaded after them.
    static std::unordered_map<int, std::wstring> loaded;
    auto found = loaded.find(id);
    if (found != loaded.end())
        return found->second.c_str();
    wchar_t buffer[512];
    if (LoadStringW(gModuleInstance, static_cast<UINT>(id), buffer, 512) <= 0)
        return nullptr;
    return loaded.emplace(id, buffer).first->second.c_str();
}
