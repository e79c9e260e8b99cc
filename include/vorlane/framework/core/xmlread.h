#pragma once
// Walking parsed XML for the framework's readers (package descriptions, presets):
// child elements by name and attribute texts. Keeps no state; any thread.

#include <vorlane/framework/containers.h>

#include <tinyxml.h>

#include <cstddef>

namespace Quendra {
namespace Details {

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
