/*
 * Reads and writes scene files made of an 8-byte signature followed by nested chunks. Each chunk
 * has a 6-byte header: a 2-byte id and a 4-byte little-endian length whose top bit marks a chunk
 * that holds sub-chunks instead of data. The writer builds the whole file in memory: BeginChunk
 * reserves a header, Write appends data, and EndChunk patches in the length. Misuse is recorded
 * once and reported by SaveTo, which writes a temporary file and renames it over the target. The
 * reader loads the whole file and keeps a stack of frames: a root frame plus one per open chunk,
 * each with its own cursor.
 */
#include <hostcore/ChunkFile.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace HostCore {
namespace {
// Exactly 8 chars with no terminating NUL, compared with memcmp over sizeof.
constexpr char kSignature[8] = {'H', 'O', 'S', 'T', 'S', 'C', 'N', '1'};
// 2 bytes of id followed by 4 bytes of length and flag.
constexpr std::size_t kHeaderBytes = 6;
constexpr std::uint32_t kHoldsChunks = 0x80000000u;
// Lengths use the low 31 bits; the top bit is the kHoldsChunks flag.
constexpr std::size_t kMaxChunkLength = 0x7FFFFFFFu;

// Builds the value from the last byte down: the bytes 34 12 give 0x1234.
std::uint32_t ReadLE(const unsigned char* p, int bytes)
{
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | p[i];
    return value;
}

void WriteLE(unsigned char* p, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i, value >>= 8)
        p[i] = static_cast<unsigned char>(value & 0xFF);
}
} // namespace

// The parent is marked as holding chunks, and a parent that already holds data counts as misuse;
// only the first misuse message is kept. The header starts as zeros until EndChunk fills in the
// length.
void ChunkFileWriter::BeginChunk(USHORT id)
{
    if (!mOpen.empty()) {
        if (mOpen.back().holdsData && mMisuse.empty())
            mMisuse = "a chunk was begun inside a chunk that holds data";
        mOpen.back().holdsChunks = true;
    }
    mOpen.push_back({mBytes.size(), false, false});
    mBytes.resize(mBytes.size() + kHeaderBytes);
    WriteLE(&mBytes[mOpen.back().header], id, 2);
}

void ChunkFileWriter::EndChunk()
{
    if (mOpen.empty()) {
        if (mMisuse.empty())
            mMisuse = "a chunk was ended that was not begun";
        return;
    }
    const Chunk chunk = mOpen.back();
    mOpen.pop_back();
    // Counts every byte after the header, including nested chunks and their headers.
    const std::size_t length = mBytes.size() - chunk.header - kHeaderBytes;
    if (length > kMaxChunkLength && mMisuse.empty())
        mMisuse = "a chunk is longer than 2 GiB";
    WriteLE(&mBytes[chunk.header + 2],
            static_cast<std::uint32_t>(length & kMaxChunkLength) | (chunk.holdsChunks ? kHoldsChunks : 0u),
            4);
}

IOResult ChunkFileWriter::Write(const void* buffer, ULONG bytes, ULONG* written)
{
    if (written)
        *written = 0;
    // Data may only go into an open chunk that has no sub-chunks. A null buffer is accepted when
    // bytes is 0.
    if (mOpen.empty() || mOpen.back().holdsChunks || (!buffer && bytes > 0)) {
        if (mMisuse.empty())
            mMisuse = mOpen.empty() ? "data was written outside any chunk" : "data was written beside chunks";
        return IO_ERROR;
    }
    mOpen.back().holdsData = true;
    const auto* bytesIn = static_cast<const unsigned char*>(buffer);
    mBytes.insert(mBytes.end(), bytesIn, bytesIn + bytes);
    if (written)
        *written = bytes;
    return IO_OK;
}

bool ChunkFileWriter::SaveTo(const std::string& linuxPath, std::string& error) const
{
    if (!mMisuse.empty()) {
        error = mMisuse;
        return false;
    }
    if (!mOpen.empty()) {
        error = "a chunk is still open";
        return false;
    }
    // Written beside the file and renamed over it: a failure leaves the previous file whole.
    std::string temp = linuxPath + ".XXXXXX";
    // mkstemp replaces XXXXXX with a unique name and creates the file; fchmod later sets mode
    // 0644.
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        error = "cannot create " + temp + ": " + std::strerror(errno);
        return false;
    }
    bool ok = ::write(fd, kSignature, sizeof kSignature) == static_cast<ssize_t>(sizeof kSignature);
    // Loops over partial writes; a return of 0 or -1 stops the loop and fails.
    for (std::size_t done = 0; ok && done < mBytes.size();) {
        const ssize_t n = ::write(fd, mBytes.data() + done, mBytes.size() - done);
        ok = n > 0;
        done += ok ? static_cast<std::size_t>(n) : 0;
    }
    ok = ok && ::fchmod(fd, 0644) == 0;
    // close is attempted even after a failed write, so the descriptor is not leaked.
    ok = (::close(fd) == 0) && ok;
    ok = ok && std::rename(temp.c_str(), linuxPath.c_str()) == 0;
    if (!ok) {
        error = "cannot write " + linuxPath + ": " + std::strerror(errno);
        // The temporary file is removed, so only the previous file remains.
        std::remove(temp.c_str());
    }
    return ok;
}

// Reads the whole file in 64 KiB blocks. On success the root frame spans everything after the
// signature, holds chunks, and has id 0.
bool ChunkFileReader::Open(const std::string& linuxPath, std::string& error)
{
    mBytes.clear();
    mFrames.clear();
    std::FILE* file = std::fopen(linuxPath.c_str(), "rb");
    if (!file) {
        error = "cannot open " + linuxPath + ": " + std::strerror(errno);
        return false;
    }
    unsigned char chunk[65536];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
        mBytes.insert(mBytes.end(), chunk, chunk + n);
    const bool readError = std::ferror(file);
    std::fclose(file);
    if (readError) {
        error = "cannot read " + linuxPath;
        return false;
    }
    if (mBytes.size() < sizeof kSignature || std::memcmp(mBytes.data(), kSignature, sizeof kSignature) != 0) {
        error = linuxPath + " is not a scene file";
        return false;
    }
    mFrames.push_back({sizeof kSignature, mBytes.size(), sizeof kSignature, 0, true});
    return true;
}

void ChunkFileReader::Rewind()
{
    if (mFrames.empty())
        return;
    // Drops every open chunk and moves the root cursor back to the first chunk.
    mFrames.resize(1);
    mFrames.front().cursor = mFrames.front().begin;
}

// The parent's cursor moves past the whole child before the child frame is pushed, so unread data
// is skipped by CloseChunk. For example, with the parent cursor at 8, end at 30 and a length word
// of 0x80000010, the child spans [14, 30), holds chunks, and the parent cursor becomes 30.
IOResult ChunkFileReader::OpenChunk()
{
    if (mFrames.empty())
        return IO_ERROR;
    Frame& parent = mFrames.back();
    if (!parent.holdsChunks)
        return parent.end == parent.begin ? IO_END : IO_ERROR; // an empty chunk may be read as an empty level
    if (parent.cursor == parent.end)
        return IO_END;
    if (parent.end - parent.cursor < kHeaderBytes)
        return IO_ERROR;
    const unsigned char* header = &mBytes[parent.cursor];
    const std::uint32_t word = ReadLE(header + 2, 4);
    const std::size_t begin = parent.cursor + kHeaderBytes;
    const std::size_t length = word & kMaxChunkLength;
    if (length > parent.end - begin)
        return IO_ERROR;
    parent.cursor = begin + length;
    mFrames.push_back(
        {begin, begin + length, begin, static_cast<USHORT>(ReadLE(header, 2)), (word & kHoldsChunks) != 0});
    return IO_OK;
}

USHORT ChunkFileReader::CurChunkID()
{
    return mFrames.empty() ? 0 : mFrames.back().id;
}

ULONGLONG ChunkFileReader::CurChunkLength()
{
    // The data length of the innermost open chunk, or the size of the content after the signature
    // at the root.
    return mFrames.empty() ? 0 : mFrames.back().end - mFrames.back().begin;
}

IOResult ChunkFileReader::CloseChunk()
{
    // The root frame cannot be closed.
    if (mFrames.size() < 2)
        return IO_ERROR;
    mFrames.pop_back();
    return IO_OK;
}

IOResult ChunkFileReader::Read(void* buffer, ULONG bytes, ULONG* read)
{
    if (read)
        *read = 0;
    if (mFrames.size() < 2 || mFrames.back().holdsChunks || (!buffer && bytes > 0))
        return IO_ERROR;
    Frame& chunk = mFrames.back();
    // A short chunk copies what is left, advances the cursor, sets *read to that count, and
    // returns IO_ERROR.
    const std::size_t count = std::min<std::size_t>(bytes, chunk.end - chunk.cursor);
    if (count > 0)
        std::memcpy(buffer, &mBytes[chunk.cursor], count);
    chunk.cursor += count;
    if (read)
        *read = static_cast<ULONG>(count);
    return count == bytes ? IO_OK : IO_ERROR;
}
} // namespace HostCore
