#pragma once
// The output cache file: one texture record. Little-endian: version (signed 32 bits, 1), width and height
// (16 bits each), pixel format and channel order (a byte each), the data size n (32 bits), then n bytes of
// pixels as the engine laid them out. n is the framework's size of one level of that size and format.
//
// Writing goes through a file beside the target that is renamed over it, every write checked, so that a
// failed write leaves whatever was there. Reading trusts nothing in the file: the version, the sizes and n
// must agree with each other and with the file's length before anything is allocated. No state of its
// own: the cache writer writes files (CacheWriter.h), the main thread reads them once their writes are done.
#include <vorlane/framework/renderresult.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Vorlane::CacheFile {
constexpr std::int32_t kVersion = 1;
constexpr std::size_t kHeaderBytes = 14;

// A record read from a file.
struct Record
{
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint8_t format = 0;
    std::uint8_t channelOrder = 0;
    std::vector<unsigned char> pixels;

    // A texture record over the pixels (valid while the record lives).
    VorlaneTexture Texture();
};

// False when the texture has no pixels to write (no buffer, a format without a size, a size past 32 bits)
// or any step of writing the file failed.
bool Write(const std::wstring& path, const VorlaneTexture& texture);

enum class ReadResult { Read, Missing, Unreadable, Refused };
// Read only when the whole file is one consistent record; Missing when there is no such file, Unreadable
// when it cannot be opened or read, Refused when its content is not a record this version writes.
ReadResult Read(const std::wstring& path, Record& record);
} // namespace Vorlane::CacheFile
