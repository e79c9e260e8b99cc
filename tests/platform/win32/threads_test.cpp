// Thread priorities: a thread may lower its own, and nothing else.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace {
TEST(Threads, AThreadLowersItsOwnPriorityAndNoOther)
{
    // The test thread's nice value, read before the worker runs, so the end can check that
    // lowering the worker left this thread's value alone.
    const int own = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)));
    struct Result
    {
        BOOL lowered = FALSE;
        int niceness = 0;
        BOOL raised = TRUE;
        DWORD raiseError = 0;
        BOOL otherHandle = TRUE;
        DWORD otherError = 0;
    } result;
    // On a thread of its own, so that the test's own thread keeps its priority.
    std::thread([&] {
        result.lowered = SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_LOWEST);
        // getpriority may return -1 as a real nice value, so errno is cleared first to tell that
        // apart from a failure.
        errno = 0;
        result.niceness = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)));
        // Priority 2 is above normal, so raising is expected to be refused even after lowering.
        result.raised = SetThreadPriority(GetCurrentThread(), 2);
        result.raiseError = GetLastError();
        result.otherHandle = SetThreadPriority(nullptr, THREAD_PRIORITY_BELOW_NORMAL);
        result.otherError = GetLastError();
    }).join();
    EXPECT_TRUE(result.lowered);
    // Lowest is expected to be the process nice value plus 10, capped at 19: process nice 0 gives
    // 10, and 15 gives 19.
    EXPECT_EQ(result.niceness, std::min(19, ::getpriority(PRIO_PROCESS, static_cast<id_t>(::getpid())) + 10));
    EXPECT_FALSE(result.raised);
    EXPECT_EQ(result.raiseError, ERROR_ACCESS_DENIED);
    EXPECT_FALSE(result.otherHandle);
    EXPECT_EQ(result.otherError, ERROR_INVALID_PARAMETER);
    EXPECT_EQ(::getpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid))), own)
        << "the caller's own";
}
} // namespace
