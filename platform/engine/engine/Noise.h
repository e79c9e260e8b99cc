// Deterministic, tileable noise: integer hashing and fractal value noise.
//
// Pure functions of their arguments (no tables, no state), so every thread and
// every run computes the same values.
#pragma once

#include <cstdint>

namespace Vrl {

std::uint32_t hashInts(std::int32_t x, std::int32_t y, std::uint32_t seed);
// A hash mapped to [0, 1).
float hash01(std::int32_t x, std::int32_t y, std::uint32_t seed);

// Fractal value noise over the unit tile, cellsX x cellsY cells at the first
// octave, each octave twice as fine and half as strong; wraps at the tile's edges.
// Result in [0, 1].
float fbm(float u, float v, std::int32_t cellsX, std::int32_t cellsY, std::int32_t octaves,
          std::uint32_t seed);

} // namespace Vrl
