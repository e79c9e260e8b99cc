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

MSTR PresetNameFromSceneBytes(std::string_view bytes)
{
    const std::wstring decoded = DecodeUtf8(bytes);
    if (EncodeUtf8(decoded) == bytes)
        return MSTR(decoded);
    std::wstring latin1;
    for (const char byte : bytes)
        latin1 += static_cast<wchar_t>(static_cast<unsigned char>(byte));
    return MSTR(latin1);
}

MSTR NormalizedPresetName(const MCHAR* name)
{
    return PresetNameFromLabel(EncodeUtf8(name ? name : L""));
}
} // namespace Vorlane
