/*
 * Builds the engine's hardware block from the resource limits.
 */
#include <vorlane/framework/engine/hardwareresources.h>

#include <cstring>

namespace Quendra {
namespace Details {

HardwareResources HardwareResources::fromLimits(const ResourceLimits& limits)
{
    HardwareResources block;
    // A core count of zero is treated as one.
    const std::uint64_t cores = limits.mCpuCores == 0 ? 1 : limits.mCpuCores;
    // The core flags are set from the core count onward; for example, 4 cores leave bytes 4 to 7
    // at 0 and set bytes 8 to 35 to 1.
    for (unsigned k = 0; k < CoreFlags; ++k)
        block.mBytes[4 + k] = k >= cores ? 1 : 0;
    const std::uint64_t memory = limits.mMemoryBudget | 0x4000;
    std::memcpy(block.mBytes + 72, &memory, sizeof memory);
    std::memcpy(block.mBytes + 80, &memory, sizeof memory);
    return block;
}

} // namespace Details
} // namespace Quendra
