#pragma once
// The C run-time's file calls on Windows paths, mapped onto Linux. System code reaches them through their
// Windows header names (<stdio.h>, <sys/stat.h>, <share.h>), which the stand-in's include root serves.
// Wide paths are UTF-8 file names and narrow (ANSI) paths are Latin-1; backslashes separate folders (see
// <win32/Paths.h>). As on Windows, a folder cannot be opened as a file, and text mode (the default, or "t"
// in the mode) writes each "\n" as "\r\n" and reads "\r\n" as "\n"; binary mode ("b") moves bytes as they
// are. Sharing modes do not exist on Linux: every file is open to others for reading and writing, which is
// what _SH_DENYNO asks. Failures set errno as the Windows run-time does and answer -1 or null. Thread-safe
// as the C library is.
#include <win32/WinTypes.h>

#include <cstdint>
#include <cstdio>
#include <sys/stat.h>

constexpr int _SH_DENYNO = 0x40;

constexpr unsigned short _S_IFMT = 0xF000;
constexpr unsigned short _S_IFDIR = 0x4000;
constexpr unsigned short _S_IFREG = 0x8000;

using __time64_t = std::int64_t;

// The file status with a 32-bit size and 64-bit times. A file too large for the size fails with EOVERFLOW.
struct _stat64i32
{
    unsigned int st_dev;
    unsigned short st_ino;
    unsigned short st_mode;
    short st_nlink;
    short st_uid;
    short st_gid;
    unsigned int st_rdev;
    LONG st_size;
#if defined(st_mtime)
    // The Linux header names the time fields by macros (st_mtime is st_mtim.tv_sec), so the same spelling
    // reaches these fields through them.
    struct
    {
        __time64_t tv_sec;
    } st_atim, st_mtim, st_ctim;
#else
    __time64_t st_atime;
    __time64_t st_mtime;
    __time64_t st_ctime;
#endif
};

int _stat64i32(const char* path, struct _stat64i32* buffer);
int _wstat64i32(const wchar_t* path, struct _stat64i32* buffer);

// Modes as fopen's ("r", "w", "a", each with "+", "b" or "t"); shflag must be _SH_DENYNO.
FILE* _fsopen(const char* path, const char* mode, int shflag);
FILE* _wfsopen(const wchar_t* path, const wchar_t* mode, int shflag);
FILE* _wfopen(const wchar_t* path, const wchar_t* mode);

// Positions of files past 2 GiB. On a text-mode file they count the file's bytes, as on Windows.
int _fseeki64(FILE* file, std::int64_t offset, int origin);
std::int64_t _ftelli64(FILE* file);
