/*
 * Reads dropped file lists. CheckClipFormat asks whether the data object offers CF_HDROP in global
 * memory. ParseDataObject clears the shared drop state, copies the first file name into the
 * current package and asks the file drop types which one claims it.
 */
#include "dragdrop/VorlaneDropClipFormat.h"

#include "dragdrop/VorlanePackageDrop.h"

#include <windows.h>

#include <string>

VorlaneDropClipFormat gVorlaneDropClipFormat;

namespace {
FORMATETC FileListFormat()
{
    return FORMATETC{CF_HDROP, nullptr, DVASPECT_CONTENT, 0, TYMED_HGLOBAL};
}
} // namespace

bool VorlaneDropClipFormat::CheckClipFormat(IDataObject* dataObject)
{
    FORMATETC format = FileListFormat();
    return dataObject && SUCCEEDED(dataObject->QueryGetData(&format));
}

DropType* VorlaneDropClipFormat::ParseDataObject(IDataObject* dataObject)
{
    // Reset comes first, so a failed or empty drop leaves no earlier package behind.
    Vorlane::ResetDropState();
    FORMATETC format = FileListFormat();
    STGMEDIUM medium{};
    if (!dataObject || FAILED(dataObject->GetData(&format, &medium)))
        return nullptr;
    const auto drop = reinterpret_cast<HDROP>(medium.hGlobal);
    // 0xFFFFFFFF as the index asks DragQueryFileW for the number of files.
    if (DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0) > 0) {
        // Only the first file is ever used. Its length first: a name may be longer than MAX_PATH.
        std::wstring name(DragQueryFileW(drop, 0, nullptr, 0), L'\0');
        // size + 1 leaves room for the terminator that std::wstring keeps. The call returns the
        // characters copied, and the resize trims the name to that.
        name.resize(DragQueryFileW(drop, 0, name.data(), static_cast<UINT>(name.size() + 1)));
        if (!name.empty())
            FileDropType::current_package.append(MSTR(name));
    }
    // Reached on every path after a successful GetData, so the medium is always released.
    ReleaseStgMedium(&medium);
    if (FileDropType::current_package.isEmpty())
        return nullptr;
    return FileDropType::FindDropType(FileDropType::current_package[0].data(), dataObject);
}
