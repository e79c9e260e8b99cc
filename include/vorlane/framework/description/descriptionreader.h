#pragma once
// Readers of the package description's elements, shared by the package and input
// readers. Each reads what is present and gives defaults for what is missing; none
// fails.

#include <vorlane/framework/containers.h>
#include <vorlane/framework/inputdesc.h>
#include <vorlane/framework/outputdesc.h>

#include <cstdint>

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

// The channels under element's first "channels" child: the usage of each "names"
// attribute (ChannelUsage_Unknown for unknown names) and the names as written.
void readChannels(const TiXmlElement& element, vector<std::int32_t>& usages, vector<string>& names);

// An "output" element.
void readOutputDesc(const TiXmlElement& element, OutputDesc& output);

// The attribute's text into out when it is present; out is left alone otherwise.
void readTextAttribute(const TiXmlElement& element, const char* name, string& out);

} // namespace Details
} // namespace Quendra
