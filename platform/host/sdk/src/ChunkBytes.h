#pragma once
// Little-endian words and wide texts inside chunk data, for the host's own records. A cursor never reads
// past its bytes: a short record answers false.
#include <hostsdk/HostText.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace HostSdk::Details {
inline void PutWord(unsigned char* p, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i, value >>= 8)
        p[i] = static_cast<unsigned char>(value & 0xFF);
}

inline std::uint32_t GetWord(const unsigned char* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

class ByteWriter
{
public:
    void Word(std::uint32_t value)
    {
        unsigned char bytes[4];
        PutWord(bytes, value);
        mBytes.insert(mBytes.end(), bytes, bytes + 4);
    }
    // The count of characters, then each character as a word: host texts come back exactly.
    void Text(const MSTR& text)
    {
        const std::wstring& chars = text.ToStdWString();
        Word(static_cast<std::uint32_t>(chars.size()));
        for (wchar_t c : chars)
            Word(static_cast<std::uint32_t>(c));
    }
    const std::vector<unsigned char>& Bytes() const { return mBytes; }

private:
    std::vector<unsigned char> mBytes;
};

class ByteCursor
{
public:
    explicit ByteCursor(const std::vector<unsigned char>& bytes) : mBytes(bytes) {}

    bool Word(std::uint32_t& value)
    {
        if (mBytes.size() - mNext < 4)
            return false;
        value = GetWord(&mBytes[mNext]);
        mNext += 4;
        return true;
    }
    bool Text(MSTR& text)
    {
        std::uint32_t count = 0;
        if (!Word(count) || count > Left() / 4) // checked before anything is allocated
            return false;
        std::wstring chars(count, L'\0');
        for (wchar_t& c : chars) {
            std::uint32_t word = 0;
            Word(word);
            c = static_cast<wchar_t>(word);
        }
        text = MSTR(chars);
        return true;
    }
    bool AtEnd() const { return mNext == mBytes.size(); }
    std::size_t Left() const { return mBytes.size() - mNext; }

private:
    const std::vector<unsigned char>& mBytes;
    std::size_t mNext = 0;
};
} // namespace HostSdk::Details
