#pragma once
// The script listener: the window in which scripts and plug-ins print. Plug-ins print to the calling
// thread's current script output stream, which is the listener's. Text is kept as printed: no line end is
// added. Printing is thread-safe.
#include <hostsdk/HostText.h>

class CharStream
{
public:
    CharStream() = default;
    CharStream(const CharStream&) = delete;
    CharStream& operator=(const CharStream&) = delete;
    virtual ~CharStream() = default;

    // Null prints nothing.
    virtual void puts(const MCHAR* text) = 0;
};

// Prints to the calling thread's current script output stream.
void mputs(const MCHAR* text);
