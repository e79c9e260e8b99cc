/*
 * Connects the drop handler, clip format and file drop type to the host, and passes a dropped
 * package on to the drop script. EnablePackageDrops records each window it enables, so that
 * UnregisterPackageDrops can disable them again and take the static clip format and drop type out
 * of the host's lists. HandlePackageDrop writes the path as UTF-8 to the hand-off file in the
 * host's temporary folder, creating a new file and renaming it over the old, and only then runs
 * the script.
 */
#include "dragdrop/VorlanePackageDrop.h"

#include "dragdrop/VorlaneDragDropHandler.h"
#include "dragdrop/VorlaneDropClipFormat.h"
#include "dragdrop/VorlaneFileDropType.h"

#include <hostsdk/CoreInterface.h>
#include <hostsdk/DragAndDrop.h>
#include <hostsdk/MaxScript.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace Vorlane {
namespace {
// The windows the handler was given, to take it back when the module goes.
std::vector<HWND> gDropWindows;

template <class T> void RemoveFrom(Tab<T*>& table, T* item)
{
    // Walks backwards so that Delete does not shift entries still to be checked; every occurrence
    // is removed.
    for (int i = table.Count() - 1; i >= 0; --i)
        if (table[i] == item)
            table.Delete(i, 1);
}

std::string Utf8(const MCHAR* text)
{
    // -1 marks the text as null-terminated, so the size returned counts the terminator.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 0)
        return std::string();
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), size, nullptr, nullptr);
    bytes.pop_back(); // the terminator
    return bytes;
}

// A name for a new file in the folder that no other writer chooses.
std::wstring UniqueFileName(const std::wstring& folder)
{
    GUID guid{};
    CoCreateGuid(&guid);
    wchar_t text[64];
    // Thirty-two hex digits from the GUID's fields. The 48 characters with prefix and suffix, plus
    // the terminator, fit in 64.
    std::swprintf(text, 64, L"\\VorlaneDnD.%08x%04x%04x%02x%02x%02x%02x%02x%02x%02x%02x.tmp", guid.Data1,
                  guid.Data2, guid.Data3, guid.Data4[0], guid.Data4[1], guid.Data4[2], guid.Data4[3],
                  guid.Data4[4], guid.Data4[5], guid.Data4[6], guid.Data4[7]);
    return folder + text;
}

// Writes the bytes as the file's whole content: into a new file beside it (which no link can stand in
// for), then renamed over it. False, leaving the file as it was, when any step fails.
bool ReplaceFile(const std::wstring& folder, const std::wstring& target, const std::string& bytes)
{
    std::wstring temporary;
    HANDLE file = INVALID_HANDLE_VALUE;
    // CREATE_NEW fails when the name already exists. Only that error earns a retry with a fresh
    // name, up to four tries; any other error gives up at once.
    for (int attempt = 0; attempt < 4 && file == INVALID_HANDLE_VALUE; ++attempt) {
        temporary = UniqueFileName(folder);
        // Share mode 0 keeps anyone else from opening the temporary file while it is being
        // written.
        file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_TEMPORARY,
                           nullptr);
        if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
            return false;
    }
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const bool wrote = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                       written == bytes.size();
    const bool closed = CloseHandle(file);
    // The target is replaced only after the whole content is written and the handle closed.
    // Otherwise the temporary file is deleted and the target is untouched.
    if (wrote && closed && MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING))
        return true;
    DeleteFileW(temporary.c_str());
    return false;
}
} // namespace

void ResetDropState()
{
    FileDropType::drag_setting = L"";
    FileDropType::current_package.removeAll();
    DropType::current_dataobject = nullptr;
    DropType::loaded = false;
}

void EnablePackageDrops(HWND window)
{
    ResetDropState();
    auto* manager = static_cast<IDragAndDropMgr*>(GetCOREInterface(DND_MGR_INTERFACE));
    // A window is recorded once, and only when the host enabled it.
    if (manager && manager->EnableDandD(window, TRUE, &gVorlaneDragDropHandler) &&
        std::find(gDropWindows.begin(), gDropWindows.end(), window) == gDropWindows.end())
        gDropWindows.push_back(window);
}

void UnregisterPackageDrops()
{
    if (auto* manager = static_cast<IDragAndDropMgr*>(GetCOREInterface(DND_MGR_INTERFACE)))
        for (HWND window : gDropWindows)
            manager->EnableDandD(window, FALSE, &gVorlaneDragDropHandler);
    gDropWindows.clear();
    // Takes out only this module's static objects; other entries in the host's lists stay.
    RemoveFrom<DropClipFormat>(DropClipFormat::clipFmts, &gVorlaneDropClipFormat);
    RemoveFrom<FileDropType>(FileDropType::fileDropTypes, &gVorlaneFileDropType);
}

bool HandlePackageDrop(const MCHAR* path)
{
    const std::wstring folder = GetCOREInterface()->GetDir(APP_TEMP_DIR);
    // An unknown temporary folder, a null path or a failed write returns before the script runs.
    if (!path || folder.empty() || !ReplaceFile(folder, folder + L"\\" + kHandOffFileName, Utf8(path)))
        return false;
    const std::wstring script = std::wstring(GetCOREInterface()->GetDir(APP_INSTALL_DIR)) + kDropScript;
    MCHAR error[FILEIN_ERROR_MESSAGE_SIZE];
    // The host fills the error buffer, but it is not passed on; only success is returned.
    return filein_script_ex(script.c_str(), error) != FALSE;
}
} // namespace Vorlane
