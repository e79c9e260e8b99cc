/*
 * Reads and writes a cache file that holds a single record, using C stdio opened with sharing
 * allowed; a unique_ptr deleter closes the file on every return. Write builds the 14-byte
 * little-endian header with Put16 and Put32, writes the header and pixels to path plus ".tmp", and
 * renames that file over path only when every write, flush and close succeeded. Read measures the
 * file's length, decodes the header with Get16 and Get32, and checks the version, stored size,
 * computed size and length against each other before it resizes the pixel buffer. Record::Texture
 * then lends those pixels as a one-level texture.
 */
#include "cache/CacheFile.h"

#include <vorlane/framework/pixelformat.h>

#include <share.h>
#include <stdio.h>
#include <windows.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

namespace Vorlane::CacheFile {
namespace {
struct FileCloser
{
    void operator()(FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<FILE, FileCloser>;

// The data size of a record of that size and format, in 64 bits; 0 when it has none.
std::uint64_t DataSize(std::uint16_t width, std::uint16_t height, std::uint8_t format)
{
    return Quendra::getPixelDataSize(width, height, format);
}

// Low byte first: 0x0102 is stored as 0x02 then 0x01, the order Get16 puts back together.
void Put16(unsigned char* at, std::uint16_t value)
{
    at[0] = static_cast<unsigned char>(value);
    at[1] = static_cast<unsigned char>(value >> 8);
}

void Put32(unsigned char* at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<unsigned char>(value >> (8 * i));
}

std::uint16_t Get16(const unsigned char* at)
{
    return static_cast<std::uint16_t>(at[0] | at[1] << 8);
}

std::uint32_t Get32(const unsigned char* at)
{
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
           static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}
} // namespace

VorlaneTexture Record::Texture()
{
    VorlaneTexture texture{};
    texture.buffer = pixels.data();
    texture.width = width;
    texture.height = height;
    texture.format = format;
    texture.channelOrder = channelOrder;
    // One level, because a record holds exactly one level of pixels.
    texture.mipmaps = 1;
    return texture;
}

bool Write(const std::wstring& path, const VorlaneTexture& texture)
{
    const std::uint64_t size = DataSize(texture.width, texture.height, texture.format);
    // The 32-bit limit matches the header's size field, so the cast at offset 10 cannot truncate.
    if (!texture.buffer || size == 0 || size > std::numeric_limits<std::uint32_t>::max())
        return false;
    unsigned char header[kHeaderBytes];
    Put32(header, static_cast<std::uint32_t>(kVersion));
    Put16(header + 4, texture.width);
    Put16(header + 6, texture.height);
    header[8] = texture.format;
    header[9] = texture.channelOrder;
    Put32(header + 10, static_cast<std::uint32_t>(size));

    const std::wstring temporary = path + L".tmp";
    bool written = false;
    {
        File file(_wfsopen(temporary.c_str(), L"wb", _SH_DENYNO));
        if (!file)
            return false;
        written = std::fwrite(header, 1, sizeof header, file.get()) == sizeof header &&
                  std::fwrite(texture.buffer, 1, static_cast<std::size_t>(size), file.get()) == size &&
                  std::fflush(file.get()) == 0;
        // release hands the FILE to fclose so the deleter does not close it a second time, and a
        // failing close, which can lose buffered data, still fails the write.
        written = std::fclose(file.release()) == 0 && written;
    }
    if (written && MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING))
        return true;
    // Any failure removes the temporary and leaves the target as it was.
    DeleteFileW(temporary.c_str());
    return false;
}

ReadResult Read(const std::wstring& path, Record& record)
{
    // errno is cleared so that ENOENT can only come from this open, which separates Missing from
    // Unreadable.
    errno = 0;
    File file(_wfsopen(path.c_str(), L"rb", _SH_DENYNO));
    if (!file)
        return errno == ENOENT ? ReadResult::Missing : ReadResult::Unreadable;
    if (_fseeki64(file.get(), 0, SEEK_END) != 0)
        return ReadResult::Unreadable;
    const std::int64_t length = _ftelli64(file.get());
    if (length < 0 || _fseeki64(file.get(), 0, SEEK_SET) != 0)
        return ReadResult::Unreadable;

    unsigned char header[kHeaderBytes];
    // A file shorter than the header is refused as content, not reported as a read error.
    if (static_cast<std::uint64_t>(length) < kHeaderBytes)
        return ReadResult::Refused;
    if (std::fread(header, 1, sizeof header, file.get()) != sizeof header)
        return ReadResult::Unreadable;
    const std::int32_t version = static_cast<std::int32_t>(Get32(header));
    const std::uint16_t width = Get16(header + 4), height = Get16(header + 6);
    const std::uint32_t size = Get32(header + 10);
    const std::uint64_t expected = DataSize(width, height, header[8]);
    // The length must be exactly 14 plus the expected size, so trailing bytes are refused too.
    if (version != kVersion || expected == 0 || size != expected ||
        static_cast<std::uint64_t>(length) != kHeaderBytes + expected)
        return ReadResult::Refused;

    record.width = width;
    record.height = height;
    record.format = header[8];
    record.channelOrder = header[9];
    try {
        // The size already equals the file's data length, so the allocation is bounded by the file
        // on disk; running out of memory counts as Unreadable.
        record.pixels.resize(size);
    } catch (const std::bad_alloc&) {
        return ReadResult::Unreadable;
    }
    if (std::fread(record.pixels.data(), 1, size, file.get()) != size) {
        // A short read empties pixels, but the header fields copied above stay in the record.
        record.pixels.clear();
        return ReadResult::Unreadable;
    }
    return ReadResult::Read;
}
} // namespace Vorlane::CacheFile
