// The engine alone, through its C functions: results of every format, pixels
// that follow the inputs and nothing else, callbacks from engine threads in push
// order, image inputs read under their lock, memory through the hooks.
#include "engine_session.h"

#include "Hash.h"
#include "Program.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cmath>
#include <set>

namespace {

// Constant fill colour shared by the format and texture tests. At 8 bits its channels round to 64,
// 128, 191 and 153 (0.25·255 = 63.75, 0.5·255 = 127.5, 0.75·255 = 191.25, 0.6·255 = 153).
constexpr Vrl::Float4 kColor{0.25f, 0.5f, 0.75f, 0.6f};

// Copies the values' object bytes in native byte order, so expected 16-bit and float pixels
// compare against the engine's buffers as they lie in memory on this host.
template <typename T> std::string bytesOf(std::initializer_list<T> values)
{
    return std::string(reinterpret_cast<const char*>(values.begin()), values.size() * sizeof(T));
}

// Rec. 709 luma weights applied to kColor's RGB, with alpha ignored: 0.05315 + 0.3576 + 0.05415 ≈
// 0.4649, so L8 expects round(0.4649·255) = 119 and L16 expects round(0.4649·65535).
const float kLuminance = 0.2126f * 0.25f + 0.7152f * 0.5f + 0.0722f * 0.75f;

} // namespace

// Both plugin builds must export the full C entry table, and their version records must share
// platform 0 and a minimum version while each reports its own engine id.
TEST(EngineLibraries, BothExportEveryFunctionAndDifferOnlyInTheirId)
{
    static const char* const kNames[] = {"vorlaneGetCurrentVersionImpl",
                                         "vorlaneContextInitImpl",
                                         "vorlaneContextRelease",
                                         "vorlaneContextSetCallback",
                                         "vorlaneContextMemoryFree",
                                         "vorlaneContextTextureRelease",
                                         "vorlaneContextRestoreStates",
                                         "vorlaneHandleInit",
                                         "vorlaneHandleRelease",
                                         "vorlaneHandlePushOutputs",
                                         "vorlaneHandleFlush",
                                         "vorlaneHandleStart",
                                         "vorlaneHandleGetState",
                                         "vorlaneHandleSwitchHard",
                                         "vorlaneHandleStop",
                                         "vorlaneHandleGetOutputs",
                                         "vorlaneHandlePushSetInput",
                                         "vorlaneHandleGetDesc",
                                         "vorlaneHandleGetOutputDesc",
                                         "vorlaneHandleGetInputDesc",
                                         "vorlaneHandleSyncSetLabel",
                                         "vorlaneHandleSyncGetLabel",
                                         "vorlaneHandleGetParentContext",
                                         "vorlaneHandleTransferCache",
                                         "vorlaneHandleSetUserData",
                                         "vorlaneHandleGetUserData"};
    std::set<std::uint32_t> ids;
    // RTLD_LOCAL keeps the identically named symbols of the two builds from resolving into each
    // other, and RTLD_NOW makes an unresolved dependency fail the dlopen rather than a later call.
    for (const char* library : {"libvorlane_sse2_blend.so", "libvorlane_d3d11pc_blend.so"}) {
        SCOPED_TRACE(library);
        void* module =
            dlopen((std::string(VORLANE_PLUGINS_DIR) + "/" + library).c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(module, nullptr) << dlerror();
        for (const char* name : kNames)
            EXPECT_NE(dlsym(module, name), nullptr) << name;
        // kNames[0] is the version entry point; its address is cast to the type of the header's
        // declaration so it is called with the same signature as the linked function.
        auto version = reinterpret_cast<decltype(&vorlaneGetCurrentVersionImpl)>(dlsym(module, kNames[0]));
        VorlaneVersion record;
        ASSERT_EQ(version(&record, VORLANE_ENGINE_HEADER_VERSION), 0);
        EXPECT_EQ(record.platformId, 0u);
        EXPECT_GE(record.version, 0x10004u);
        // The set keeps one id per library, so a size of 2 after the loop means the two ids
        // differ.
        ids.insert(record.engineId);
        // Closed only after the last call through version, whose address belongs to this module.
        dlclose(module);
    }
    EXPECT_EQ(ids.size(), 2u);
}

// One constant output per format: the record, the size and the encoded pixels.
TEST(EngineFormats, EveryFormatHasItsSizeLayoutAndPixels)
{
    // Each case gives a format code and the bytes one pixel takes in it; cases with a pixel are
    // checked byte for byte at every pixel, the others by total size only.
    const struct
    {
        std::int32_t format;
        std::size_t bytesPerPixel;
        std::string pixel; // the first pixel, or empty to check the size alone
    } cases[] = {
        {0x00, 4, bytesOf<std::uint8_t>({64, 128, 191, 153})},                               // RGBA8
        {0x0C, 1, bytesOf<std::uint8_t>({std::uint8_t(std::lround(kLuminance * 255))})},     // L8
        {0x10, 8, bytesOf<std::uint16_t>({16384, 32768, 49151, 39321})},                     // RGBA16
        {0x1C, 2, bytesOf<std::uint16_t>({std::uint16_t(std::lround(kLuminance * 65535))})}, // L16
        {0x40, 16, bytesOf<float>({0.25f, 0.5f, 0.75f, 0.6f})},                              // RGBA32F
        {0x4C, 4, bytesOf<float>({kLuminance})},                                             // L32F
        {0x50, 8, bytesOf<std::uint16_t>({0x3400, 0x3800, 0x3A00, 0x38CD})},                 // RGBA16F
        {0x5C, 2, bytesOf<std::uint16_t>({0x3770})},                                         // L16F
        {0x04, 4, bytesOf<std::uint8_t>({64, 128, 191, 255})},                               // alpha ignored
        {0x08, 3, bytesOf<std::uint8_t>({64, 128, 191})},
        {0x14, 8, ""},
        {0x18, 6, ""},
        {0x44, 16, ""},
        {0x48, 12, ""},
        {0x54, 8, ""},
        {0x58, 6, ""},
        {0x20, 4, bytesOf<std::uint8_t>({64, 128, 191, 153})}, // flag bit 0x20 keeps the layout
    };
    // Output uids start at 1 and follow the order of cases, so the render and check loops can
    // rebuild each uid by counting.
    AssemblyBuilder builder;
    std::uint32_t uid = 1;
    for (const auto& c : cases) {
        // Size {2, 1} yields a 4 x 2 texture (2^2 by 2^1), the 8 pixels checked below; the size
        // test shows these values act as base-2 exponents.
        builder.output(uid, c.format, Vrl::Pattern::Constant, Vrl::Shading::Color, {2, 1});
        builder.bind(uid++, Vrl::Parameter::Color0, kColor);
    }
    builder.output(uid, 0x00, Vrl::Pattern::Constant, Vrl::Shading::Color, {2, 1}, 0); // whole mipmap chain
    builder.bind(uid, Vrl::Parameter::Color0, kColor);

    EngineSession session(builder.bytes());
    ASSERT_EQ(session.initStatus, 0);
    std::vector<std::uint32_t> all;
    for (std::uint32_t u = 1; u <= uid; ++u)
        all.push_back(u);
    // All outputs render in one pass; results are then looked up by uid, not by position.
    session.render(all);

    // Reset so the check loop walks the same uids in case order.
    uid = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        const Delivered& d = session.result(uid++);
        EXPECT_EQ(d.texture.format, c.format);
        EXPECT_EQ(d.texture.width, 4);
        EXPECT_EQ(d.texture.height, 2);
        EXPECT_EQ(d.texture.mipmaps, 1);
        // Every format, including the luminance and three-channel ones, reports the same
        // channelOrder and platform 0; only the format and byte size vary between cases.
        EXPECT_EQ(d.texture.channelOrder, 0xE4);
        EXPECT_EQ(d.texture.platform, 0u);
        // Pixels are tightly packed: 4 x 2 = 8 pixels at bytesPerPixel each, e.g. 24 bytes for the
        // 3-byte format 0x08, with no row padding.
        ASSERT_EQ(d.pixels.size(), 8 * c.bytesPerPixel);
        // A constant pattern repeats the same bytes at every pixel; a case with an empty pixel
        // skips this loop and is checked by size alone.
        for (std::size_t p = 0; p < 8 && !c.pixel.empty(); ++p)
            EXPECT_EQ(d.pixels.substr(p * c.bytesPerPixel, c.bytesPerPixel), c.pixel) << "pixel " << p;
    }
    const Delivered& chain = session.result(uid);
    EXPECT_EQ(chain.texture.mipmaps, 3); // 4x2, 2x1, 1x1
    // The levels are stored one after another: 8 + 2 + 1 = 11 RGBA8 pixels, 44 bytes.
    ASSERT_EQ(chain.pixels.size(), (8u + 2 + 1) * 4);
    // Offset 40 = (8 + 2)·4 is the single pixel of the 1 x 1 level, which must still hold the
    // constant colour.
    EXPECT_EQ(chain.pixels.substr(40, 4), cases[0].pixel);
}

TEST(EngineOutputs, SizeFollowsOutputSizeClampedToSaneBounds)
{
    AssemblyBuilder builder;
    // Input 1 is bound to the size parameter below, and its value then decides the size instead of
    // the {9, 9} given with the bind or the {0, 0} given with the output.
    builder.input(1, Vrl::kInteger2, "$outputsize");
    builder.output(10, 0x0C, Vrl::Pattern::Noise, Vrl::Shading::Gray, {0, 0});
    builder.bind(10, Vrl::Parameter::Size, {9, 9, 0, 0}, 1);
    const Vrl::Program program(builder.assembly);
    std::vector<Vrl::InputValue> values(1);
    const struct
    {
        std::int32_t x, y;
        std::uint32_t width, height;
    } cases[] = {{3, 5, 8, 32}, {-4, 0, 1, 1}, {30, 13, 8192, 8192}, {INT32_MIN, INT32_MAX, 1, 8192}};
    for (const auto& c : cases) {
        // The integer2 value occupies the first 8 bytes of raw, x at offset 0 and y at offset 4.
        std::memcpy(values[0].raw.data(), &c.x, 4);
        std::memcpy(values[0].raw.data() + 4, &c.y, 4);
        // The program's resolve is checked here without an engine; the session below shows that
        // the engine reaches the same size.
        const Vrl::Program::Resolved r = program.resolve(0, values);
        EXPECT_EQ(r.width, c.width) << c.x;
        EXPECT_EQ(r.height, c.height) << c.y;
    }

    EngineSession session(builder.bytes());
    // {4, 2} gives 2^4 = 16 by 2^2 = 4.
    ASSERT_EQ(session.setInput<std::int32_t>(1, Vrl::kInteger2, {4, 2}), 0);
    session.render({10});
    EXPECT_EQ(session.result(10).texture.width, 16);
    EXPECT_EQ(session.result(10).texture.height, 4);
}

// Same inputs, same pixels, in any handle; each kind of input changes them, and
// going back restores them exactly.
TEST(EngineOutputs, PixelsAreDeterministicAndFollowEveryKindOfInput)
{
    const std::vector<std::uint32_t> outputs = {2101, 2102, 2103, 2104, 2105};
    const std::string linked = linkSample("metal_plates", outputs);
    // Each call builds a fresh session, so equal results from two calls show that no state carries
    // over between handles.
    auto baseline = [&] {
        EngineSession session(linked);
        // Input 2201 gets {5, 5} in the reference sessions and in the test session alike, so only
        // the input a case changes differs between them.
        session.setInput<std::int32_t>(2201, Vrl::kInteger2, {5, 5});
        return session.render(outputs);
    };
    const std::vector<std::string> reference = baseline();
    EXPECT_EQ(baseline(), reference);
    for (const std::string& pixels : reference)
        EXPECT_FALSE(pixels.empty());

    // String inputs are passed as zero-terminated arrays of 32-bit code points.
    const std::uint32_t serialA[] = {'A', 'X', '-', '1', '0', '4', '2', 0};
    const std::uint32_t serialB[] = {'Z', 'Z', '-', '9', 0};
    const struct
    {
        const char* what;
        std::function<void(EngineSession&)> change, restore;
        std::uint32_t output; // an output the input alters
    } cases[] = {
        {"integer2 panels",
         [](EngineSession& s) {
             s.setInput<std::int32_t>(2210, Vrl::kInteger2, {3, 1});
         },
         [](EngineSession& s) {
             // Each restore value must equal what the sample uses when the input is never set,
             // because the reference sessions never set it and the restored render must match them
             // byte for byte.
             s.setInput<std::int32_t>(2210, Vrl::kInteger2, {2, 2});
         },
         2105},
        {"integer3 paint",
         [](EngineSession& s) {
             s.setInput<std::int32_t>(2214, Vrl::kInteger3, {200, 10, 10});
         },
         [](EngineSession& s) {
             s.setInput<std::int32_t>(2214, Vrl::kInteger3, {46, 84, 61});
         },
         2101},
        {"integer4 rivets",
         [](EngineSession& s) {
             s.setInput<std::int32_t>(2212, Vrl::kInteger4, {0, 0, 0, 0});
         },
         [](EngineSession& s) {
             s.setInput<std::int32_t>(2212, Vrl::kInteger4, {1, 1, 1, 1});
         },
         2102},
        {"float wear", [](EngineSession& s) { s.setInput<float>(2215, Vrl::kFloat, {0.9f}); },
         [](EngineSession& s) { s.setInput<float>(2215, Vrl::kFloat, {0.4f}); }, 2103},
        {"integer seed", [](EngineSession& s) { s.setInput<std::int32_t>(2202, Vrl::kInteger, {17}); },
         [](EngineSession& s) { s.setInput<std::int32_t>(2202, Vrl::kInteger, {0}); }, 2104},
        {"float2 pixel size",
         [](EngineSession& s) {
             s.setInput<float>(2203, Vrl::kFloat2, {2, 0.5f});
         },
         [](EngineSession& s) {
             s.setInput<float>(2203, Vrl::kFloat2, {1, 1});
         },
         2102},
        {"string serial",
         [&](EngineSession& s) {
             // The string case calls the C push directly with a null job, since setInput takes
             // numeric values.
             vorlaneHandlePushSetInput(s.handle, 0, s.inputIndex(2216), Vrl::kString, serialB, nullptr);
         },
         [&](EngineSession& s) {
             vorlaneHandlePushSetInput(s.handle, 0, s.inputIndex(2216), Vrl::kString, serialA, nullptr);
         },
         2101},
    };
    // One session runs all cases in turn, so each restore must leave it exactly as before, or the
    // next case's comparison with the reference fails.
    EngineSession session(linked);
    session.setInput<std::int32_t>(2201, Vrl::kInteger2, {5, 5});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The position of the case's output in outputs is also its position in reference; every
        // case's output must be in that list.
        const std::size_t at =
            std::size_t(std::find(outputs.begin(), outputs.end(), c.output) - outputs.begin());
        c.change(session);
        // render returns one pixel string per requested uid in request order, hence [0].
        EXPECT_NE(session.render({c.output})[0], reference[at]);
        c.restore(session);
        EXPECT_EQ(session.render({c.output})[0], reference[at]);
    }
}

TEST(EngineOutputs, EverySampleOutputRendersInItsFormat)
{
    // For every graph of every sample, only that graph's outputs are linked and rendered, and each
    // must come back in its declared format.
    for (const std::string& name : sampleNames()) {
        LinkerSession linker;
        linker.pushArchive(readFile(samplePath(name)));
        Vrl::Assembly assembly;
        // Delivery 1 is the assembly, because the linker delivers the description first and the
        // assembly second.
        const std::string& bytes = linker.deliveries.at(1).bytes;
        ASSERT_TRUE(Vrl::readAssembly(bytes.data(), bytes.size(), assembly));
        for (const Vrl::AssemblyGraph& graph : assembly.graphs) {
            std::vector<std::uint32_t> uids;
            for (const auto& output : graph.outputs)
                uids.push_back(output.uid);
            EngineSession session(linkSample(name, uids));
            ASSERT_EQ(session.initStatus, 0);
            // {4, 4} on the $outputsize input gives 2^4 = 16 pixels on each side, 256 pixels in
            // the first level.
            for (const auto& input : graph.inputs)
                if (input.identifier == "$outputsize")
                    session.setInput<std::int32_t>(input.uid, Vrl::kInteger2, {4, 4});
            session.render(uids);
            for (const auto& output : graph.outputs) {
                SCOPED_TRACE(name + " output " + std::to_string(output.uid));
                const Delivered& d = session.result(output.uid);
                EXPECT_EQ(d.texture.format, output.format);
                EXPECT_EQ(d.texture.width, 16);
                EXPECT_EQ(d.texture.height, 16);
                const std::size_t pixel = Vrl::pixelLayout(output.format)->bytesPerPixel();
                // GE rather than EQ, since an output with mipmaps appends smaller levels after the
                // first; only the first 256 pixels are examined.
                ASSERT_GE(d.pixels.size(), 256 * pixel);
                // A material, not a flat fill, unless the output is constant by design.
                std::set<std::string> values;
                for (std::size_t p = 0; p < 256; ++p)
                    values.insert(d.pixels.substr(p * pixel, pixel));
                // A constant-pattern output may be one value throughout, so the distinctness check
                // applies only to the other patterns.
                if (output.generator.pattern != Vrl::Pattern::Constant) {
                    EXPECT_GT(values.size(), 1u);
                }
            }
        }
    }
}

TEST(EngineCallbacks, ComeFromEngineThreadsInPushOrderAndHintsGetNone)
{
    const std::string linked = linkSample("brick_wall", {101, 102});
    EngineSession session(linked);
    // The addresses in jobs serve only as distinct tokens that the events must hand back
    // unchanged.
    int jobs[3];
    ASSERT_EQ(session.setInput<std::int32_t>(201, Vrl::kInteger2, {4, 4}, &jobs[0]), 0);
    // A push with a null job; the total of four events below shows it produces no callback.
    ASSERT_EQ(session.setInput<float>(214, Vrl::kFloat, {0.3f}, nullptr), 0);
    // A hint push with a null value is accepted, unlike a plain push in the refusal test, and it
    // produces no event either.
    ASSERT_EQ(vorlaneHandlePushSetInput(session.handle, VORLANE_PUSH_HINT, session.inputIndex(212),
                                        Vrl::kFloat3, nullptr, nullptr),
              0);
    // Both outputs carry jobs[1]: the output events report it, and a type 4 event with the same
    // job follows them.
    ASSERT_EQ(session.pushOutputs({101, 102}, &jobs[1]), 0);
    const unsigned int hinted[] = {session.outputIndex(101)};
    ASSERT_EQ(vorlaneHandlePushOutputs(session.handle, VORLANE_PUSH_HINT, hinted, 1, nullptr), 0);
    // Pushes only queue work; nothing runs or calls back before start.
    EXPECT_TRUE(session.events.empty()); // nothing before start

    // The events are read as soon as start returns, so every callback of this start must have been
    // recorded by then.
    ASSERT_EQ(session.start(), 0);
    const auto& e = session.events;
    ASSERT_EQ(e.size(), 4u);
    EXPECT_EQ(e[0].type, 4);
    EXPECT_EQ(e[0].job, &jobs[0]);
    EXPECT_EQ(e[1].type, 2);
    EXPECT_EQ(e[2].type, 2);
    // The two output events may arrive in either order, so they are compared as a set, while the
    // job events stay first and last.
    EXPECT_EQ(std::set<unsigned int>({e[1].index, e[2].index}),
              std::set<unsigned int>({session.outputIndex(101), session.outputIndex(102)}));
    EXPECT_EQ(e[1].job, &jobs[1]);
    EXPECT_EQ(e[3].type, 4);
    EXPECT_EQ(e[3].job, &jobs[1]);
    // Every callback runs on an engine thread, never on the thread that called start.
    for (const auto& event : e)
        EXPECT_NE(event.thread, std::this_thread::get_id());

    // Nothing left: a second start calls nothing back.
    ASSERT_EQ(session.start(), 0);
    EXPECT_EQ(session.events.size(), 4u);
}

TEST(EngineCallbacks, RefuseWhatDoesNotFitTheHandle)
{
    EngineSession session(linkSample("brick_wall", {101}));
    const float value[4] = {};
    // Index 999 is past this handle's inputs.
    EXPECT_NE(vorlaneHandlePushSetInput(session.handle, 0, 999, Vrl::kFloat, value, nullptr), 0);
    // Input 214 is a float input, so pushing it as an integer is refused.
    EXPECT_NE(
        vorlaneHandlePushSetInput(session.handle, 0, session.inputIndex(214), Vrl::kInteger, value, nullptr),
        0);
    // A plain push needs a value; only hint pushes may pass null.
    EXPECT_NE(
        vorlaneHandlePushSetInput(session.handle, 0, session.inputIndex(214), Vrl::kFloat, nullptr, nullptr),
        0);
    // This handle has one output, so index 7 is out of range and the whole push is refused,
    // including the valid index 0, as the empty event list after start shows.
    const unsigned int outOfRange[] = {0, 7};
    EXPECT_NE(vorlaneHandlePushOutputs(session.handle, 0, outOfRange, 2, nullptr), 0);
    VorlaneTexture texture{};
    EXPECT_NE(vorlaneHandleGetOutputs(session.handle, 0, 0, 1, &texture), 0); // nothing computed yet
    texture.buffer = &texture;
    EXPECT_NE(vorlaneContextTextureRelease(session.context, &texture), 0); // not one of ours
    // The non-null sentinel shows that a failed init writes nullptr rather than leaving the
    // variable untouched.
    VorlaneHandle* handle = reinterpret_cast<VorlaneHandle*>(1);
    const auto block = hardwareBlock(1, 0);
    // Eight bytes that do not form a valid assembly.
    EXPECT_NE(vorlaneHandleInit(&handle, session.context, "VASMxxxx", 8, block.data()), 0);
    EXPECT_EQ(handle, nullptr);
    // None of the refused calls queued anything, so starting calls nothing back.
    ASSERT_EQ(session.start(), 0);
    EXPECT_TRUE(session.events.empty());
}

TEST(EngineImages, AreReadBetweenLockAndUnlockOnOneEngineThread)
{
    struct Lock
    {
        int type;
        std::thread::id thread;
        VorlaneInputImage* record;
    };
    // Static because the hooks are captureless functions cast to VorlaneCallback. The vector is
    // cleared first so a repeated run starts empty, and the mutex guards it because the hooks run
    // on engine threads.
    static std::vector<Lock> locks;
    static std::mutex locksMutex;
    locks.clear();
    struct Hooks
    {
        static void lock(VorlaneHandle*, unsigned int, unsigned int, VorlaneInputImage** record)
        {
            std::lock_guard<std::mutex> guard(locksMutex);
            // The lock hook receives the record through a pointer to a pointer; the record found
            // there is logged.
            locks.push_back({9, std::this_thread::get_id(), *record});
        }
        // After unlock the first 4 bytes are overwritten, so any read of the image after this
        // point would put 0xEE into the rendered pixel and fail the pixel check.
        static void unlock(VorlaneHandle*, unsigned int, unsigned int, VorlaneInputImage* record)
        {
            std::lock_guard<std::mutex> guard(locksMutex);
            locks.push_back({10, std::this_thread::get_id(), record});
            std::memset(record->buffer, 0xEE, 4); // the host may change the pixels once unlocked
        }
    };

    AssemblyBuilder builder;
    builder.input(5, Vrl::kImage, "decal");
    builder.output(1, 0x00, Vrl::Pattern::Image, Vrl::Shading::Color, {1, 1});
    builder.bind(1, Vrl::Parameter::Color0, {1, 1, 1, 1});
    // The image parameter of output 1 is bound to input 5, the decal.
    builder.bind(1, Vrl::Parameter::Image, {}, 5);
    EngineSession session(builder.bytes(), hardwareBlock(4, 1 << 20), [](VorlaneContext* context) {
        vorlaneContextSetCallback(context, 9, reinterpret_cast<VorlaneCallback>(&Hooks::lock));
        vorlaneContextSetCallback(context, 10, reinterpret_cast<VorlaneCallback>(&Hooks::unlock));
    });
    // pixel and image must outlive the render, because the push stores only their addresses.
    std::uint8_t pixel[4] = {200, 100, 50, 255};
    VorlaneInputImage image{};
    image.buffer = pixel;
    image.width16 = image.height16 = 1;
    image.width = image.height = 1;
    image.format = image.format2 = 0x00;
    image.mipmaps = image.mipmaps2 = 1;
    ASSERT_EQ(
        vorlaneHandlePushSetInput(session.handle, 0, session.inputIndex(5), Vrl::kImage, &image, nullptr), 0);
    EXPECT_TRUE(locks.empty()); // a push keeps the address only
    const std::string pixels = session.render({1})[0];

    // Exactly one lock and one unlock, in that order, on the same engine thread, both with the
    // pushed record.
    ASSERT_EQ(locks.size(), 2u);
    EXPECT_EQ(locks[0].type, 9);
    EXPECT_EQ(locks[1].type, 10);
    EXPECT_EQ(locks[0].record, &image);
    EXPECT_EQ(locks[1].record, &image);
    EXPECT_EQ(locks[0].thread, locks[1].thread);
    EXPECT_NE(locks[0].thread, std::this_thread::get_id());
    // Output size {1, 1} gives a 2 x 2 RGBA8 result: 16 bytes.
    ASSERT_EQ(pixels.size(), 4u * 2 * 2);
    EXPECT_EQ(pixels.substr(0, 4), bytesOf<std::uint8_t>({200, 100, 50, 255}));

    // No image: black, and no lock.
    locks.clear();
    // A null value is accepted for an image input; it renders opaque black without calling either
    // hook.
    ASSERT_EQ(
        vorlaneHandlePushSetInput(session.handle, 0, session.inputIndex(5), Vrl::kImage, nullptr, nullptr),
        0);
    EXPECT_EQ(session.render({1})[0].substr(0, 4), bytesOf<std::uint8_t>({0, 0, 0, 255}));
    EXPECT_TRUE(locks.empty());
}

TEST(EngineMemory, GoesThroughTheHooksAndComesBackWhole)
{
    static std::mutex mutex;
    // Every block the allocate hook hands out, keyed by address. Release must find each block
    // exactly once, and an empty map after the session shows all of them came back.
    static std::map<void*, std::size_t> live;
    static std::size_t allocations, misaligned;
    live.clear();
    allocations = misaligned = 0;
    struct Hooks
    {
        static void* allocate(size_t size, size_t alignment)
        {
            // aligned_alloc requires the size to be a multiple of the alignment, so the size is
            // rounded up: 100 bytes at alignment 64 become (100 + 63) / 64 · 64 = 128.
            void* block = std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
            // The engine may call the hooks from several threads at once, so the counters and the
            // map change only under the mutex.
            std::lock_guard<std::mutex> lock(mutex);
            ++allocations;
            misaligned += reinterpret_cast<std::uintptr_t>(block) % alignment != 0;
            live[block] = size;
            return block;
        }
        static void release(void* block)
        {
            {
                std::lock_guard<std::mutex> lock(mutex);
                // erase returns 0 for a block that was never allocated here or was already freed,
                // and either case fails the test.
                EXPECT_EQ(live.erase(block), 1u);
            }
            // Freed outside the lock, after its map entry is gone.
            std::free(block);
        }
    };
    {
        EngineSession session(
            linkSample("wood_planks", {1101, 1104}), hardwareBlock(2, 1 << 24), [](VorlaneContext* c) {
                vorlaneContextSetCallback(c, 5, reinterpret_cast<VorlaneCallback>(&Hooks::allocate));
                vorlaneContextSetCallback(c, 6, reinterpret_cast<VorlaneCallback>(&Hooks::release));
            });
        session.setInput<std::int32_t>(1201, Vrl::kInteger2, {5, 5});
        session.render({1101, 1104});
        EXPECT_NE(vorlaneContextSetCallback(session.context, 5, nullptr), 0); // memory is in use
        // Computed but never taken: the handle frees it.
        vorlaneContextSetCallback(session.context, 2, nullptr);
        session.setInput<std::int32_t>(1202, Vrl::kInteger, {3});
        session.pushOutputs({1101});
        session.start();
    }
    // Checked after the enclosing block, so the session and its context are already destroyed.
    EXPECT_GT(allocations, 0u);
    EXPECT_EQ(misaligned, 0u);
    EXPECT_TRUE(live.empty());
}

// Cached results evicted by the budget go to the host's store (callback 11) and
// come back from it; data the host lost is computed again.
TEST(EngineMemory, EvictedResultsGoToTheHostStoreAndComeBack)
{
    for (const bool hostForgets : {false, true}) {
        SCOPED_TRACE(hostForgets ? "host forgets" : "host keeps");
        static std::mutex mutex;
        // Static because the hook is a captureless function; reset at the top of each pass so the
        // second pass starts empty.
        static std::map<unsigned int, std::string> store;
        static std::vector<unsigned int> flags;
        static bool forget;
        static std::set<std::thread::id> threads;
        store.clear();
        flags.clear();
        threads.clear();
        forget = hostForgets;
        struct Hooks
        {
            static void data(VorlaneHandle*, unsigned int f, unsigned int id, void* buffer, size_t size)
            {
                std::lock_guard<std::mutex> lock(mutex);
                flags.push_back(f);
                threads.insert(std::this_thread::get_id());
                // A store copies the evicted bytes under their id. A fetch copies them back only
                // when the host keeps its data and knows the id; otherwise it leaves the buffer as
                // the engine passed it.
                if (f & VORLANE_CACHE_STORE)
                    store[id].assign(static_cast<const char*>(buffer), size);
                else if ((f & VORLANE_CACHE_FETCH) && !forget && store.count(id))
                    std::memcpy(buffer, store[id].data(), std::min(size, store[id].size()));
                // The drop is handled after the fetch, so a call carrying both flags copies the
                // data out before erasing it.
                if (f & VORLANE_CACHE_DROP)
                    store.erase(id);
            }
        };
        // A 16 KB budget keeps a quarter: one 32 x 32 RGBA8 result.
        AssemblyBuilder builder;
        builder.output(1, 0x00, Vrl::Pattern::Noise, Vrl::Shading::Color, {5, 5});
        builder.output(2, 0x00, Vrl::Pattern::Gradient, Vrl::Shading::Color, {5, 5});
        EngineSession session(builder.bytes(), hardwareBlock(2, 0), [](VorlaneContext* c) {
            vorlaneContextSetCallback(c, 11, reinterpret_cast<VorlaneCallback>(&Hooks::data));
        });
        // Output 1 is computed and cached; rendering output 2 then evicts it, which is the single
        // store checked next.
        const std::string first = session.render({1})[0];
        session.render({2});
        ASSERT_EQ(flags, std::vector<unsigned int>{VORLANE_CACHE_STORE});
        // The stored bytes are exactly the delivered pixels, and the map holds only that one
        // entry.
        EXPECT_EQ(store.begin()->second, first);
        // In the forgetting pass the fetch leaves the buffer unfilled, yet the result must still
        // equal first, because the lost data is computed again.
        EXPECT_EQ(session.render({1})[0], first);
        ASSERT_EQ(flags.size(), 3u); // fetched back (and dropped), then output 2 stored in its place
        EXPECT_EQ(flags[1], unsigned(VORLANE_CACHE_FETCH | VORLANE_CACHE_DROP));
        EXPECT_EQ(flags[2], unsigned(VORLANE_CACHE_STORE));
        EXPECT_EQ(threads.count(std::this_thread::get_id()), 0u); // engine threads only
    }
}

// A result stays valid after its handle and context are gone, until it is given
// back, to whichever context of the library is current then.
TEST(EngineMemory, TexturesOutliveTheirContextUntilGivenBack)
{
    AssemblyBuilder builder;
    builder.output(1, 0x00, Vrl::Pattern::Constant, Vrl::Shading::Color, {1, 1});
    builder.bind(1, Vrl::Parameter::Color0, kColor);
    const std::string linked = builder.bytes();
    const auto block = hardwareBlock(1, 1 << 20);

    // Built with the C functions directly instead of EngineSession, so the context has no
    // callbacks set.
    VorlaneContext* first = nullptr;
    VorlaneHandle* handle = nullptr;
    ASSERT_EQ(vorlaneContextInitImpl(&first, nullptr, VORLANE_ENGINE_HEADER_VERSION, 0), 0);
    ASSERT_EQ(vorlaneHandleInit(&handle, first, linked.data(), linked.size(), block.data()), 0);
    const unsigned int output = 0;
    ASSERT_EQ(vorlaneHandlePushOutputs(handle, 0, &output, 1, nullptr), 0);
    ASSERT_EQ(vorlaneHandleStart(handle, 0), 0); // no callback 2: the result waits in its slot
    VorlaneTexture texture{};
    ASSERT_EQ(vorlaneHandleGetOutputs(handle, 0, 0, 1, &texture), 0);
    EXPECT_NE(vorlaneHandleGetOutputs(handle, 0, 0, 1, &texture), 0); // handed out once
    vorlaneHandleRelease(handle);
    vorlaneContextRelease(first);

    // The buffer is still readable after its handle and context are released, and it holds the
    // RGBA8 constant colour.
    EXPECT_EQ(std::string(static_cast<const char*>(texture.buffer), 4),
              bytesOf<std::uint8_t>({64, 128, 191, 153}));
    VorlaneContext* second = nullptr;
    ASSERT_EQ(vorlaneContextInitImpl(&second, nullptr, VORLANE_ENGINE_HEADER_VERSION, 0), 0);
    // A different, later context of the same library takes the texture back.
    EXPECT_EQ(vorlaneContextTextureRelease(second, &texture), 0);
    EXPECT_NE(vorlaneContextTextureRelease(second, &texture), 0); // already back
    vorlaneContextRelease(second);
}
