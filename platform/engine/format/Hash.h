// FNV-1a, 64-bit: a fixed, platform-independent fingerprint of bytes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Vrl {

constexpr std::uint64_t kHashSeed = 0xcbf29ce484222325ull;

inline std::uint64_t hashBytes(const void* bytes, std::size_t count, std::uint64_t hash = kHashSeed)
{
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    for (std::size_t i = 0; i < count; ++i)
        hash = (hash ^ p[i]) * 0x100000001b3ull;
    return hash;
}

} // namespace Vrl
