/*
 * Holds a span of animation time as an inclusive start and end. Both ends at TIME_NegInfinity mark
 * the empty interval, which &= yields whenever two spans share no time.
 */
#pragma once
// Validity intervals of animation time. FOREVER holds every time; NEVER (the empty interval) holds none.
#include <hostsdk/MaxTypes.h>

#include <algorithm>

// The smallest int, so no time lies before it.
constexpr TimeValue TIME_NegInfinity = static_cast<TimeValue>(0x80000000);
constexpr TimeValue TIME_PosInfinity = 0x7FFFFFFF;

class Interval
{
public:
    constexpr Interval() = default; // empty
    constexpr Interval(TimeValue start, TimeValue end) : mStart(start), mEnd(end) {}

    constexpr TimeValue Start() const { return mStart; }
    constexpr TimeValue End() const { return mEnd; }
    void Set(TimeValue start, TimeValue end) { mStart = start, mEnd = end; }
    void SetInfinite() { *this = Interval(TIME_NegInfinity, TIME_PosInfinity); }
    void SetEmpty() { *this = Interval(); }
    // Only that exact pair counts as empty, so NEVER and a default Interval both test empty.
    constexpr bool Empty() const { return mStart == TIME_NegInfinity && mEnd == TIME_NegInfinity; }
    constexpr bool InInterval(TimeValue t) const { return !Empty() && mStart <= t && t <= mEnd; }

    // The intersection.
    Interval& operator&=(const Interval& other)
    {
        // Ends are inclusive: [0,10] &= [5,20] gives [5,10], [0,10] &= [10,20] gives [10,10], and
        // [0,10] &= [11,20] gives empty.
        if (Empty() || other.Empty() || other.mStart > mEnd || other.mEnd < mStart)
            SetEmpty();
        else
            *this = Interval(std::max(mStart, other.mStart), std::min(mEnd, other.mEnd));
        return *this;
    }
    friend constexpr bool operator==(const Interval& a, const Interval& b)
    {
        return a.mStart == b.mStart && a.mEnd == b.mEnd;
    }
    friend constexpr bool operator!=(const Interval& a, const Interval& b) { return !(a == b); }

private:
    TimeValue mStart = TIME_NegInfinity;
    TimeValue mEnd = TIME_NegInfinity;
};

// FOREVER matches SetInfinite() and NEVER matches a default Interval under ==.
#define FOREVER Interval(TIME_NegInfinity, TIME_PosInfinity)
#define NEVER Interval(TIME_NegInfinity, TIME_NegInfinity)
