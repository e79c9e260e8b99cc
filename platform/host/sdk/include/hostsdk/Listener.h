#pragma once
// The script listener: the window where scripts, and plug-ins on their behalf, print for the user. A thread
// prints to its current script output stream, which here is always the listener's. Printing is
// thread-safe; the text is printed as it stands (no line end is added).
#include <hostsdk/HostText.h>

class CharStream
{
public:
    virtual ~CharStream() = default;
    virtual void puts(const MCHAR* text) = 0;
};

// The calling thread's current script output stream.
CharStream* CurrentScriptOutput();
// Prints to the calling thread's current script output stream.
void mputs(const MCHAR* text);

namespace HostCore {
// What the listener received since the last call.
std::wstring TakeListenerText();
} // namespace HostCore
