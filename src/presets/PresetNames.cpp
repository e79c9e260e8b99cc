/*
 * Converts between a preset's UTF-8 label and its host-text name, and normalizes any caller's name
 * by a round trip through UTF-8; a null name gives the empty name.
 */
#include "presets/PresetNames.h"

#include "module/VorlaneText.h"

namespace Vorlane {
MSTR PresetNameFromLabel(std::string_view label)
{
    return MSTR(DecodeUtf8(label));
}

Quendra::string PresetLabelFromName(const MSTR& name)
{
    const std::string label = EncodeUtf8(name.ToStdWString());
    return Quendra::string(label.data(), label.size());
}

MSTR NormalizedPresetName(const MCHAR* name)
{
    return PresetNameFromLabel(EncodeUtf8(name ? name : L""));
}
} // namespace Vorlane
