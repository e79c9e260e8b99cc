/*
 * Records each ShellExecuteW call that names a file in a mutex-guarded list instead of starting
 * anything, storing null strings as empty ones; ShellExecuteCalls returns a copy of that list.
 */
#include <win32/Shell.h>
#include <windows.h>

#include <mutex>

namespace {
std::mutex gLock;
std::vector<Win32::ShellExecuteCall> gCalls;
} // namespace

HINSTANCE ShellExecuteW(HWND, LPCWSTR operation, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory,
                        int showCommand)
{
    if (!file) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        // A null file is refused, with the error code itself returned as the handle, a value at or
        // below 32.
        return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(ERROR_FILE_NOT_FOUND));
    }
    std::lock_guard<std::mutex> lock(gLock);
    gCalls.push_back({operation ? operation : L"", file, parameters ? parameters : L"",
                      directory ? directory : L"", showCommand});
    return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(42)); // above 32: success
}

namespace Win32 {
std::vector<ShellExecuteCall> ShellExecuteCalls()
{
    std::lock_guard<std::mutex> lock(gLock);
    return gCalls;
}
} // namespace Win32
