#pragma once
// The bytes of the map's scene chunks. Every string is a 32-bit length, then that many bytes. A byte
// string holds bytes as they are; a text holds host text as UTF-8 (which is one byte per character for ASCII
// text, as the chunks always held it); a wide string holds one byte per 16-bit character, its low byte (read
// back, each byte is widened as signed), for keys made of framework bytes. Integers are little-endian.
// Writing goes through the saver's raw writes; reading takes the loader's open chunk whole first, so that no
// length or count reaches past the chunk and nothing is allocated from one that would. Main thread only.
#include <hostsdk/HostText.h>
#include <hostsdk/MaxTypes.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class ILoad;
class ISave;

namespace Vorlane {
// The length and the bytes, as two raw writes.
void WriteString(ISave& save, std::string_view bytes);
// The length and the text's UTF-8, as two raw writes.
void WriteText(ISave& save, const MSTR& text);
// The count and the low bytes, as two raw writes.
void WriteWideString(ISave& save, const MSTR& text);
void WriteUInt32(ISave& save, std::uint32_t value);
void WriteUInt8(ISave& save, std::uint8_t value);
void WriteBytes(ISave& save, const void* bytes, std::size_t count);

// One chunk's data, read whole. Each read answers false, and takes nothing, when the chunk has too few
// bytes left for it.
class ChunkReader
{
public:
    // False, holding no bytes, when the open chunk holds chunks or cannot be read whole.
    bool Load(ILoad& load);
    // The chunk's bytes, as read; the reader holds none afterwards.
    std::vector<char> TakeBytes()
    {
        mNext = 0;
        return std::move(mBytes);
    }

    bool ReadString(std::string& bytes);
    // Text written as UTF-8, or by earlier saves as one byte per character (DecodeUtf8OrLatin1).
    bool ReadText(MSTR& text);
    bool ReadWideString(MSTR& text);
    bool ReadUInt32(std::uint32_t& value);
    bool ReadUInt8(std::uint8_t& value);
    bool ReadBytes(void* bytes, std::size_t count);
    std::size_t Left() const { return mBytes.size() - mNext; }
    bool AtEnd() const { return Left() == 0; }

private:
    std::vector<char> mBytes;
    std::size_t mNext = 0;
};
} // namespace Vorlane
