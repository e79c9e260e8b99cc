#pragma once
// A preset: a named set of input values for one graph, held as text so that it can be
// stored in XML and applied to any instance of a graph with the same inputs.
//
// Contract: a plain record, copied freely; made in framework vectors. The readers and
// writers keep no state, and capture and apply touch only the graph instance given,
// so each runs on the thread that owns that instance (the host's main thread).
// Failures are silent: readers return false or skip what they cannot use, apply
// skips values that name no input or do not fit it.

#include <vorlane/framework/containers.h>

#include <cstdint>
#include <ostream>

class TiXmlElement;

namespace Quendra {

struct GraphDesc;
class GraphInstance;

struct Preset
{
    // The type of a value whose input type is not known.
    static constexpr std::int32_t UnknownType = 0xffff;

    enum ApplyMode : std::int32_t {
        ApplyMode_Reset = 0, // inputs the preset does not set go back to their defaults
        ApplyMode_Merge = 1, // inputs the preset does not set keep their values
    };

    struct InputValue
    {
        std::uint32_t mUid = 0;
        string mIdentifier;
        std::int32_t mType = UnknownType; // InputType code
        string mValue;                    // the value text; a file path for image inputs
    };

    string mPackageUrl;
    string mLabel;
    string mDescription; // read, never written
    vector<InputValue> mInputValues;

    // Sets the package URL to the graph's and appends every input that differs from
    // its default, by its stored identifier: a string input whatever its text, an
    // image input when it has a path (through the current GlobalCallbacks).
    void captureFrom(const GraphInstance& instance);
    // Sets the instance's inputs from the values, found by uid or else by identifier
    // (read by the package's encoding) and of the same type; true when at least one input was set, even by a
    // text that did not parse. Image inputs are loaded through the current GlobalCallbacks and never reset.
    bool applyTo(GraphInstance& instance, ApplyMode mode = ApplyMode_Reset) const;
};

using Presets = vector<Preset>;

// One "vrlpreset" element, starting with a space, ending with a line feed.
std::ostream& writePreset(std::ostream& stream, const Preset& preset);
// A "vrlpresets" list element holding every preset.
std::ostream& writePresets(std::ostream& stream, const Presets& presets);

// Reads the document's top-level "vrlpreset" element into preset, without a graph;
// false, preset untouched, when text is not well-formed XML or has no such element.
bool readPreset(Preset& preset, const char* text);
// Appends one preset per "vrlpreset" child of the document's top-level "vrlpresets"
// element, without a graph; true when at least one was appended.
bool readPresets(Presets& presets, const char* text);

// Reads a "vrlpreset" element into preset, appending its values. With a graph, the
// package URL is the graph's and each value takes type and identifier from the
// graph's input of its uid (UnknownType and no identifier when there is none).
void readPresetElement(Preset& preset, const TiXmlElement& element, const GraphDesc* graph);
// Appends one preset per "vrlpreset" child of list (which may be null), each read
// with the graph (which may be null).
void readPresetElements(Presets& presets, const TiXmlElement* list, const GraphDesc* graph);

} // namespace Quendra
