#pragma once
// The ini-file engine behind both sets of private-profile functions (Windows' and the host SDK's).
// Files are read as UTF-8 text (a byte-order mark is skipped) with CRLF or LF line ends; section and key
// names compare without regard to ASCII case; values are trimmed, and one pair of enclosing quotes is
// removed. A write changes only its own line and keeps every other byte; a new line ends as the line
// before it, CRLF in a new file.
// Every call reads the file afresh and a write replaces the file atomically; a process-wide lock
// serialises the calls. A file that exists but cannot be read, or is larger than kMaxProfileBytes, reads
// as missing and refuses writes, so that it is never replaced by a partial copy.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Win32 {
constexpr std::size_t kMaxProfileBytes = 16u << 20;

std::optional<std::wstring> ReadProfileValue(const std::string& linuxPath, std::wstring_view section,
                                             std::wstring_view key);
// value null removes the key; key null removes the section. False when the file cannot be read or written.
bool WriteProfileValue(const std::string& linuxPath, std::wstring_view section, const wchar_t* key,
                       const wchar_t* value);

// The integer reading of GetPrivateProfileIntW: leading blanks, a sign, a 0x, 0o or 0b prefix, digits up to
// the first other character, modulo 2^32; a negative number gives its two's complement.
unsigned int ParseProfileUInt(std::wstring_view text);
} // namespace Win32
