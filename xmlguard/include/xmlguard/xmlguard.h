#pragma once
// The one entry through which the project parses XML from outside (package
// descriptions, presets, package sources): TinyXML behind a guard against the texts
// it cannot parse safely. Keeps no state; any thread.

class TiXmlDocument;

namespace XmlGuard {

// Deepest element nesting the readers accept. TinyXML parses, prints and destroys
// elements recursively, so a corrupt text with deep nesting would exhaust the
// stack; real documents nest fewer than ten levels.
constexpr int MaxXmlNesting = 256;

// Parses text (TinyXML's default encoding) into document; false when the text is not
// well-formed, nests deeper than MaxXmlNesting, or is read as UTF-8 and ends inside a
// sequence; the last two are refused before parsing.
bool parseXml(TiXmlDocument& document, const char* text);

} // namespace XmlGuard
