/*
 * Turns one preset into preset-file text, writes that text to a path, and reads a file's presets
 * back. PresetFileText gives the text that WritePresetFile stores, and ReadPresetFile parses any
 * file of that form.
 */
#include "presets/PresetFile.h"

#include "texmap/PackageFile.h"

#include <share.h>
#include <stdio.h>

#include <cerrno>
#include <cstring>
#include <sstream>
#include <vector>

namespace Vorlane {
std::string PresetFileText(const Quendra::Preset& preset)
{
    std::ostringstream text;
    text << "<vrlpresets formatversion=\"1.0\" count=\"1\">";
    Quendra::writePreset(text, preset);
    text << "</vrlpresets>";
    return text.str();
}

bool WritePresetFile(const MCHAR* path, const Quendra::Preset& preset, std::string& error)
{
    const std::string text = PresetFileText(preset);
    if (!path || !*path) {
        error = "no preset file was named";
        return false;
    }
    // Mode "wt" empties a file already at the path, and _SH_DENYNO lets other handles read or
    // write it meanwhile.
    FILE* file = _wfsopen(path, L"wt", _SH_DENYNO);
    if (!file) {
        error = std::string("the file cannot be written: ") + std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // The file is closed even after a short write, and a failed close also counts as a failure.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        error = "the file could not be written whole";
        return false;
    }
    return true;
}

bool ReadPresetFile(const MCHAR* path, Quendra::Presets& presets, std::string& error)
{
    std::vector<char> bytes;
    if (!ReadFileBytes(path, true, bytes, error, kMaxPresetFileSize, "the preset file"))
        return false;
    // The terminating null ends the text where readPresets stops, since it is given only a
    // pointer.
    bytes.push_back('\0');
    if (!Quendra::readPresets(presets, bytes.data())) {
        error = "the file holds no preset";
        return false;
    }
    return true;
}
} // namespace Vorlane
