#pragma once
// The host's chunked file, behind ISave and ILoad. Layout: the 8-byte signature "HOSTSCN1", then chunks.
// A chunk is a 6-byte header (little-endian 16-bit id, then a 32-bit word: bit 31 set when the chunk holds
// chunks, bits 0-30 the length of what follows the header) and either data or further chunks. Neither
// class is thread-safe.
#include <hostsdk/ILoad.h>
#include <hostsdk/ISave.h>

#include <cstddef>
#include <string>
#include <vector>

namespace HostCore {
class ChunkFileWriter final : public ISave
{
public:
    void BeginChunk(USHORT id) override;
    void EndChunk() override;
    IOResult Write(const void* buffer, ULONG bytes, ULONG* written) override;

    // Writes the file, replacing any file at that path whole. False, with the reason, when a chunk is still
    // open, the chunks were misused (data beside chunks, a chunk past 2 GiB) or the file cannot be written;
    // an existing file then stays as it was.
    bool SaveTo(const std::string& linuxPath, std::string& error) const;

private:
    struct Chunk
    {
        std::size_t header;
        bool holdsChunks;
        bool holdsData;
    };

    std::vector<unsigned char> mBytes;
    std::vector<Chunk> mOpen;
    std::string mMisuse;
};

class ChunkFileReader final : public ILoad
{
public:
    // Reads the whole file. False, with the reason, when it cannot be read or lacks the signature.
    bool Open(const std::string& linuxPath, std::string& error);

    IOResult OpenChunk() override;
    USHORT CurChunkID() override;
    ULONGLONG CurChunkLength() override;
    IOResult CloseChunk() override;
    IOResult Read(void* buffer, ULONG bytes, ULONG* read) override;

    // Chunks open now (0 at the top level).
    std::size_t Depth() const { return mFrames.empty() ? 0 : mFrames.size() - 1; }

private:
    struct Frame
    {
        std::size_t begin;
        std::size_t end;
        std::size_t cursor;
        USHORT id;
        bool holdsChunks;
    };

    std::vector<unsigned char> mBytes;
    std::vector<Frame> mFrames;
};
} // namespace HostCore
