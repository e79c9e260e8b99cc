/*
 * Checks that the icon loader finds icons by path relative to the icons folder under the host
 * folder, and that it refuses missing files, folders, empty names, paths climbing out with "..",
 * and absolute paths even when the file exists.
 */
#include "test_support.h"

#include <hostcore/Host.h>
#include <hostsdk/qt/QtMaxIcons.h>

#include <QImage>
#include <gtest/gtest.h>

#include <filesystem>

namespace {
TEST(IconLoader, FindsIconsByRelativePathInTheHostsIconFolders)
{
    TempFolder host;
    // The host folder is saved here and restored at the end, since other code reads the same
    // setting.
    const std::string previous = HostCore::HostFolder();
    HostCore::SetHostFolder(host.Path());
    std::filesystem::create_directories(host.File("icons/Tools"));
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(QString::fromStdString(host.File("icons/Tools/Reset.png"))));
    ASSERT_TRUE(image.save(QString::fromStdString(host.File("outside.png"))));

    EXPECT_FALSE(MaxSDK::LoadMaxMultiResIcon("Tools/Reset.png").isNull());
    for (const char* name : {"Tools/Missing.png", "../outside.png", "", "Tools"})
        EXPECT_TRUE(MaxSDK::LoadMaxMultiResIcon(name).isNull()) << name;
    EXPECT_TRUE(MaxSDK::LoadMaxMultiResIcon(QString::fromStdString(host.File("outside.png"))).isNull())
        << "an absolute path reaches outside the icon folders";
    HostCore::SetHostFolder(previous);
}
} // namespace
