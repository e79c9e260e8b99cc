// The ini reader and writer: the input is a file's bytes. A written value reads back,
// every other key reads as before, and the write changes the bytes of its own line
// alone (or adds its line, and its section when missing): a byte-order mark, bytes that
// are not UTF-8 and other line ends stay.
#include "fuzzcheck.h"

#include <win32/Paths.h>
#include <win32/Profile.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

const wchar_t* const kSections[] = {L"S", L"Vorlane Renderer Settings", L"s"};
const wchar_t* const kKeys[] = {L"K", L"Engine", L"A", L"k"};
const wchar_t* const kValues[] = {L"1", L"two words", L"\u00e9t\u00e9", L""};

const std::string& path()
{
    static const std::string file = [] {
        char folder[] = "/tmp/vorlane-fuzz-profile-XXXXXX";
        if (!mkdtemp(folder))
            std::abort();
        return std::string(folder) + "/fuzz.ini";
    }();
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
    const wchar_t* section = kSections[data[0] % 3];
    const wchar_t* key = kKeys[(data[0] >> 2) % 4];
    const wchar_t* value = kValues[(data[0] >> 4) % 4];
    const std::string before(reinterpret_cast<const char*>(data + 1), size - 1);
    write(before);

    std::optional<std::wstring> reads[3][4];
    for (int s = 0; s < 3; ++s)
        for (int k = 0; k < 4; ++k)
            reads[s][k] = Win32::ReadProfileValue(path(), kSections[s], kKeys[k]);
    FUZZ_CHECK(Win32::WriteProfileValue(path(), section, key, value));
    const std::string after = read();

    // Names compare without regard to ASCII case: "s" is "S", "k" is "K".
    auto same = [](const wchar_t* a, const wchar_t* b) { return Win32::EqualIgnoringAsciiCase(a, b); };
    for (int s = 0; s < 3; ++s)
        for (int k = 0; k < 4; ++k) {
            const std::optional<std::wstring> now = Win32::ReadProfileValue(path(), kSections[s], kKeys[k]);
            if (same(kSections[s], section) && same(kKeys[k], key))
                FUZZ_CHECK(now && *now == value);
            else
                FUZZ_CHECK(now == reads[s][k]);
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
