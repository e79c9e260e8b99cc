#pragma once
// Texts the plug-in decodes itself. The byte/wide conventions of host text are HostText's.
#include <hostsdk/HostText.h>

#include <string>
#include <string_view>

// UTF-8 bytes as host text: 16-bit units as on Windows, a character beyond U+FFFF as a surrogate pair. A
// byte sequence that is not UTF-8 gives U+FFFD in its place.
std::wstring DecodeUtf8(std::string_view bytes);

// Host text as UTF-8, surrogate pairs joined; for messages that name paths and the like.
std::string EncodeUtf8(std::wstring_view text);
