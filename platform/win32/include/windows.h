#pragma once
// The Windows calls the system makes, mapped onto Linux by the win32_api library. Paths are Windows-style
// (backslashes) on this side; the library maps them onto Linux paths (see <win32/Paths.h>).
#include <ole2.h>
#include <shellapi.h>
#include <win32/WinTypes.h>
#include <winuser.h>

#include <string>

#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1
#define DLL_THREAD_ATTACH 2
#define DLL_THREAD_DETACH 3

constexpr DWORD ERROR_SUCCESS = 0;
constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
constexpr DWORD ERROR_ACCESS_DENIED = 5;
constexpr DWORD ERROR_INVALID_HANDLE = 6;
constexpr DWORD ERROR_INVALID_DATA = 13;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;
constexpr DWORD ERROR_MOD_NOT_FOUND = 126;
constexpr DWORD ERROR_FILE_EXISTS = 80;
constexpr DWORD ERROR_DISK_FULL = 112;
constexpr DWORD ERROR_ALREADY_EXISTS = 183;
constexpr DWORD ERROR_PROC_NOT_FOUND = 127;
constexpr DWORD ERROR_DLL_INIT_FAILED = 1114;
constexpr DWORD ERROR_RESOURCE_DATA_NOT_FOUND = 1812;
constexpr DWORD ERROR_RESOURCE_NAME_NOT_FOUND = 1814;

using FARPROC = INT_PTR (*)();

// Colours (COLORREF): red in the low byte, then green, then blue.
#define RGB(r, g, b)                                                                                         \
    (static_cast<COLORREF>(static_cast<BYTE>(r) | (static_cast<DWORD>(static_cast<BYTE>(g)) << 8) |          \
                           (static_cast<DWORD>(static_cast<BYTE>(b)) << 16)))
#define GetRValue(c) (static_cast<BYTE>(c))
#define GetGValue(c) (static_cast<BYTE>((c) >> 8))
#define GetBValue(c) (static_cast<BYTE>((c) >> 16))

constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;
constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;

// File handles (CreateFileW): the access and creation modes offered.
constexpr DWORD GENERIC_READ = 0x80000000;
constexpr DWORD GENERIC_WRITE = 0x40000000;
constexpr DWORD CREATE_NEW = 1;
constexpr DWORD CREATE_ALWAYS = 2;
constexpr DWORD OPEN_EXISTING = 3;
constexpr DWORD FILE_ATTRIBUTE_TEMPORARY = 0x100;
constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x1;

// Code pages (WideCharToMultiByte).
constexpr UINT CP_UTF8 = 65001;

// System cursors (LoadCursorW with a null instance).
#define IDC_ARROW MAKEINTRESOURCEW(32512)
#define IDC_WAIT MAKEINTRESOURCEW(32514)

constexpr DWORD GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT = 0x2;
constexpr DWORD GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS = 0x4;

// Activation contexts.
struct ACTCTXW
{
    ULONG cbSize;
    DWORD dwFlags;
    LPCWSTR lpSource;
    USHORT wProcessorArchitecture;
    WORD wLangId;
    LPCWSTR lpAssemblyDirectory;
    LPCWSTR lpResourceName;
    LPCWSTR lpApplicationName;
    HMODULE hModule;
};
#define ACTCTX_FLAG_RESOURCE_NAME_VALID 0x008
#define ACTCTX_FLAG_HMODULE_VALID 0x080
#define MAKEINTRESOURCEW(i) (reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))

extern "C" {
// Modules. A module is a shared object; HMODULE and HINSTANCE are its dlopen handle. Loading runs the
// object's static initialisers, then its exported DllMain (attach), as Windows does.
HMODULE LoadLibraryW(LPCWSTR fileName);
BOOL FreeLibrary(HMODULE module);
FARPROC GetProcAddress(HMODULE module, LPCSTR procName);
HMODULE GetModuleHandleW(LPCWSTR moduleName);
// Only the form that finds the loaded module holding an address (both flags above) is offered.
BOOL GetModuleHandleExW(DWORD flags, LPCWSTR moduleNameOrAddress, HMODULE* module);
DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size);
BOOL DisableThreadLibraryCalls(HMODULE module);
int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int bufferMax);

// Files and folders (see <win32/Files.h> for the run-time's file calls). The security attributes of
// CreateDirectoryW are not offered (null).
DWORD GetFileAttributesA(LPCSTR fileName);
DWORD GetFileAttributesW(LPCWSTR fileName);
BOOL CreateDirectoryA(LPCSTR pathName, void* securityAttributes);
BOOL CreateDirectoryW(LPCWSTR pathName, void* securityAttributes);
// Renames or moves a file; MOVEFILE_REPLACE_EXISTING replaces an existing file at the new name in one step.
BOOL MoveFileExW(LPCWSTR existingFileName, LPCWSTR newFileName, DWORD flags);
BOOL DeleteFileW(LPCWSTR fileName);
// A second name for an existing file (not a folder); fails with ERROR_ALREADY_EXISTS when the new name
// exists. The security attributes are not offered (null).
BOOL CreateHardLinkW(LPCWSTR fileName, LPCWSTR existingFileName, void* securityAttributes);

// File handles. CREATE_NEW fails with ERROR_FILE_EXISTS when the name exists, be it a file, a folder or a
// link, and so never writes through a link; CREATE_ALWAYS truncates. Sharing modes and security attributes
// are not offered (0 and null); a handle is closed with CloseHandle.
HANDLE CreateFileW(LPCWSTR fileName, DWORD access, DWORD shareMode, void* securityAttributes,
                   DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE templateFile);
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD bytesToWrite, DWORD* bytesWritten, void* overlapped);
BOOL CloseHandle(HANDLE handle);

// Threads: only the calling thread's pseudo handle is offered. Lowering a thread's priority is offered
// (below normal and lowest, as the process's niceness plus 5 and 10); raising it fails with
// ERROR_ACCESS_DENIED, as an unprivileged process's would.
constexpr int THREAD_PRIORITY_LOWEST = -2;
constexpr int THREAD_PRIORITY_BELOW_NORMAL = -1;
constexpr int THREAD_PRIORITY_NORMAL = 0;
HANDLE GetCurrentThread();
BOOL SetThreadPriority(HANDLE thread, int priority);

// Only CP_UTF8 is offered, with flags 0: a lone surrogate becomes U+FFFD. A length of -1 converts through
// the terminator. With size 0 answers the bytes needed; 0 with ERROR_INSUFFICIENT_BUFFER when they do not
// fit.
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wide, int wideLength, LPSTR multiByte, int size,
                        LPCSTR defaultChar, BOOL* usedDefaultChar);

// Cursors: the system's (null instance) only. SetCursor answers the previous cursor.
HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR cursorName);
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();

DWORD GetLastError();
void SetLastError(DWORD error);

HRESULT CoCreateGuid(GUID* guid);
// The registry form of a GUID, "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper-case hexadecimal, in memory
// the caller frees with CoTaskMemFree.
HRESULT StringFromCLSID(REFCLSID clsid, LPOLESTR* text);
void CoTaskMemFree(LPVOID memory);

HANDLE CreateActCtxW(const ACTCTXW* context);
void ReleaseActCtx(HANDLE context);
BOOL ActivateActCtx(HANDLE context, ULONG_PTR* cookie);
BOOL DeactivateActCtx(DWORD flags, ULONG_PTR cookie);

// Private-profile (ini) files.
DWORD GetPrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR defaultValue, LPWSTR buffer, DWORD size,
                               LPCWSTR fileName);
UINT GetPrivateProfileIntW(LPCWSTR section, LPCWSTR key, INT defaultValue, LPCWSTR fileName);
BOOL WritePrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR fileName);
}

namespace Win32 {
// What the stand-in can tell about a module that Windows keeps to itself.
bool ThreadLibraryCallsDisabled(HMODULE module);
// The LoadLibraryW calls that have succeeded for the library of that file name (its folder ignored),
// whether or not it was loaded already: what a caller loaded, also of a library that others keep loaded.
std::size_t LibraryLoads(LPCWSTR fileName);
// Why the calling thread's last failed LoadLibraryW failed, in the Linux loader's words (Windows keeps only
// the error code).
std::string LastLoaderMessage();
// Activation contexts active on the calling thread.
std::size_t ActiveActivationContexts();

// Called at the last FreeLibrary of a module, after its DllMain (detach) and before its code is unmapped:
// what the process still holds of the module (registrations, objects made by its code) goes now. Called
// under the loader lock, on the thread that frees the module; an observer may call into the loader.
using ModuleUnloadObserver = void (*)(HMODULE module);
void AddModuleUnloadObserver(ModuleUnloadObserver observer);
void RemoveModuleUnloadObserver(ModuleUnloadObserver observer);
// The loaded module whose code or data holds the address (the executable's handle for its own), or null.
HMODULE ModuleFromAddress(const void* address);
} // namespace Win32
