#pragma once
// The host's chunked file, behind ISave and ILoad. Layout: the 8-byte signature "HOSTSCN1", then chunks.
// A chunk is a 6-byte header (little-endian 16-bit id, then a 32-bit word: bit 31 set when the chunk holds
// chunks, bits 0-30 the length of what follows the header) and either data or further chunks. These are
// the plain engines under the scene saver and loader (SceneFile.h), which add the objects; the chunk calls
// mean what ISave's and ILoad's do. Neither class is thread-safe.
#include <hostsdk/MaxTypes.h>

#include <cstddef>
#include <string>
#include <vector>

namespace HostCore {
class ChunkFileWriter final
{
public:
    void BeginChunk(USHORT id);
    void EndChunk();
    IOResult Write(const void* buffer, ULONG bytes, ULONG* written);

    // Writes the file, replacing any file at that path whole. False, with the reason, when a chunk is still
    // open, the chunks were misused (data beside chunks, a chunk past 2 GiB) or the file cannot be written;
    // an existing file then stays as it was.
    bool SaveTo(const std::string& linuxPath, std::string& error) const;

    // Chunks open now.
    std::size_t Depth() const { return mOpen.size(); }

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

class ChunkFileReader final
{
public:
    // Reads the whole file. False, with the reason, when it cannot be read or lacks the signature.
    bool Open(const std::string& linuxPath, std::string& error);

    IOResult OpenChunk();
    USHORT CurChunkID();
    ULONGLONG CurChunkLength();
    IOResult CloseChunk();
    IOResult Read(void* buffer, ULONG bytes, ULONG* read);

    // Whether the open chunk holds chunks rather than data.
    bool HoldsChunks() const { return !mFrames.empty() && mFrames.back().holdsChunks; }
    // Back to the top level, before its first chunk.
    void Rewind();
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
