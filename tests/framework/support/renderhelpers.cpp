/*
 * Renders a graph without the framework's renderer. It links the package's assembly for the
 * graph's outputs with the linker's C functions, then loads the linked bytes into a fresh engine
 * context and handle. Next it pushes the instance's numerical input values, starts computation,
 * and gathers every computed output through the output-computed callback. The callback finds a
 * Collected through the handle's user data and stores copied top-level bytes by engine output
 * index, under a mutex. After the handle is released, those bytes are rekeyed by output uid.
 */
#include "renderhelpers.h"

#include <vorlane/framework/engine/linkdata.h>

namespace QuendraTest {

namespace {

struct Collected
{
    std::mutex mMutex;
    std::map<unsigned, std::string> mPixels; // by engine output index
};

// Reads only the one texture at the reported index. On a nonzero status it returns without storing
// anything, so that output is missing from the result.
void onOutput(VorlaneHandle* handle, unsigned index, void*)
{
    void* user = nullptr;
    vorlaneHandleGetUserData(handle, &user);
    auto& collected = *static_cast<Collected*>(user);
    VorlaneTexture texture{};
    if (vorlaneHandleGetOutputs(handle, 0, index, 1, &texture) != 0)
        return;
    // Size of the top level only, from width, height and format.
    const auto size = Quendra::getPixelDataSize(texture.width, texture.height, texture.format);
    {
        std::lock_guard<std::mutex> lock(collected.mMutex);
        // Assigning replaces any earlier bytes, so if an index is reported twice the last copy
        // wins.
        collected.mPixels[index].assign(static_cast<const char*>(texture.buffer), std::size_t(size));
    }
    // The texture goes back to the engine only after its bytes are copied out.
    vorlaneContextTextureRelease(vorlaneHandleGetParentContext(handle), &texture);
}

} // namespace

std::map<std::uint32_t, std::string> renderDirectly(const Quendra::PackageDesc& package,
                                                    const Quendra::GraphInstance& graph)
{
    const Quendra::string& assembly = *package.getAssemblyData();
    VorlaneLinkerContext* linkerContext = nullptr;
    VorlaneLinkerHandle* linker = nullptr;
    vorlaneLinkerContextInit(&linkerContext, VORLANE_LINKER_HEADER_VERSION, 0);
    vorlaneLinkerHandleInit(&linker, linkerContext);
    const VorlaneLinkerAssembly record{0, assembly.data(), assembly.size(), 1};
    EXPECT_EQ(vorlaneLinkerHandlePushAssemblyEx(linker, &record, nullptr), 0);
    // Each output uid is selected by its own call.
    for (const auto& output : graph.getOutputs())
        EXPECT_EQ(vorlaneLinkerHandleSelectOutputs(linker, 1, output->getDesc().mUid), 0);
    const void* bytes = nullptr;
    std::size_t count = 0;
    vorlaneLinkerHandleLink(linker, &bytes, &count);
    // Copied before the linker handle and context are released, so nothing below reads the
    // linker's buffer.
    const std::string linked(static_cast<const char*>(bytes), count);
    vorlaneLinkerHandleRelease(linker);
    vorlaneLinkerContextRelease(linkerContext);

    Collected collected;
    VorlaneContext* context = nullptr;
    vorlaneContextInitImpl(&context, nullptr, VORLANE_ENGINE_HEADER_VERSION, 0);
    // Installed before the handle exists, so no computed output can be reported before the
    // callback is in place.
    vorlaneContextSetCallback(context, VORLANE_CALLBACK_OUTPUT_COMPUTED,
                              reinterpret_cast<VorlaneCallback>(&onOutput));
    std::uint8_t hardware[112] = {};
    hardware[72 + 3] = 0x10; // 256 MiB
    VorlaneHandle* handle = nullptr;
    EXPECT_EQ(vorlaneHandleInit(&handle, context, linked.data(), linked.size(), hardware), 0);
    // onOutput reads this pointer back. collected must outlive the handle, which is released
    // below.
    vorlaneHandleSetUserData(handle, &collected);

    VorlaneHandleDesc desc{};
    vorlaneHandleGetDesc(handle, &desc);
    // inputIndices maps input uid to engine index; outputUids maps the other way, engine index to
    // uid.
    std::map<std::uint32_t, unsigned> inputIndices, outputUids;
    for (unsigned i = 0; i < desc.inputCount; ++i) {
        VorlaneInputDesc input{};
        vorlaneHandleGetInputDesc(handle, i, &input);
        inputIndices[input.uid] = i;
    }
    std::vector<unsigned> outputs;
    for (unsigned i = 0; i < desc.outputCount; ++i) {
        VorlaneOutputDesc output{};
        vorlaneHandleGetOutputDesc(handle, i, &output);
        outputUids[i] = output.uid;
        outputs.push_back(i);
    }
    // Only numerical inputs whose uid the engine reports are pushed; every other input stays at
    // its default.
    for (const auto& input : graph.getInputs()) {
        const auto* numerical = dynamic_cast<const Quendra::InputInstanceNumericalBase*>(input.get());
        const auto found = inputIndices.find(input->getDesc().mUid);
        if (!numerical || found == inputIndices.end())
            continue;
        // Zeroed first, so a value shorter than the buffer leaves the rest zero; for example, a
        // 4-byte value leaves 12 zero bytes.
        std::uint8_t data[16] = {};
        std::memcpy(data, numerical->rawValue(), numerical->rawValueSize());
        vorlaneHandlePushSetInput(handle, 0, found->second, unsigned(input->getDesc().mType), data, nullptr);
    }
    // Requests every engine output, indices 0 to outputCount-1.
    vorlaneHandlePushOutputs(handle, 0, outputs.data(), outputs.size(), nullptr);
    EXPECT_EQ(vorlaneHandleStart(handle, 0), 0);
    vorlaneHandleRelease(handle);
    vorlaneContextRelease(context);

    std::map<std::uint32_t, std::string> pixels;
    // Rekeys by uid; for example, engine index 0 whose descriptor reports uid 10 becomes
    // pixels[10].
    for (auto& [index, bytesOfOutput] : collected.mPixels)
        pixels[outputUids[index]] = std::move(bytesOfOutput);
    return pixels;
}

} // namespace QuendraTest
