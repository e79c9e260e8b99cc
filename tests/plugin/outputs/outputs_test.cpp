// A map's output sub-maps with the engine's real renders: their pixels against the engine's own, the
// newest result after a synchronous render, outputs that go while results wait, the preview and its
// bitmap, channels and selectors.
#include "held_writes.h"
#include "map_fixture.h"

#include "cache/CacheFile.h"
#include "cache/VorlaneCache.h"
#include "module/VorlaneOutputClassDesc.h"
#include "outputs/PixelCopy.h"
#include "outputs/VorlaneOutput.h"

#include <vorlane/framework/graphinstance.h>
#include <vorlane/framework/outputinstance.h>

#include <hostcore/Bitmaps.h>
#include <hostcore/SceneFile.h>
#include <hostcore/Viewport.h>
#include <hostsdk/ClassDesc.h>
#include <hostsdk/MaxException.h>
#include <hostsdk/MultipleOutputChannels.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>

namespace {
// The engine's pixel of a cached record as floats: red, green, blue (grey for one channel).
struct Rgb
{
    float r, g, b;
};

// Decodes an IEEE half: exponent 0 is subnormal, 31 is infinity or NaN, and otherwise the value is
// (mantissa + 1024) · 2^(exponent − 25). For example, 0x3C00 has exponent 15 and gives 1024 ·
// 2^−10 = 1.0.
float Half(std::uint16_t h)
{
    const int exponent = (h >> 10) & 0x1F, mantissa = h & 0x3FF;
    const float sign = (h & 0x8000) ? -1.0f : 1.0f;
    if (exponent == 0)
        return sign * std::ldexp(static_cast<float>(mantissa), -24);
    if (exponent == 31)
        return mantissa ? NAN : sign * INFINITY;
    return sign * std::ldexp(static_cast<float>(mantissa + 1024), exponent - 25);
}

// Reads pixel index of the record by format, with 4, 1, 8, 2, 16, 4, 8 and 2 bytes per pixel in
// case order. Grey formats repeat their one value, and an unknown format gives NaNs so every
// comparison fails.
Rgb EnginePixel(const Vorlane::CacheFile::Record& record, std::size_t index)
{
    const unsigned char* p = record.pixels.data();
    auto word = [&](std::size_t at) {
        std::uint16_t v;
        // memcpy reads the value without needing the buffer to be aligned.
        std::memcpy(&v, p + at, 2);
        return v;
    };
    auto real = [&](std::size_t at) {
        float v;
        std::memcpy(&v, p + at, 4);
        return v;
    };
    // The 0x20 bit is masked off, so two formats that differ only in it are read alike.
    switch (record.format & ~0x20) {
    // 8-bit values are divided by 255 and 16-bit values by 65535; floats are taken as stored and
    // halves are decoded.
    case 0x00: return {p[4 * index] / 255.f, p[4 * index + 1] / 255.f, p[4 * index + 2] / 255.f};
    case 0x0C: return {p[index] / 255.f, p[index] / 255.f, p[index] / 255.f};
    case 0x10:
        return {word(8 * index) / 65535.f, word(8 * index + 2) / 65535.f, word(8 * index + 4) / 65535.f};
    case 0x1C: return {word(2 * index) / 65535.f, word(2 * index) / 65535.f, word(2 * index) / 65535.f};
    case 0x40: return {real(16 * index), real(16 * index + 4), real(16 * index + 8)};
    case 0x4C: return {real(4 * index), real(4 * index), real(4 * index)};
    case 0x50: return {Half(word(8 * index)), Half(word(8 * index + 2)), Half(word(8 * index + 4))};
    case 0x5C: return {Half(word(2 * index)), Half(word(2 * index)), Half(word(2 * index))};
    default: return {NAN, NAN, NAN};
    }
}

float Clamped(float v)
{
    // Clamps to [0, 1]; a NaN fails v > 0 and becomes 0.
    return v > 0 ? (v < 1 ? v : 1) : 0;
}

// Reads every row as 64-bit colours and hashes all the bytes together. Equal pixels always give
// equal digests within one run, so comparing digests compares the bitmaps.
std::string Digest(Bitmap* bitmap)
{
    std::string bytes;
    std::vector<BMM_Color_64> row(static_cast<std::size_t>(bitmap->Width()));
    for (int y = 0; y < bitmap->Height(); ++y) {
        bitmap->GetPixels(0, y, bitmap->Width(), row.data());
        bytes.append(reinterpret_cast<const char*>(row.data()), row.size() * sizeof(BMM_Color_64));
    }
    return std::to_string(std::hash<std::string>()(bytes));
}

class OutputsTest : public MapTest
{
protected:
    void SetUp() override
    {
        MapTest::SetUp();
        // Set after the base SetUp, so the size applies to every map the test then loads.
        Settings().mGlobalX = Settings().mGlobalY = 64; // small renders
    }
    void TearDown() override
    {
        // Tests that turn bitmap memory off leave the next test with it exposed again.
        HostCore::SetBitmapMemoryExposed(true);
        MapTest::TearDown();
    }
    VorlaneTexMap* Loaded(const std::string& sample, const std::wstring& name = L"map")
    {
        // The map is registered and named with the same name, which baking later uses for file
        // names.
        VorlaneTexMap* map = NewMap(name);
        map->SetName(MSTR(name));
        SetPackagePath(map, SamplePath(sample));
        Settle();
        Vorlane::CacheWriter::WaitForAllWrites(); // the tests read cache files
        return map;
    }
    // Returns the first output with that label, or null when none has it.
    static VorlaneOutput* Output(VorlaneTexMap* map, const std::wstring& label)
    {
        for (VorlaneOutput* output : map->GetVorlaneOutputs())
            if (output->GetOutputLabel() == label)
                return output;
        return nullptr;
    }
};

// Through both ways into a bitmap (exposed memory and PutPixels) and three samples, each output's
// bitmap is checked against the pixels in its cache file. The masked formats seen must cover all
// eight.
TEST_F(OutputsTest, EveryFormatReachesItsBitmapWithTheEnginesValues)
{
    std::set<int> formats;
    for (bool exposed : {true, false}) {
        HostCore::SetBitmapMemoryExposed(exposed);
        for (const char* sample : {"brick_wall", "wood_planks", "metal_plates"}) {
            SCOPED_TRACE(std::string(sample) + (exposed ? " through memory" : " through PutPixels"));
            VorlaneTexMap* map = Loaded(sample);
            ASSERT_FALSE(map->GetVorlaneOutputs().empty());
            for (VorlaneOutput* output : map->GetVorlaneOutputs()) {
                SCOPED_TRACE(output->GetOutputLabel().size());
                // The cache file holds the result's pixels as the engine laid them out.
                Vorlane::CacheFile::Record record;
                const std::wstring path = Vorlane::VorlaneCache::GetInstance().GetCacheFilePath(output);
                ASSERT_EQ(Vorlane::CacheFile::Read(path, record), Vorlane::CacheFile::ReadResult::Read);
                Bitmap* bitmap = output->GetOutputBitmap();
                ASSERT_EQ(bitmap->Width(), record.width);
                ASSERT_EQ(bitmap->Storage()->Type(), Vorlane::GetBitmapStorageType(record.format));
                const int storage = bitmap->Storage()->Type();
                // One 5-bit step for 16-bit storage, half an 8-bit step for the rounded 8-bit
                // storages, and one 16-bit step otherwise, each with 1e-6 of float slack. Float
                // storages must match exactly and unclamped; the others are compared with the
                // engine's value clamped to [0, 1].
                const float tolerance = storage == BMM_TRUE_16 ? 1 / 31.f + 1e-6f
                                        : (storage == BMM_TRUE_32 || storage == BMM_GRAY_8)
                                            ? 0.5f / 255 + 1e-6f
                                            : 1 / 65535.f + 1e-6f;
                const bool floats = storage == BMM_FLOAT_RGBA_32 || storage == BMM_FLOAT_GRAY_32;
                formats.insert(record.format & ~0x20);
                // Every third row and every fifth column are sampled.
                for (int y = 0; y < bitmap->Height(); y += 3) {
                    std::vector<BMM_Color_fl> row(static_cast<std::size_t>(bitmap->Width()));
                    bitmap->GetPixels(0, y, bitmap->Width(), row.data());
                    for (int x = 0; x < bitmap->Width(); x += 5) {
                        const Rgb engine =
                            EnginePixel(record, static_cast<std::size_t>(y) * record.width + x);
                        const BMM_Color_fl& shown = row[static_cast<std::size_t>(x)];
                        ASSERT_NEAR(shown.r, floats ? engine.r : Clamped(engine.r), floats ? 0 : tolerance)
                            << x << "," << y;
                        ASSERT_NEAR(shown.g, floats ? engine.g : Clamped(engine.g), floats ? 0 : tolerance);
                        ASSERT_NEAR(shown.b, floats ? engine.b : Clamped(engine.b), floats ? 0 : tolerance);
                    }
                }
            }
            // Each sample is loaded into a fresh map after the previous one is deleted and
            // settled.
            DeleteMap();
            Settle();
        }
    }
    EXPECT_EQ(formats, (std::set<int>{0x00, 0x0C, 0x10, 0x1C, 0x40, 0x4C, 0x50, 0x5C}))
        << "every format shown";
}

TEST_F(OutputsTest, ASynchronousRenderNeverShowsOlderPixels)
{
    VorlaneTexMap* map = Loaded("brick_wall");
    VorlaneOutput* base = Output(map, L"Base Color");
    ASSERT_NE(base, nullptr);
    // A queued render's results wait in the outputs, their tasks not yet run.
    SetSeed(map, 7);
    Renderer().flush();
    ASSERT_GT(HostCore::PendingMainThreadTasks(), 0u);
    // Then another seed, rendered synchronously.
    const FPValue seed(TYPE_INT_BR, 8);
    Quendra::InputInstanceBase* input = map->GetInputByIdentifier("$randomseed");
    // Seed 8 is set on the $randomseed input itself and then rendered at once, ahead of the
    // waiting tasks.
    map->GetVorlaneInput().SetInputFromFPValue(input, &seed);
    map->RenderSelectedGraphNow();
    const std::string newest = Digest(base->GetOutputBitmap());
    // When the stale seed-7 tasks run, the bitmap must keep seed 8's pixels.
    HostCore::RunMainThreadTasks(); // the queued render's tasks find nothing newer
    EXPECT_EQ(Digest(base->GetOutputBitmap()), newest);
    map->RenderSelectedGraphNow(); // seed 8 again, nothing waiting
    EXPECT_EQ(Digest(base->GetOutputBitmap()), newest);
}

// A material holds the Normal sub-map while the queued results wait. Clearing the outputs deletes
// it anyway, after the material lets it go. The map then shows no bitmap, and the waiting tasks
// later find no output to fill.
TEST_F(OutputsTest, OutputsClearedWhileResultsWaitAreNeverTouchedAgain)
{
    VorlaneTexMap* map = Loaded("brick_wall");
    Mtl* material = dynamic_cast<Mtl*>(
        static_cast<Animatable*>(CreateInstance(MATERIAL_CLASS_ID, Class_ID(0x7a3c0003, 0x00000001))));
    ASSERT_TRUE(mScene.Add(L"material", material));
    material->SetSubTexmap(0, Output(map, L"Normal")); // a material uses a sub-map
    // Keeps the handle so the deletion can be checked once the pointer is dead.
    const AnimHandle normal = Animatable::GetHandleByAnim(Output(map, L"Normal"));
    SetSeed(map, 3);
    Renderer().flush();
    ASSERT_GT(HostCore::PendingMainThreadTasks(), 0u);

    map->ClearVorlaneOutputs();
    EXPECT_EQ(Animatable::GetAnimByHandle(normal), nullptr) << "deleted although a material used it";
    EXPECT_EQ(material->GetSubTexmap(0), nullptr) << "the material let it go first";
    EXPECT_EQ(map->GetBitmap(0), nullptr) << "the map shows no deleted bitmap";
    ShadeContext sc;
    // With no output to show, the map answers (1, 0, 1, 1).
    EXPECT_EQ(map->EvalColor(sc), AColor(1, 0, 1, 1));
    HostCore::RunMainThreadTasks(); // tasks for outputs whose sub-maps went
    EXPECT_TRUE(map->GetVorlaneOutputs().empty());

    // Recreating gives the five outputs again, and the map's bitmap is Base Color's.
    map->CreateVorlaneOutputs(false);
    EXPECT_EQ(map->GetVorlaneOutputs().size(), 5u);
    EXPECT_EQ(map->GetBitmap(0), Output(map, L"Base Color")->GetOutputBitmap());
}

// With Height previewed, a new 128 × 32 output size replaces Height's bitmap. The map follows it,
// and a shaded point no longer gives the (1, 0, 1, 1) fallback.
TEST_F(OutputsTest, ThePreviewFollowsItsOutputToABitmapOfANewSize)
{
    VorlaneTexMap* map = Loaded("brick_wall");
    EXPECT_EQ(map->GetPreviewOutputName(), L"Base Color") << "baseColor first, no stored name";
    map->SetPreviewOutput(L"Height", Quendra::ChannelUsage_Unknown);
    VorlaneOutput* height = Output(map, L"Height");
    EXPECT_EQ(map->GetBitmap(0), height->GetOutputBitmap());
    map->GetVorlaneInput().SetOutputSize(128, 32);
    Settle();
    EXPECT_EQ(height->GetOutputBitmap()->Width(), 128);
    EXPECT_EQ(map->GetBitmap(0), height->GetOutputBitmap()) << "the map shows the new bitmap";
    ShadeContext sc;
    sc.SetPoint(Point3(0.5f, 0.5f, 0), Point3(), Point3(), 0);
    EXPECT_NE(map->EvalColor(sc), AColor(1, 0, 1, 1));
}

// The label is matched first and the usage only when no label matches; when neither matches, the
// preview is left as it was. A stored name no output has falls back, after a graph change, to Base
// Color.
TEST_F(OutputsTest, ThePreviewMatchesTheLabelBeforeTheUsage)
{
    VorlaneTexMap* map = Loaded("brick_wall");
    // Ambient Occlusion has usage "ambientOcclusion"; Base Color comes first with usage baseColor.
    map->SetPreviewOutput(L"Ambient Occlusion", Quendra::ChannelUsage_BaseColor);
    EXPECT_EQ(map->GetBitmap(0), Output(map, L"Ambient Occlusion")->GetOutputBitmap());
    map->SetPreviewOutput(L"No Such Output", Quendra::ChannelUsage_Roughness);
    EXPECT_EQ(map->GetBitmap(0), Output(map, L"Roughness")->GetOutputBitmap()) << "then the usage";
    map->SetPreviewOutput(L"No Such Output", Quendra::ChannelUsage_Metallic);
    EXPECT_EQ(map->GetBitmap(0), Output(map, L"Roughness")->GetOutputBitmap())
        << "nothing matches: unchanged";

    map->GetVorlaneInput().GetSelection().mSelectedOutput = MSTR(L"No Such Output");
    map->SelectedGraphChanged();
    EXPECT_EQ(map->GetBitmap(0), Output(map, L"Base Color")->GetOutputBitmap())
        << "a stored name no output has gives the choice made when none is stored";
    EXPECT_EQ(map->GetPreviewOutputName(), L"Base Color");
}
} // namespace

namespace {
// Keeps the channel moves a map announces.
class ChannelMoves final : public WeakListener
{
public:
    using WeakListener::WeakListener;
    // One table per REFMSG_OUTPUT_CHANNELS_CHANGED, each a list of (previous index, new index)
    // pairs in the order announced.
    std::vector<std::vector<std::pair<int, int>>> moves;

private:
    void Heard(PartID part, RefMessage message) override
    {
        if (message != REFMSG_OUTPUT_CHANNELS_CHANGED)
            return;
        std::vector<std::pair<int, int>> table;
        // For this message, part carries a pointer to the host's table of channel-number changes.
        for (const auto& move :
             *reinterpret_cast<const Tab<IMultipleOutputChannels::MultiOutputChannelNumberChanged>*>(part))
            table.emplace_back(move.previousIndex, move.newIndex);
        moves.push_back(table);
    }
};

// metal_plates has five channels. Each channel's name is its output's label and its value is that
// output's sub-map; index 5 is out of range, and the FPValue form is typed TYPE_TEXMAP.
TEST_F(OutputsTest, ChannelsAreTheOutputsAndTheirMovesAreAnnounced)
{
    VorlaneTexMap* map = Loaded("metal_plates");
    auto* channels = dynamic_cast<IMultipleOutputChannelsWithChannelValues*>(
        map->GetInterface(IMULTIPLEOUTPUTCHANNELSWITHCHANNELVALUES_INTERFACE_ID));
    ASSERT_NE(channels, nullptr);
    ASSERT_EQ(channels->GetNumOutputChannels(), 5);
    EXPECT_EQ(channels->GetOutputChannelName(0), MSTR(map->GetVorlaneOutputs()[0]->GetOutputLabel()));
    Texmap* value = nullptr;
    ASSERT_TRUE(channels->GetOutputChannelValue(4, 0, value));
    EXPECT_EQ(value, map->GetVorlaneOutputs()[4]);
    EXPECT_FALSE(channels->GetOutputChannelValue(5, 0, value));
    FPValue asValue;
    ASSERT_TRUE(channels->GetOutputChannelValue(1, 0, asValue));
    EXPECT_EQ(asValue.type, TYPE_TEXMAP);

    // Listens to the map from here on, so only the two graph changes below are recorded.
    ChannelMoves moves(map);
    map->SelectedGraphChanged(); // the same graph again: every channel keeps its index
    ASSERT_EQ(moves.moves.size(), 1u);
    EXPECT_EQ(moves.moves[0], (std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}));

    // The second graph: Base Color, Metallic, Roughness, Normal; Height goes.
    map->GetVorlaneInput().GetSelection().mSelectedGraph =
        MSTR(HostText::Widen(map->GetGraphInstances()[1]->getDesc().mLabel));
    map->SelectedGraphChanged();
    ASSERT_EQ(moves.moves.size(), 2u);
    std::vector<std::pair<int, int>> second = moves.moves[1];
    EXPECT_EQ(second.size(), 5u);
    EXPECT_EQ(second, (std::vector<std::pair<int, int>>{{0, 0}, {2, 1}, {3, 2}, {1, 3}, {4, -1}}))
        << "Metallic, Roughness and Normal move; Height goes";
}

// A material given the map itself in slot 1 gets a selector on channel 0 in its place when the
// graph changes. A second change leaves the selector alone.
TEST_F(OutputsTest, MaterialsUsingTheMapGetASelectorOnItsFirstChannel)
{
    VorlaneTexMap* map = Loaded("brick_wall");
    Mtl* material = dynamic_cast<Mtl*>(
        static_cast<Animatable*>(CreateInstance(MATERIAL_CLASS_ID, Class_ID(0x7a3c0003, 0x00000001))));
    ASSERT_TRUE(mScene.Add(L"material", material));
    material->SetSubTexmap(1, map);
    map->SelectedGraphChanged();
    Texmap* selector = material->GetSubTexmap(1);
    ASSERT_NE(selector, map);
    auto* consumer = dynamic_cast<IMultipleOutputChannelsConsumer*>(
        selector->GetInterface(IMULTIPLEOUTPUTCHANNELSCONSUMER_INTERFACE_ID));
    ASSERT_NE(consumer, nullptr);
    EXPECT_EQ(consumer->GetInputSource(0), map);
    EXPECT_EQ(consumer->GetInputOutputChannel(0), 0);
    map->SelectedGraphChanged();
    EXPECT_EQ(material->GetSubTexmap(1), selector) << "a consumer is left alone";

    // The selector answers as the first output.
    ShadeContext sc;
    sc.SetPoint(Point3(0.25f, 0.75f, 0), Point3(), Point3(), 0);
    Interval valid = FOREVER;
    // The selector is updated before shading so it evaluates against the current output.
    selector->Update(0, valid);
    EXPECT_EQ(selector->EvalColor(sc), map->GetVorlaneOutputs()[0]->EvalColor(sc));
}

TEST_F(OutputsTest, DamagedCacheFilesAreRefusedAndTheOutputRenderedAgain)
{
    VorlaneTexMap* map = Loaded("brick_wall");
    VorlaneOutput* normal = Output(map, L"Normal");
    // The Normal output's cache file as a Linux path, so the test can overwrite it.
    const std::string path =
        Win32::LinuxPathFromWindows(Vorlane::VorlaneCache::GetInstance().GetCacheFilePath(normal));
    const std::string good = ReadFile(path);
    const std::string shown = Digest(normal->GetOutputBitmap());
    // The damaged files: cut to 10 bytes, one byte too long, one byte short, the first byte
    // changed, bytes 4–5 or 4–7 replaced, and every byte 0xA5 at the original length.
    const struct
    {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"short", good.substr(0, 10)},
        {"long", good + "x"},
        {"one byte short", good.substr(0, good.size() - 1)},
        {"wrong version", std::string("\x02") + good.substr(1)},
        {"wrong sizes", good.substr(0, 4) + std::string("\x20\x00", 2) + good.substr(6)},
        {"huge sizes", good.substr(0, 4) + std::string("\xFF\xFF\xFF\xFF", 4) + good.substr(8)},
        {"garbage", std::string(good.size(), '\xA5')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(path, c.bytes);
        // Clearing and recreating from the cache makes the output read the damaged file. Refusing
        // it, the output renders again with the same pixels, and its file is rewritten to the
        // original bytes once the writes finish.
        map->ClearVorlaneOutputs();
        map->RecreateOutputsFromCache();
        normal = Output(map, L"Normal");
        ASSERT_NE(normal, nullptr);
        EXPECT_EQ(Digest(normal->GetOutputBitmap()), shown) << "rendered again";
        Vorlane::CacheWriter::WaitForAllWrites();
        EXPECT_TRUE(ReadFile(path) == good) << "and cached again";
    }
}

// Whatever reads the cache after an edit finds every output's newest file, whole: a bake, a scene save, a
// copy of the map filling its outputs and the host's exit each wait for the map's writes, which are held
// here until a reader waits.
TEST_F(OutputsTest, ABakeASceneSaveACloneAndTheExitFindTheNewestCacheFiles)
{
    // For each reader, a map and a clone sharing its GUID are loaded, and the map's seed changes
    // while its writes are held. The reader must then find every output's file written before it
    // returns.
    TempFolder folder;
    struct Case
    {
        const char* name;
        std::function<void(VorlaneTexMap* map, VorlaneTexMap* clone)> read;
    };
    const Case cases[] = {
        {"bake",
         [&](VorlaneTexMap* map, VorlaneTexMap*) {
             Vorlane::VorlaneCache::GetInstance().BakeAllVorlaneOutputs(map, HostPath(folder.Path()),
                                                                        L".PNG");
         }},
        {"scene save",
         [&](VorlaneTexMap*, VorlaneTexMap*) {
             std::string error;
             EXPECT_TRUE(HostCore::SaveSceneFile(folder.File("saved.scene"), mScene, error)) << error;
         }},
        {"a map of the GUID filling its outputs",
         [](VorlaneTexMap*, VorlaneTexMap* clone) {
             clone->ClearVorlaneOutputs();
             clone->RecreateOutputsFromCache();
         }},
        {"exit", [](VorlaneTexMap*, VorlaneTexMap*) { Vorlane::CacheWriter::Destroy(); }},
    };
    int seed = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VorlaneTexMap* map = Loaded("brick_wall");
        // Loaded before the seed change, so the clone still shows the first seed until it refills.
        VorlaneTexMap* clone = Loaded("brick_wall", L"clone"); // shows the first seed's pixels
        // Sharing the map's GUID makes the clone the map whose refill is the third case.
        clone->SetGuid(map->GetGuid());
        const std::size_t outputs = map->GetVorlaneOutputs().size();
        {
            HeldProcessWrites held;
            SetSeed(map, ++seed);
            Settle(); // every output delivered, its file queued
            c.read(map, clone);
            // One write per output logged by the time the reader returned.
            EXPECT_EQ(held.Log().size(), outputs) << "every output's file written first";
        }
        // Only the refill case checks pixels: the clone, refilled from the cache, must show the
        // map's newest ones.
        if (std::string(c.name) == "a map of the GUID filling its outputs") {
            for (VorlaneOutput* output : map->GetVorlaneOutputs())
                EXPECT_EQ(Digest(Output(clone, output->GetOutputLabel())->GetOutputBitmap()),
                          Digest(output->GetOutputBitmap()));
        }
        // Each case starts from an empty scene.
        mScene.Clear();
    }
}

// A copy of a map that shows its values takes the map's pixels and cache files from memory: nobody waits on
// the writer (held here) whether a file's write waits, runs or is done. Every storage keeps its pixels
// exactly, and a later write of the map's file leaves the copy's as it was.
TEST_F(OutputsTest, ACopyTakesTheMapsPixelsAndCacheFilesWithoutWaitingOnTheWriter)
{
    // Copies the map with its references and adds the copy to the scene under the given name.
    const auto copy = [&](VorlaneTexMap* map, const std::wstring& name) {
        auto* made = static_cast<VorlaneTexMap*>(CloneRefHierarchy(map));
        EXPECT_TRUE(mScene.Add(name, made));
        return made;
    };
    // Returns each output's cache-file bytes, in output order.
    const auto files = [](VorlaneTexMap* map) {
        std::vector<std::string> bytes;
        for (VorlaneOutput* output : map->GetVorlaneOutputs())
            bytes.push_back(ReadFile(
                Win32::LinuxPathFromWindows(Vorlane::VorlaneCache::GetInstance().GetCacheFilePath(output))));
        return bytes;
    };
    const auto digests = [](VorlaneTexMap* map) {
        std::vector<std::string> shown;
        for (VorlaneOutput* output : map->GetVorlaneOutputs())
            shown.push_back(Digest(output->GetOutputBitmap()));
        return shown;
    };
    for (bool exposed : {true, false}) {
        HostCore::SetBitmapMemoryExposed(exposed);
        for (const char* sample : {"brick_wall", "wood_planks", "metal_plates"}) {
            SCOPED_TRACE(std::string(sample) + (exposed ? " through memory" : " through PutPixels"));
            VorlaneTexMap* map = Loaded(sample);
            const std::vector<std::string> firstFiles = files(map);
            // Made after Loaded waited for the writes, so the map's files are all on disk.
            VorlaneTexMap* written = copy(map, L"written"); // every file of the map is on disk
            EXPECT_EQ(digests(written), digests(map));

            // Installs a writer whose writes are held. After seed 11 settles, one write has
            // started and the rest wait, so the copy made then must show the newest pixels without
            // waiting on any of them.
            HeldWrites writes;
            auto writer = std::make_unique<Vorlane::CacheWriter>(writes.Function(true));
            writes.Hold(true, true, writer.get());
            Vorlane::CacheWriter::Install(std::move(writer));
            SetSeed(map, 11);
            Settle();
            ASSERT_TRUE(writes.WaitStarted(1)); // one file being written, the others waiting
            VorlaneTexMap* pending = copy(map, L"pending");
            EXPECT_EQ(digests(pending), digests(map));
            EXPECT_NE(digests(pending), digests(written));
            // An empty log means the copy waited on no write.
            EXPECT_EQ(writes.Log(), std::vector<std::string>()) << "nobody waited for a write";
            writes.Hold(false);
            Vorlane::CacheWriter::WaitForAllWrites();

            // Once released, the copy's files match the map's newest, and the copy made before the
            // edit keeps the map's first files.
            EXPECT_EQ(files(pending), files(map));
            EXPECT_EQ(files(written), firstFiles) << "the map's later writes leave the copy's files";
            // The held writer is uninstalled before the scene is cleared.
            Vorlane::CacheWriter::Install(nullptr);
            mScene.Clear();
            Settle();
        }
    }
}
} // namespace

namespace {
// A folder named beyond Latin-1 takes the bake, and each file is named with the map's name and the output's
// label as written.
TEST_F(OutputsTest, BakingGoesIntoAFolderAndFileNamesBeyondAscii)
{
    // The map's name and the package's labels go beyond ASCII, and the folder's name is given as
    // UTF-8 beyond Latin-1.
    VorlaneTexMap* map = NewMap(L"t\u00F4le");
    map->SetName(MSTR(L"t\u00F4le"));
    SetPackagePath(map, std::string(VORLANE_TEST_PACKAGES_DIR) + "/texts_beyond_ascii.vrlar");
    Settle();
    TempFolder folder;
    const std::string inside = folder.File("\xE9\x87\x91 \xF0\x9F\x94\xA9");
    std::filesystem::create_directory(inside);
    Vorlane::VorlaneCache::GetInstance().BakeAllVorlaneOutputs(map, HostPath(inside), L".PNG");
    for (const char* label : {"Couleur de base", "Rugosit\xC3\xA9"})
        EXPECT_TRUE(std::filesystem::is_regular_file(inside + "/t\xC3\xB4le_" + label + ".PNG")) << label;
    // The writes queued by the load finish before the test ends.
    Vorlane::CacheWriter::WaitForAllWrites();
}

TEST_F(OutputsTest, BakingWritesOneFilePerOutputNamedFromTheMapAndTheLabel)
{
    // The map is named "A/B", which appears as "A-B" in the baked file names.
    VorlaneTexMap* map = Loaded("brick_wall", L"A/B");
    TempFolder folder;
    const std::wstring directory = HostPath(folder.Path());
    // Each extension bakes all five outputs into the same folder.
    for (const wchar_t* extension : {L".PNG", L".JPG", L".BMP"})
        Vorlane::VorlaneCache::GetInstance().BakeAllVorlaneOutputs(map, directory, extension);
    for (const char* label : {"Base Color", "Normal", "Roughness", "Height", "Ambient Occlusion"})
        for (const char* extension : {".PNG", ".JPG", ".BMP"})
            EXPECT_TRUE(
                std::filesystem::is_regular_file(folder.File(std::string("A-B_") + label + extension)))
                << label << extension;

    // Returns the bake's error message, or an empty string when nothing was thrown.
    auto message = [&](const std::wstring& where, const std::wstring& extension) {
        try {
            Vorlane::VorlaneCache::GetInstance().BakeAllVorlaneOutputs(map, where, extension);
        } catch (const MAXException& e) {
            return e.message.ToStdWString();
        }
        return std::wstring();
    };
    const std::wstring badPath =
        L"Function: BakeAllVorlaneOutputs - Invalid Filepath passed to BakeAllVorlaneOutputs";
    const std::wstring badExtension =
        L"Function: BakeAllVorlaneOutputs - Invalid Image Extention type passed to "
        L"BakeAllVorlaneOutputs - Options are .PNG | .JPG | .BMP";
    // A missing folder and a file are both refused as paths, and the path is checked before the
    // extension. Lowercase ".png" and ".TIF" fail the extension check, which accepts only the
    // three uppercase forms.
    EXPECT_EQ(message(directory + L"\\missing", L".PNG"), badPath);
    EXPECT_EQ(message(directory + L"\\A-B_Height.PNG", L".PNG"), badPath) << "a file is no folder";
    EXPECT_EQ(message(directory + L"\\missing", L".tga"), badPath) << "the folder is checked first";
    EXPECT_EQ(message(directory, L".png"), badExtension);
    EXPECT_EQ(message(directory, L".TIF"), badExtension);
    // A refused bake creates no folder.
    EXPECT_FALSE(std::filesystem::exists(folder.File("missing")));

    // An empty map name is joined as it stands.
    map->SetName(MSTR(L""));
    // With an empty name, each file is called "_" plus its label, and no report is made.
    Vorlane::VorlaneCache::GetInstance().BakeAllVorlaneOutputs(map, directory, L".PNG");
    EXPECT_TRUE(TakeReports().empty());
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.File("_Roughness.PNG")));

    // Names with control characters no file can have are refused, one report per output, and nothing
    // is written.
    const std::size_t files = std::distance(std::filesystem::directory_iterator(folder.Path()), {});
    for (const wchar_t* name : {L"tab\there", L"bell\x07", L"del\x7F"}) {
        map->SetName(MSTR(name));
        Vorlane::VorlaneCache::GetInstance().BakeAllVorlaneOutputs(map, directory, L".PNG");
        // Five "false" reports, one per brick-wall output, for each refused name.
        EXPECT_EQ(TakeReports(), std::vector<std::string>(5, "false")) << name;
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}),
              static_cast<long>(files));
}

// The names the interface returns hold their own strings, so they still read after the map is
// deleted. The parent's name is the map's name; the output's name is the sub-map's own name set
// here.
TEST_F(OutputsTest, TheParentsNameOutlivesTheCallAndTheParent)
{
    VorlaneTexMap* map = Loaded("wood_planks", L"Planks");
    VorlaneOutput* output = map->GetVorlaneOutputs().front();
    FPValue parentName, outputName;
    output->SetName(MSTR(L"wood output"));
    IVorlaneOutput* ivrlo = output;
    ASSERT_EQ(ivrlo->Invoke(IVorlaneOutput::kGetParentGraphName, parentName), FPS_OK);
    ASSERT_EQ(ivrlo->Invoke(IVorlaneOutput::kGetOutputName, outputName), FPS_OK);
    DeleteMap(L"Planks");
    Settle();
    ASSERT_NE(parentName.tstr, nullptr);
    EXPECT_EQ(*parentName.tstr, MSTR(L"Planks"));
    EXPECT_EQ(*outputName.tstr, MSTR(L"wood output"));
}

TEST_F(OutputsTest, AnOutputWithoutInstanceAndAFailedCreationLeaveNothing)
{
    // Made by the descriptor with no engine output behind it, the sub-map answers with placeholder
    // label, usage name and usage, and DeleteThis removes it.
    auto* detached =
        static_cast<VorlaneOutput*>(static_cast<Animatable*>(GetVorlaneOutputClassDesc()->Create(FALSE)));
    EXPECT_EQ(detached->GetOutputLabel(), L"Invalid Vorlane Output");
    EXPECT_EQ(detached->GetChannelUsageName(), L"InvalidOutput");
    EXPECT_EQ(detached->GetChannelUsage(), Quendra::ChannelUsage_Unknown);
    const AnimHandle handle = Animatable::GetHandleByAnim(detached);
    detached->DeleteThis();
    EXPECT_EQ(Animatable::GetAnimByHandle(handle), nullptr);

    VorlaneTexMap* map = Loaded("brick_wall");
    // Roughness is output 2 of the selected graph.
    Quendra::OutputInstance* roughness = map->GetSelectedGraphInstance()->getOutputs()[2].get();
    const std::size_t bitmaps = TheManager->LiveBitmaps();
    VorlaneTexture empty{};
    // A zero-size texture cannot get a bitmap. Creation returns null, reports "OutputBitmap",
    // deletes the sub-map bound through the instance's user value and leaves the live bitmap count
    // unchanged.
    empty.format = 0x0C; // a size of 0: no bitmap can be made
    EXPECT_EQ(map->CreateVorlaneOutput(empty, roughness), nullptr);
    EXPECT_EQ(TakeReports(), std::vector<std::string>{"OutputBitmap"});
    EXPECT_EQ(Animatable::GetAnimByHandle(static_cast<AnimHandle>(roughness->getUserValue())), nullptr)
        << "the sub-map went";
    EXPECT_EQ(TheManager->LiveBitmaps(), bitmaps);
    // Rebinds every instance to a sub-map, so the map is whole again.
    map->CreateVorlaneOutputs(false); // binds the instance to a new sub-map again
}

// A map used as an image input is held weakly, so deleting it makes the lookup null. Unloading the
// package drops every entry along with the graph instances.
TEST_F(OutputsTest, ImageInputMapsAreHeldWeaklyAndGoWithThePackage)
{
    VorlaneTexMap* map = Loaded("brick_wall");
    Quendra::InputInstanceBase* input = map->GetSelectedGraphInstance()->getInputs().front().get();
    auto* other = new VorlaneTexMap;
    ASSERT_TRUE(mScene.Add(L"other", other));
    map->SetImageInputMap(input, other);
    EXPECT_EQ(map->GetImageInputMap(input), other);
    DeleteMap(L"other");
    EXPECT_EQ(map->GetImageInputMap(input), nullptr) << "a deleted map reads null";

    auto* third = new VorlaneTexMap;
    ASSERT_TRUE(mScene.Add(L"third", third));
    map->SetImageInputMap(input, third);
    map->UnloadPackage();
    EXPECT_EQ(map->GetImageInputMap(input), nullptr) << "the entries went with the graph instances";
}
} // namespace

namespace {
TEST_F(OutputsTest, SubMapsAndTheMapAnswerWithTheirPixelsAndViewportTextures)
{
    VorlaneTexMap* map = Loaded("brick_wall");
    VorlaneOutput* base = Output(map, L"Base Color");
    Bitmap* bitmap = base->GetOutputBitmap();
    BMM_Color_fl pixel;
    bitmap->GetPixels(0, 0, 1, &pixel); // the top-left pixel: u = 0, v = 1
    ShadeContext sc;
    sc.SetPoint(Point3(0, 1, 0), Point3(), Point3(), 0);
    Interval valid = FOREVER;
    // Update comes before EvalColor, so the output shades from its bitmap.
    base->Update(0, valid);
    const AColor colour = base->EvalColor(sc);
    EXPECT_EQ(colour, AColor(pixel.r, pixel.g, pixel.b, pixel.a));
    EXPECT_EQ(map->EvalColor(sc), colour) << "the map shows its base colour";
    sc.doMaps = FALSE;
    // With doMaps off, the output answers (1, 0, 1, 1) instead of its pixel.
    EXPECT_EQ(base->EvalColor(sc), AColor(1, 0, 1, 1));

    HostCore::ViewportTextureMaker maker(32);
    // The same handle comes back on the second call. The map keeps its own texture, so two are
    // live until both are let go.
    const DWORD_PTR outputTexture = base->GetActiveTexHandle(0, maker);
    ASSERT_NE(outputTexture, 0u);
    EXPECT_EQ(base->GetActiveTexHandle(0, maker), outputTexture) << "kept";
    ASSERT_NE(map->GetActiveTexHandle(0, maker), 0u);
    EXPECT_EQ(HostCore::LiveViewportTextures(), 2u);
    base->ActivateTexDisplay(FALSE);
    map->DiscardViewportTexture();
    EXPECT_EQ(HostCore::LiveViewportTextures(), 0u);

    // The host's properties: 80 lets the viewport texture go, 273 hands over a bitmap.
    ASSERT_NE(base->GetActiveTexHandle(0, maker), 0u);
    EXPECT_EQ(base->SetProperty(80, nullptr), 1);
    EXPECT_EQ(HostCore::LiveViewportTextures(), 0u);
    BitmapInfo info = bitmap->Storage()->bi;
    Bitmap* replacement = TheManager->Create(&info);
    EXPECT_EQ(base->SetProperty(273, replacement), 1);
    EXPECT_EQ(base->GetOutputBitmap(), replacement);
    EXPECT_EQ(map->GetBitmap(0), replacement) << "the map follows its output to the new bitmap";
    // A property other than 80 or 273 is not handled and returns 0.
    EXPECT_EQ(base->SetProperty(81, nullptr), 0);
    // Answers with its own interface's description, and null for the bitmap-texture interface.
    EXPECT_EQ(base->GetDescByID(IVORLANEOUTPUT_INTERFACE_ID), GetIVorlaneOutputDesc());
    EXPECT_EQ(base->GetDescByID(BITMAPTEX_INTERFACE), nullptr);
}
} // namespace
