// File handles over Linux file descriptors: what the system needs to write a file beside its target and
// rename it into place.
#include "FileErrors.h"

#include <win32/Paths.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {
// A handle is one of these; INVALID_HANDLE_VALUE and null are never one.
struct FileHandle
{
    // The Linux descriptor this handle owns; CloseHandle closes it and frees the struct.
    int fd;
};

FileHandle* FromHandle(HANDLE handle)
{
    // Null and INVALID_HANDLE_VALUE map to null, so each caller refuses them with
    // ERROR_INVALID_HANDLE.
    return handle && handle != INVALID_HANDLE_VALUE ? static_cast<FileHandle*>(handle) : nullptr;
}

BOOL Fail(DWORD error)
{
    SetLastError(error);
    return FALSE;
}

std::string LinuxPath(LPCWSTR windowsPath)
{
    return windowsPath ? Win32::LinuxPathFromWindows(windowsPath) : std::string();
}
} // namespace

HANDLE CreateFileW(LPCWSTR fileName, DWORD access, DWORD shareMode, void* securityAttributes,
                   DWORD creationDisposition, DWORD, HANDLE templateFile)
{
    const std::string path = LinuxPath(fileName);
    int flags = O_CLOEXEC;
    // Only the exact values GENERIC_READ, GENERIC_WRITE or both together are accepted; any other
    // bit makes the call fail.
    switch (access) {
    case GENERIC_READ: flags |= O_RDONLY; break;
    case GENERIC_WRITE: flags |= O_WRONLY; break;
    case GENERIC_READ | GENERIC_WRITE: flags |= O_RDWR; break;
    default: SetLastError(ERROR_INVALID_PARAMETER); return INVALID_HANDLE_VALUE;
    }
    // OPEN_EXISTING adds no flag, so a missing file fails instead of being created.
    switch (creationDisposition) {
    case CREATE_NEW: flags |= O_CREAT | O_EXCL; break;
    case CREATE_ALWAYS: flags |= O_CREAT | O_TRUNC; break;
    case OPEN_EXISTING: break;
    default: SetLastError(ERROR_INVALID_PARAMETER); return INVALID_HANDLE_VALUE;
    }
    // An empty path, sharing, security attributes and a template are all refused rather than
    // ignored; the flags-and-attributes argument is not read.
    if (path.empty() || shareMode != 0 || securityAttributes || templateFile) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    // New files get mode 0666, narrowed by the process umask.
    const int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) {
        // CREATE_NEW on an existing file reports ERROR_FILE_EXISTS rather than the
        // ERROR_ALREADY_EXISTS that LastErrorFromErrno gives for EEXIST.
        SetLastError(errno == EEXIST ? ERROR_FILE_EXISTS : Win32::Details::LastErrorFromErrno(errno));
        return INVALID_HANDLE_VALUE;
    }
    return new FileHandle{fd};
}

BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD bytesToWrite, DWORD* bytesWritten, void* overlapped)
{
    FileHandle* handle = FromHandle(file);
    if (bytesWritten)
        *bytesWritten = 0;
    if (!handle)
        return Fail(ERROR_INVALID_HANDLE);
    if (overlapped || (!buffer && bytesToWrite > 0))
        return Fail(ERROR_INVALID_PARAMETER);
    const char* bytes = static_cast<const char*>(buffer);
    DWORD written = 0;
    // write may accept fewer bytes than asked, so the loop continues from where it stopped and
    // retries when a signal interrupts.
    while (written < bytesToWrite) {
        const ssize_t n = ::write(handle->fd, bytes + written, bytesToWrite - written);
        if (n < 0 && errno == EINTR)
            continue;
        // On failure, bytesWritten still reports how many bytes got through before the error.
        if (n <= 0) {
            if (bytesWritten)
                *bytesWritten = written;
            return Fail(n < 0 && errno == ENOSPC ? ERROR_DISK_FULL
                                                 : Win32::Details::LastErrorFromErrno(errno));
        }
        written += static_cast<DWORD>(n);
    }
    if (bytesWritten)
        *bytesWritten = written;
    return TRUE;
}

BOOL CloseHandle(HANDLE handle)
{
    FileHandle* file = FromHandle(handle);
    if (!file)
        return Fail(ERROR_INVALID_HANDLE);
    const int result = ::close(file->fd);
    // The struct is freed even when close fails, so the handle is invalid afterwards either way.
    delete file;
    return result == 0 ? TRUE : Fail(Win32::Details::LastErrorFromErrno(errno));
}
