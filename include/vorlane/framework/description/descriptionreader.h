#pragma once
// Readers of the package description's elements, shared by the package and input
// readers. Each reads what is present and gives defaults for what is missing; none
// fails.

#include <vorlane/framework/containers.h>
#include <vorlane/framework/inputdesc.h>
#include <vorlane/framework/outputdesc.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class TiXmlElement;

namespace Quendra {

struct GraphDesc;

// A new description of the "input" element for the graph, or null when its type
// describes no input (or no storage was obtained). The graph's outputs and output uid
// table must be complete: the input's uid is appended to the altering-input list of
// every output it alters, and the caller sorts those lists afterwards.
unique_aligned_ptr<InputDescBase> readInputDesc(const TiXmlElement& input, GraphDesc& graph);

// A numerical description with the default value and the GUI element's range, step,
// clamp, combo-box items and component labels; readInputDesc fills the rest.
template <typename T>
unique_aligned_ptr<InputDescNumerical<T>> readNumericalInputDesc(const TiXmlElement& input);

namespace Details {

// readInputDesc with a buffer that the caller keeps from one input to the next.
unique_aligned_ptr<InputDescBase> readInputDesc(const TiXmlElement& input, GraphDesc& graph, string& buffer);

// The values of the named attributes, found in one pass over the element's attributes
// rather than a scan per name: values[i] for names[i], null where it is absent.
void findAttributes(const TiXmlElement& element, const std::string_view* names, std::size_t count,
                    const std::string** values);

template <std::size_t N>
std::array<const std::string*, N> findAttributes(const TiXmlElement& element,
                                                 const std::string_view (&names)[N])
{
    std::array<const std::string*, N> values{};
    findAttributes(element, names, N, values.data());
    return values;
}

// The text of a found attribute up to its first zero byte, as TinyXML's Attribute
// gives it, into out; out is left alone when the attribute is absent.
inline void readText(const std::string* value, string& out)
{
    if (value)
        out = value->c_str();
}

inline const char* textOf(const std::string* value)
{
    return value ? value->c_str() : nullptr;
}

// The channels under element's first "channels" child: the usage of each "names"
// attribute (ChannelUsage_Unknown for unknown names) and the names as written.
void readChannels(const TiXmlElement& element, vector<std::int32_t>& usages, vector<string>& names);

// An "output" element.
void readOutputDesc(const TiXmlElement& element, OutputDesc& output);

} // namespace Details
} // namespace Quendra
