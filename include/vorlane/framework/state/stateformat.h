#pragma once
// An output's format as a render state captures it: the override record and
// whether the output instance had one set.

#include <vorlane/framework/outputformat.h>

namespace Quendra {
namespace Details {

struct StateFormat
{
    OutputFormat mFormat;
    bool mOverrideSet = false;

    // Equal when neither is overridden, or both are with equal records.
    friend bool operator==(const StateFormat& a, const StateFormat& b)
    {
        return a.mOverrideSet == b.mOverrideSet && (!a.mOverrideSet || a.mFormat == b.mFormat);
    }
    friend bool operator!=(const StateFormat& a, const StateFormat& b) { return !(a == b); }
};

} // namespace Details
} // namespace Quendra
