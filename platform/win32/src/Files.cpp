/*
 * Maps the C run-time's file calls and the Win32 attribute, folder, move, link and delete calls
 * onto Linux, converting each path through the Win32 path helpers first. The C run-time calls
 * report failure through errno. The Win32 calls report it through SetLastError, with codes from
 * LastErrorFromErrno, which is defined here and also used by the file-handle calls. A text-mode
 * open wraps the raw stdio stream in an unbuffered fopencookie stream whose read, write, seek and
 * close callbacks convert line ends and pass positions through. A binary open returns the raw
 * stream itself.
 */
#include "FileErrors.h"

#include <win32/Files.h>
#include <win32/Paths.h>
#include <windows.h>

#include <cerrno>
#include <climits>
#include <string>
#include <unistd.h>

namespace {
// The mode of a C run-time open: fopen's mode letters for Linux, and whether the file is in text mode.
struct OpenMode
{
    // The letters passed to fopen: the first mode letter, plus '+' when given; 'b' and 't' never
    // reach it.
    std::string linuxMode;
    bool text = true;
};

// "rb+" gives "r+" in binary mode and "wt" gives "w" in text mode; the letters after the first may
// come in any order, and any other letter fails.
bool ParseMode(std::wstring_view mode, OpenMode& parsed)
{
    if (mode.empty() || (mode[0] != L'r' && mode[0] != L'w' && mode[0] != L'a'))
        return false;
    parsed.linuxMode = static_cast<char>(mode[0]);
    for (wchar_t c : mode.substr(1)) {
        if (c == L'+')
            parsed.linuxMode += '+';
        else if (c == L'b')
            parsed.text = false;
        else if (c != L't')
            return false;
    }
    return true;
}

// Text mode: "\n" goes out as "\r\n" and "\r\n" comes in as "\n". The stream is unbuffered, so every
// position it reports is the underlying file's, counted in bytes as Windows counts them.
ssize_t ReadText(void* cookie, char* buffer, std::size_t size)
{
    FILE* raw = static_cast<FILE*>(cookie);
    std::size_t n = 0;
    while (n < size) {
        // Each "\r\n" pair becomes one "\n". A "\r" followed by any other byte stays, and that
        // byte is pushed back for the next read. The lookahead may read past size, so a pair is
        // never split across calls.
        int c = getc(raw);
        if (c == EOF)
            break;
        if (c == '\r') {
            const int next = getc(raw);
            if (next == '\n')
                c = '\n';
            else if (next != EOF)
                ungetc(next, raw);
        }
        buffer[n++] = static_cast<char>(c);
    }
    // Data read before an error is returned first; -1 comes only when nothing was read.
    return (n == 0 && ferror(raw)) ? -1 : static_cast<ssize_t>(n);
}

ssize_t WriteText(void* cookie, const char* buffer, std::size_t size)
{
    FILE* raw = static_cast<FILE*>(cookie);
    std::string out;
    // The reserve guesses one newline in sixteen bytes; more newlines simply grow the string.
    out.reserve(size + size / 16);
    for (std::size_t i = 0; i < size; ++i) {
        if (buffer[i] == '\n')
            out += '\r';
        out += buffer[i];
    }
    // Flushing on every call keeps the raw stream's position current for SeekText and ftell.
    if (std::fwrite(out.data(), 1, out.size(), raw) != out.size() || std::fflush(raw) != 0)
        return -1;
    // The caller's byte count is returned, not the larger expanded one, because the text stream
    // counts only its own bytes.
    return static_cast<ssize_t>(size);
}

int SeekText(void* cookie, off64_t* offset, int origin)
{
    FILE* raw = static_cast<FILE*>(cookie);
    if (fseeko(raw, *offset, origin) != 0)
        return -1;
    *offset = ftello(raw);
    return *offset < 0 ? -1 : 0;
}

int CloseText(void* cookie)
{
    // Closing the text stream closes the raw stream and its file with it.
    return std::fclose(static_cast<FILE*>(cookie));
}

FILE* Open(const std::string& linuxPath, std::wstring_view mode, int shflag)
{
    OpenMode parsed;
    // Only _SH_DENYNO is accepted; a bad mode or share flag fails with EINVAL before anything is
    // opened.
    if (shflag != _SH_DENYNO || !ParseMode(mode, parsed)) {
        errno = EINVAL;
        return nullptr;
    }
    FILE* raw = std::fopen(linuxPath.c_str(), parsed.linuxMode.c_str());
    if (!raw) {
        // Linux gives EISDIR for a folder opened for writing; it is reported as EACCES, as on
        // Windows.
        if (errno == EISDIR)
            errno = EACCES;
        return nullptr;
    }
    struct stat st;
    // A read-only fopen of a folder succeeds on Linux, so the type is checked on the open
    // descriptor.
    if (::fstat(fileno(raw), &st) != 0 || S_ISDIR(st.st_mode)) {
        std::fclose(raw);
        errno = EACCES; // Windows opens no folder as a file
        return nullptr;
    }
    if (!parsed.text)
        return raw;
    // The text stream takes the same mode letters as the raw stream and owns it from here on.
    FILE* text = fopencookie(raw, parsed.linuxMode.c_str(), {ReadText, WriteText, SeekText, CloseText});
    if (!text) {
        std::fclose(raw);
        return nullptr;
    }
    // setvbuf has to come before any read or write on the stream.
    std::setvbuf(text, nullptr, _IONBF, 0);
    return text;
}

int Stat(const std::string& linuxPath, struct _stat64i32* buffer)
{
    if (!buffer) {
        errno = EINVAL;
        return -1;
    }
    struct stat st;
    if (::stat(linuxPath.c_str(), &st) != 0)
        return -1;
    // The Windows structure holds the size in 32 bits, so a larger file fails with EOVERFLOW
    // instead of reporting a wrapped size.
    if (st.st_size > INT32_MAX) {
        errno = EOVERFLOW;
        return -1;
    }
    *buffer = {};
    buffer->st_dev = static_cast<unsigned int>(st.st_dev);
    buffer->st_ino = static_cast<unsigned short>(st.st_ino);
    // Only folder and regular-file types carry over; other types get no type bits, and the 0777
    // permission bits are kept as they are.
    buffer->st_mode = static_cast<unsigned short>(S_ISDIR(st.st_mode)   ? _S_IFDIR
                                                  : S_ISREG(st.st_mode) ? _S_IFREG
                                                                        : 0) |
                      static_cast<unsigned short>(st.st_mode & 0777);
    buffer->st_nlink = static_cast<short>(st.st_nlink);
    buffer->st_rdev = buffer->st_dev;
    buffer->st_size = static_cast<LONG>(st.st_size);
    buffer->st_atime = st.st_atim.tv_sec;
    buffer->st_mtime = st.st_mtim.tv_sec;
    buffer->st_ctime = st.st_ctim.tv_sec;
    return 0;
}

std::wstring WideFromAscii(const char* text)
{
    std::wstring wide;
    // Each byte widens to one wchar_t without decoding; a null text gives an empty string.
    for (; text && *text; ++text)
        wide += static_cast<wchar_t>(static_cast<unsigned char>(*text));
    return wide;
}
} // namespace

int _stat64i32(const char* path, struct _stat64i32* buffer)
{
    return Stat(Win32::LinuxPathFromAnsi(path ? path : ""), buffer);
}

int _wstat64i32(const wchar_t* path, struct _stat64i32* buffer)
{
    return Stat(Win32::LinuxPathFromWindows(path ? path : L""), buffer);
}

FILE* _fsopen(const char* path, const char* mode, int shflag)
{
    if (!path || !mode) {
        errno = EINVAL;
        return nullptr;
    }
    return Open(Win32::LinuxPathFromAnsi(path), WideFromAscii(mode), shflag);
}

FILE* _wfsopen(const wchar_t* path, const wchar_t* mode, int shflag)
{
    if (!path || !mode) {
        errno = EINVAL;
        return nullptr;
    }
    return Open(Win32::LinuxPathFromWindows(path), mode, shflag);
}

FILE* _wfopen(const wchar_t* path, const wchar_t* mode)
{
    return _wfsopen(path, mode, _SH_DENYNO);
}

int _fseeki64(FILE* file, std::int64_t offset, int origin)
{
    // On a text stream, seeks and position reports go through SeekText, so positions count the
    // carriage returns stored in the file.
    return fseeko(file, static_cast<off_t>(offset), origin);
}

std::int64_t _ftelli64(FILE* file)
{
    return static_cast<std::int64_t>(ftello(file));
}

namespace Win32::Details {
DWORD LastErrorFromErrno(int error)
{
    // Any errno not listed here becomes ERROR_INVALID_PARAMETER.
    switch (error) {
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return ERROR_ACCESS_DENIED;
    default: return ERROR_INVALID_PARAMETER;
    }
}
} // namespace Win32::Details

namespace {
using Win32::Details::LastErrorFromErrno;

DWORD Attributes(const std::string& linuxPath)
{
    struct stat st;
    // An empty path is reported as ENOENT, which gives ERROR_FILE_NOT_FOUND.
    if (linuxPath.empty() || ::stat(linuxPath.c_str(), &st) != 0) {
        SetLastError(LastErrorFromErrno(linuxPath.empty() ? ENOENT : errno));
        return INVALID_FILE_ATTRIBUTES;
    }
    // Read-only means only that the owner lacks write permission; the group and other bits are not
    // looked at.
    if (S_ISDIR(st.st_mode))
        return FILE_ATTRIBUTE_DIRECTORY | ((st.st_mode & S_IWUSR) ? 0 : FILE_ATTRIBUTE_READONLY);
    return (st.st_mode & S_IWUSR) ? FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_READONLY;
}

BOOL MakeDirectory(const std::string& linuxPath, void* securityAttributes)
{
    if (securityAttributes || linuxPath.empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Mode 0777 is narrowed by the umask; a path that already exists gives ERROR_ALREADY_EXISTS.
    if (::mkdir(linuxPath.c_str(), 0777) != 0) {
        SetLastError(LastErrorFromErrno(errno));
        return FALSE;
    }
    return TRUE;
}
} // namespace

DWORD GetFileAttributesA(LPCSTR fileName)
{
    return Attributes(Win32::LinuxPathFromAnsi(fileName ? fileName : ""));
}

DWORD GetFileAttributesW(LPCWSTR fileName)
{
    return Attributes(Win32::LinuxPathFromWindows(fileName ? fileName : L""));
}

BOOL CreateDirectoryA(LPCSTR pathName, void* securityAttributes)
{
    return MakeDirectory(Win32::LinuxPathFromAnsi(pathName ? pathName : ""), securityAttributes);
}

BOOL CreateDirectoryW(LPCWSTR pathName, void* securityAttributes)
{
    return MakeDirectory(Win32::LinuxPathFromWindows(pathName ? pathName : L""), securityAttributes);
}

BOOL MoveFileExW(LPCWSTR existingFileName, LPCWSTR newFileName, DWORD flags)
{
    const std::string from = Win32::LinuxPathFromWindows(existingFileName ? existingFileName : L"");
    const std::string to = Win32::LinuxPathFromWindows(newFileName ? newFileName : L"");
    // MOVEFILE_REPLACE_EXISTING is the only flag accepted.
    if (from.empty() || to.empty() || (flags & ~MOVEFILE_REPLACE_EXISTING) != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    struct stat st;
    // rename replaces an existing target on Linux, so without the flag the target is checked
    // first; lstat counts a dangling link as existing.
    if (!(flags & MOVEFILE_REPLACE_EXISTING) && ::lstat(to.c_str(), &st) == 0) {
        SetLastError(ERROR_ALREADY_EXISTS);
        return FALSE;
    }
    if (::rename(from.c_str(), to.c_str()) != 0) {
        // Linux fails with EISDIR when a non-folder is renamed onto a folder; that is reported as
        // access denied.
        SetLastError(errno == EISDIR ? ERROR_ACCESS_DENIED : LastErrorFromErrno(errno));
        return FALSE;
    }
    return TRUE;
}

BOOL CreateHardLinkW(LPCWSTR fileName, LPCWSTR existingFileName, void* securityAttributes)
{
    // fileName is the new link and existingFileName is its target, in the Windows order; link
    // takes them the other way round.
    const std::string to = Win32::LinuxPathFromWindows(fileName ? fileName : L"");
    const std::string from = Win32::LinuxPathFromWindows(existingFileName ? existingFileName : L"");
    if (to.empty() || from.empty() || securityAttributes) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (::link(from.c_str(), to.c_str()) != 0) {
        SetLastError(errno == EPERM ? ERROR_ACCESS_DENIED : LastErrorFromErrno(errno));
        return FALSE;
    }
    return TRUE;
}

BOOL DeleteFileW(LPCWSTR fileName)
{
    const std::string path = Win32::LinuxPathFromWindows(fileName ? fileName : L"");
    struct stat st;
    // lstat is used, so a symbolic link is examined, and removed, itself rather than its target.
    if (path.empty() || ::lstat(path.c_str(), &st) != 0) {
        SetLastError(LastErrorFromErrno(path.empty() ? ENOENT : errno));
        return FALSE;
    }
    if (S_ISDIR(st.st_mode) || ::unlink(path.c_str()) != 0) { // folders are not files, as on Windows
        SetLastError(S_ISDIR(st.st_mode) ? ERROR_ACCESS_DENIED : LastErrorFromErrno(errno));
        return FALSE;
    }
    return TRUE;
}
