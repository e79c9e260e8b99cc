#pragma once
// The bytes of the map's scene chunks. Two string forms: a byte string (a 32-bit length, then the bytes)
// and a wide string (a 32-bit count of 16-bit characters, then one byte per character, its low byte; read
// back, each byte is widened as signed). Integers are little-endian. Writing goes through the saver's raw
// writes; reading takes the loader's open chunk whole first, so that no length or count reaches past the
// chunk and nothing is allocated from one that would. Main thread only.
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
