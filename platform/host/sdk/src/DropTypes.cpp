/*
 * Implements the file drop types. Each FileDropType registers itself, FindDropType picks one by
 * file suffix, and Load reads the dropped file names from DropType::current_dataobject into
 * current_package. The drop-script type wraps the first dropped file in a DropScript, which can be
 * checked and then run as a script.
 */
#include <hostsdk/DropTypes.h>
#include <hostsdk/MaxScript.h>
#include <win32/Paths.h>
#include <windows.h>

#include <string>
#include <vector>

IDataObject* DropType::current_dataobject = nullptr;
bool DropType::loaded = false;
MSTR FileDropType::drag_setting;
MaxSDK::Array<MSTR> FileDropType::current_package;
Tab<FileDropType*> FileDropType::fileDropTypes;
DropScript* DropScriptDropType::current_dropscript = nullptr;

namespace {
// The host's own file drop types, registered as the host starts (after the table above).
DropScriptDropType gDropScriptDropType;

// The file names of a data object's CF_HDROP content, read length first; false when it offers none.
bool DroppedFiles(IDataObject* dataObject, std::vector<std::wstring>& names)
{
    FORMATETC format{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium{};
    if (FAILED(dataObject->GetData(&format, &medium)))
        return false;
    auto drop = reinterpret_cast<HDROP>(medium.hGlobal);
    // The call with the all-ones index returns the number of files rather than a name.
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        std::wstring name(DragQueryFileW(drop, i, nullptr, 0), L'\0');
        // The extra one leaves room for the terminator std::wstring keeps past its end, and the
        // returned length trims any excess.
        name.resize(DragQueryFileW(drop, i, name.data(), static_cast<UINT>(name.size() + 1)));
        names.push_back(std::move(name));
    }
    ReleaseStgMedium(&medium);
    return true;
}

bool EndsWithIgnoringCase(const std::wstring& name, const std::wstring& suffix)
{
    return name.size() >= suffix.size() &&
           Win32::EqualIgnoringAsciiCase(std::wstring_view(name).substr(name.size() - suffix.size()), suffix);
}
} // namespace

FileDropType::FileDropType()
{
    FileDropType* self = this;
    fileDropTypes.Append(1, &self);
}

bool FileDropType::Load(bool)
{
    std::vector<std::wstring> names;
    // When the object yields no files, the earlier package is kept as it was.
    if (current_dataobject && DroppedFiles(current_dataobject, names)) {
        current_package.removeAll();
        for (const std::wstring& name : names)
            current_package.append(MSTR(name));
    }
    loaded = true;
    // The result is true whenever a package exists, whether it was read now or kept from before.
    return !current_package.isEmpty();
}

FileDropType* FileDropType::FindDropType(const MCHAR* fileName, IDataObject*)
{
    if (!fileName)
        return nullptr;
    for (FileDropType* type : fileDropTypes)
        if (type->CheckDropSuffix(fileName))
            return type;
    return nullptr;
}

bool DropScript::Check(int event) const
{
    const DWORD attributes = GetFileAttributesW(mPath.data());
    // Only event 0 passes, and only while the path names an existing file that is not a directory.
    return event == 0 && attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool DropScript::Run()
{
    return filein_script_ex(mPath.data(), nullptr) != FALSE;
}

bool DropScriptDropType::CheckDropSuffix(const MCHAR* fileName)
{
    // The suffix check ignores case, so "A.DS" matches.
    return fileName && EndsWithIgnoringCase(fileName, L".ds");
}

bool DropScriptDropType::Load(bool showProgress)
{
    // The old script is deleted first, so a failed load leaves no script.
    delete current_dropscript;
    current_dropscript = nullptr;
    if (!FileDropType::Load(showProgress))
        return false;
    // Only the first dropped file becomes the script.
    current_dropscript = new DropScript(current_package[0]);
    return true;
}
