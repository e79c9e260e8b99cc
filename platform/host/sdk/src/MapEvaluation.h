#pragma once
// How the host's UV generator maps shading points and how its texture output adjusts colours, apart from
// the parameter blocks that hold their settings.
#include <hostsdk/Color.h>
#include <hostsdk/Point.h>

class MapSampler;
class ShadeContext;

namespace HostSdk::Details {
// (u, v) = (u x U tiling + U offset, v x V tiling + V offset), then turned by the W angle (degrees) about
// (0.5, 0.5); the change across the area is scaled by the tiling and turned along.
struct UVMapping
{
    float uOffset = 0, vOffset = 0, uTiling = 1, vTiling = 1, wAngle = 0;
};

void MapUV(const UVMapping& mapping, ShadeContext& sc, Point2& uv, Point2& dUV);
AColor EvalUVMap(const UVMapping& mapping, ShadeContext& sc, MapSampler* sampler, bool filter);
float EvalUVMapMono(const UVMapping& mapping, ShadeContext& sc, MapSampler* sampler, bool filter);
Point2 EvalDeriv(const UVMapping& mapping, ShadeContext& sc, MapSampler* sampler, bool filter);

struct OutputAdjustment
{
    float amount = 1, rgbOffset = 0, rgbLevel = 1;
    bool invert = false;
};

AColor Adjust(const OutputAdjustment& adjustment, AColor c);
float Adjust(const OutputAdjustment& adjustment, float f);
Point3 Adjust(const OutputAdjustment& adjustment, Point3 p);
} // namespace HostSdk::Details
