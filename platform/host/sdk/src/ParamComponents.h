#pragma once
#include <hostsdk/ParamType2.h>

namespace HostSdk {
// The number of floats in a value of a point or colour type; 0 for every other type.
inline int Components(ParamType2 type)
{
    switch (type) {
    case TYPE_POINT2: return 2;
    case TYPE_POINT3:
    case TYPE_RGBA:
    case TYPE_COLOR: return 3;
    case TYPE_POINT4:
    case TYPE_FRGBA: return 4;
    default: return 0;
    }
}
} // namespace HostSdk
