#pragma once
// XML parsing and printing for the framework's readers and writers (package
// descriptions, presets).

#include <vorlane/framework/containers.h>

#include <string_view>

class TiXmlDocument;
class TiXmlElement;

namespace Quendra {
namespace Details {

// Deepest element nesting the readers accept. TinyXML parses, prints and destroys
// elements recursively, so a corrupt text with deep nesting would exhaust the
// stack; real documents nest fewer than ten levels.
constexpr int MaxXmlNesting = 256;

// Parses text (TinyXML's default encoding) into document; false when the text is not
// well-formed, nests deeper than MaxXmlNesting, or ends inside a UTF-8 sequence where
// TinyXML reads it as UTF-8. The last two are refused before parsing, in one pass
// over the text. The nodes carry no row and column.
bool parseXml(TiXmlDocument& document, const char* text);

// Appends text as TinyXML encodes attribute values and text: "&", "<", ">", quotes
// and bytes below 32 become references, every other byte is copied.
void appendEscaped(string& out, std::string_view text);

// The element, its attributes and everything inside it exactly as TinyXML's printer
// writes it without indentation and line breaks.
void appendCompact(string& out, const TiXmlElement& element);

} // namespace Details
} // namespace Quendra
