/*
 * Checks the host's notification list through a Listener that registers a static callback, with
 * itself as the parameter, for one code. The callbacks unregister listeners or register new ones
 * in the middle of a broadcast. The tests also check that a registration is refused when repeated
 * and is called only for its own code.
 */
#include <gtest/gtest.h>
#include <hostcore/Host.h>
#include <hostsdk/CoreInterface.h>

#include <functional>
#include <vector>

namespace {
constexpr int kCode = 1001;

// A registration whose callback runs a test's action.
struct Listener
{
    std::function<void()> action = [] {};
    int calls = 0;

    static void Notify(void* param, NotifyInfo* info)
    {
        // Recovers the listener from param and counts the call before running the action, so the
        // action already sees the raised count.
        auto* self = static_cast<Listener*>(param);
        EXPECT_EQ(info->intcode, kCode);
        ++self->calls;
        self->action();
    }
    // Each wrapper returns true only when the host call returns 1. A repeated register or
    // unregister of the same pair is expected to fail.
    bool Register() { return RegisterNotification(&Notify, this, kCode) == 1; }
    bool Unregister() { return UnRegisterNotification(&Notify, this, kCode) == 1; }
};

TEST(Notifications, CallbackMayUnregisterItselfAndOthers)
{
    Listener first, second, third;
    first.action = [&] {
        EXPECT_TRUE(first.Unregister());
        EXPECT_TRUE(second.Unregister()); // before its turn: not called
    };
    ASSERT_TRUE(first.Register());
    ASSERT_TRUE(second.Register());
    ASSERT_TRUE(third.Register());
    BroadcastNotification(kCode);
    // third still runs in the same broadcast after first and second have left the list.
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 0);
    EXPECT_EQ(third.calls, 1);
    BroadcastNotification(kCode);
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(third.calls, 2);
    EXPECT_TRUE(third.Unregister());
    // Every listener has unregistered, so the host's count is back to zero.
    EXPECT_EQ(HostCore::RegisteredNotifications(), 0u);
}

TEST(Notifications, CallbackRegisteredDuringABroadcastWaitsForTheNext)
{
    Listener added, adder;
    std::vector<Listener> many(64); // enough to move the registrations in memory
    adder.action = [&] {
        // This runs only on the first broadcast, so the 65 registrations happen once.
        if (adder.calls == 1) {
            EXPECT_TRUE(added.Register());
            for (Listener& l : many)
                l.Register();
        }
    };
    ASSERT_TRUE(adder.Register());
    BroadcastNotification(kCode);
    // Listeners added during a broadcast are not called by it. The next broadcast calls each of
    // them once.
    EXPECT_EQ(added.calls, 0);
    BroadcastNotification(kCode);
    EXPECT_EQ(added.calls, 1);
    EXPECT_EQ(many.back().calls, 1);
    adder.Unregister();
    added.Unregister();
    for (Listener& l : many)
        l.Unregister();
}

TEST(Notifications, OnlyMatchingCodesAndNoDuplicates)
{
    Listener listener;
    ASSERT_TRUE(listener.Register());
    EXPECT_FALSE(listener.Register());
    BroadcastNotification(kCode + 1);
    EXPECT_EQ(listener.calls, 0);
    EXPECT_TRUE(listener.Unregister());
    EXPECT_FALSE(listener.Unregister());
}
} // namespace
