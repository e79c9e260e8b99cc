#pragma once
// Reading a package file, on a host (Windows) path. Wide paths reach the file system as they are (UTF-8 file
// names here), so every character of a path names the right file.
#include <vorlane/framework/memory.h>
#include <vorlane/framework/packagedesc.h>

#include <hostsdk/HostText.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Vorlane {
// The largest file read whole: far above any package, far below what an allocation may ask.
constexpr std::int64_t kMaxPackageFileSize = std::int64_t(1) << 30;

// Reads the whole regular file at path, in binary when raw is set (else in text mode). False, with a
// message in error (naming the file as subject) and bytes empty, for a path that names no regular file, a
// file that cannot be opened or read, one larger than maxSize, or one whose size changes while it is read.
// Nothing is allocated before the size is known.
bool ReadFileBytes(const MCHAR* path, bool raw, std::vector<char>& bytes, std::string& error,
                   std::int64_t maxSize = kMaxPackageFileSize, const char* subject = "the package file");

// The package of the package file at path, made through the linker. Null, with the reason in error (naming
// the file), when the file cannot be read, the linker refuses it (its parts or its engine data), or it holds
// no graph.
Quendra::unique_aligned_ptr<Quendra::PackageDesc> ReadPackageFile(const MCHAR* path, std::string& error);

// Whether path names something that exists (a file or a folder).
bool PathExists(const MCHAR* path);

// The modification time of the file at path, 0 when its status cannot be read.
std::int64_t FileModificationTime(const MCHAR* path);
} // namespace Vorlane
