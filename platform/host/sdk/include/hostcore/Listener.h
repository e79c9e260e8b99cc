#pragma once
// What the script listener shows, for the host application and tests. Thread-safe.
#include <ostream>
#include <string>

namespace HostCore {
// Everything printed to the listener since the text was last taken; taking it clears it.
std::wstring ListenerText();
std::wstring TakeListenerText();

// Also writes what is printed, as UTF-8, to out as it arrives (null: nowhere); the host application shows
// the listener in its own output this way. The stream must outlive the setting.
void EchoListenerTo(std::ostream* out);
} // namespace HostCore
