#pragma once
// XML printing for the framework's readers and writers (GUI element texts, presets),
// byte for byte as TinyXML's printer writes. Keeps no state; any thread.

#include <vorlane/framework/containers.h>

#include <string_view>

class TiXmlElement;

namespace Quendra {
namespace Details {

// Appends text as TinyXML encodes attribute values and text: "&", "<", ">", quotes
// and bytes below 32 become references, every other byte is copied.
void appendEscaped(string& out, std::string_view text);

// The element, its attributes and everything inside it exactly as TinyXML's printer
// writes it without indentation and line breaks.
void appendCompact(string& out, const TiXmlElement& element);

} // namespace Details
} // namespace Quendra
