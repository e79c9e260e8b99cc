#include <vorlane/framework/preset.h>

namespace Quendra {

// Presets embedded in package descriptions are not read yet: the package keeps
// every graph's list empty until the preset reader lands here.
void readPresetElements(Presets&, const TiXmlElement*, const GraphDesc*) {}

} // namespace Quendra
