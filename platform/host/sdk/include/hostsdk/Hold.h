#pragma once
// The hold (undo) system. Undo records themselves are not kept by this host; what plug-ins rely on is
// suspending the recording around work that must not be undone piecewise. Suspensions nest: recording
// resumes when every Suspend has its Resume. Main thread only.
#include <win32/WinTypes.h>

class Hold
{
public:
    void Suspend() { ++mSuspended; }
    // A Resume without a Suspend is ignored.
    void Resume()
    {
        if (mSuspended > 0)
            --mSuspended;
    }
    BOOL IsSuspended() const { return mSuspended > 0; }
    // Whether an undo record would be taken now: never while suspended.
    BOOL Holding() const { return FALSE; }

private:
    int mSuspended = 0;
};

extern Hold theHold;
