// Data objects of dropped files, the global memory that carries their list, and the shell's reading of it.
#include <win32/DataObjects.h>
#include <windows.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace {
// The header of a CF_HDROP block: the names start pFiles bytes into it.
struct DROPFILES
{
    // Byte offset from the block's start to the first name; GetData sets it to sizeof(DROPFILES),
    // so the names follow the header directly.
    DWORD pFiles;
    POINT pt;
    BOOL fNC;
    // Nonzero when the names are wchar_t; ReadFileList refuses a block whose flag is zero.
    BOOL fWide;
};

// Global memory: handles are the blocks' addresses, known to this registry, so that a handle that is not one
// (or one freed already) is refused instead of read.
std::mutex gBlocksLock;
// Every caller holds gBlocksLock while it uses this map; the function-local static is built on
// first use.
std::unordered_map<HGLOBAL, std::unique_ptr<std::vector<unsigned char>>>& Blocks()
{
    static std::unordered_map<HGLOBAL, std::unique_ptr<std::vector<unsigned char>>> blocks;
    return blocks;
}

HGLOBAL AllocateBlock(std::vector<unsigned char> bytes)
{
    // The vector lives behind a unique_ptr so that rehashing the map never moves the object whose
    // address is the handle.
    auto block = std::make_unique<std::vector<unsigned char>>(std::move(bytes));
    auto handle = reinterpret_cast<HGLOBAL>(block.get());
    std::lock_guard<std::mutex> lock(gBlocksLock);
    Blocks().emplace(handle, std::move(block));
    return handle;
}

void FreeBlock(HGLOBAL handle)
{
    std::lock_guard<std::mutex> lock(gBlocksLock);
    // Erasing an absent handle does nothing, so freeing a block twice, or freeing a handle that
    // was never a block, has no effect.
    Blocks().erase(handle);
}

// The names of a CF_HDROP block; false when the handle is not a live block or the block is malformed.
bool ReadFileList(HDROP drop, std::vector<std::wstring>& names)
{
    // The lock is held through the whole parse so that a concurrent FreeBlock cannot destroy the
    // block while it is being read.
    std::lock_guard<std::mutex> lock(gBlocksLock);
    auto found = Blocks().find(reinterpret_cast<HGLOBAL>(drop));
    if (found == Blocks().end())
        return false;
    const std::vector<unsigned char>& block = *found->second;
    DROPFILES header;
    if (block.size() < sizeof header)
        return false;
    std::memcpy(&header, block.data(), sizeof header);
    if (!header.fWide || header.pFiles < sizeof header || header.pFiles > block.size())
        return false;
    // Only whole wchar_t units after the offset are read; a trailing partial unit is dropped.
    const std::size_t count = (block.size() - header.pFiles) / sizeof(wchar_t);
    std::wstring text(count, L'\0');
    std::memcpy(text.data(), block.data() + header.pFiles, count * sizeof(wchar_t));
    // Names are read until an empty one (the list's double terminator) or the end of the text:
    // "a\0bc\0\0" yields "a" and "bc".
    for (std::size_t at = 0; at < text.size() && text[at] != L'\0';) {
        const std::size_t end = text.find(L'\0', at);
        if (end == std::wstring::npos)
            return false; // a name without its terminator
        names.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return true;
}

class FileListDataObject final : public IDataObject
{
public:
    explicit FileListDataObject(std::vector<std::wstring> files) : mFiles(std::move(files)) {}

    // The count starts at 1 for the creator, and Release deletes the object when the last
    // reference goes; the private destructor leaves Release as the only way to end it.
    ULONG AddRef() override { return ++mReferences; }
    ULONG Release() override
    {
        const ULONG left = --mReferences;
        if (left == 0)
            delete this;
        return left;
    }

    HRESULT QueryGetData(FORMATETC* format) override
    {
        if (!format)
            return E_POINTER;
        if (format->cfFormat != CF_HDROP)
            return DV_E_FORMATETC;
        if (format->dwAspect != DVASPECT_CONTENT)
            return DV_E_DVASPECT;
        // Other medium bits may be set as well; TYMED_HGLOBAL only has to be among them.
        if (!(format->tymed & TYMED_HGLOBAL))
            return DV_E_TYMED;
        return S_OK;
    }

    HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) override
    {
        if (!medium)
            return E_POINTER;
        const HRESULT offered = QueryGetData(format);
        if (FAILED(offered))
            return offered;
        // Files {"a","bc"} become "a\0bc\0\0": each name with its terminator, then one more
        // terminator that ends the list.
        std::wstring names;
        for (const std::wstring& file : mFiles)
            names.append(file).push_back(L'\0');
        names.push_back(L'\0');
        DROPFILES header{sizeof(DROPFILES), {0, 0}, FALSE, TRUE};
        std::vector<unsigned char> bytes(sizeof header + names.size() * sizeof(wchar_t));
        std::memcpy(bytes.data(), &header, sizeof header);
        std::memcpy(bytes.data() + sizeof header, names.data(), names.size() * sizeof(wchar_t));
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = AllocateBlock(std::move(bytes));
        // With no release object, ReleaseStgMedium frees the block through FreeBlock; the caller
        // owns the block until then.
        medium->pUnkForRelease = nullptr;
        return S_OK;
    }

private:
    ~FileListDataObject() = default;

    std::atomic<ULONG> mReferences{1};
    std::vector<std::wstring> mFiles;
};
} // namespace

namespace Win32 {
IDataObject* CreateFileListDataObject(const std::vector<std::wstring>& files)
{
    // The new object's single reference belongs to the caller, who must Release it.
    return new FileListDataObject(files);
}
} // namespace Win32

void ReleaseStgMedium(STGMEDIUM* medium)
{
    if (!medium)
        return;
    // A release object, when present, is released instead of the block being freed; the medium is
    // then reset to TYMED_NULL, so a second call does nothing.
    if (medium->pUnkForRelease)
        medium->pUnkForRelease->Release();
    else if (medium->tymed == TYMED_HGLOBAL && medium->hGlobal)
        FreeBlock(medium->hGlobal);
    *medium = STGMEDIUM{TYMED_NULL, nullptr, nullptr};
}

UINT DragQueryFileW(HDROP drop, UINT index, LPWSTR buffer, UINT size)
{
    std::vector<std::wstring> names;
    // The block is parsed again on every call, so asking for the count and then for each name
    // reads it each time.
    if (!ReadFileList(drop, names))
        return 0;
    if (index == 0xFFFFFFFF)
        return static_cast<UINT>(names.size());
    if (index >= names.size())
        return 0;
    const std::wstring& name = names[index];
    // A null buffer asks for the name's length in characters, not counting the terminator.
    if (!buffer)
        return static_cast<UINT>(name.size());
    if (size == 0)
        return 0;
    // The name is cut to fit along with its terminator: "report" into a size of 4 copies "rep" and
    // returns 3.
    const std::size_t copied = std::min<std::size_t>(name.size(), size - 1);
    std::memcpy(buffer, name.data(), copied * sizeof(wchar_t));
    buffer[copied] = L'\0';
    return static_cast<UINT>(copied);
}
