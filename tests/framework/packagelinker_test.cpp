// Packages loaded from archives through the linker library.
#include "linkerspy.h"

#include <vorlane/framework/packagedesc.h>

#include <gtest/gtest.h>

using namespace Quendra;
using QuendraTest::ScopedLinkerSpy;

// A failed context init leaves the package invalid with no link data. No handle or context was
// made, so none is released.
TEST(PackageFromArchive, FailedContextCreationReleasesNothing)
{
    ScopedLinkerSpy spy;
    spy->mFailContextInit = true;
    const char archive[] = "not looked at";
    PackageDesc package(archive, sizeof archive);
    EXPECT_FALSE(package.isValid());
    EXPECT_EQ(package.getLinkData(), nullptr);
    EXPECT_EQ(spy->mContextInits, 1);
    EXPECT_EQ(spy->mHandleInits, 0);
    EXPECT_EQ(spy->mHandleReleases, 0);
    EXPECT_EQ(spy->mContextReleases, 0);
}
