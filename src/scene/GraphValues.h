#pragma once
// The values of a graph instance as a scene and a reload carry them.
#include <vorlane/framework/preset.h>

namespace Quendra {
class GraphInstance;
}

namespace Vorlane {
// The instance's values as a preset (empty without an instance). A preset leaves out a string input emptied
// by the user, which applying it would take back to its default: here it is kept as an empty value.
Quendra::Preset CaptureGraphValues(const Quendra::GraphInstance* instance);
} // namespace Vorlane
