#pragma once
// The engine's resource limits and the hardware block they become.

#include <cstdint>

namespace Quendra {

struct ResourceLimits
{
    std::uint64_t mMemoryBudget = 0; // bytes
    std::uint64_t mCpuCores = 0;     // cores the engine may use; 0 counts as 1
};

namespace Details {

// The 112-byte block the engine receives: one disable flag per CPU core (bytes 4 to
// 35) and the memory budget, twice (bytes 72 and 80).
struct HardwareResources
{
    static constexpr unsigned CoreFlags = 32;

    std::uint8_t mBytes[112] = {};

    static HardwareResources fromLimits(const ResourceLimits& limits);
};

static_assert(sizeof(HardwareResources) == 112, "the engine reads 112 bytes");

} // namespace Details
} // namespace Quendra
