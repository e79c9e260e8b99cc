#pragma once
// The values of a graph instance as a scene and a reload carry them.
#include <vorlane/framework/preset.h>

namespace Quendra {
class GraphInstance;
}

namespace Vorlane {
// The instance's values as a preset captures them (empty without an instance).
Quendra::Preset CaptureGraphValues(const Quendra::GraphInstance* instance);
} // namespace Vorlane
