/*
 * Hashes integer lattice points to floats in [0, 1), smooths between the four corners of each cell
 * into value noise that repeats every period cells, and sums halving octaves of it into normalised
 * fractal noise.
 */
#include "Noise.h"

#include <cmath>

namespace Vrl {

namespace {

std::int32_t wrap(std::int32_t i, std::int32_t period)
{
    // A true modulo: wrap(-1, 4) is 3, so lattice points past either edge reuse the hashes of the
    // opposite edge.
    const std::int32_t m = i % period;
    return m < 0 ? m + period : m;
}

float smooth(float t)
{
    // Smoothstep, 3t² - 2t³, has zero slope at 0 and 1, so cell borders show no creases.
    return t * t * (3 - 2 * t);
}

float valueNoise(float x, float y, std::int32_t periodX, std::int32_t periodY, std::uint32_t seed)
{
    const float fx = std::floor(x), fy = std::floor(y);
    const auto ix = std::int32_t(fx), iy = std::int32_t(fy);
    const float tx = smooth(x - fx), ty = smooth(y - fy);
    const std::int32_t x0 = wrap(ix, periodX), x1 = wrap(ix + 1, periodX);
    const std::int32_t y0 = wrap(iy, periodY), y1 = wrap(iy + 1, periodY);
    const float a = hash01(x0, y0, seed), b = hash01(x1, y0, seed);
    const float c = hash01(x0, y1, seed), d = hash01(x1, y1, seed);
    const float top = a + (b - a) * tx, bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

} // namespace

std::uint32_t hashInts(std::int32_t x, std::int32_t y, std::uint32_t seed)
{
    // Two rounds of a 32-bit avalanche finaliser over the packed arguments.
    std::uint32_t h = seed * 0x9E3779B9u ^ std::uint32_t(x) * 0x85EBCA6Bu ^ std::uint32_t(y) * 0xC2B2AE35u;
    for (int round = 0; round < 2; ++round) {
        h ^= h >> 16;
        h *= 0x7FEB352Du;
        h ^= h >> 15;
        h *= 0x846CA68Bu;
        h ^= h >> 16;
    }
    return h;
}

float hash01(std::int32_t x, std::int32_t y, std::uint32_t seed)
{
    // The top 24 bits fit a float's mantissa exactly, so the result is a multiple of 2^-24 and
    // never reaches 1.
    return float(hashInts(x, y, seed) >> 8) * (1.0f / 16777216.0f);
}

float fbm(float u, float v, std::int32_t cellsX, std::int32_t cellsY, std::int32_t octaves,
          std::uint32_t seed)
{
    float sum = 0, weight = 0, amplitude = 0.5f;
    // At least one cell per axis, so wrap never takes a modulo by zero.
    std::int32_t px = cellsX < 1 ? 1 : cellsX, py = cellsY < 1 ? 1 : cellsY;
    for (std::int32_t octave = 0; octave < octaves; ++octave) {
        // The seed moves with each octave, so octaves draw different hash values.
        sum += amplitude *
               valueNoise(u * float(px), v * float(py), px, py, seed + std::uint32_t(octave) * 7919u);
        weight += amplitude;
        amplitude *= 0.5f;
        if (px < (1 << 20))
            px *= 2;
        if (py < (1 << 20))
            py *= 2;
    }
    // Dividing by the summed amplitudes keeps the result in [0, 1]; three octaves divide by 0.875.
    // With no octaves the midpoint is returned.
    return weight > 0 ? sum / weight : 0.5f;
}

} // namespace Vrl
