// The settings action opens a new dialog through the launcher the Qt UI installs, one per activation.
#include "menu/VorlaneMenu.h"
#include "menu/VorlaneSettingsDialogLauncher.h"

#include <gtest/gtest.h>

namespace {
int gOpened = 0;

TEST(SettingsAction, OpensANewDialogThroughTheInstalledLauncherEachTime)
{
    VorlaneMenu* menu = VorlaneMenu::GetInstance();
    EXPECT_EQ(menu->ExecuteAction(1), FALSE); // no UI: nothing opens
    Vorlane::InstallSettingsDialogLauncher([] { ++gOpened; });
    EXPECT_EQ(menu->ExecuteAction(1), TRUE);
    EXPECT_EQ(menu->ExecuteAction(1), TRUE);
    EXPECT_EQ(gOpened, 2);
    Vorlane::InstallSettingsDialogLauncher(nullptr);
    EXPECT_EQ(menu->ExecuteAction(1), FALSE);
    EXPECT_EQ(gOpened, 2);
}
} // namespace
