/*
 * Implements the Windows module calls over the dynamic loader. LoadLibraryW and FreeLibrary pair
 * each load with a dlopen and a dlclose, keep a per-handle count under the loader lock, and call
 * the exported DllMain when that count first rises and when it last falls. Observers registered in
 * the Win32 namespace are told after the detach when a module's last load is freed. Handles are
 * dlopen handles throughout, so symbol, string-table and address lookups go through dlsym, dlinfo
 * and dladdr1 on them. Per-name load counts, each thread's last loader message and the thread-call
 * flag can be read back.
 */
#include <win32/Paths.h>
#include <win32/StringResources.h>
#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <mutex>
#include <string>
#include <unistd.h>
#include <unordered_map>
#include <vector>

// Modules are shared objects opened with dlopen; the handle is the HMODULE. Like Windows' loader, the
// stand-in counts loads per module, runs the module's exported DllMain on its first load (attach) and its
// last free (detach), and holds a recursive loader lock meanwhile, so DllMain may load other modules.
namespace {
using DllMainProc = BOOL (*)(HINSTANCE, DWORD, LPVOID);

struct LoadedModule
{
    // Loads not yet freed; the entry is erased when the count reaches zero, so a handle missing
    // from the map was never loaded or has been fully freed.
    int loads = 0;
    // Only recorded here; ThreadLibraryCallsDisabled reads it back.
    bool threadCallsDisabled = false;
};

// Kept per thread, so a failing load on one thread does not overwrite another thread's message.
thread_local std::string tLoaderMessage;

std::recursive_mutex& LoaderLock()
{
    // Function-local statics are built on first use, so a load made while other statics are still
    // being initialised still finds them.
    static std::recursive_mutex lock;
    return lock;
}

std::unordered_map<void*, LoadedModule>& Modules()
{
    static std::unordered_map<void*, LoadedModule> modules;
    return modules;
}

// Successful LoadLibraryW calls per library file name (without its folder).
std::unordered_map<std::string, std::size_t>& LoadsByName()
{
    static std::unordered_map<std::string, std::size_t> loads;
    return loads;
}

std::string LeafName(const std::string& path)
{
    return path.substr(path.rfind('/') + 1); // npos + 1 == 0: no folder
}

std::vector<Win32::ModuleUnloadObserver>& UnloadObservers()
{
    static std::vector<Win32::ModuleUnloadObserver> observers;
    return observers;
}

DllMainProc EntryPoint(void* handle)
{
    return reinterpret_cast<DllMainProc>(dlsym(handle, "DllMain"));
}

std::string ExecutablePath()
{
    char buffer[PATH_MAX];
    // readlink writes no terminator, so the string is built from the returned length; a failure
    // gives an empty path.
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

std::string ModulePath(HMODULE module)
{
    if (!module)
        return ExecutablePath();
    link_map* map = nullptr;
    // An empty link-map name, such as the main program's, also means the executable.
    if (dlinfo(module, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name || !*map->l_name)
        return ExecutablePath();
    char resolved[PATH_MAX];
    // realpath resolves symbolic links and relative names; when it fails, the loader's own name is
    // used.
    return ::realpath(map->l_name, resolved) ? std::string(resolved) : std::string(map->l_name);
}
} // namespace

HMODULE LoadLibraryW(LPCWSTR fileName)
{
    if (!fileName || !*fileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const std::string path = Win32::LibraryPathFromWindows(fileName);
    std::lock_guard<std::recursive_mutex> lock(LoaderLock());
    // RTLD_NOW resolves every symbol here, so a missing symbol fails the load rather than a later
    // call. dlopen of a file already open returns the same handle and raises the loader's own
    // count, which FreeLibrary's dlclose balances.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* message = dlerror();
        tLoaderMessage = message ? message : "";
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    // operator[] creates a zero-count entry the first time a handle is seen.
    LoadedModule& module = Modules()[handle];
    // The post-increment tests the old count, so only the first load attaches: a second load of
    // the same file sees 1 and skips DllMain.
    if (module.loads++ == 0) {
        if (DllMainProc entry = EntryPoint(handle)) {
            if (!entry(static_cast<HINSTANCE>(handle), DLL_PROCESS_ATTACH, nullptr)) {
                // A refused attach is followed by a detach; then the entry and this dlopen
                // reference are dropped, and the name count is not raised.
                entry(static_cast<HINSTANCE>(handle), DLL_PROCESS_DETACH, nullptr);
                Modules().erase(handle);
                dlclose(handle);
                tLoaderMessage = path + ": DllMain failed";
                SetLastError(ERROR_DLL_INIT_FAILED);
                return nullptr;
            }
        }
    }
    // The key is the file name alone, so the same name in two folders shares one count;
    // FreeLibrary never lowers it.
    ++LoadsByName()[LeafName(path)];
    return static_cast<HMODULE>(handle);
}

BOOL FreeLibrary(HMODULE module)
{
    std::lock_guard<std::recursive_mutex> lock(LoaderLock());
    auto found = Modules().find(module);
    if (found == Modules().end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (--found->second.loads == 0) {
        if (DllMainProc entry = EntryPoint(module))
            entry(module, DLL_PROCESS_DETACH, nullptr);
        Modules().erase(found);
        // The list is copied so an observer may add or remove observers while it is being called;
        // observers run with the entry already gone but before dlclose.
        const std::vector<Win32::ModuleUnloadObserver> observers = UnloadObservers();
        for (Win32::ModuleUnloadObserver observer : observers)
            observer(module);
    }
    // Every successful FreeLibrary gives back one dlopen reference, even while other loads remain.
    dlclose(module);
    return TRUE;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR procName)
{
    // A null module or name fails instead of searching all loaded objects.
    void* symbol = (module && procName) ? dlsym(module, procName) : nullptr;
    if (!symbol)
        SetLastError(ERROR_PROC_NOT_FOUND);
    return reinterpret_cast<FARPROC>(symbol);
}

HMODULE GetModuleHandleW(LPCWSTR moduleName)
{
    // RTLD_NOLOAD finds only a module that is already loaded but still raises its count; a null
    // name asks for the main program.
    void* handle = moduleName
                       ? dlopen(Win32::LibraryPathFromWindows(moduleName).c_str(), RTLD_NOW | RTLD_NOLOAD)
                       : dlopen(nullptr, RTLD_NOW);
    if (!handle) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    dlclose(handle); // a module handle does not keep the module loaded
    return static_cast<HMODULE>(handle);
}

BOOL GetModuleHandleExW(DWORD flags, LPCWSTR moduleNameOrAddress, HMODULE* module)
{
    // Only lookup by address without changing the count is offered; every other flag combination
    // fails.
    constexpr DWORD kOffered =
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
    if (!module || flags != kOffered) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *module = Win32::ModuleFromAddress(moduleNameOrAddress);
    if (!*module) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return FALSE;
    }
    return TRUE;
}

DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size)
{
    const std::wstring path = Win32::WindowsPathFromLinux(ModulePath(module));
    if (!fileName || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // With a size of 10 and a 15-character path, 9 characters and a terminator are written and 10
    // is returned.
    if (path.size() >= size) {
        // As Windows does: the path cut to fit, terminated, and the buffer size returned.
        std::wmemcpy(fileName, path.data(), size - 1);
        fileName[size - 1] = L'\0';
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    // The terminator is copied too; the returned length leaves it out.
    std::wmemcpy(fileName, path.c_str(), path.size() + 1);
    return static_cast<DWORD>(path.size());
}

BOOL DisableThreadLibraryCalls(HMODULE module)
{
    std::lock_guard<std::recursive_mutex> lock(LoaderLock());
    auto found = Modules().find(module);
    if (found == Modules().end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    found->second.threadCallsDisabled = true;
    return TRUE;
}

int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int bufferMax)
{
    const auto* table =
        instance ? static_cast<const Win32::StringTable*>(dlsym(instance, WIN32_STRING_TABLE_SYMBOL_NAME))
                 : nullptr;
    if (!table) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return 0;
    }
    const wchar_t* text = nullptr;
    for (std::size_t i = 0; i < table->count && !text; ++i)
        if (table->entries[i].id == id)
            text = table->entries[i].text;
    // An empty string counts as not found, and so do a null buffer and a negative size.
    if (!text || !*text || !buffer || bufferMax < 0) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return 0;
    }
    const std::size_t length = std::wcslen(text);
    if (bufferMax == 0) {
        // As Windows does: a read-only pointer to the resource itself.
        *reinterpret_cast<const wchar_t**>(buffer) = text;
        return static_cast<int>(length);
    }
    // With bufferMax 5 and a 12-character string, 4 characters and a terminator are written and 4
    // is returned.
    const std::size_t copied = std::min(length, static_cast<std::size_t>(bufferMax - 1));
    std::wmemcpy(buffer, text, copied);
    buffer[copied] = L'\0';
    return static_cast<int>(copied);
}

namespace Win32 {
void AddModuleUnloadObserver(ModuleUnloadObserver observer)
{
    std::lock_guard<std::recursive_mutex> lock(LoaderLock());
    // A null observer and one already registered are ignored, so each observer is called once per
    // unload.
    if (observer &&
        std::find(UnloadObservers().begin(), UnloadObservers().end(), observer) == UnloadObservers().end())
        UnloadObservers().push_back(observer);
}

void RemoveModuleUnloadObserver(ModuleUnloadObserver observer)
{
    std::lock_guard<std::recursive_mutex> lock(LoaderLock());
    auto& observers = UnloadObservers();
    // Removes the observer wherever it appears; an observer that was never registered is ignored.
    observers.erase(std::remove(observers.begin(), observers.end(), observer), observers.end());
}

HMODULE ModuleFromAddress(const void* address)
{
    // glibc's dlopen handle is the object's link map, so the map that holds the address is the handle.
    Dl_info info;
    link_map* map = nullptr;
    // dladdr1 returns 0 for an address that lies in no loaded object.
    if (!address || dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) == 0 || !map)
        return nullptr;
    return reinterpret_cast<HMODULE>(map);
}

std::size_t LibraryLoads(LPCWSTR fileName)
{
    if (!fileName)
        return 0;
    std::lock_guard<std::recursive_mutex> lock(LoaderLock());
    // The key is the same leaf name LoadLibraryW counts by, so a folder given in fileName does not
    // change the result.
    auto found = LoadsByName().find(LeafName(Win32::LibraryPathFromWindows(fileName)));
    return found == LoadsByName().end() ? 0 : found->second;
}

std::string LastLoaderMessage()
{
    // The calling thread's text stays empty until one of its loads fails, and later successful
    // loads do not clear it.
    return tLoaderMessage;
}

bool ThreadLibraryCallsDisabled(HMODULE module)
{
    std::lock_guard<std::recursive_mutex> lock(LoaderLock());
    auto found = Modules().find(module);
    // A module that was never loaded, or has been fully freed, reports false.
    return found != Modules().end() && found->second.threadCallsDisabled;
}
} // namespace Win32
