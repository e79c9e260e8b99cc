/*
 * Maps channel names to ChannelUsage values, and back, through one table indexed by the enum. The
 * table's entries must stay in enum order for both directions to agree.
 */
#include <vorlane/framework/channelusage.h>

#include <cstring>

namespace Quendra {

namespace {
constexpr const char* gChannelUsageNames[ChannelUsage_Count] = {
    "diffuse",
    "baseColor",
    "opacity",
    "emissive",
    "ambient",
    "ambientOcclusion",
    "mask",
    "normal",
    "bump",
    "height",
    "displacement",
    "specular",
    "specularLevel",
    "specularColor",
    "glossiness",
    "roughness",
    "anisotropyLevel",
    "anisotropyAngle",
    "transmissive",
    "reflection",
    "refraction",
    "environment",
    "IOR",
    "scattering0",
    "scattering1",
    "scattering2",
    "scattering3",
    "metallic",
    "any",
    "UNKNOWN",
};
} // namespace

ChannelUsage channelUsageFromName(const char* name)
{
    // Linear, case-sensitive search over the table; "UNKNOWN" itself maps to ChannelUsage_Unknown.
    // strcmp needs name to be non-null.
    for (std::int32_t usage = 0; usage < ChannelUsage_Count; ++usage) {
        if (std::strcmp(gChannelUsageNames[usage], name) == 0)
            return ChannelUsage(usage);
    }
    return ChannelUsage_Unknown;
}

ChannelUsage firstChannelUsage(const vector<std::int32_t>& usages)
{
    // The stored number is cast without a range check.
    return usages.empty() ? ChannelUsage_Unknown : ChannelUsage(usages.front());
}

string firstChannelUsageName(const vector<string>& names)
{
    return names.empty() ? string(gChannelUsageNames[ChannelUsage_Unknown]) : names.front();
}

const char* const* Details::getChannelUsageNames()
{
    return gChannelUsageNames;
}

} // namespace Quendra
