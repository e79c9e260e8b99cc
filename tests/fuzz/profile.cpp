// The ini reader and writer: the input is a file's bytes. A written value reads back,
// every other key reads as before, and the write changes the bytes of its own line
// alone (or adds its line, and its section when missing): a byte-order mark, bytes that
// are not UTF-8 and other line ends stay.
#include "fuzzcheck.h"

#include <win32/Profile.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

const wchar_t* const kSections[] = {L"S", L"Vorlane Renderer Settings"};
const wchar_t* const kKeys[] = {L"K", L"Engine"};
const wchar_t* const kValues[] = {L"1", L"two words", L"\u00e9t\u00e9", L""};

// A folder in memory where there is one: the run writes a file per input.
std::string temporaryFolder(const char* name)
{
    std::string pattern = (access("/dev/shm", W_OK) == 0 ? "/dev/shm/" : "/tmp/") + std::string(name);
    if (!mkdtemp(pattern.data()))
        std::abort();
    return pattern;
}

const std::string& path()
{
    static const std::string file = temporaryFolder("vorlane-fuzz-profile-XXXXXX") + "/fuzz.ini";
    return file;
}

void write(const std::string& bytes)
{
    std::ofstream(path(), std::ios::binary | std::ios::trunc)
        .write(bytes.data(), std::streamsize(bytes.size()));
}

std::string read()
{
    std::ifstream in(path(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    // Names compare without regard to ASCII case: the write names them in either case.
    const int s = data[0] & 1, k = (data[0] >> 1) & 1;
    std::wstring section = kSections[s], key = kKeys[k];
    if (data[0] & 4)
        section[0] = wchar_t(section[0] | 0x20);
    if (data[0] & 8)
        key[0] = wchar_t(key[0] | 0x20);
    const wchar_t* value = kValues[(data[0] >> 4) % 4];
    const std::string before(reinterpret_cast<const char*>(data + 1), size - 1);
    write(before);

    std::optional<std::wstring> reads[2][2];
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            reads[i][j] = Win32::ReadProfileValue(path(), kSections[i], kKeys[j]);
    FUZZ_CHECK(Win32::WriteProfileValue(path(), section, key.c_str(), value));
    const std::string after = read();
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            const std::optional<std::wstring> now = Win32::ReadProfileValue(path(), kSections[i], kKeys[j]);
            if (i == s && j == k)
                FUZZ_CHECK(now && *now == value);
            else
                FUZZ_CHECK(now == reads[i][j]);
        }

    // Outside one stretch the bytes are the same, and that stretch of the old file lies
    // within one line: no other line lost or changed a byte.
    std::size_t prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix])
        ++prefix;
    std::size_t suffix = 0;
    while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    const std::string removed = before.substr(prefix, before.size() - prefix - suffix);
    FUZZ_CHECK(removed.find('\n') == std::string::npos, "the write changed more than its line");
    return 0;
}
