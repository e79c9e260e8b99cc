/*
 * Reads and edits INI-style profile files under one process-wide mutex, so each read or write
 * loads, changes and saves the whole file with no other profile call in between. IniLines holds
 * the file as lines with their original bytes. Section finds a header's line range, and Key finds
 * a key line inside that range; Value, Set, RemoveKey and RemoveSection work on those results.
 * Every write reloads the file and saves it through a temporary file and a rename.
 * ParseProfileUInt turns a value into an unsigned integer, taking a sign and a 0x, 0o or 0b
 * prefix.
 */
#include <win32/Paths.h>
#include <win32/Profile.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Win32 {
namespace {
std::mutex& ProfileLock()
{
    // A function-local static is built on first use, so the lock exists before any caller,
    // whatever the order of static initialisation.
    static std::mutex lock;
    return lock;
}

bool IsBlank(wchar_t c)
{
    return c == L' ' || c == L'\t';
}

std::wstring_view Trim(std::wstring_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The file as lines, kept byte for byte with their own line ends, so that a write
// changes only the line it must: a byte-order mark, bytes that are not UTF-8 and LF
// line ends elsewhere stay as they are.
class IniLines
{
public:
    // A missing file reads as empty; false when the file exists and cannot be read whole.
    bool Load(const std::string& path)
    {
        mBom.clear();
        mLines.clear();
        std::FILE* file = std::fopen(path.c_str(), "rb");
        if (!file)
            return errno == ENOENT;
        std::string bytes;
        char chunk[4096];
        bool ok = true;
        for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) {
            // A file past kMaxProfileBytes is refused whole rather than read in part.
            if (bytes.size() + n > kMaxProfileBytes) {
                ok = false;
                break;
            }
            bytes.append(chunk, n);
        }
        ok = ok && !std::ferror(file);
        std::fclose(file);
        if (!ok)
            return false;
        std::string_view text(bytes);
        // The byte-order mark is set aside so that decoding and header matching never see it, and
        // Save writes it back in front.
        if (text.substr(0, 3) == "\xEF\xBB\xBF") {
            mBom = text.substr(0, 3);
            text.remove_prefix(3);
        }
        while (!text.empty()) {
            const std::size_t end = text.find('\n');
            Line line;
            line.bytes = text.substr(0, end);
            if (end != std::string_view::npos)
                line.end = "\n";
            if (!line.bytes.empty() && line.bytes.back() == '\r') {
                // CRLF, or a bare CR ending the last line: the CR ends the line, it is no part of it.
                line.bytes.pop_back();
                line.end = line.end.empty() ? "\r" : "\r\n";
            }
            // text is only used for matching names and reading values; bytes is what gets written
            // back.
            line.text = WideFromUtf8(line.bytes);
            mLines.push_back(std::move(line));
            // When there is no newline left, the rest of the text is one last line, and the loop
            // ends.
            text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        }
        return true;
    }

    // Written beside the file and renamed over it, so a failed write leaves the old file whole.
    bool Save(const std::string& path) const
    {
        std::string bytes = mBom;
        for (const Line& line : mLines)
            bytes += line.bytes + line.end;
        // mkstemp replaces the XXXXXX with a unique suffix, and the file sits in the same
        // directory as the target, so the rename replaces it in one step.
        std::string temp = path + ".XXXXXX";
        const int fd = ::mkstemp(temp.data());
        if (fd < 0)
            return false;
        bool ok = true;
        // write may take fewer bytes than asked, so the loop repeats until all are out; a return
        // of 0 or -1 stops it as a failure.
        for (std::size_t done = 0; ok && done < bytes.size();) {
            const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            ok = n > 0;
            done += ok ? static_cast<std::size_t>(n) : 0;
        }
        struct stat old;
        // The new file takes the old file's permission bits, or 0644 for a new file, instead of
        // the 0600 that mkstemp gives it.
        const mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
        ok = ok && ::fchmod(fd, mode) == 0;
        // close is evaluated before ok, so the descriptor is closed even after a failed write.
        ok = (::close(fd) == 0) && ok;
        ok = ok && std::rename(temp.c_str(), path.c_str()) == 0;
        // On any failure the temporary file is removed and the original file is left as it was.
        if (!ok)
            std::remove(temp.c_str());
        return ok;
    }

    // [begin, end) of the section's lines after its header; begin == npos when it is missing.
    std::pair<std::size_t, std::size_t> Section(std::wstring_view name) const
    {
        // Only the first header matching name counts; any later header, including one with the
        // same name, ends the range.
        std::size_t begin = std::wstring::npos;
        for (std::size_t i = 0; i < mLines.size(); ++i) {
            std::wstring_view header;
            if (!SectionName(mLines[i].text, header))
                continue;
            if (begin != std::wstring::npos)
                return {begin, i};
            if (EqualIgnoringAsciiCase(header, name))
                begin = i + 1;
        }
        return {begin, mLines.size()};
    }

    // Returns the first line in the range whose text before its first '=' trims to key, with ASCII
    // case ignored. A missing section (first == npos) gives npos, because the loop never runs.
    std::size_t Key(std::pair<std::size_t, std::size_t> section, std::wstring_view key) const
    {
        for (std::size_t i = section.first; i < section.second; ++i) {
            const std::size_t equals = mLines[i].text.find(L'=');
            if (equals != std::wstring::npos &&
                EqualIgnoringAsciiCase(Trim(std::wstring_view(mLines[i].text).substr(0, equals)), key))
                return i;
        }
        return std::wstring::npos;
    }

    std::wstring Value(std::size_t line) const
    {
        const std::wstring& text = mLines[line].text;
        // Takes everything after the line's first '=' and trims it; a value wrapped in matching
        // quotes loses them, e.g. k = "a b" gives a b.
        std::wstring_view value = Trim(std::wstring_view(text).substr(text.find(L'=') + 1));
        if (value.size() >= 2 && (value.front() == L'"' || value.front() == L'\'') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        return std::wstring(value);
    }

    void Set(std::wstring_view section, std::wstring_view key, std::wstring_view value)
    {
        const std::wstring line = std::wstring(key) + L"=" + std::wstring(value);
        auto range = Section(section);
        // A missing section is appended at the end of the file, with its header followed by the
        // key line.
        if (range.first == std::wstring::npos) {
            Insert(mLines.size(), L"[" + std::wstring(section) + L"]");
            Insert(mLines.size(), line);
            return;
        }
        const std::size_t existing = Key(range, key);
        if (existing != std::wstring::npos) {
            // The whole line is replaced with key=value in the caller's spelling, so its old
            // spacing is dropped, while its line end is kept.
            mLines[existing].bytes = Utf8FromWide(line);
            mLines[existing].text = line;
            return;
        }
        std::size_t at = range.second; // after the section's last non-blank line
        // Blank lines before the next header stay after the new key.
        while (at > range.first && Trim(mLines[at - 1].text).empty())
            --at;
        Insert(at, line);
    }

    void RemoveKey(std::wstring_view section, std::wstring_view key)
    {
        auto range = Section(section);
        if (range.first == std::wstring::npos)
            return;
        const std::size_t line = Key(range, key);
        // Only the first matching line is removed; later duplicates of the key stay.
        if (line != std::wstring::npos)
            mLines.erase(mLines.begin() + static_cast<std::ptrdiff_t>(line));
    }

    void RemoveSection(std::wstring_view section)
    {
        auto range = Section(section);
        // range.first - 1 is the header line, so the header and every line up to the next header
        // are removed.
        if (range.first != std::wstring::npos)
            mLines.erase(mLines.begin() + static_cast<std::ptrdiff_t>(range.first - 1),
                         mLines.begin() + static_cast<std::ptrdiff_t>(range.second));
    }

private:
    static bool SectionName(std::wstring_view line, std::wstring_view& name)
    {
        line = Trim(line);
        const std::size_t close = line.find(L']');
        // The line must start with '[' and contain ']'; anything after the first ']' is ignored.
        if (line.empty() || line.front() != L'[' || close == std::wstring_view::npos)
            return false;
        name = Trim(line.substr(1, close - 1));
        return true;
    }

    struct Line
    {
        std::string bytes; // as read, without the line end
        std::string end;   // "\r\n", "\n", "\r" or nothing on a last line
        std::wstring text; // the bytes decoded, for names and values
    };

    // A new line ends as the line before it does (CRLF in a file that has none); a last
    // line without an end, or ended by a bare CR, gets CRLF first.
    void Insert(std::size_t at, const std::wstring& text)
    {
        std::string end = "\r\n";
        // The previous line's end is fixed first, so that the new line does not run on from it
        // when the file is saved.
        if (at > 0 && (mLines[at - 1].end.empty() || mLines[at - 1].end == "\r"))
            mLines[at - 1].end = end;
        else if (at > 0)
            end = mLines[at - 1].end;
        mLines.insert(mLines.begin() + static_cast<std::ptrdiff_t>(at), Line{Utf8FromWide(text), end, text});
    }

    std::string mBom;
    std::vector<Line> mLines;
};
} // namespace

std::optional<std::wstring> ReadProfileValue(const std::string& linuxPath, std::wstring_view section,
                                             std::wstring_view key)
{
    // The same lock as writes, so a read never sees a file halfway through a Save.
    std::lock_guard<std::mutex> lock(ProfileLock());
    IniLines ini;
    // An unreadable file reads the same as a missing key; a missing file loads as empty and also
    // gives nullopt.
    if (!ini.Load(linuxPath))
        return std::nullopt;
    const std::size_t line = ini.Key(ini.Section(section), key);
    if (line == std::wstring::npos)
        return std::nullopt;
    return ini.Value(line);
}

bool WriteProfileValue(const std::string& linuxPath, std::wstring_view section, const wchar_t* key,
                       const wchar_t* value)
{
    std::lock_guard<std::mutex> lock(ProfileLock());
    IniLines ini;
    // A file that exists but cannot be read is never overwritten.
    if (!ini.Load(linuxPath))
        return false;
    // A null key removes the whole section, and a null value removes the key; otherwise the key is
    // set.
    if (!key)
        ini.RemoveSection(section);
    else if (!value)
        ini.RemoveKey(section, key);
    else
        ini.Set(section, key, value);
    return ini.Save(linuxPath);
}

unsigned int ParseProfileUInt(std::wstring_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == L'-' || text.front() == L'+')) {
        negative = text.front() == L'-';
        text.remove_prefix(1);
    }
    unsigned int base = 10;
    if (text.size() >= 2 && text[0] == L'0') {
        // OR with 0x20 lowers an ASCII capital, so 0X and 0x both select base 16; a 0 followed by
        // anything else stays base 10.
        const wchar_t prefix = text[1] | 0x20;
        base = prefix == L'x' ? 16 : prefix == L'o' ? 8 : prefix == L'b' ? 2 : 10;
        if (base != 10)
            text.remove_prefix(2);
    }
    unsigned int value = 0;
    for (wchar_t c : text) {
        unsigned int digit = 0;
        if (c >= L'0' && c <= L'9')
            digit = static_cast<unsigned int>(c - L'0');
        else if ((c | 0x20) >= L'a' && (c | 0x20) <= L'f')
            digit = static_cast<unsigned int>((c | 0x20) - L'a' + 10);
        else
            break;
        // Parsing stops at the first character that is not a digit of the base, so 12abc gives 12
        // and 0x1G gives 1.
        if (digit >= base)
            break;
        // Unsigned arithmetic wraps on overflow, modulo UINT_MAX + 1.
        value = value * base + digit;
    }
    // A minus sign negates in unsigned arithmetic, so -1 gives UINT_MAX.
    return negative ? 0u - value : value;
}
} // namespace Win32
