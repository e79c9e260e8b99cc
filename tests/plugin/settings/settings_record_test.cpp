// The settings record and the map descriptor's interface list, tested inside the test process.
#include "module/VorlaneTexMapClassDesc.h"
#include "settings/VorlaneSettings.h"

#include <gtest/gtest.h>
#include <hostcore/AssertionLog.h>

namespace {
using Vorlane::VorlaneSettings;

TEST(VorlaneSettings, ConstructorsSetEveryField)
{
    const VorlaneSettings gpu;
    EXPECT_EQ(gpu.mEngineType, 1);
    EXPECT_EQ(gpu.mInitialEngineType, 1);
    EXPECT_EQ(gpu.mMemoryBudget, 1024u);
    EXPECT_EQ(gpu.mCoreCount, 32u);
    EXPECT_EQ(gpu.mGlobalX, 512);
    EXPECT_EQ(gpu.mGlobalY, 512);
    EXPECT_TRUE(gpu.mLockResolution);

    const VorlaneSettings cpu(0);
    EXPECT_EQ(cpu.mEngineType, 0);
    EXPECT_EQ(cpu.mInitialEngineType, 0);
    EXPECT_EQ(cpu.mMemoryBudget, 1024u);
    EXPECT_EQ(cpu.mGlobalX, 512);
    EXPECT_EQ(cpu.mGlobalY, 512);
    EXPECT_TRUE(cpu.mLockResolution);
}

TEST(VorlaneSettings, AssignmentKeepsTheStartUpEngine)
{
    HostCore::TakeAssertionReports();
    VorlaneSettings edited(1);
    edited.mEngineType = 0;
    edited.mMemoryBudget = 4096;
    edited.mCoreCount = 6;
    edited.mGlobalX = 2048;
    edited.mGlobalY = 256;
    edited.mLockResolution = false;

    VorlaneSettings same(1);
    same = edited;
    EXPECT_TRUE(HostCore::TakeAssertionReports().empty());
    EXPECT_EQ(same.mEngineType, 0);
    EXPECT_EQ(same.mInitialEngineType, 1);
    EXPECT_EQ(same.mMemoryBudget, 4096u);
    EXPECT_EQ(same.mCoreCount, 6u);
    EXPECT_EQ(same.mGlobalX, 2048);
    EXPECT_EQ(same.mGlobalY, 256);
    EXPECT_FALSE(same.mLockResolution);

    VorlaneSettings other(0);
    other = edited; // another start-up engine: reported, the rest copied all the same
    const auto reports = HostCore::TakeAssertionReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].expression, "this->mInitialEngineType == that.mInitialEngineType");
    EXPECT_EQ(reports[0].function, "Vorlane::VorlaneSettings::operator =");
    EXPECT_EQ(other.mInitialEngineType, 0);
    EXPECT_EQ(other.mMemoryBudget, 4096u);
}

TEST(VorlaneTexMapClassDesc, ListsEachInterfaceOnce)
{
    // A descriptor of its own: the module's one lists what the maps other tests made have offered.
    VorlaneTexMapClassDesc desc;
    ASSERT_EQ(desc.NumInterfaces(), 1); // the renderer-compatibility interface
    FPInterfaceDesc mapInterface(Interface_ID(0x06206eb1, 0x24444de2), L"IVorlaneTexMap", 0, &desc, FP_MIXIN);
    for (int map = 0; map < 3; ++map)
        desc.AddInterfaceOnce(&mapInterface);
    EXPECT_EQ(desc.NumInterfaces(), 2);
    EXPECT_EQ(desc.GetInterface(mapInterface.ID), &mapInterface);
}
} // namespace
