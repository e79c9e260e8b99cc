#pragma once
// XML parsing and printing for the framework's readers and writers (package
// descriptions, presets).

#include <vorlane/framework/containers.h>

#include <tinyxml.h>

#include <cstddef>
#include <string_view>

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

// Calls visit(child) for each child element of parent with that name, in order; a
// null parent has none. The result is the number of children visited.
template <typename Visit>
std::size_t forEachChildElement(const TiXmlElement* parent, const char* name, Visit&& visit)
{
    std::size_t count = 0;
    if (!parent)
        return count;
    for (const TiXmlElement* child = parent->FirstChildElement(name); child;
         child = child->NextSiblingElement(name), ++count)
        visit(*child);
    return count;
}

inline std::size_t countChildElements(const TiXmlElement* parent, const char* name)
{
    return forEachChildElement(parent, name, [](const TiXmlElement&) {});
}

// The attribute's text up to its first zero byte; empty when the element lacks it.
inline string attributeText(const TiXmlElement& element, const char* name)
{
    const char* text = element.Attribute(name);
    return text ? string(text) : string();
}

} // namespace Details
} // namespace Quendra
