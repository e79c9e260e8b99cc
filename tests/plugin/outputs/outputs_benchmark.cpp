// The outputs' costs beside the plain work they stand on: copying a render result into its host bitmap
// against a memcpy of the same bytes, and writing and reading a 4096 x 4096 RGBA8 cache file against the
// same bytes written and read as a raw file. Run: build/release/bin/outputs_benchmark
#include "cache/CacheFile.h"
#include "outputs/PixelCopy.h"

#include <hostsdk/Bitmap.h>
#include <win32/Paths.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {
constexpr int kSide = 2048;

struct Source
{
    int format;
    int bytesPerPixel;
    const char* name;
};

const Source kSources[] = {
    {0x0C, 1, "L8"},       {0x1C, 2, "L16"},       {0x4C, 4, "L32F"},   {0x00, 4, "RGBA8"},
    {0x10, 8, "RGBA16"},   {0x40, 16, "RGBA32F"},  {0x50, 8, "RGBA16F"}, {0x5C, 2, "L16F"},
};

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
    const Source& source = kSources[state.range(0)];
    std::vector<unsigned char> pixels = Pixels(std::size_t(kSide) * kSide * source.bytesPerPixel);
    VorlaneTexture texture{};
    texture.buffer = pixels.data();
    texture.width = texture.height = kSide;
    texture.format = static_cast<std::uint8_t>(source.format);
    texture.channelOrder = 0xE4;
    BitmapInfo info;
    info.SetType(Vorlane::GetBitmapStorageType(source.format));
    info.SetWidth(kSide);
    info.SetHeight(kSide);
    Bitmap* bitmap = TheManager->Create(&info);
    for (auto _ : state)
        benchmark::DoNotOptimize(Vorlane::CopyPixels(texture, pixels.size(), *bitmap));
    bitmap->DeleteThis();
    state.SetLabel(source.name);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * pixels.size()));
}

// memcpy of the source's bytes into a buffer of the same size.
void MemcpySameBytes(benchmark::State& state)
{
    const Source& source = kSources[state.range(0)];
    std::vector<unsigned char> pixels = Pixels(std::size_t(kSide) * kSide * source.bytesPerPixel);
    std::vector<unsigned char> target(pixels.size());
    for (auto _ : state) {
        std::memcpy(target.data(), pixels.data(), pixels.size());
        benchmark::ClobberMemory();
    }
    state.SetLabel(source.name);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * pixels.size()));
}

class CacheFolder
{
public:
    CacheFolder() : mPath(std::filesystem::temp_directory_path() / "vorlane-outputs-benchmark")
    {
        std::filesystem::create_directories(mPath);
    }
    ~CacheFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }
    std::string File(const char* leaf) const { return (mPath / leaf).string(); }

private:
    std::filesystem::path mPath;
};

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
    const std::wstring path = Win32::WindowsPathFromLinux(folder.File("7.vorlanecache"));
    Vorlane::CacheFile::Record record;
    for (auto _ : state) {
        if (!Vorlane::CacheFile::Write(path, texture) ||
            Vorlane::CacheFile::Read(path, record) != Vorlane::CacheFile::ReadResult::Read)
            state.SkipWithError("the cache file did not round-trip");
        benchmark::DoNotOptimize(record.pixels.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * pixels.size() * 2));
}

void RawFileWriteRead(benchmark::State& state)
{
    CacheFolder folder;
    std::vector<unsigned char> pixels = Pixels(std::size_t(kCacheSide) * kCacheSide * 4);
    std::vector<unsigned char> back;
    const std::string path = folder.File("raw");
    for (auto _ : state) {
        FILE* out = std::fopen(path.c_str(), "wb");
        std::fwrite(pixels.data(), 1, pixels.size(), out);
        std::fclose(out);
        FILE* in = std::fopen(path.c_str(), "rb");
        back.resize(pixels.size());
        if (std::fread(back.data(), 1, back.size(), in) != back.size())
            state.SkipWithError("the raw file did not round-trip");
        std::fclose(in);
        benchmark::DoNotOptimize(back.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * pixels.size() * 2));
}
} // namespace

BENCHMARK(MemcpySameBytes)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);
BENCHMARK(CopyIntoBitmap)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);
BENCHMARK(RawFileWriteRead)->Unit(benchmark::kMillisecond);
BENCHMARK(CacheFileWriteRead)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
