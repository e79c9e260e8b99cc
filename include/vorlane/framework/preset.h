#pragma once
// A preset: a named set of input values for one graph, held as text.

#include <vorlane/framework/containers.h>

#include <cstdint>

class TiXmlElement;

namespace Quendra {

struct GraphDesc;

struct Preset
{
    struct InputValue
    {
        std::uint32_t mUid = 0;
        string mIdentifier;
        std::int32_t mType = 0xffff; // InputType code; 0xffff when unknown
        string mValue;               // the value text; a file path for image inputs
    };

    string mPackageUrl;
    string mLabel;
    string mDescription;
    vector<InputValue> mInputValues;
};

using Presets = vector<Preset>;

// Appends one preset per "vrlpreset" child of list (which may be null), read for the
// given graph (which may be null).
void readPresetElements(Presets& presets, const TiXmlElement* list, const GraphDesc* graph);

} // namespace Quendra
