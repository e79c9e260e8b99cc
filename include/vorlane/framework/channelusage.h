#pragma once
// What an output's (or an image input's) channels mean, by the engine's channel
// identifiers.

#include <vorlane/framework/containers.h>

#include <cstdint>

namespace Quendra {

enum ChannelUsage : std::int32_t {
    ChannelUsage_Diffuse = 0,
    ChannelUsage_BaseColor,
    ChannelUsage_Opacity,
    ChannelUsage_Emissive,
    ChannelUsage_Ambient,
    ChannelUsage_AmbientOcclusion,
    ChannelUsage_Mask,
    ChannelUsage_Normal,
    ChannelUsage_Bump,
    ChannelUsage_Height,
    ChannelUsage_Displacement,
    ChannelUsage_Specular,
    ChannelUsage_SpecularLevel,
    ChannelUsage_SpecularColor,
    ChannelUsage_Glossiness,
    ChannelUsage_Roughness,
    ChannelUsage_AnisotropyLevel,
    ChannelUsage_AnisotropyAngle,
    ChannelUsage_Transmissive,
    ChannelUsage_Reflection,
    ChannelUsage_Refraction,
    ChannelUsage_Environment,
    ChannelUsage_IOR,
    ChannelUsage_Scattering0,
    ChannelUsage_Scattering1,
    ChannelUsage_Scattering2,
    ChannelUsage_Scattering3,
    ChannelUsage_Metallic,
    ChannelUsage_Any,
    ChannelUsage_Unknown,
    ChannelUsage_Count
};

// The usage of a channel name, compared exactly; ChannelUsage_Unknown for any other.
ChannelUsage channelUsageFromName(const char* name);

// The first usage of a channel list, or ChannelUsage_Unknown for an empty list.
ChannelUsage firstChannelUsage(const vector<std::int32_t>& usages);
// The first channel name as written in the description, or "UNKNOWN".
string firstChannelUsageName(const vector<string>& names);

namespace Details {
// The engine's channel identifiers, indexed by ChannelUsage.
const char* const* getChannelUsageNames();
} // namespace Details

} // namespace Quendra
