// A result crossing from an engine thread to the caller through a render token.
#include <vorlane/framework/engine/texturereleasequeue.h>
#include <vorlane/framework/graphinstance.h>
#include <vorlane/framework/outputinstance.h>
#include <vorlane/framework/render/rendertoken.h>

#include "descriptionfixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace Quendra;
using namespace Quendra::Details;
using namespace QuendraTest;

TEST(RenderTokenConcurrency, ResultFilledWhileTheCallerPollsIsNeverLost)
{
    auto package = readPackage(description(graph(output(1))));
    GraphInstances instances;
    instantiateGraphs(instances, *package);
    OutputInstance& output = *instances.at(0)->getOutputs()[0];
    auto queue = make_shared_aligned<TextureReleaseQueue>(0x80000001u);

    for (int round = 0; round < 200; ++round) {
        auto token = make_shared_aligned<RenderToken>();
        output.pushToken(token);
        std::thread engine([&] {
            VorlaneTexture texture{};
            texture.width = std::uint16_t(round);
            token->fill(make_unique_aligned<RenderResult>(texture, 1, queue));
        });
        // A token dropped as collected before its result became visible would leave
        // nothing to take: bounded, so that such a fault fails instead of hanging.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        unique_aligned_ptr<RenderResult> taken;
        while (!taken && std::chrono::steady_clock::now() < deadline)
            taken = output.takeResult();
        engine.join();
        ASSERT_NE(taken, nullptr) << round;
        EXPECT_EQ(taken->getTexture().width, round);
        EXPECT_EQ(output.takeResult(), nullptr);
    }
}
