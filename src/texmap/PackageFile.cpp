/*
 * Reads whole files from wide host paths and turns a package file's bytes into a package.
 * ReadFileBytes does the checks in order: it stats the path to confirm a regular file, opens it
 * for shared reading, measures it by seeking to the end, refuses anything above maxSize before
 * allocating, and reads once. It then probes for a trailing byte to catch a file that grew during
 * the read. ReadPackageFile feeds those bytes to the package constructor and turns each failure
 * status into its own message. PathExists and FileModificationTime use the same wide stat call.
 */
#include "texmap/PackageFile.h"

#include "module/VorlaneText.h"

#include <share.h>
#include <stdio.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <new>

namespace Vorlane {
namespace {
// Deleter for the unique_ptr at the open, so every early return closes the file; unique_ptr never
// calls it for a null handle.
struct FileCloser
{
    void operator()(FILE* file) const { std::fclose(file); }
};

// Wraps the UTF-8 form of a path in double quotes for messages, so a path a\b reads as "a\b".
std::string Quoted(const MCHAR* path)
{
    return "\"" + EncodeUtf8(path) + "\"";
}
} // namespace

bool ReadFileBytes(const MCHAR* path, bool raw, std::vector<char>& bytes, std::string& error,
                   std::int64_t maxSize, const char* subject)
{
    const std::string what = subject;
    bytes.clear();
    struct _stat64i32 status;
    if (!path || _wstat64i32(path, &status) != 0) {
        // A null path is reported as "" rather than dereferenced.
        error = what + " " + Quoted(path ? path : L"") + " does not exist";
        return false;
    }
    if ((status.st_mode & _S_IFMT) != _S_IFREG) {
        error = Quoted(path) + " is not a file";
        return false;
    }
    // _SH_DENYNO lets other processes keep writing the file, which is why its size is checked
    // again after the read.
    std::unique_ptr<FILE, FileCloser> file(_wfsopen(path, raw ? L"rb" : L"r", _SH_DENYNO));
    if (!file) {
        error = what + " " + Quoted(path) + " cannot be opened: " + std::strerror(errno);
        return false;
    }
    // Stays -1 when the seek to the end fails, so a failed seek, tell or rewind all give the same
    // message.
    std::int64_t size = -1;
    if (_fseeki64(file.get(), 0, SEEK_END) == 0)
        size = _ftelli64(file.get());
    if (size < 0 || _fseeki64(file.get(), 0, SEEK_SET) != 0) {
        error = what + " " + Quoted(path) + " cannot be read";
        return false;
    }
    // Checked before the resize, so at most maxSize bytes (1 << 30 by default) are ever asked for.
    if (size > maxSize) {
        error = what + " " + Quoted(path) + " is too large";
        return false;
    }
    try {
        bytes.resize(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
        error = what + " " + Quoted(path) + " is too large to be read";
        return false;
    }
    const std::size_t read = std::fread(bytes.data(), 1, bytes.size(), file.get());
    const bool failed = std::ferror(file.get()) != 0;
    // Text mode reads fewer characters than the file has bytes; in binary anything but the size is a change.
    const bool changed = (raw && read != bytes.size()) || std::fgetc(file.get()) != EOF;
    if (failed || changed) {
        bytes.clear();
        error = what + " " + Quoted(path) + (failed ? " cannot be read" : " changed while it was read");
        return false;
    }
    // Text mode turns CR LF into LF, so fewer bytes than the measured size may arrive; the vector
    // shrinks to what was read.
    bytes.resize(read);
    return true;
}

Quendra::unique_aligned_ptr<Quendra::PackageDesc> ReadPackageFile(const MCHAR* path, std::string& error)
{
    std::vector<char> bytes;
    // Binary read with the default size limit and subject.
    if (!ReadFileBytes(path, true, bytes, error))
        return nullptr;
    auto package = Quendra::make_unique_aligned<Quendra::PackageDesc>(bytes.data(), bytes.size());
    const std::string file = "the package file " + Quoted(path);
    // The checks run in order: no allocation, then a refused archive, then a package without a
    // graph.
    if (!package)
        error = file + " cannot be read: no memory for its package";
    else if (package->getStatus() == Quendra::PackageDesc::Status_ArchiveRefused)
        error = file + " is damaged: the linker refuses it";
    else if (!package->isValid())
        error = file + " holds no graph";
    else
        return package;
    return nullptr;
}

bool PathExists(const MCHAR* path)
{
    struct _stat64i32 status;
    return path && _wstat64i32(path, &status) == 0;
}

std::int64_t FileModificationTime(const MCHAR* path)
{
    struct _stat64i32 status;
    if (!path || _wstat64i32(path, &status) != 0)
        return 0;
    // Whole seconds; a missing file gives 0 like an unreadable one, so a stored time compared with
    // this also changes when the file appears or disappears.
    return status.st_mtime;
}
} // namespace Vorlane
