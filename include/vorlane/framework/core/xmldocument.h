#pragma once
// XML parsing for the framework's readers (package descriptions, presets).

class TiXmlDocument;

namespace Quendra {
namespace Details {

// Deepest element nesting the readers accept. TinyXML parses, prints and destroys
// elements recursively, so a corrupt text with deep nesting would exhaust the
// stack; real documents nest fewer than ten levels.
constexpr int MaxXmlNesting = 256;

// Parses text (TinyXML's default encoding) into document; false when the text is not
// well-formed, nests deeper than MaxXmlNesting, or is read as UTF-8 and ends inside a
// sequence; the last two are refused before parsing.
bool parseXml(TiXmlDocument& document, const char* text);

} // namespace Details
} // namespace Quendra
