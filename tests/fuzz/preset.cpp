// Presets, read without and with a graph: whatever is read writes and reads back as
// itself; read with a graph, a value takes type and identifier from the graph's input
// of its uid; applied and captured, a preset settles after one round.
#include "fuzzcheck.h"

#include <vorlane/framework/graphinstance.h>
#include <vorlane/framework/packagedesc.h>
#include <vorlane/framework/preset.h>

#include <tinyxml.h>
#include <xmlguard/xmlguard.h>

#include <sstream>

using namespace Quendra;

namespace {

// A graph with an input of every kind, its uids 1 to 10.
const PackageDesc& package()
{
    // The lambda runs once per process, so every fuzz run shares one parsed description and one
    // graph.
    static const auto described = [] {
        const char* const inputs[] = {
            R"(<input identifier="f" uid="1" type="0" default="0.5"/>)",
            R"(<input identifier="f2" uid="2" type="1" default="1,2"/>)",
            R"(<input identifier="f3" uid="3" type="2"/>)",
            R"(<input identifier="f4" uid="4" type="3" default="0,0,0,1"/>)",
            R"(<input identifier="i" uid="5" type="4" default="3"/>)",
            R"(<input identifier="i2" uid="6" type="8" default="9,9"/>)",
            R"(<input identifier="i3" uid="7" type="9"/>)",
            R"(<input identifier="i4" uid="8" type="10" default="1,2,3,4"/>)",
            R"(<input identifier="s" uid="9" type="6" default="text"/>)",
            R"(<input identifier="img" uid="10" type="5"/>)",
        };
        std::string xml = R"(<vrldescription asmuid="1"><graphs><graph pkgurl="pkg://fuzz">)"
                          R"(<outputs><output uid="100"/></outputs><inputs>)";
        for (const char* input : inputs)
            xml += input;
        xml += "</inputs></graph></graphs></vrldescription>";
        // The package is built from the description alone, with an empty assembly of size 0. Only
        // the graph's description data is needed here.
        return make_unique_aligned<PackageDesc>("", 0, xml.c_str());
    }();
    return *described;
}

string upToZero(const string& text)
{
    // Keeps the text before the first NUL, or all of it when there is none: "ab\0c" gives "ab".
    // The written preset ends there, so only that part can read back.
    return text.substr(0, text.find('\0'));
}

void checkRoundTrip(const Preset& preset)
{
    std::ostringstream written;
    writePreset(written, preset);
    Preset read;
    // The read goes through c_str(), so it stops at the first NUL in the written text. That is why
    // the comparisons below cut the original's strings with upToZero.
    FUZZ_CHECK(readPreset(read, written.str().c_str()), "%s", written.str().c_str());
    FUZZ_CHECK(read.mPackageUrl == upToZero(preset.mPackageUrl));
    FUZZ_CHECK(read.mLabel == upToZero(preset.mLabel));
    FUZZ_CHECK(read.mInputValues.size() == preset.mInputValues.size());
    for (std::size_t i = 0; i < read.mInputValues.size(); ++i) {
        const Preset::InputValue& a = preset.mInputValues[i];
        const Preset::InputValue& b = read.mInputValues[i];
        // Uids and types are numbers, so they must survive the round trip exactly, with no
        // cutting.
        FUZZ_CHECK(a.mUid == b.mUid && a.mType == b.mType, "%s", written.str().c_str());
        FUZZ_CHECK(upToZero(a.mIdentifier) == b.mIdentifier && upToZero(a.mValue) == b.mValue, "%s",
                   written.str().c_str());
    }
}

// Compares only the input values, in order; the package url and label are ignored. A reordered
// list counts as different.
bool sameValues(const Preset& a, const Preset& b)
{
    if (a.mInputValues.size() != b.mInputValues.size())
        return false;
    for (std::size_t i = 0; i < a.mInputValues.size(); ++i) {
        const Preset::InputValue& x = a.mInputValues[i];
        const Preset::InputValue& y = b.mInputValues[i];
        if (x.mUid != y.mUid || x.mIdentifier != y.mIdentifier || x.mType != y.mType || x.mValue != y.mValue)
            return false;
    }
    return true;
}

Preset applyAndCapture(const Preset& preset)
{
    // Each call builds a fresh instance, so no values from an earlier round carry over into this
    // one.
    const auto instance = make_shared_aligned<GraphInstance>(package().getGraphs().at(0));
    preset.applyTo(*instance);
    Preset captured;
    captured.captureFrom(*instance);
    return captured;
}

void checkWithTheGraph(const Preset& preset)
{
    const GraphDesc& graph = package().getGraphs().at(0);
    // A preset read with the graph must take the graph's package url.
    FUZZ_CHECK(preset.mPackageUrl == graph.mPackageUrl);
    for (const Preset::InputValue& value : preset.mInputValues) {
        // An index at or past the input count means the graph has no input of that uid.
        const std::uint64_t index = graph.inputIndex(value.mUid);
        if (index < graph.mInputs.size()) {
            FUZZ_CHECK(value.mType == graph.mInputs[index]->mType);
            FUZZ_CHECK(value.mIdentifier == graph.mInputs[index]->mIdentifier);
        } else {
            // A uid the graph lacks leaves the value's type unknown and its identifier empty,
            // whatever the text held.
            FUZZ_CHECK(value.mType == Preset::UnknownType && value.mIdentifier.empty());
        }
    }
    // Applied to an instance and captured from it, a preset holds the instance's values
    // as text; those settle after that one round: every later round gives them again.
    const Preset once = applyAndCapture(preset);
    const Preset twice = applyAndCapture(once);
    FUZZ_CHECK(sameValues(twice, once));
    // A third round is checked against the first capture as well, so a value that changes on every
    // other round still fails.
    FUZZ_CHECK(sameValues(applyAndCapture(twice), once));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const FuzzSupport::Text text(data, size);
    Preset single;
    if (readPreset(single, text.c_str()))
        checkRoundTrip(single);
    Presets list;
    // Whether readPresets succeeds is not checked. Every preset it leaves in the list must still
    // round-trip.
    readPresets(list, text.c_str());
    for (const Preset& preset : list)
        checkRoundTrip(preset);

    TiXmlDocument document;
    // Input that is not well-formed XML ends the run here; only parsed documents are read with the
    // graph.
    if (!XmlGuard::parseXml(document, text.c_str()))
        return 0;
    Presets withGraph;
    // The presets are read from the "vrlpresets" element with the test graph given. Values then
    // take their type and identifier from that graph.
    readPresetElements(withGraph, document.FirstChildElement("vrlpresets"), &package().getGraphs().at(0));
    for (const Preset& preset : withGraph) {
        checkRoundTrip(preset);
        checkWithTheGraph(preset);
    }
    return 0;
}
