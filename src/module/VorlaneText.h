#pragma once
// Text between the framework and the host. The framework holds text as UTF-8 bytes (descriptions, labels,
// identifiers, string inputs); the host and Qt hold it as characters. Every crossing of text goes through
// this pair, so that a text reads the same whichever way it came. HostText's byte-per-character conventions
// remain for bytes that are not text.
#include <hostsdk/HostText.h>

#include <string>
#include <string_view>

// UTF-8 bytes as host text: 16-bit units as on Windows, a character beyond U+FFFF as a surrogate pair. A
// byte sequence that is not UTF-8 gives U+FFFD in its place.
std::wstring DecodeUtf8(std::string_view bytes);

// Host text as UTF-8: a surrogate pair, or a character beyond U+FFFF held whole, becomes one character.
std::string EncodeUtf8(std::wstring_view text);

// Text a stored file holds: UTF-8, as it is written now; bytes that are not UTF-8 come from files written
// with one byte per character (up to U+00FF), and each is that character. Packages read by the same rule
// (Quendra::utf8Text).
std::wstring DecodeUtf8OrLatin1(std::string_view bytes);
