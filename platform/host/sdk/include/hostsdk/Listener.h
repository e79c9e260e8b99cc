#pragma once
// The script listener: the window in which scripts and plug-ins print. Plug-ins print to the calling
// thread's current script output stream, which is the listener's (mputs, mprintf, or the listener's
// edit_stream). Text is kept as printed: no line end is added. Printing is thread-safe.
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
    // Formats as Windows' wide printf does: %s and %c take wide text, %hs and %hc narrow text. Returns the
    // number of characters printed, or -1 for a format that cannot be used.
    int printf(const MCHAR* format, ...);
    virtual void flush() {}
};

class Listener
{
public:
    CharStream* edit_stream = nullptr;
};

extern Listener* the_listener;

// Print to the calling thread's current script output stream.
void mputs(const MCHAR* text);
int mprintf(const MCHAR* format, ...);
