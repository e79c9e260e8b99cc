// The engine under threads: stop from another thread, flush, the resource switch
// while computing, cache transfer between handles, and handles computing side by side.
#include "engine_session.h"

#include "Hash.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>

namespace {

// A 1 x 1 output and a 256 x 256 one, computed in one push.
std::string smallAndLarge()
{
    AssemblyBuilder builder;
    builder.output(1, 0x0C, Vrl::Pattern::Noise, Vrl::Shading::Gray, {0, 0});
    builder.output(2, 0x00, Vrl::Pattern::Bricks, Vrl::Shading::Normal, {8, 8});
    return builder.bytes();
}

unsigned int stateOf(EngineSession& session)
{
    unsigned int state = 0;
    vorlaneHandleGetState(session.handle, 0, &state);
    return state;
}

// Runs start on another thread and blocks the first output callback until
// the test has done what it must while the engine computes.
struct BlockedStart
{
    explicit BlockedStart(EngineSession& session) : session(session)
    {
        session.duringOutput = [this](unsigned int) {
            if (once.exchange(true))
                return;
            reached.set_value();
            release.get_future().wait();
        };
        status = std::async(std::launch::async, [&session] { return session.start(); });
        reached.get_future().wait();
    }
    int finish()
    {
        release.set_value();
        return status.get();
    }

    EngineSession& session;
    std::atomic<bool> once{false};
    std::promise<void> reached, release;
    std::future<int> status;
};

} // namespace

// One engine thread takes the tasks in push order, so the large output has not
// begun when the small one's callback blocks: the stop reaches it before its first row.
TEST(EngineStop, FromAnotherThreadReturnsStartAndKeepsTheRest)
{
    EngineSession session(smallAndLarge(), hardwareBlock(1, 1 << 24));
    int job;
    ASSERT_EQ(session.pushOutputs({1, 2}, &job), 0);
    {
        BlockedStart start(session);
        EXPECT_EQ(stateOf(session) & 0x1u, 0x1u); // computing
        ASSERT_EQ(vorlaneHandleStop(session.handle, VORLANE_STOP_CURRENT), 0);
        EXPECT_NE(start.finish(), 0); // returned early
    }
    EXPECT_EQ(session.events.size(), 1u); // the small output only; the push is not done
    EXPECT_EQ(stateOf(session), 0x2u);    // work left, not computing

    session.duringOutput = nullptr;
    ASSERT_EQ(session.start(), 0);
    ASSERT_EQ(session.events.size(), 3u);
    EXPECT_EQ(session.events[1].type, 2);
    EXPECT_EQ(session.events[1].index, session.outputIndex(2));
    EXPECT_EQ(session.events[2].type, 4);
    EXPECT_EQ(session.events[2].job, &job);
    EXPECT_EQ(stateOf(session), 0u);
}

TEST(EngineStop, FlushDropsTheWorkAStopLeft)
{
    EngineSession session(smallAndLarge(), hardwareBlock(1, 1 << 24));
    ASSERT_EQ(session.pushOutputs({1, 2}), 0);
    {
        BlockedStart start(session);
        vorlaneHandleStop(session.handle, VORLANE_STOP_CURRENT);
        start.finish();
    }
    ASSERT_EQ(vorlaneHandleFlush(session.handle), 0);
    EXPECT_EQ(stateOf(session), 0u);
    ASSERT_EQ(session.start(), 0);
    EXPECT_EQ(session.events.size(), 1u);
}

// A stop that comes before start does not cancel the next computation.
TEST(EngineStop, BeforeStartLeavesTheNextStartWhole)
{
    EngineSession session(smallAndLarge());
    vorlaneHandleStop(session.handle, VORLANE_STOP_CURRENT);
    session.render({1, 2});
    EXPECT_EQ(session.results.size(), 2u);
}

// The threads cannot change under a computation: bit 3 tells the switch waits
// for the next start, which applies it.
TEST(EngineSwitchHard, WhileComputingIsDeferredToTheNextStart)
{
    EngineSession session(smallAndLarge(), hardwareBlock(1, 1 << 24));
    const auto wider = hardwareBlock(4, 1 << 26);
    ASSERT_EQ(vorlaneHandleSwitchHard(session.handle, VORLANE_SWITCH_APPLY, wider.data(), 0, 0), 0);
    EXPECT_EQ(stateOf(session) & 0x8u, 0u); // idle: applied at once

    ASSERT_EQ(session.pushOutputs({1, 2}), 0);
    {
        BlockedStart start(session);
        ASSERT_EQ(vorlaneHandleSwitchHard(session.handle, VORLANE_SWITCH_APPLY, wider.data(), 0, 0), 0);
        EXPECT_EQ(stateOf(session) & 0x8u, 0x8u);
        EXPECT_EQ(start.finish(), 0);
    }
    EXPECT_EQ(stateOf(session) & 0x8u, 0x8u);
    session.duringOutput = nullptr;
    ASSERT_EQ(session.start(), 0);
    EXPECT_EQ(stateOf(session) & 0x8u, 0u);
    EXPECT_NE(vorlaneHandleSwitchHard(session.handle, VORLANE_SWITCH_APPLY, nullptr, 0, 0), 0);
}

// VORLANE_ENGINE_HOLD: a held start stands for a long computation. A stop ends it, and ends the hold of the
// file as it is, so that the next start computes; the file written again holds again. The environment is
// read at each start; this test runs in a process of its own (ctest), like every other.
TEST(EngineHold, AStopEndsTheHoldOfTheFileUntilItIsWrittenAgain)
{
    TempFolder folder;
    const std::string hold = folder.File("hold");
    WriteFile(hold, "hold");
    ASSERT_EQ(::setenv("VORLANE_ENGINE_HOLD", hold.c_str(), 1), 0);
    EngineSession session(smallAndLarge(), hardwareBlock(1, 1 << 24));
    const auto bound = std::chrono::steady_clock::now() + std::chrono::minutes(1);

    // A held start computes nothing until it is stopped.
    const auto heldUntilStopped = [&] {
        ASSERT_EQ(session.pushOutputs({1}), 0);
        std::future<int> status = std::async(std::launch::async, [&] { return session.start(); });
        while (!(stateOf(session) & 0x1u) &&
               status.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            ASSERT_LT(std::chrono::steady_clock::now(), bound);
            std::this_thread::yield();
        }
        EXPECT_NE(status.wait_for(std::chrono::seconds(0)), std::future_status::ready) << "not held";
        ASSERT_EQ(vorlaneHandleStop(session.handle, VORLANE_STOP_CURRENT), 0);
        EXPECT_EQ(status.get(), 7); // stopped
        EXPECT_TRUE(session.results.empty());
        vorlaneHandleFlush(session.handle);
    };
    heldUntilStopped();

    // The file is still there, and the next start computes.
    ASSERT_EQ(session.pushOutputs({1}), 0);
    std::future<int> computed = std::async(std::launch::async, [&] { return session.start(); });
    const bool computedWhileThere = computed.wait_until(bound) == std::future_status::ready;
    if (!computedWhileThere)
        std::filesystem::remove(hold); // ends the wait
    EXPECT_EQ(computed.get(), 0);
    ASSERT_TRUE(computedWhileThere) << "held after the stop";
    EXPECT_EQ(session.results.size(), 1u);
    session.results.clear();

    std::filesystem::last_write_time(hold, std::filesystem::last_write_time(hold) + std::chrono::hours(1));
    heldUntilStopped();
    ::unsetenv("VORLANE_ENGINE_HOLD");
}

// The cache moves to the next handle of a link when the mapping names the old
// handle's linked data; the new handle then serves the same pixels.
TEST(EngineCache, MovesToTheNextHandleOfTheSameLinkedData)
{
    const std::string linked = linkSample("brick_wall", {101});
    EngineSession first(linked);
    first.setInput<std::int32_t>(201, Vrl::kInteger2, {5, 5});
    const std::string pixels = first.render({101})[0];

    VorlaneHandle* next = nullptr;
    const auto block = hardwareBlock(4, 1 << 30);
    ASSERT_EQ(vorlaneHandleInit(&next, first.context, linked.data(), linked.size(), block.data()), 0);
    EXPECT_NE(vorlaneHandleTransferCache(next, first.handle, 42), 0);
    ASSERT_EQ(vorlaneHandleTransferCache(next, first.handle, Vrl::hashBytes(linked.data(), linked.size())),
              0);
    vorlaneHandleRelease(next);

    EngineSession second(linked);
    EXPECT_NE(
        vorlaneHandleTransferCache(second.handle, first.handle, Vrl::hashBytes(linked.data(), linked.size())),
        0)
        << "handles of different contexts share no cache";
    second.setInput<std::int32_t>(201, Vrl::kInteger2, {5, 5});
    EXPECT_EQ(second.render({101})[0], pixels);
}

// Handles of one context computing at once on their own threads, while a third
// thread stops them now and then: every computed result equals the one computed alone.
TEST(EngineStress, HandlesComputeSideBySideUnderStops)
{
    const std::string linked = linkSample("wood_planks", {1101, 1102, 1103, 1104});
    std::string reference;
    {
        EngineSession alone(linked);
        alone.setInput<std::int32_t>(1201, Vrl::kInteger2, {5, 5});
        reference = alone.render({1101})[0];
    }
    std::vector<std::unique_ptr<EngineSession>> sessions;
    for (int i = 0; i < 3; ++i)
        sessions.push_back(std::make_unique<EngineSession>(linked, hardwareBlock(2, 1 << 26)));
    std::atomic<bool> done{false};
    // A bounded number of stops, spaced out: stops arriving faster than any start can
    // make progress would starve the workers on a loaded machine.
    std::thread stopper([&] {
        for (int n = 0; n < 500 && !done; ++n)
            for (auto& s : sessions) {
                vorlaneHandleStop(s->handle, VORLANE_STOP_CURRENT);
                std::this_thread::sleep_for(std::chrono::microseconds(50));
            }
    });
    std::vector<std::thread> workers;
    for (auto& owned : sessions)
        workers.emplace_back([&s = *owned] {
            s.setInput<std::int32_t>(1201, Vrl::kInteger2, {5, 5});
            for (int round = 0; round < 5; ++round) {
                s.pushOutputs({1101, 1102, 1103, 1104});
                while (s.start() != 0) {
                } // stopped: start again until the work is done
            }
        });
    for (std::thread& worker : workers)
        worker.join();
    done = true;
    stopper.join();
    for (auto& s : sessions)
        EXPECT_EQ(s->result(1101).pixels, reference);
}

// A new handle of the next link goes on with the values the old one processed, input
// by input, also where the link renumbered them: here a second graph state's inputs,
// renumbered while the first state was linked too, get their own uids back once it is
// gone, the uids the first state's inputs had.
TEST(EngineCache, NextHandleGoesOnWithTheValuesOfTheSameInputs)
{
    LinkerSession linker;
    linker.pushArchive(readFile(samplePath("brick_wall")));
    const std::string assembly = linker.deliveries.at(1).bytes;
    linker.deliveries.clear();
    linker.pushAssembly(assembly, 1);
    linker.pushAssembly(assembly, 2);
    std::map<std::uint32_t, std::uint32_t> renumbered[2];
    for (const auto& d : linker.deliveries)
        renumbered[d.kind == 0 ? 0 : 1][d.from] = d.to;
    const std::uint32_t secondOutput = renumbered[0].at(101);
    vorlaneLinkerHandleSelectOutputs(linker.handle, 1, 101);
    vorlaneLinkerHandleSelectOutputs(linker.handle, 1, secondOutput);
    const std::string both = linker.link();
    linker.pushAssembly(assembly, 2);
    vorlaneLinkerHandleSelectOutputs(linker.handle, 1, 101);
    const std::string secondAlone = linker.link();

    EngineSession first(both);
    first.setInput<std::int32_t>(renumbered[1].at(201), Vrl::kInteger2, {4, 4});
    first.setInput<std::int32_t>(renumbered[1].at(211), Vrl::kInteger, {1}); // bond
    first.setInput<float>(renumbered[1].at(212), Vrl::kFloat3, {0.1f, 0.8f, 0.3f});
    const std::string pixels = first.render({secondOutput})[0];

    VorlaneHandle* next = nullptr;
    const auto block = hardwareBlock(4, 1 << 30);
    ASSERT_EQ(vorlaneHandleInit(&next, first.context, secondAlone.data(), secondAlone.size(), block.data()),
              0);
    vorlaneHandleSetUserData(next, &first); // its results land in first's records
    ASSERT_EQ(vorlaneHandleTransferCache(next, first.handle, Vrl::hashBytes(both.data(), both.size())), 0);
    first.results.clear();
    const unsigned int index = 0;
    ASSERT_EQ(vorlaneHandlePushOutputs(next, 0, &index, 1, nullptr), 0);
    ASSERT_EQ(vorlaneHandleStart(next, 0), 0);
    EXPECT_EQ(first.results.at(0).pixels, pixels);
    vorlaneHandleRelease(next);
}
