#pragma once
// The plug-in's six user settings for the whole host process, a plain record copied by value.
#include <cstdint>

namespace Vorlane {
// The engine fields' values; any other value names no engine (LibInitialize then loads none).
constexpr std::int32_t kEngineCPU = 0;
constexpr std::int32_t kEngineGPU = 1;

struct VorlaneSettings
{
    // Both engine fields kEngineGPU, memory 1024 MB, 32 cores.
    VorlaneSettings();
    // Both engine fields the given engine, memory 1024 MB, 32 cores.
    explicit VorlaneSettings(std::int32_t initialEngine);
    VorlaneSettings(const VorlaneSettings&) = default;

    // Copies every field except mInitialEngineType, which must already be the same (else a host
    // assertion report; the other fields are copied all the same).
    VorlaneSettings& operator=(const VorlaneSettings& that);

    std::int32_t mEngineType;        // the engine of the next start; written to the ini file
    std::int32_t mInitialEngineType; // the engine of this process, read at start-up
    std::uint64_t mMemoryBudget;     // megabytes
    std::uint64_t mCoreCount;
    std::int32_t mGlobalX = 512; // default output size of newly loaded packages (the ini defaults)
    std::int32_t mGlobalY = 512;
    bool mLockResolution = true;
};
} // namespace Vorlane
