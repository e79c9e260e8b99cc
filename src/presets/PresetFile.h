#pragma once
// Preset files (.vrlprs): one preset in a "vrlpresets" list of format version 1.0 with count 1. Written in
// text mode, so that its line breaks are CRLF on disk; read in binary (the XML reader takes either line
// break). Paths are host (Windows) paths; wide paths reach the file system as they are, so every character
// of a path names the right file. Failures come back as messages (UTF-8) for the caller to report.
#include <vorlane/framework/preset.h>

#include <hostsdk/HostText.h>

#include <cstdint>
#include <string>

namespace Vorlane {
// The largest preset file read: far above any preset, far below what an allocation may ask.
constexpr std::int64_t kMaxPresetFileSize = std::int64_t(16) << 20;

// The file's text with "\n" line breaks: the list's opening tag, directly followed by the preset element,
// then the list's closing tag without a line break after it.
std::string PresetFileText(const Quendra::Preset& preset);

// Writes the preset file at path, replacing one that is there. False, with the reason (which leaves the path
// to the caller), when the file cannot be opened or written whole.
bool WritePresetFile(const MCHAR* path, const Quendra::Preset& preset, std::string& error);

// Appends the presets of the preset file at path, in file order. False, with the reason, for a path that
// names no regular file, a file that cannot be read whole or is larger than kMaxPresetFileSize, and a file
// that holds no preset (no "vrlpresets" list, or a list without "vrlpreset" elements).
bool ReadPresetFile(const MCHAR* path, Quendra::Presets& presets, std::string& error);
} // namespace Vorlane
