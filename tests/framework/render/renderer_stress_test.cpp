// Many queued runs with edits, cancels, pauses and instances destroyed, on several
// graph instances at once: no race, no hang, no leak, and afterwards every instance
// renders what the engine alone computes for its final values.
#include "renderhelpers.h"
#include "samplepackages.h"

#include <vorlane/framework/renderer.h>

#include <gtest/gtest.h>

#include <chrono>
#include <random>

using namespace Quendra;
using namespace QuendraTest;

namespace {

// Remembers which outputs were announced, as the plug-in's hand-off to its main
// thread does: by instance id and output position, never by pointer.
class Announcements : public RenderCallbacks
{
public:
    void onOutputRendered(std::uint32_t, GraphInstance* graph, OutputInstance* output) override
    {
        std::size_t index = 0;
        while (graph->getOutputs()[index].get() != output)
            ++index;
        std::lock_guard<std::mutex> lock(mMutex);
        mPending.push_back({graph->getId(), index});
    }
    std::vector<std::pair<std::uint32_t, std::size_t>> take()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return std::move(mPending);
    }

private:
    std::mutex mMutex;
    std::vector<std::pair<std::uint32_t, std::size_t>> mPending;
};

struct Slot
{
    const PackageDesc* mPackage;
    std::size_t mGraph;
    std::shared_ptr<GraphInstance> mInstance;
};

std::shared_ptr<GraphInstance> instantiate(const PackageDesc& package, std::size_t graph)
{
    auto instance = make_shared_aligned<GraphInstance>(package.getGraphs().at(graph));
    setOutputSize(*instance, 4);
    return instance;
}

// A random value within small ranges for one numerical input; the output size stays
// small.
void editRandomInput(GraphInstance& graph, std::mt19937& random)
{
    std::vector<InputInstanceNumericalBase*> numerical;
    for (const auto& input : graph.getInputs()) {
        if (auto* value = dynamic_cast<InputInstanceNumericalBase*>(input.get()))
            numerical.push_back(value);
    }
    InputInstanceNumericalBase& input = *numerical[random() % numerical.size()];
    const InputDescBase& desc = input.getDesc();
    std::string text;
    for (unsigned k = 0; k < getComponentCount(desc.mType); ++k) {
        if (k)
            text += ",";
        if (desc.mIdentifier == "$outputsize")
            text += std::to_string(2 + random() % 4);
        else if (isFloatType(desc.mType))
            text += std::to_string(float(random() % 100) / 100.0f);
        else
            text += std::to_string(1 + random() % 4);
    }
    input.parseValue(Quendra::string(text.c_str()));
}

} // namespace

TEST(RendererStress, ChaosEndsInTheEngineAlonesPixels)
{
    Announcements announcements;
    const auto bricks = loadSample("brick_wall");
    const auto planks = loadSample("wood_planks");
    const auto plates = loadSample("metal_plates");
    std::vector<Slot> slots{{bricks.get(), 0, nullptr},
                            {planks.get(), 0, nullptr},
                            {plates.get(), 0, nullptr},
                            {plates.get(), 1, nullptr}};
    for (Slot& slot : slots)
        slot.mInstance = instantiate(*slot.mPackage, slot.mGraph);

    std::mt19937 random(20240611);
    Renderer renderer({std::uint64_t(64) << 20, 3});
    renderer.setRenderCallbacks(&announcements);
    std::vector<std::uint32_t> runs;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    int iterations = 0;
    for (; iterations < 3000 && std::chrono::steady_clock::now() < deadline; ++iterations) {
        Slot& slot = slots[random() % slots.size()];
        switch (random() % 20) {
        case 0: // the map is deleted and made again
            slot.mInstance = instantiate(*slot.mPackage, slot.mGraph);
            break;
        case 1: renderer.pause(); break;
        case 2: renderer.unpause(); break;
        case 3:
            if (!runs.empty())
                renderer.cancel(runs[random() % runs.size()]);
            break;
        case 4: renderer.cancelAll(); break;
        case 6: { // a format override: relinks while work relies on the old format
            OutputFormat format;
            if (random() % 2)
                format.mFormat = PixelFormat_L8;
            const auto& outputs = slot.mInstance->getOutputs();
            outputs[random() % outputs.size()]->setFormatOverride(format);
            renderer.push(*slot.mInstance);
            renderer.run(15);
            break;
        }
        case 5: // a synchronous render, as after a package load
            editRandomInput(*slot.mInstance, random);
            renderer.push(*slot.mInstance);
            renderer.run(0);
            break;
        default: {
            editRandomInput(*slot.mInstance, random);
            renderer.push(*slot.mInstance);
            const std::uint32_t flags = random() % 4 == 0 ? std::uint32_t(Renderer::Run_Asynchronous) : 15u;
            if (const std::uint32_t run = renderer.run(flags, std::uint64_t(iterations)))
                runs.push_back(run);
            if (runs.size() > 16)
                runs.erase(runs.begin());
            break;
        }
        }
        for (const auto& [id, index] : announcements.take()) {
            for (const Slot& live : slots) {
                if (live.mInstance->getId() == id)
                    live.mInstance->getOutputs()[index]->takeResult();
            }
        }
    }
    renderer.flush();
    for (const std::uint32_t run : runs)
        EXPECT_FALSE(renderer.isPending(run));

    // Whatever was cancelled, re-queued or relinked, the engine's inputs follow the
    // states; every output back at its described format.
    for (const Slot& slot : slots) {
        takeAll(*slot.mInstance);
        for (const auto& output : slot.mInstance->getOutputs()) {
            if (output->isFormatOverridden())
                output->setFormatOverride(OutputFormat());
            output->markDirty();
        }
        renderer.push(*slot.mInstance);
        renderer.run(0);
        EXPECT_TRUE(samePixels(takeAll(*slot.mInstance), renderDirectly(*slot.mPackage, *slot.mInstance)))
            << slot.mInstance->getDesc().mLabel;
    }
    RecordProperty("iterations", iterations);
}
