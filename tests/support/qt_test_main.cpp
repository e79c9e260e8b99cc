// The main of GoogleTest executables that drive widgets: the host's Qt side (its application on the
// offscreen platform, its shortcuts) lives for the whole run.
#include <hostqt/QtHost.h>

#include <gtest/gtest.h>

#include <cstdlib>

HostQt::QtHost* gQtHost = nullptr;

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    HostQt::QtHost host;
    gQtHost = &host;
    const int result = RUN_ALL_TESTS();
    gQtHost = nullptr;
    return result;
}
