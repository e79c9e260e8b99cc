/*
 * Writes and reads the scene chunk byte format: little-endian integers and length-prefixed
 * strings, with text as UTF-8 and wide strings as narrowed bytes. ChunkReader copies the open
 * chunk into a buffer, and each read checks the remaining length before it consumes anything.
 */
#include "scene/SceneChunks.h"

#include "module/VorlaneText.h"

#include <hostsdk/ILoad.h>
#include <hostsdk/ISave.h>

#include <cstring>

namespace Vorlane {
void WriteBytes(ISave& save, const void* bytes, std::size_t count)
{
    ULONG written = 0;
    save.Write(bytes, static_cast<ULONG>(count), &written);
}

void WriteUInt32(ISave& save, std::uint32_t value)
{
    unsigned char bytes[4];
    // Low byte first, for example 0x01020304 is written as 04 03 02 01.
    for (int i = 0; i < 4; ++i, value >>= 8)
        bytes[i] = static_cast<unsigned char>(value & 0xFF);
    WriteBytes(save, bytes, sizeof bytes);
}

void WriteUInt8(ISave& save, std::uint8_t value)
{
    WriteBytes(save, &value, 1);
}

void WriteString(ISave& save, std::string_view bytes)
{
    WriteUInt32(save, static_cast<std::uint32_t>(bytes.size()));
    WriteBytes(save, bytes.data(), bytes.size());
}

void WriteText(ISave& save, const MSTR& text)
{
    WriteString(save, EncodeUtf8(text.ToStdWString()));
}

void WriteWideString(ISave& save, const MSTR& text)
{
    // One byte per 16-bit character, as the host's characters are counted.
    WriteString(save, HostText::Narrow(text.ToStdWString()));
}

bool ChunkReader::Load(ILoad& load)
{
    // The buffer is sized from the chunk length before any read, so later reads cannot go past the
    // chunk.
    mBytes.assign(static_cast<std::size_t>(load.CurChunkLength()), '\0');
    mNext = 0;
    ULONG read = 0;
    // An empty chunk loads successfully without calling Read.
    if (mBytes.empty())
        return true;
    if (load.Read(mBytes.data(), static_cast<ULONG>(mBytes.size()), &read) == IO_OK)
        return true;
    // A failed read leaves the reader holding no bytes, so every later read fails.
    mBytes.clear();
    return false;
}

bool ChunkReader::ReadBytes(void* bytes, std::size_t count)
{
    // A read that would run past the chunk takes nothing and leaves mNext unchanged.
    if (count > Left())
        return false;
    if (count > 0)
        std::memcpy(bytes, mBytes.data() + mNext, count);
    mNext += count;
    return true;
}

bool ChunkReader::ReadUInt32(std::uint32_t& value)
{
    unsigned char bytes[4];
    if (!ReadBytes(bytes, sizeof bytes))
        return false;
    value = std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
            std::uint32_t(bytes[3]) << 24;
    return true;
}

bool ChunkReader::ReadUInt8(std::uint8_t& value)
{
    return ReadBytes(&value, 1);
}

bool ChunkReader::ReadString(std::string& bytes)
{
    const std::size_t start = mNext;
    std::uint32_t length = 0;
    // The length is checked against the bytes after the length field. On failure mNext is
    // restored, so the four length bytes are not consumed either.
    if (!ReadUInt32(length) || length > Left()) {
        mNext = start;
        return false;
    }
    bytes.assign(mBytes.data() + mNext, length);
    mNext += length;
    return true;
}

bool ChunkReader::ReadText(MSTR& text)
{
    std::string bytes;
    if (!ReadString(bytes))
        return false;
    // Bytes that are not valid UTF-8 are decoded as one byte per character.
    text = MSTR(DecodeUtf8OrLatin1(bytes));
    return true;
}

bool ChunkReader::ReadWideString(MSTR& text)
{
    std::string bytes;
    if (!ReadString(bytes))
        return false;
    text = MSTR(HostText::Widen(bytes));
    return true;
}
} // namespace Vorlane
