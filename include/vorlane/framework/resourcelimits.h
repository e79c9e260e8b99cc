#pragma once
// The engine's resource limits: its memory budget and how many CPU cores it may use.

#include <cstdint>

namespace Quendra {

struct ResourceLimits
{
    std::uint64_t mMemoryBudget = 0; // bytes
    std::uint64_t mCpuCores = 0;     // cores the engine may use; 0 counts as 1
};

} // namespace Quendra
