// Thread priorities on the scheduler's niceness of the calling thread.
#include <windows.h>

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
    const int tid = static_cast<int>(::syscall(SYS_gettid));
    if (::setpriority(PRIO_PROCESS, static_cast<id_t>(tid), -5 * priority) != 0) {
        SetLastError(errno == EACCES || errno == EPERM ? ERROR_ACCESS_DENIED : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}
