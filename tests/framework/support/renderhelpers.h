#pragma once
// Helpers for tests that render: inputs by identifier, the pixels of a result, a
// graph rendered through the engine's C functions alone, and render callbacks that
// count what they are told.

#include <vorlane/framework/graphdesc.h>
#include <vorlane/framework/graphinstance.h>
#include <vorlane/framework/inputinstance.h>
#include <vorlane/framework/outputinstance.h>
#include <vorlane/framework/packagedesc.h>
#include <vorlane/framework/pixelformat.h>
#include <vorlane/framework/rendercallbacks.h>
#include <vorlane/framework/renderresult.h>

#include <vorlane_engine.h>
#include <vorlane_linker.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace QuendraTest {

template <typename T>
Quendra::InputInstanceNumerical<T>& numericalInput(Quendra::GraphInstance& graph, const char* identifier)
{
    for (const auto& input : graph.getInputs()) {
        if (input->getDesc().mIdentifier == identifier)
            return dynamic_cast<Quendra::InputInstanceNumerical<T>&>(*input);
    }
    throw std::runtime_error(std::string("no input ") + identifier);
}

inline void setOutputSize(Quendra::GraphInstance& graph, int log2)
{
    numericalInput<Quendra::Math::Vector2<int>>(graph, "$outputsize").setValue({{log2, log2}});
}

// The top level's bytes.
inline std::string pixelsOf(const Quendra::RenderResult& result)
{
    const VorlaneTexture& texture = result.getTexture();
    const auto size = Quendra::getPixelDataSize(texture.width, texture.height, texture.format);
    return std::string(static_cast<const char*>(texture.buffer), std::size_t(size));
}

// Takes every result waiting in the outputs: the top-level pixels of each output's
// last one, by output uid; outputs without a result are missing.
inline std::map<std::uint32_t, std::string> takeAll(Quendra::GraphInstance& graph)
{
    std::map<std::uint32_t, std::string> pixels;
    for (const auto& output : graph.getOutputs()) {
        while (auto result = output->takeResult())
            pixels[output->getDesc().mUid] = pixelsOf(*result);
    }
    return pixels;
}

// Equal pixel maps; a difference is reported by output uid and byte offset only.
inline ::testing::AssertionResult samePixels(const std::map<std::uint32_t, std::string>& actual,
                                             const std::map<std::uint32_t, std::string>& expected)
{
    auto failure = ::testing::AssertionFailure();
    bool same = actual.size() == expected.size();
    if (!same)
        failure << actual.size() << " outputs, expected " << expected.size() << "; ";
    for (const auto& [uid, pixels] : expected) {
        const auto found = actual.find(uid);
        if (found == actual.end()) {
            failure << "output " << uid << " missing; ";
            same = false;
        } else if (found->second != pixels) {
            std::size_t offset = 0;
            while (offset < pixels.size() && offset < found->second.size() &&
                   pixels[offset] == found->second[offset])
                ++offset;
            failure << "output " << uid << " differs at byte " << offset << " (" << found->second.size()
                    << " bytes, expected " << pixels.size() << "); ";
            same = false;
        }
    }
    return same ? ::testing::AssertionSuccess() : failure;
}

// The graph's outputs computed by the imported engine through its C functions, with
// the instance's current numerical values pushed (texts and images at their
// defaults): top-level pixels by output uid.
std::map<std::uint32_t, std::string> renderDirectly(const Quendra::PackageDesc& package,
                                                    const Quendra::GraphInstance& graph);

class CountingRenderCallbacks : public Quendra::RenderCallbacks
{
public:
    void onOutputRendered(std::uint32_t runUid, Quendra::GraphInstance* graph,
                          Quendra::OutputInstance* output) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        ++mRendered[{graph, output}];
        mLastRun = runUid;
    }
    int rendered(Quendra::GraphInstance* graph, Quendra::OutputInstance* output)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mRendered[{graph, output}];
    }
    void reset()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mRendered.clear();
    }
    int total()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        int sum = 0;
        for (const auto& [key, count] : mRendered)
            sum += count;
        return sum;
    }

    std::mutex mMutex;
    std::map<std::pair<Quendra::GraphInstance*, Quendra::OutputInstance*>, int> mRendered;
    std::uint32_t mLastRun = 0;
};

} // namespace QuendraTest
