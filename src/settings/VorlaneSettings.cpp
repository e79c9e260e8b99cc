/*
 * Builds and assigns the settings record. A default record starts on the GPU engine.
 */
#include "settings/VorlaneSettings.h"

#include <hostsdk/Assert.h>

namespace Vorlane {
VorlaneSettings::VorlaneSettings() : VorlaneSettings(kEngineGPU) {}

VorlaneSettings::VorlaneSettings(std::int32_t initialEngine)
    : mEngineType(initialEngine), mInitialEngineType(initialEngine), mMemoryBudget(1024), mCoreCount(32)
{
}

VorlaneSettings& VorlaneSettings::operator=(const VorlaneSettings& that)
{
    // The start-up engine is fixed for the process, so it is never copied. A mismatch only
    // asserts, and the other fields are still copied.
    DbgAssert(this->mInitialEngineType == that.mInitialEngineType);
    mEngineType = that.mEngineType;
    mMemoryBudget = that.mMemoryBudget;
    mCoreCount = that.mCoreCount;
    mGlobalX = that.mGlobalX;
    mGlobalY = that.mGlobalY;
    mLockResolution = that.mLockResolution;
    return *this;
}
} // namespace Vorlane
