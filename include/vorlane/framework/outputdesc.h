#pragma once
// The description of one output of a graph, read from the package description.
// Plain data, owned by its graph description (or by a graph instance for outputs it
// adds); read-only once the package is built.

#include <vorlane/framework/channelusage.h>
#include <vorlane/framework/containers.h>

#include <cstdint>

namespace Quendra {

struct OutputDesc
{
    string mIdentifier;
    std::uint32_t mUid = 0;              // unique within the graph
    std::int32_t mFormat = 0;            // PixelFormat code, after the package's format fallback
    vector<std::int32_t> mChannelUsages; // ChannelUsage codes, one per channel
    vector<string> mChannelNames;        // the usage names as written, one per channel
    std::uint32_t mMipmaps = 0;          // after the package's mipmaps override
    string mLabel;                       // empty without an "outputgui" element
    string mGroup;
    string mVisibleIf;
    string mUserTag;
    vector<std::uint32_t> mAlteringInputs; // input uids, ascending, duplicates possible
    bool mFormatOverridden = false;        // the package's output options changed format or mipmaps

    ChannelUsage firstChannelUsage() const { return Quendra::firstChannelUsage(mChannelUsages); }
    string firstChannelUsageName() const { return Quendra::firstChannelUsageName(mChannelNames); }
};

} // namespace Quendra
