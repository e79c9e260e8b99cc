// What the fuzz targets share: a check that stops the run on a wrong result, and the
// input as the parsers take it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

// A wrong result is a finding as much as a crash: print it and abort, so that
// libFuzzer keeps the input and the replay of the corpus fails.
#define FUZZ_CHECK(condition, ...)                                                                           \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);               \
            std::fprintf(stderr, " " __VA_ARGS__);                                                           \
            std::fprintf(stderr, "\n");                                                                      \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (false)

namespace FuzzSupport {

// The input up to its first zero byte, in a buffer of exactly that many bytes and the
// terminator, so that a parser reading past the terminator is caught.
class Text
{
public:
    Text(const std::uint8_t* data, std::size_t size)
        : mSize(std::find(data, data + size, 0) - data), mBytes(new char[mSize + 1])
    {
        std::memcpy(mBytes.get(), data, mSize);
        mBytes[mSize] = '\0';
    }
    const char* c_str() const { return mBytes.get(); }
    std::size_t size() const { return mSize; }
    std::string str() const { return std::string(mBytes.get(), mSize); }

private:
    std::size_t mSize;
    std::unique_ptr<char[]> mBytes;
};

// Text as an XML attribute value that TinyXML reads back as the same bytes.
inline std::string xmlAttribute(const std::string& text)
{
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        case '\'': escaped += "&apos;"; break;
        default:
            if (static_cast<unsigned char>(c) < 32) {
                char reference[8];
                std::snprintf(reference, sizeof reference, "&#x%02X;", static_cast<unsigned char>(c));
                escaped += reference;
            } else {
                escaped += c;
            }
        }
    }
    return escaped;
}

} // namespace FuzzSupport
