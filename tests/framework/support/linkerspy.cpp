/*
 * Defines the four linker context and handle functions in the test program itself, so the
 * framework's calls reach them before the linker library's own. Each one counts into the installed
 * LinkerSpy, makes creation fail when asked, and otherwise forwards to the next definition found
 * through dlsym(RTLD_NEXT). ScopedLinkerSpy installs a zeroed spy in one global for its lifetime;
 * with no spy installed the functions only forward. A failed creation writes a sentinel pointer
 * into its out parameter. The release functions recognize that sentinel and return 5 without
 * forwarding, so releasing whatever creation handed back never reaches the real library with it.
 */
#include "linkerspy.h"

#include <vorlane_linker.h>

#include <dlfcn.h>

namespace QuendraTest {

namespace {
// Null while no ScopedLinkerSpy is alive; every wrapper tests it before counting.
LinkerSpy* gSpy = nullptr;
LinkerSpy gInstalled;

// What a failed creation leaves in its out pointer: never to be released.
VorlaneLinkerContext* const gFailedContext = reinterpret_cast<VorlaneLinkerContext*>(0x1);
VorlaneLinkerHandle* const gFailedHandle = reinterpret_cast<VorlaneLinkerHandle*>(0x1);

// RTLD_NEXT searches the objects loaded after this one, so the lookup finds the library's
// definition rather than these wrappers.
template <typename Function> Function real(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}
} // namespace

ScopedLinkerSpy::ScopedLinkerSpy()
{
    // Resets counts and failure switches before the spy goes live, so each scope starts from zero.
    gInstalled = LinkerSpy();
    gSpy = &gInstalled;
}

ScopedLinkerSpy::~ScopedLinkerSpy()
{
    // Only uninstalls; gInstalled keeps its counts, and operator* still reads them.
    gSpy = nullptr;
}

LinkerSpy& ScopedLinkerSpy::operator*() const
{
    return gInstalled;
}

} // namespace QuendraTest

using QuendraTest::gSpy;

extern "C" {

VorlaneLinkerStatus vorlaneLinkerContextInit(VorlaneLinkerContext** context, unsigned int version,
                                             unsigned int engineId)
{
    if (gSpy) {
        ++gSpy->mContextInits;
        if (gSpy->mFailContextInit) {
            *context = QuendraTest::gFailedContext;
            return 5;
        }
    }
    // Resolved once, on the first call that gets this far; later calls reuse the pointer.
    static const auto forward =
        QuendraTest::real<decltype(&vorlaneLinkerContextInit)>("vorlaneLinkerContextInit");
    return forward(context, version, engineId);
}

VorlaneLinkerStatus vorlaneLinkerContextRelease(VorlaneLinkerContext* context)
{
    if (gSpy)
        ++gSpy->mContextReleases;
    if (context == QuendraTest::gFailedContext)
        return 5;
    static const auto forward =
        QuendraTest::real<decltype(&vorlaneLinkerContextRelease)>("vorlaneLinkerContextRelease");
    return forward(context);
}

VorlaneLinkerStatus vorlaneLinkerHandleInit(VorlaneLinkerHandle** handle, VorlaneLinkerContext* context)
{
    if (gSpy) {
        ++gSpy->mHandleInits;
        if (gSpy->mFailHandleInit) {
            *handle = QuendraTest::gFailedHandle;
            return 5;
        }
    }
    static const auto forward =
        QuendraTest::real<decltype(&vorlaneLinkerHandleInit)>("vorlaneLinkerHandleInit");
    return forward(handle, context);
}

VorlaneLinkerStatus vorlaneLinkerHandleRelease(VorlaneLinkerHandle* handle)
{
    if (gSpy)
        ++gSpy->mHandleReleases;
    if (handle == QuendraTest::gFailedHandle)
        return 5;
    static const auto forward =
        QuendraTest::real<decltype(&vorlaneLinkerHandleRelease)>("vorlaneLinkerHandleRelease");
    return forward(handle);
}
}
