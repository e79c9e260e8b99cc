// The outputs' costs beside the plain work they stand on: copying a render result into its host bitmap
// against a memcpy of the same bytes and against the plain code of each conversion; writing and reading a
// 4096 x 4096 RGBA8 cache file against the same bytes written and read as a raw file; baking a 2048 x 2048
// RGBA8 output to PNG (the bitmap written through the host's image output) against Qt's PNG encoder writing
// the same image alone. Run: build/release/bin/outputs_benchmark
#include "cache/CacheFile.h"
#include "outputs/PixelCopy.h"

#include <hostsdk/Bitmap.h>
#include <win32/Paths.h>

#include <QImage>
#include <QImageWriter>
#include <benchmark/benchmark.h>

#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {
// Side of the square images for the copy and conversion benchmarks: 2048 × 2048 = 4,194,304
// pixels, so the RGBA32F source alone is 67,108,864 bytes.
constexpr int kSide = 2048;

// A texture format code, its bytes per pixel and the label shown in the results. The benchmark
// argument is the index into kSources.
struct Source
{
    int format;
    int bytesPerPixel;
    const char* name;
};

// Eight entries, matching DenseRange(0, 7) of the copy and memcpy benchmarks; their order fixes
// each argument's number.
const Source kSources[] = {
    {0x0C, 1, "L8"},     {0x1C, 2, "L16"},      {0x4C, 4, "L32F"},    {0x00, 4, "RGBA8"},
    {0x10, 8, "RGBA16"}, {0x40, 16, "RGBA32F"}, {0x50, 8, "RGBA16F"}, {0x5C, 2, "L16F"},
};

// Fills the buffer with a repeating pattern that is not constant: (i × 131) >> 3 kept as a byte
// gives 0, 16, 32, 49 for i = 0 to 3.
std::vector<unsigned char> Pixels(std::size_t bytes)
{
    std::vector<unsigned char> pixels(bytes);
    for (std::size_t i = 0; i < bytes; ++i)
        pixels[i] = static_cast<unsigned char>(i * 131 >> 3);
    return pixels;
}

// The copy into a bitmap of the storage type the format is shown with.
void CopyIntoBitmap(benchmark::State& state)
{
    // state.range(0) is the DenseRange argument, here an index into kSources.
    const Source& source = kSources[state.range(0)];
    std::vector<unsigned char> pixels = Pixels(std::size_t(kSide) * kSide * source.bytesPerPixel);
    VorlaneTexture texture{};
    texture.buffer = pixels.data();
    texture.width = texture.height = kSide;
    texture.format = static_cast<std::uint8_t>(source.format);
    texture.channelOrder = 0xE4;
    BitmapInfo info;
    // The bitmap's storage type comes from the same function the plug-in uses, so each format
    // lands in the storage it is shown with.
    info.SetType(Vorlane::GetBitmapStorageType(source.format));
    info.SetWidth(kSide);
    info.SetHeight(kSide);
    // Created once, outside the timed loop, so only the copy is measured; it is freed with
    // DeleteThis after the loop.
    Bitmap* bitmap = TheManager->Create(&info);
    for (auto _ : state)
        benchmark::DoNotOptimize(Vorlane::CopyPixels(texture, pixels.size(), *bitmap));
    bitmap->DeleteThis();
    state.SetLabel(source.name);
    // Throughput counts source bytes, the same measure as MemcpySameBytes, so the two compare
    // directly.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * pixels.size()));
}

// memcpy of the source's bytes into a buffer of the same size.
void MemcpySameBytes(benchmark::State& state)
{
    const Source& source = kSources[state.range(0)];
    std::vector<unsigned char> pixels = Pixels(std::size_t(kSide) * kSide * source.bytesPerPixel);
    // The target is allocated before the timed loop, so only the memcpy is measured.
    std::vector<unsigned char> target(pixels.size());
    for (auto _ : state) {
        std::memcpy(target.data(), pixels.data(), pixels.size());
        // ClobberMemory makes the copied bytes count as observed, so the memcpy cannot be removed.
        benchmark::ClobberMemory();
    }
    state.SetLabel(source.name);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * pixels.size()));
}

// The plain code each conversion is held to, written here on its own: for 8-bit RGBA into 24-bit RGB a loop
// of 16-byte shuffles (SSSE3) and a loop of byte copies; for half-float RGBA into 5-5-5 a loop over a table
// of every half's top 5 bits; for half-float grey into 16-bit grey a loop of the CPU's half-float
// conversion (F16C), clamped, scaled and packed. Each writes a buffer of the storage's size.
__attribute__((target("ssse3"))) void ShuffleLoop(const unsigned char* in, unsigned char* out,
                                                  std::size_t pixels)
{
    // Picks bytes 0–2, 4–6, 8–10 and 12–14, the red, green and blue of four RGBA pixels, into the
    // first 12 output bytes; the −1 entries write zeros to the last four.
    const __m128i shuffle = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    // Each step reads four pixels (16 bytes) and stores 16 bytes but advances the output by only
    // 12. The four zero bytes are overwritten by the next step, and the target's 16 spare bytes
    // take the last store's overrun.
    for (std::size_t i = 0; i + 6 <= pixels; i += 4, in += 16, out += 12)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                         _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in)), shuffle));
}

// The same RGBA8 to RGB conversion one byte at a time, dropping alpha.
void ByteLoop(const unsigned char* in, unsigned char* out, std::size_t pixels)
{
    for (std::size_t i = 0; i < pixels; ++i, in += 4, out += 3) {
        out[0] = in[0];
        out[1] = in[1];
        out[2] = in[2];
    }
}

// For each of the 65,536 half-float bit patterns, holds the top 5 bits of that value as a 16-bit
// unsigned level.
std::vector<std::uint8_t> FivesTable()
{
    std::vector<std::uint8_t> table(65536);
    for (std::uint32_t h = 0; h < table.size(); ++h) {
        // The exponent is bits 10–14 and the mantissa bits 0–9. A zero exponent is subnormal
        // (mantissa · 2^−24); otherwise the value is (mantissa + 1024) · 2^(exponent − 25). For
        // example, 0x3800 has exponent 14 and gives 1024 · 2^−11 = 0.5.
        const int exponent = (h >> 10) & 0x1F, mantissa = h & 0x3FF;
        float f = exponent == 0 ? std::ldexp(float(mantissa), -24)
                                : std::ldexp(float(mantissa + 1024), exponent - 25);
        // Negative values and NaNs become 0, and positive infinity becomes 1.
        if ((h & 0x8000) || exponent == 0x1F)
            f = (h & 0x8000) || mantissa ? 0.0f : 1.0f;
        // Clamps to 1, scales to 0–65535 with rounding and keeps bits 11–15: 0.5 gives 32768,
        // which becomes 16, and 1.0 gives 65535, which becomes 31.
        table[h] =
            static_cast<std::uint8_t>(static_cast<std::uint16_t>(std::min(f, 1.0f) * 65535.0f + 0.5f) >> 11);
    }
    return table;
}

// Reads four halves per pixel and packs red, green and blue as 5-5-5 with red in bits 10–14; alpha
// is skipped.
void TableLoop(const std::uint16_t* in, std::uint16_t* out, std::size_t pixels, const std::uint8_t* fives)
{
    for (std::size_t i = 0; i < pixels; ++i, in += 4)
        out[i] = static_cast<std::uint16_t>(fives[in[0]] << 10 | fives[in[1]] << 5 | fives[in[2]]);
}

// Converts eight halves per step with F16C, clamps them to [0, 1], scales them to 65535 and adds
// 0.5 before truncating, which rounds. Values past the last full group of eight are not converted;
// 2048 × 2048 is a multiple of eight, so none are left here.
__attribute__((target("avx,f16c"))) void HardwareLoop(const std::uint16_t* in, std::uint16_t* out,
                                                      std::size_t values)
{
    for (std::size_t i = 0; i + 8 <= values; i += 8) {
        const __m256 f = _mm256_cvtph_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i)));
        const __m256 unit = _mm256_min_ps(_mm256_max_ps(f, _mm256_setzero_ps()), _mm256_set1_ps(1.0f));
        const __m256i w = _mm256_cvttps_epi32(
            _mm256_add_ps(_mm256_mul_ps(unit, _mm256_set1_ps(65535.0f)), _mm256_set1_ps(0.5f)));
        // The low and high 128-bit halves are packed with unsigned saturation into eight 16-bit
        // words in their original order.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                         _mm_packus_epi32(_mm256_castsi256_si128(w), _mm256_extractf128_si256(w, 1)));
    }
}

// Argument 0 runs the shuffle loop, 1 the byte loop, 2 the table loop and 3 the F16C loop.
void PlainConversion(benchmark::State& state)
{
    const std::size_t pixels = std::size_t(kSide) * kSide;
    const int which = static_cast<int>(state.range(0));
    const bool rgba8 = which <= 1;
    // The source takes 4 bytes per pixel for RGBA8, 8 for RGBA16F and 2 for L16F. For argument 2
    // that is 4,194,304 × 8 = 33,554,432 bytes.
    std::vector<unsigned char> source = Pixels(pixels * (rgba8 ? 4 : which == 2 ? 8 : 2));
    // RGB output takes 3 bytes per pixel and 16-bit output 2; the extra 16 bytes take the shuffle
    // loop's last store.
    std::vector<unsigned char> target(pixels * (rgba8 ? 3 : 2) + 16);
    // The table is built outside the timed loop, for every argument, so the table loop's time
    // holds only the lookups.
    const std::vector<std::uint8_t> fives = FivesTable();
    // The same buffers seen as 16-bit words for the half-float loops.
    const auto* halves = reinterpret_cast<const std::uint16_t*>(source.data());
    auto* words = reinterpret_cast<std::uint16_t*>(target.data());
    for (auto _ : state) {
        switch (which) {
        case 0: ShuffleLoop(source.data(), target.data(), pixels); break;
        case 1: ByteLoop(source.data(), target.data(), pixels); break;
        case 2: TableLoop(halves, words, pixels, fives.data()); break;
        default: HardwareLoop(halves, words, pixels); break;
        }
        benchmark::ClobberMemory();
    }
    static const char* const kNames[] = {"RGBA8 16-byte shuffle loop", "RGBA8 byte loop",
                                         "RGBA16F 5-bit table loop", "L16F F16C loop"};
    state.SetLabel(kNames[which]);
    // Throughput counts source bytes, matching the copy benchmarks.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * source.size()));
}

// Creates a fixed-name folder under the system temp directory and removes it with all its contents
// when destroyed. Every instance uses the same path.
class CacheFolder
{
public:
    CacheFolder() : mPath(std::filesystem::temp_directory_path() / "vorlane-outputs-benchmark")
    {
        std::filesystem::create_directories(mPath);
    }
    ~CacheFolder()
    {
        // The error_code overload keeps remove_all from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }
    std::string File(const char* leaf) const { return (mPath / leaf).string(); }

private:
    std::filesystem::path mPath;
};

// 4096 × 4096 RGBA8 makes a 67,108,864-byte image.
constexpr int kCacheSide = 4096;

void CacheFileWriteRead(benchmark::State& state)
{
    CacheFolder folder;
    std::vector<unsigned char> pixels = Pixels(std::size_t(kCacheSide) * kCacheSide * 4);
    VorlaneTexture texture{};
    texture.buffer = pixels.data();
    texture.width = texture.height = kCacheSide;
    texture.format = 0x00;
    texture.channelOrder = 0xE4;
    // The cache API takes a Windows-style wide path, so the Linux temp path is converted first.
    const std::wstring path = Win32::WindowsPathFromLinux(folder.File("7.vorlanecache"));
    Vorlane::CacheFile::Record record;
    for (auto _ : state) {
        // Each iteration writes the whole file and reads it back. A failed write, or a read that
        // does not return Read, marks the run as errored.
        if (!Vorlane::CacheFile::Write(path, texture) ||
            Vorlane::CacheFile::Read(path, record) != Vorlane::CacheFile::ReadResult::Read)
            state.SkipWithError("the cache file did not round-trip");
        benchmark::DoNotOptimize(record.pixels.data());
    }
    // Counted twice because each iteration both writes and reads every byte, the same as the
    // raw-file benchmark.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * pixels.size() * 2));
}

void RawFileWriteRead(benchmark::State& state)
{
    CacheFolder folder;
    std::vector<unsigned char> pixels = Pixels(std::size_t(kCacheSide) * kCacheSide * 4);
    std::vector<unsigned char> back;
    const std::string path = folder.File("raw");
    for (auto _ : state) {
        // The same bytes with plain stdio and no header, written and read back whole; only a short
        // read is reported.
        FILE* out = std::fopen(path.c_str(), "wb");
        std::fwrite(pixels.data(), 1, pixels.size(), out);
        std::fclose(out);
        FILE* in = std::fopen(path.c_str(), "rb");
        // Only the first resize allocates; later ones keep the same size.
        back.resize(pixels.size());
        if (std::fread(back.data(), 1, back.size(), in) != back.size())
            state.SkipWithError("the raw file did not round-trip");
        std::fclose(in);
        benchmark::DoNotOptimize(back.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * pixels.size() * 2));
}
constexpr int kBakeSide = 2048;

// An 8-bit RGBA output's bitmap with the render's pixels.
Bitmap* BakedBitmap()
{
    std::vector<unsigned char> pixels = Pixels(std::size_t(kBakeSide) * kBakeSide * 4);
    VorlaneTexture texture{};
    texture.buffer = pixels.data();
    texture.width = texture.height = kBakeSide;
    texture.format = 0x00;
    texture.channelOrder = 0xE4;
    BitmapInfo info;
    info.SetType(BMM_TRUE_32);
    info.SetWidth(kBakeSide);
    info.SetHeight(kBakeSide);
    Bitmap* bitmap = TheManager->Create(&info);
    Vorlane::CopyPixels(texture, pixels.size(), *bitmap);
    return bitmap;
}

void BakeToPng(benchmark::State& state)
{
    CacheFolder folder;
    Bitmap* bitmap = BakedBitmap();
    // A copy of the bitmap's own info, given a .PNG file name in the temp folder, describes the
    // output file.
    BitmapInfo info = bitmap->Storage()->bi;
    const std::wstring name = Win32::WindowsPathFromLinux(folder.File("map_Base Color.PNG"));
    info.SetName(name.c_str());
    for (auto _ : state) {
        // Each iteration opens, writes and closes the whole output file.
        if (bitmap->OpenOutput(&info) != BMMRES_SUCCESS || bitmap->Write(&info) != BMMRES_SUCCESS)
            state.SkipWithError("the bake failed");
        // Closed every iteration, even after a failure, so the next iteration can open it again.
        bitmap->Close(&info);
    }
    bitmap->DeleteThis();
}

void QtPngEncoderAlone(benchmark::State& state)
{
    CacheFolder folder;
    // RGB888 without alpha, filled with the same pattern by taking three of every four source
    // bytes; writing through scanLine honours each row's own start.
    QImage image(kBakeSide, kBakeSide, QImage::Format_RGB888);
    const std::vector<unsigned char> pixels = Pixels(std::size_t(kBakeSide) * kBakeSide * 4);
    for (int y = 0; y < kBakeSide; ++y)
        for (int x = 0; x < kBakeSide; ++x)
            std::memcpy(image.scanLine(y) + 3 * x, &pixels[(std::size_t(y) * kBakeSide + x) * 4], 3);
    const QString path = QString::fromStdString(folder.File("encoder.png"));
    for (auto _ : state) {
        // A new writer per iteration writes the whole file each time.
        QImageWriter writer(path, "PNG");
        if (!writer.write(image))
            state.SkipWithError("the encoder failed");
    }
}
} // namespace

// Arguments 0–7 index kSources for the copy and memcpy benchmarks, and 0–3 choose the conversion
// loop; all times are reported in milliseconds.
BENCHMARK(MemcpySameBytes)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);
BENCHMARK(CopyIntoBitmap)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainConversion)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(RawFileWriteRead)->Unit(benchmark::kMillisecond);
BENCHMARK(CacheFileWriteRead)->Unit(benchmark::kMillisecond);
BENCHMARK(QtPngEncoderAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BakeToPng)->Unit(benchmark::kMillisecond);
// Supplies main, which runs every registered benchmark.
BENCHMARK_MAIN();
