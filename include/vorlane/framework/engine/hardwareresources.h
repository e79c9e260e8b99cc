#pragma once
// The hardware block the engine receives, made from the resource limits.

#include <vorlane/framework/resourcelimits.h>

#include <cstdint>

namespace Quendra {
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
