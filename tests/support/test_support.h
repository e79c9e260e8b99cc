#pragma once
// Small helpers of the stand-in and plug-in tests: a temporary folder and whole-file reads and writes.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <unistd.h>

class TempFolder
{
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vorlane-test-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a temporary folder");
        mPath = pattern;
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }

    const std::string& Path() const { return mPath; }
    std::string File(const std::string& leaf) const { return mPath + "/" + leaf; }

private:
    std::string mPath;
};

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// The bytes with 16 of them, from offset on, changed.
inline std::string WithBytesFlipped(std::string bytes, std::size_t offset)
{
    for (std::size_t i = offset; i < offset + 16 && i < bytes.size(); ++i)
        bytes[i] = char(bytes[i] ^ 0x5a);
    return bytes;
}

// A package archive whose engine data (its assembly) has 16 bytes changed a third of the way in; the
// description stays whole. The archive's sizes are little-endian 32-bit counts.
inline std::string WithDamagedEngineData(const std::string& archive)
{
    const auto count = [&archive](std::size_t at) {
        std::uint32_t value = 0;
        for (int i = 3; i >= 0; --i)
            value = value << 8 | std::uint8_t(archive.at(at + i));
        return std::size_t(value);
    };
    const std::size_t description = count(12);
    const std::size_t assembly = count(16 + description);
    return WithBytesFlipped(archive, 20 + description + assembly / 3);
}
