/*
 * Tests the framework's aligned allocation, the global callbacks that allocations pass through,
 * the aligned allocator and the aligned smart-pointer factories, and the overloads of the render
 * callbacks. While a CountingCallbacks object exists it is the current global callbacks object,
 * and its live() count rises with each allocation and falls with each free. When it is destroyed,
 * the built-in object becomes current again. Each test therefore creates its counter before any
 * allocation it wants counted, and checks that live() is back to zero once the owners go out of
 * scope.
 */
#include "countingcallbacks.h"

#include <vorlane/framework/containers.h>
#include <vorlane/framework/memory.h>
#include <vorlane/framework/rendercallbacks.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>

using namespace Quendra;
using QuendraTest::CountingCallbacks;

namespace {

// An address is aligned when its integer value is a multiple of the alignment: 0x1010 % 16 is 0,
// but 0x1018 % 16 is 8.
bool isAligned(const void* pointer, std::uintptr_t alignment)
{
    return reinterpret_cast<std::uintptr_t>(pointer) % alignment == 0;
}

// The constructor always throws, so make_unique_aligned has to deal with storage that was
// allocated but never constructed.
struct Thrower
{
    explicit Thrower(int) { throw std::runtime_error("constructor failed"); }
};

struct FirstBase
{
    virtual ~FirstBase() = default;
    std::uint64_t mFirst = 1;
};
struct SecondBase
{
    virtual ~SecondBase() = default;
    std::uint64_t mSecond = 2;
};
// With FirstBase laid out first, a SecondBase pointer into a Both need not be the start of its
// storage; the test of a secondary base relies on this.
struct Both : FirstBase, SecondBase
{
};

// Only the constructor is protected, so a derived wrapper such as make_constructible is needed to
// build this type through a factory.
class Hidden
{
public:
    int value() const { return mValue; }

protected:
    explicit Hidden(int value) : mValue(value) {}

private:
    int mValue;
};

} // namespace

TEST(AlignedMalloc, ResultsAreSixteenByteAlignedForAnySize)
{
    // Size 0 is included because aligned_malloc must still return a usable, aligned, non-null
    // pointer for it.
    for (std::size_t size : {0u, 1u, 3u, 16u, 17u, 4096u}) {
        void* pointer = aligned_malloc(size, 16);
        ASSERT_NE(pointer, nullptr) << size;
        EXPECT_TRUE(isAligned(pointer, 16)) << size;
        aligned_free(pointer);
    }
    aligned_free(nullptr);
}

TEST(AlignedMalloc, HonoursAlignmentsThatAreNotPowersOfTwo)
{
    struct Case
    {
        std::size_t request, normalized;
    };
    // Requests smaller than a pointer become sizeof(void*), and other requests round up to a power
    // of two: 24 becomes 32, 100 becomes 128, and 64 stays 64.
    const Case cases[] = {{0, sizeof(void*)}, {1, sizeof(void*)}, {3, sizeof(void*)},
                          {24, 32},           {64, 64},           {100, 128}};
    for (const Case& c : cases) {
        EXPECT_EQ(normalizeAlignment(c.request), c.normalized) << c.request;
        void* pointer = aligned_malloc(10, c.request);
        ASSERT_NE(pointer, nullptr) << c.request;
        EXPECT_TRUE(isAligned(pointer, c.normalized)) << c.request;
        aligned_free(pointer);
    }
}

TEST(AlignedMalloc, GoesThroughTheCurrentCallbacks)
{
    CountingCallbacks counting;
    EXPECT_EQ(GlobalCallbacks::getInstance(), &counting);
    {
        vector<int> values(100, 7);
        string text(200, 'x');
        // Each container allocates exactly one block through the counter, so two blocks are live
        // until the scope closes.
        EXPECT_EQ(counting.live(), 2);
    }
    EXPECT_EQ(counting.live(), 0);
}

TEST(GlobalCallbacks, DefaultObjectIsCurrentAgainAfterResetToNull)
{
    GlobalCallbacks* builtIn = GlobalCallbacks::getInstance();
    {
        CountingCallbacks counting;
        EXPECT_NE(GlobalCallbacks::getInstance(), builtIn);
    }
    EXPECT_EQ(GlobalCallbacks::getInstance(), builtIn);
    // The built-in object enables no hooks and gives an empty path even for a null argument.
    EXPECT_EQ(builtIn->getEnabledHooks(), 0u);
    EXPECT_TRUE(builtIn->getInputImageFilePath(nullptr).empty());
}

TEST(AlignedAllocator, ThrowsInsteadOfHandingOutNull)
{
    aligned_allocator<std::uint64_t, 16> allocator;
    // max / 4 elements of 8 bytes need more bytes than size_t can hold, so the allocator must
    // throw bad_alloc instead of returning null.
    EXPECT_THROW(allocator.allocate(std::numeric_limits<std::size_t>::max() / 4), std::bad_alloc);

    CountingCallbacks counting;
    // Once the counter refuses every allocation, a single element and a container built on the
    // same allocation path both throw.
    counting.failAllocations(true);
    EXPECT_THROW(allocator.allocate(1), std::bad_alloc);
    EXPECT_THROW(vector<int>(10), std::bad_alloc);
}

TEST(MakeUniqueAligned, ConstructsInAlignedStorageAndFreesThroughTheHooks)
{
    CountingCallbacks counting;
    {
        auto value = make_unique_aligned<std::uint64_t>(42u);
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(*value, 42u);
        EXPECT_TRUE(isAligned(value.get(), 16));
        EXPECT_EQ(counting.live(), 1);
    }
    EXPECT_EQ(counting.live(), 0);

    counting.failAllocations(true);
    // Unlike the allocator, the factory reports a failed allocation by returning null.
    EXPECT_EQ(make_unique_aligned<std::uint64_t>(1u), nullptr);
}

TEST(MakeUniqueAligned, FreesTheWholeObjectThroughASecondaryBase)
{
    CountingCallbacks counting;
    {
        unique_aligned_ptr<SecondBase> second = make_unique_aligned<Both>();
        ASSERT_NE(second, nullptr);
        // Freeing through the SecondBase pointer must release the storage that starts at the Both
        // object; the live count of zero proves it was released.
        EXPECT_NE(static_cast<void*>(second.get()), Details::storageOf(second.get()));
    }
    EXPECT_EQ(counting.live(), 0);
}

TEST(MakeUniqueAligned, ThrowingConstructorIsReportedAndLeaksNothing)
{
    CountingCallbacks counting;
    // Debug builds stop at the report; otherwise the exception reaches the caller
    // and the storage is back.
    EXPECT_DEBUG_DEATH(
        {
            EXPECT_THROW(make_unique_aligned<Thrower>(1), std::runtime_error);
            EXPECT_EQ(counting.live(), 0);
        },
        "false");
}

TEST(MakeConstructible, SharedFactoryBuildsAClassWithProtectedConstructor)
{
    CountingCallbacks counting;
    // make_constructible reaches the protected constructor, and the shared object with its control
    // data counts as one allocation.
    std::shared_ptr<Hidden> hidden = make_shared_aligned<make_constructible<Hidden>>(5);
    EXPECT_EQ(hidden->value(), 5);
    EXPECT_EQ(counting.live(), 1);
    hidden.reset();
    EXPECT_EQ(counting.live(), 0);
}

TEST(RenderCallbacks, ThreeArgumentOverrideReceivesEveryOutputWithoutUserData)
{
    struct Recorder : RenderCallbacks
    {
        using RenderCallbacks::onOutputRendered;
        void onOutputRendered(std::uint32_t runUid, GraphInstance* graph, OutputInstance* output) override
        {
            mRun = runUid;
            mGraph = graph;
            mOutput = output;
            ++mCalls;
        }
        std::uint32_t mRun = 0;
        GraphInstance* mGraph = nullptr;
        OutputInstance* mOutput = nullptr;
        int mCalls = 0;
    } recorder;
    // These addresses are only stored and compared, never dereferenced.
    auto* graph = reinterpret_cast<GraphInstance*>(0x10);
    auto* output = reinterpret_cast<OutputInstance*>(0x20);

    RenderCallbacks& callbacks = recorder;
    // The four-argument call, which carries the user value 99, must reach the three-argument
    // override with the run, graph and output, and drop the user value.
    callbacks.onOutputRendered(0x80000003u, 99u, graph, output);
    EXPECT_EQ(recorder.mCalls, 1);
    EXPECT_EQ(recorder.mRun, 0x80000003u);
    EXPECT_EQ(recorder.mGraph, graph);
    EXPECT_EQ(recorder.mOutput, output);
    // The default launchWorker returns false.
    EXPECT_FALSE(callbacks.launchWorker(nullptr, nullptr));
}
