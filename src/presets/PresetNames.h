#pragma once
// Preset names. A map's presets are kept under names in host text, one form for every caller: scripts,
// the presets panel, imported files, the package's own presets and scenes. A preset's label, which files
// and scenes carry, is its name in UTF-8. So a name with any character found by one path is found by all.
#include <vorlane/framework/containers.h>

#include <hostsdk/HostText.h>

#include <string_view>

namespace Vorlane {
// The name of a preset whose label is given (UTF-8; a byte sequence that is not UTF-8 gives U+FFFD).
MSTR PresetNameFromLabel(std::string_view label);
inline MSTR PresetNameFromLabel(const Quendra::string& label)
{
    return PresetNameFromLabel(std::string_view(label.data(), label.size()));
}
// The label of a preset of that name: the name in UTF-8.
Quendra::string PresetLabelFromName(const MSTR& name);
// A name as the presets are kept under it: the host's 16-bit form, whatever form the caller's text had.
MSTR NormalizedPresetName(const MCHAR* name);
} // namespace Vorlane
