// The menu's settings action in the host application: the dialog it opens is set and applied as a user
// would, the host writes the settings to its ini file as it ends, and a restarted host opens the dialog on
// them.
#include "host_process.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {
// Runs action 1 first, so the settings dialog is open before any given command runs; each command
// then becomes its own -e argument, in order.
HostRun RunWithSettingsDialog(const TempFolder& install, std::vector<std::string> commands)
{
    std::vector<std::string> arguments{"--host-dir",     install.Path(), "--plugin",
                                       PLUGIN_2019_PATH, "-e",           "action VorlaneActionTable 1"};
    for (std::string& command : commands) {
        arguments.push_back("-e");
        arguments.push_back(std::move(command));
    }
    return RunHost(VORLANE_HOST_PATH, arguments);
}

TEST(SettingsDialogInTheHost, OpensFromTheMenuAndARestartedHostShowsWhatWasApplied)
{
    TempFolder install;
    // The first run sets three controls, clicks Apply, pumps messages and lists the dialogs again.
    const HostRun first = RunWithSettingsDialog(
        install, {"dialogs", "dialog-set \"Vorlane Settings\" cpuCoreSlider 6",
                  "dialog-set \"Vorlane Settings\" importOutputSizeComboX 1024",
                  "dialog-set \"Vorlane Settings\" memBudgetSlider 512",
                  "dialog-set \"Vorlane Settings\" applyButton click", "pump", "dialogs"});
    ASSERT_EQ(first.status, 0) << first.out << first.err;
    EXPECT_NE(
        first.out.find("action 0x1ffb33e0 1 answered TRUE\nwindow \"Vorlane Settings\" VorlaneSettingsDlg\n"),
        std::string::npos)
        << first.out;
    EXPECT_EQ(first.out.find("window \"Vorlane Settings\"", first.out.find("applyButton")), std::string::npos)
        << "Apply closed the dialog\n"
        << first.out;
    // Only X was set to 1024. Y reading 1024 too, with LockResolution=1, shows the lock carried
    // the value across; the ini lines end in CRLF.
    EXPECT_NE(ReadFile(install.File("plugcfg/Vorlane2.ini"))
                  .find("Memory=512\r\nCoreCount=6\r\nGlobalX=1024\r\nGlobalY=1024\r\nLockResolution=1\r\n"),
              std::string::npos)
        << "the lock moved Y along";

    const std::string shot = install.File("settings.png");
    // The second run uses the same install folder, so it starts from the ini the first run wrote:
    // it reads two controls back and saves a screenshot.
    const HostRun restarted =
        RunWithSettingsDialog(install, {"dialog-get \"Vorlane Settings\" cpuCoreSlider",
                                        "dialog-get \"Vorlane Settings\" importOutputSizeComboY",
                                        "dialog-shot \"Vorlane Settings\" " + shot});
    ASSERT_EQ(restarted.status, 0) << restarted.out << restarted.err;
    EXPECT_NE(restarted.out.find("\"Vorlane Settings\" cpuCoreSlider = 6\n"
                                 "\"Vorlane Settings\" importOutputSizeComboY = 1024\n"),
              std::string::npos)
        << restarted.out;
    const QImage image(QString::fromStdString(shot));
    // Only the width is checked, and only against a lower bound.
    EXPECT_GE(image.width(), 600) << "the dialog's minimum width";
}
} // namespace
