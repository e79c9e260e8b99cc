#pragma once
// The one entry through which the project parses XML from outside (package
// descriptions, presets, package sources): TinyXML behind a guard against the texts
// it cannot parse safely. Keeps no state; any thread.

class TiXmlDocument;

namespace XmlGuard {

// Deepest element nesting the readers accept. TinyXML parses, prints and destroys
// elements recursively, so a corrupt text with deep nesting would exhaust the
// stack; real descriptions and presets nest a handful of levels.
constexpr int MaxXmlNesting = 256;

// Parses text (TinyXML's default encoding) into document; false when the text is not
// well-formed, nests deeper than MaxXmlNesting, or ends inside a UTF-8 sequence where
// TinyXML reads it as UTF-8. The last two are refused before parsing, in one pass
// over the text. The nodes carry no row and column.
bool parseXml(TiXmlDocument& document, const char* text);

} // namespace XmlGuard
