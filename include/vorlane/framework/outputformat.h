#pragma once
// An output's format override: the format and mipmaps to render in, values the
// linker interprets, and where each of the four result channels comes from.

#include <cstdint>

namespace Quendra {

struct OutputFormat
{
    struct Component
    {
        std::int32_t mOutputUid;    // source output; -1: this output itself
        std::int32_t mShuffleIndex; // source channel
        float mLevelMin;            // remap of the source range
        float mLevelMax;

        friend bool operator==(const Component& a, const Component& b)
        {
            return a.mOutputUid == b.mOutputUid && a.mShuffleIndex == b.mShuffleIndex &&
                   a.mLevelMin == b.mLevelMin && a.mLevelMax == b.mLevelMax;
        }
        friend bool operator!=(const Component& a, const Component& b) { return !(a == b); }
    };

    std::int32_t mFormat = -1;  // PixelFormat; -1 keeps the description's
    std::int32_t mMipmaps = -1; // -1 keeps the description's
    std::int32_t mOption = 0;   // passed to the linker as is
    std::int32_t mValue1 = -1;  // passed to the linker as is; not -1 makes an override
    std::int32_t mValue2 = -1;
    Component mComponents[4] = {
        {-1, 0, 0.0f, 1.0f}, {-1, 1, 0.0f, 1.0f}, {-1, 2, 0.0f, 1.0f}, {-1, 3, 0.0f, 1.0f}};

    // Component k reads {-1, k, 0, 1}: channel k of this output, unchanged.
    bool isIdentityComponent(int k) const
    {
        const Component& c = mComponents[k];
        return c.mOutputUid == -1 && c.mShuffleIndex == k && c.mLevelMin == 0.0f && c.mLevelMax == 1.0f;
    }
    bool remapsChannels() const
    {
        for (int k = 0; k < 4; ++k) {
            if (!isIdentityComponent(k))
                return true;
        }
        return false;
    }

    friend bool operator==(const OutputFormat& a, const OutputFormat& b)
    {
        for (int k = 0; k < 4; ++k) {
            if (a.mComponents[k] != b.mComponents[k])
                return false;
        }
        return a.mFormat == b.mFormat && a.mMipmaps == b.mMipmaps && a.mOption == b.mOption &&
               a.mValue1 == b.mValue1 && a.mValue2 == b.mValue2;
    }
    friend bool operator!=(const OutputFormat& a, const OutputFormat& b) { return !(a == b); }
};

} // namespace Quendra
