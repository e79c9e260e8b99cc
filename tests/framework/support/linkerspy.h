#pragma once
// Stands between the framework and the linker library in this test program: counts
// the context and handle calls and can make their creation fail. Everything else
// reaches the real linker.

namespace QuendraTest {

struct LinkerSpy
{
    int mContextInits = 0;
    int mContextReleases = 0;
    int mHandleInits = 0;
    int mHandleReleases = 0;
    bool mFailContextInit = false;
    bool mFailHandleInit = false;
};

// Installed for the lifetime of the object; counts start at zero.
class ScopedLinkerSpy
{
public:
    ScopedLinkerSpy();
    ~ScopedLinkerSpy();
    LinkerSpy& operator*() const;
    LinkerSpy* operator->() const { return &**this; }
};

} // namespace QuendraTest
