/*
 * Converts whole planes of pixels for the bitmap copy: 8-bit RGBA to RGB bytes, half floats to
 * 16-bit words, and half-float RGBA to 5-5-5 words. Each public entry point reads the cached CPU
 * feature probe and sends the plane either to an SSSE3 or F16C/AVX loop or to the matching Plain
 * loop. The vector loops pass their last, partial block to that same Plain loop. The Plain loops
 * and the scalar decoders index three shared tables of all 65536 half values, built on first use.
 */
#include "outputs/PixelLoops.h"

#include <cstring>
#include <memory>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>
#define VORLANE_X86 1
#endif

namespace Vorlane::PixelLoops {
namespace {
// Rebuilds the single-precision bits from the half's fields. Normal halves rebias the exponent by
// 127 - 15 = 112, so 0x3C00 (exponent 15) becomes exponent 127, which is 1.0. Subnormals start at
// exponent 113 and shift the mantissa left until its implicit bit 0x400 appears: 0x0001 shifts 10
// times, reaching exponent 103, which is 2^-24.
float DecodeHalf(std::uint16_t half)
{
    const std::uint32_t sign = static_cast<std::uint32_t>(half & 0x8000) << 16;
    std::uint32_t exponent = (half >> 10) & 0x1F;
    std::uint32_t mantissa = half & 0x3FF;
    std::uint32_t bits;
    if (exponent == 0x1F) { // infinity or NaN
        bits = sign | 0x7F800000 | (mantissa << 13);
    } else if (exponent != 0) {
        bits = sign | ((exponent + 112) << 23) | (mantissa << 13);
    } else if (mantissa == 0) {
        bits = sign;
    } else { // subnormal: normalise
        exponent = 113;
        while (!(mantissa & 0x400)) {
            mantissa <<= 1;
            --exponent;
        }
        bits = sign | (exponent << 23) | ((mantissa & 0x3FF) << 13);
    }
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::uint16_t WordFromUnit(float f)
{
    // NaN fails f > 0 and gives 0. For 0.5, 32767.5 + 0.5 truncates to 32768. Anything at or above
    // 1.0 gives 65535.
    return static_cast<std::uint16_t>((f > 0.0f ? (f < 1.0f ? f : 1.0f) : 0.0f) * 65535.0f + 0.5f);
}

// Every half float decoded, as a 16-bit channel and as its top 5 bits; built once.
struct Tables
{
    float floats[65536];
    std::uint16_t words[65536];
    std::uint8_t fives[65536];
};

// The tables are built on the heap inside a function-local static. The language runs that
// initialisation exactly once, even when first calls arrive concurrently, and later calls only
// read.
const Tables& HalfTables()
{
    static const std::unique_ptr<const Tables> tables = [] {
        auto built = std::make_unique<Tables>();
        for (std::uint32_t h = 0; h < 65536; ++h) {
            built->floats[h] = DecodeHalf(static_cast<std::uint16_t>(h));
            built->words[h] = WordFromUnit(built->floats[h]);
            // Keeping the top 5 bits of the word maps 65535 to 31 and 32768 to 16.
            built->fives[h] = static_cast<std::uint8_t>(built->words[h] >> 11);
        }
        return std::unique_ptr<const Tables>(std::move(built));
    }();
    return *tables;
}

// memcpy loads and stores accept unaligned addresses in the byte buffers.
std::uint16_t Load16(const unsigned char* p)
{
    std::uint16_t value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

void Store16(unsigned char* p, std::uint16_t value)
{
    std::memcpy(p, &value, sizeof value);
}

#ifdef VORLANE_X86
struct CpuFeatures
{
    bool ssse3 = false;
    bool f16c = false; // with AVX usable: the conversion's code uses 256-bit float registers
};

// CPUID leaf 1 supplies the feature bits; if it is unavailable, both flags stay false and every
// call takes the plain loops. XGETBV may run only when OSXSAVE is set, so the AVX test comes
// first. F16C also requires SSE4.1 because WordsOf8 packs with _mm_packus_epi32.
CpuFeatures DetectFeatures()
{
    CpuFeatures features;
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx))
        return features;
    features.ssse3 = (ecx & bit_SSSE3) != 0;
    const bool avx = (ecx & bit_AVX) && (ecx & bit_OSXSAVE);
    if (avx) {
        unsigned low = 0, high = 0;
        __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
        // The system saves the XMM and YMM registers.
        features.f16c = (low & 6) == 6 && (ecx & bit_F16C) && (ecx & bit_SSE4_1);
    }
    return features;
}

const CpuFeatures& Features()
{
    static const CpuFeatures features = DetectFeatures();
    return features;
}

__attribute__((target("ssse3"))) void RgbFromRgba8Shuffle(const unsigned char* in, unsigned char* out,
                                                          std::size_t pixels, int r, int g, int b)
{
    // Output byte 3p+k takes input byte 4p plus that channel's offset. The last four mask bytes
    // have the high bit set, so the shuffle writes zeros there. With r,g,b = 2,1,0 the mask begins
    // 2,1,0,6,5,4.
    alignas(16) signed char mask[16];
    for (int p = 0; p < 4; ++p) {
        mask[3 * p] = static_cast<signed char>(4 * p + r);
        mask[3 * p + 1] = static_cast<signed char>(4 * p + g);
        mask[3 * p + 2] = static_cast<signed char>(4 * p + b);
    }
    std::memset(mask + 12, 0x80, 4);
    const __m128i shuffle = _mm_load_si128(reinterpret_cast<const __m128i*>(mask));
    // The loop needs i + 6 <= pixels so that each store, ending at byte 3i + 16, stays within the
    // 3 x pixels output bytes. With 10 pixels, steps run at i = 0 and i = 4, and the plain loop
    // copies the last 2.
    std::size_t i = 0;
    // Each step stores 16 bytes of which 12 are pixels; the next step overwrites the other 4, and the last
    // pixels, where 16 bytes would pass the end, go through the plain loop.
    for (; i + 6 <= pixels; i += 4, in += 16, out += 12) {
        const __m128i source = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(source, shuffle));
    }
    Plain::RgbFromRgba8(in, out, pixels - i, r, g, b);
}

// Eight half floats as 16-bit channels, clamped and rounded as WordFromUnit does: the same multiply and add,
// no fused rounding; max with 0 first turns NaN into 0.
__attribute__((target("avx,f16c"))) inline __m128i WordsOf8(const unsigned char* in)
{
    // cvtph converts the eight halves to floats exactly. The truncating conversion after adding
    // 0.5 matches the cast in WordFromUnit, and packus saturates the 32-bit results to unsigned 16
    // bits.
    const __m256 values = _mm256_cvtph_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in)));
    const __m256 unit = _mm256_min_ps(_mm256_max_ps(values, _mm256_setzero_ps()), _mm256_set1_ps(1.0f));
    const __m256i words = _mm256_cvttps_epi32(
        _mm256_add_ps(_mm256_mul_ps(unit, _mm256_set1_ps(65535.0f)), _mm256_set1_ps(0.5f)));
    return _mm_packus_epi32(_mm256_castsi256_si128(words), _mm256_extractf128_si256(words, 1));
}

__attribute__((target("avx,f16c"))) void WordsFromHalvesF16c(const unsigned char* in, unsigned char* out,
                                                             std::size_t values)
{
    std::size_t i = 0;
    // Each step handles eight halves (16 bytes in and out); fewer than eight left over go through
    // the table loop.
    for (; i + 8 <= values; i += 8, in += 16, out += 16)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), WordsOf8(in));
    Plain::WordsFromHalves(in, out, values - i);
}

__attribute__((target("avx,f16c"))) void Rgb555FromHalvesF16c(const unsigned char* in, unsigned char* out,
                                                              std::size_t pixels, int r, int g, int b)
{
    // Per channel of a pixel, the weight that puts its 5 bits in place; the weights of a channel named twice
    // add up, as the bits of the plain loop's or do (31 x 1057 still fits 16 signed bits).
    alignas(16) std::int16_t weights[8] = {};
    for (int pixel = 0; pixel < 2; ++pixel) {
        weights[4 * pixel + r] += 1 << 10;
        weights[4 * pixel + g] += 1 << 5;
        weights[4 * pixel + b] += 1;
    }
    const __m128i weight = _mm_load_si128(reinterpret_cast<const __m128i*>(weights));
    std::size_t i = 0;
    // Each step reads four pixels of four halves (32 bytes) and writes four 16-bit words.
    for (; i + 4 <= pixels; i += 4, in += 32, out += 8) {
        const __m128i first = _mm_srli_epi16(WordsOf8(in), 11),
                      second = _mm_srli_epi16(WordsOf8(in + 16), 11);
        // After the shift, each word holds one 5-bit channel. madd multiplies by the weights and
        // adds neighbouring pairs, leaving two partial sums per pixel; hadd then adds those pairs,
        // giving one sum for each of four pixels. With r,g,b = 0,1,2 the weights are 1024, 32, 1,
        // 0, so a white pixel gives 31 x 1024 + 31 x 32 + 31 = 32767.
        const __m128i sums = _mm_hadd_epi32(_mm_madd_epi16(first, weight), _mm_madd_epi16(second, weight));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi32(sums, sums));
    }
    Plain::Rgb555FromHalves(in, out, pixels - i, r, g, b);
}
#endif
} // namespace

std::uint16_t WordFromHalf(std::uint16_t half)
{
    return HalfTables().words[half];
}

float FloatFromHalf(std::uint16_t half)
{
    return HalfTables().floats[half];
}

namespace Plain {
void RgbFromRgba8(const unsigned char* in, unsigned char* out, std::size_t pixels, int r, int g, int b)
{
    for (std::size_t i = 0; i < pixels; ++i, in += 4, out += 3) {
        out[0] = in[r];
        out[1] = in[g];
        out[2] = in[b];
    }
}

void WordsFromHalves(const unsigned char* in, unsigned char* out, std::size_t values)
{
    const std::uint16_t* words = HalfTables().words;
    for (std::size_t i = 0; i < values; ++i)
        Store16(out + 2 * i, words[Load16(in + 2 * i)]);
}

void Rgb555FromHalves(const unsigned char* in, unsigned char* out, std::size_t pixels, int r, int g, int b)
{
    const std::uint8_t* fives = HalfTables().fives;
    for (std::size_t i = 0; i < pixels; ++i, in += 8, out += 2) {
        // r, g and b count halves, so each byte offset is twice the index.
        const unsigned red = fives[Load16(in + 2 * r)], green = fives[Load16(in + 2 * g)],
                       blue = fives[Load16(in + 2 * b)];
        // A channel named twice ORs its bits into both positions.
        Store16(out, static_cast<std::uint16_t>(red << 10 | green << 5 | blue));
    }
}
} // namespace Plain

void RgbFromRgba8(const unsigned char* in, unsigned char* out, std::size_t pixels, int r, int g, int b)
{
#ifdef VORLANE_X86
    if (Features().ssse3)
        return RgbFromRgba8Shuffle(in, out, pixels, r, g, b);
#endif
    Plain::RgbFromRgba8(in, out, pixels, r, g, b);
}

void WordsFromHalves(const unsigned char* in, unsigned char* out, std::size_t values)
{
#ifdef VORLANE_X86
    if (Features().f16c)
        return WordsFromHalvesF16c(in, out, values);
#endif
    Plain::WordsFromHalves(in, out, values);
}

void Rgb555FromHalves(const unsigned char* in, unsigned char* out, std::size_t pixels, int r, int g, int b)
{
#ifdef VORLANE_X86
    if (Features().f16c)
        return Rgb555FromHalvesF16c(in, out, pixels, r, g, b);
#endif
    Plain::Rgb555FromHalves(in, out, pixels, r, g, b);
}

bool UsesShuffle()
{
#ifdef VORLANE_X86
    return Features().ssse3;
#else
    return false;
#endif
}

bool UsesHalfConversion()
{
#ifdef VORLANE_X86
    return Features().f16c;
#else
    return false;
#endif
}
} // namespace Vorlane::PixelLoops
