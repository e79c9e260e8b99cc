#pragma once
// What the script listener shows, for the host application and tests. Thread-safe.
#include <string>

namespace HostCore {
// Everything printed to the listener since the text was last taken; taking it clears it.
std::wstring TakeListenerText();
} // namespace HostCore
