// Thread priorities on the scheduler's niceness of the calling thread, relative to the process's.
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
HANDLE const kCurrentThread = reinterpret_cast<HANDLE>(static_cast<intptr_t>(-2));
}

HANDLE GetCurrentThread()
{
    return kCurrentThread;
}

BOOL SetThreadPriority(HANDLE thread, int priority)
{
    if (thread != kCurrentThread || priority < THREAD_PRIORITY_LOWEST) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (priority > THREAD_PRIORITY_NORMAL) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    // Relative to the process's own, as a priority class would have it.
    errno = 0;
    const int process = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::getpid()));
    const int niceness = std::min(19, (errno ? 0 : process) - 5 * priority);
    const int tid = static_cast<int>(::syscall(SYS_gettid));
    if (::setpriority(PRIO_PROCESS, static_cast<id_t>(tid), niceness) != 0) {
        SetLastError(errno == EACCES || errno == EPERM ? ERROR_ACCESS_DENIED : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}
