// Packages loaded from archives through the linker: every sample package, packed by
// the build, checked against its source; archives the linker refuses; and linker
// failures.
#include "graphcompare.h"
#include "linkerspy.h"
#include "samplepackages.h"

#include <vorlane/framework/graphinstance.h>
#include <vorlane/framework/inputinstance.h>
#include <vorlane/framework/packagedesc.h>

#include <tinyxml.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

using namespace Quendra;
using namespace QuendraTest;

namespace {

// A missing attribute reads as "", so an absent source attribute compares equal to an empty field.
std::string attribute(const TiXmlElement& element, const char* name)
{
    const char* text = element.Attribute(name);
    return text ? text : "";
}

// Splits on commas only. "9,,7" gives "9", "", "7". A trailing comma adds no empty last piece, and
// empty text gives no pieces.
std::vector<std::string> split(const std::string& text)
{
    std::vector<std::string> pieces;
    std::stringstream stream(text);
    for (std::string piece; std::getline(stream, piece, ',');)
        pieces.push_back(piece);
    return pieces;
}

// Searches the input children of the graph's <inputs> element in order and returns the first with
// a matching identifier, or null. The element passed in must have an <inputs> child.
const TiXmlElement* findInput(const TiXmlElement& graph, const string& identifier)
{
    for (const TiXmlElement* input = graph.FirstChildElement("inputs")->FirstChildElement("input"); input;
         input = input->NextSiblingElement("input")) {
        if (attribute(*input, "identifier") == identifier.c_str())
            return input;
    }
    return nullptr;
}

// The default text of the source, component by component, against the value's raw
// components.
void expectDefault(const InputInstanceNumericalBase& value, const std::string& text)
{
    // The source must spell out every component. A Vector3 default of "1,2" fails here, even
    // though the reader would accept it.
    const std::vector<std::string> pieces = split(text);
    const unsigned components = getComponentCount(value.getDesc().mType);
    ASSERT_EQ(pieces.size(), components) << text;
    for (unsigned i = 0; i < components; ++i) {
        // Each component is 4 bytes, at offset 4*i in the raw value. memcpy reads it without
        // relying on alignment. For a Vector2<float> default of "1,2", bytes 0–3 hold 1.0f and
        // bytes 4–7 hold 2.0f.
        const char* raw = static_cast<const char*>(value.rawValue()) + 4 * i;
        if (isFloatType(value.getDesc().mType)) {
            float component;
            std::memcpy(&component, raw, 4);
            EXPECT_FLOAT_EQ(component, std::strtof(pieces[i].c_str(), nullptr)) << text;
        } else {
            int component;
            std::memcpy(&component, raw, 4);
            EXPECT_EQ(component, std::atoi(pieces[i].c_str())) << text;
        }
    }
}

// Checks one input instance's description against its source <input> element. It compares the uid,
// the type, the altered outputs (filtered to outputs the graph has, then sorted), the label, the
// widget name and, by kind, the default and component labels.
void expectInputMatchesSource(const InputInstanceBase& value, const TiXmlElement& source,
                              const GraphDesc& graph)
{
    const InputDescBase& input = value.getDesc();
    SCOPED_TRACE(input.mIdentifier.c_str());
    EXPECT_EQ(input.mUid, std::strtoul(attribute(source, "uid").c_str(), nullptr, 10));
    EXPECT_EQ(input.mType, std::atoi(attribute(source, "type").c_str()));

    std::vector<std::uint32_t> altered;
    for (const std::string& piece : split(attribute(source, "alteroutputs"))) {
        const auto uid = std::uint32_t(std::strtoul(piece.c_str(), nullptr, 10));
        // Pieces whose uid the graph has no output for are left out of the expected list. An index
        // at or past mOutputs.size() counts as unknown.
        if (graph.outputIndex(uid) < graph.mOutputs.size())
            altered.push_back(uid);
    }
    std::sort(altered.begin(), altered.end());
    EXPECT_EQ(std::vector<std::uint32_t>(input.mAlteredOutputs.begin(), input.mAlteredOutputs.end()),
              altered);

    const TiXmlElement* gui = source.FirstChildElement("inputgui");
    EXPECT_EQ(input.mLabel, gui ? attribute(*gui, "label").c_str() : input.mIdentifier);
    // The table is indexed by mWidget, so it relies on the InputGuiWidget values running from 0 to
    // 6 in this order.
    static const char* const widgets[] = {"",         "slider", "angle", "color", "togglebutton",
                                          "combobox", "image"};
    EXPECT_STREQ(widgets[input.mWidget], gui ? attribute(*gui, "widget").c_str() : "");

    if (const auto* numerical = dynamic_cast<const InputInstanceNumericalBase*>(&value)) {
        expectDefault(*numerical, attribute(source, "default"));
        // The widget element is whatever the first child of inputgui is. Labels past the end of
        // mComponentLabels must be absent or empty in the source.
        const TiXmlElement* widget = gui ? gui->FirstChildElement() : nullptr;
        const auto& labels = static_cast<const InputDescNumericalBase&>(input).mComponentLabels;
        for (std::size_t i = 0; i < 4; ++i) {
            const std::string label = widget ? attribute(*widget, ("label" + std::to_string(i)).c_str()) : "";
            EXPECT_EQ(i < labels.size() ? std::string(labels[i].c_str()) : std::string(), label);
        }
    } else if (input.isString()) {
        EXPECT_EQ(static_cast<const InputInstanceString&>(value).getString(),
                  attribute(source, "default").c_str());
    }
}

// Builds an archive in memory: an 8-byte fixed prefix, a u32 of 1, then the description and the
// assembly, each preceded by its length. The lambda writes each u32 with the low byte first.
std::string archive(const std::string& description, const std::string& assembly)
{
    auto u32 = [](std::uint32_t value) {
        return std::string{char(value), char(value >> 8), char(value >> 16), char(value >> 24)};
    };
    return std::string("VRLAR\r\n\x1a", 8) + u32(1) + u32(std::uint32_t(description.size())) + description +
           u32(std::uint32_t(assembly.size())) + assembly;
}

} // namespace

TEST(Samples, EveryGraphOutputAndInputMatchesItsSource)
{
    // For each sample, the source graphs, outputs and inputs are walked in order alongside the
    // loaded graphs. The final null checks confirm that the counts match.
    for (const char* name : gSampleNames) {
        SCOPED_TRACE(name);
        auto package = loadArchive(archiveOf(name));
        ASSERT_TRUE(package->isValid());

        TiXmlDocument source;
        const TiXmlElement* root = sourceDescription(source, name);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(std::to_string(package->getAsmUid()), attribute(*root, "asmuid"));

        GraphInstances instances;
        instantiateGraphs(instances, *package);
        const TiXmlElement* sourceGraph = root->FirstChildElement("graphs")->FirstChildElement("graph");
        for (const auto& instance : instances) {
            ASSERT_NE(sourceGraph, nullptr);
            const GraphDesc& graph = instance->getDesc();
            EXPECT_EQ(graph.mLabel, attribute(*sourceGraph, "label").c_str());
            EXPECT_EQ(graph.mPackageUrl, attribute(*sourceGraph, "pkgurl").c_str());

            const TiXmlElement* sourceOutput =
                sourceGraph->FirstChildElement("outputs")->FirstChildElement("output");
            for (const OutputDesc& output : graph.mOutputs) {
                ASSERT_NE(sourceOutput, nullptr);
                EXPECT_EQ(output.mIdentifier, attribute(*sourceOutput, "identifier").c_str());
                EXPECT_EQ(std::to_string(output.mFormat), attribute(*sourceOutput, "format"));
                EXPECT_EQ(std::to_string(output.mMipmaps), attribute(*sourceOutput, "mipmaps"));
                // Each source output is expected to have outputgui/channels with at least one
                // child element.
                const TiXmlElement* channel = sourceOutput->FirstChildElement("outputgui")
                                                  ->FirstChildElement("channels")
                                                  ->FirstChildElement();
                EXPECT_EQ(output.firstChannelUsageName(), attribute(*channel, "names").c_str());
                EXPECT_NE(output.firstChannelUsage(), ChannelUsage_Unknown);
                sourceOutput = sourceOutput->NextSiblingElement("output");
            }
            EXPECT_EQ(sourceOutput, nullptr);

            for (const auto& value : instance->getInputs()) {
                // Inputs are found by identifier, not by position. An input missing from the graph
                // is looked up in the root's <global> element.
                const TiXmlElement* sourceInput = findInput(*sourceGraph, value->getDesc().mIdentifier);
                if (!sourceInput) // a global input
                    sourceInput = findInput(*root->FirstChildElement("global"), value->getDesc().mIdentifier);
                ASSERT_NE(sourceInput, nullptr) << value->getDesc().mIdentifier;
                expectInputMatchesSource(*value, *sourceInput, graph);
            }
            sourceGraph = sourceGraph->NextSiblingElement("graph");
        }
        EXPECT_EQ(sourceGraph, nullptr);
    }
}

TEST(Samples, RebuildingFromTheStoredAssemblyAndDescriptionGivesTheSameGraphs)
{
    // A package is rebuilt from the assembly and description stored in the loaded archive. It must
    // give the same uid, equal graphs, the Loaded status and an accepted assembly.
    for (const char* name : gSampleNames) {
        SCOPED_TRACE(name);
        auto loaded = loadArchive(archiveOf(name));
        ASSERT_NE(loaded->getAssemblyData(), nullptr);
        const string& assembly = *loaded->getAssemblyData();
        EXPECT_FALSE(assembly.empty());
        auto rebuilt = make_unique_aligned<PackageDesc>(assembly.data(), assembly.size(),
                                                        loaded->getDescriptionXml().c_str());
        EXPECT_EQ(*rebuilt->getAssemblyData(), assembly);
        EXPECT_EQ(rebuilt->getAsmUid(), loaded->getAsmUid());
        ASSERT_EQ(rebuilt->getGraphs().size(), loaded->getGraphs().size());
        for (std::size_t i = 0; i < loaded->getGraphs().size(); ++i)
            expectSameGraph(rebuilt->getGraphs()[i], loaded->getGraphs()[i]);
        EXPECT_EQ(rebuilt->getStatus(), PackageDesc::Status_Loaded);
        EXPECT_TRUE(rebuilt->isAssemblyAccepted());
    }
}

// Stored engine data is not unpacked by the linker: whether a linker takes it is asked. Damaged a third of
// the way in, cut short or empty, it is refused; the description still gives the graphs.
TEST(Samples, StoredEngineDataTheLinkerRefusesIsTold)
{
    auto loaded = loadArchive(archiveOf("brick_wall"));
    const string& assembly = *loaded->getAssemblyData();
    string damaged = assembly;
    // Flips 16 bytes starting a third of the way in. For a 300-byte assembly, that is bytes 100 to
    // 115.
    for (std::size_t i = damaged.size() / 3; i < damaged.size() / 3 + 16; ++i)
        damaged[i] = char(damaged[i] ^ 0x5a);
    // The three byte strings are the damaged copy, the first half, and an empty string. The graphs
    // come from the description, so each package is still valid.
    for (const string& bytes : {damaged, assembly.substr(0, assembly.size() / 2), string()}) {
        PackageDesc stored(bytes.data(), bytes.size(), loaded->getDescriptionXml().c_str());
        EXPECT_TRUE(stored.isValid());
        EXPECT_FALSE(stored.isAssemblyAccepted()) << bytes.size();
    }
}

TEST(Samples, SpotValues)
{
    auto bricks = loadArchive(archiveOf("brick_wall"));
    // Inputs and outputs are looked up by uid through inputIndex and outputIndex. at() throws if
    // the index is past the end.
    const GraphDesc& wall = bricks->getGraphs().at(0);
    EXPECT_EQ(wall.mInputs[0]->mIdentifier, "$normalformat");
    const auto& tiles = dynamic_cast<const InputDescInt2&>(*wall.mInputs.at(wall.inputIndex(210)));
    EXPECT_EQ(tiles.mMinValue, (Math::Vector2<int>{{1, 2}}));
    EXPECT_EQ(tiles.mMaxValue, (Math::Vector2<int>{{16, 40}}));
    EXPECT_TRUE(tiles.mClamp);
    EXPECT_EQ(tiles.mGroup, "Bricks");
    const auto& bond = dynamic_cast<const InputDescInt&>(*wall.mInputs.at(wall.inputIndex(211)));
    ASSERT_EQ(bond.mComboBoxItems.size(), 3u);
    EXPECT_EQ(bond.mComboBoxItems[2].mText, "Third Bond");
    EXPECT_EQ(bond.mComboBoxItems[2].mValue, 2);
    EXPECT_EQ(wall.mInputs.at(wall.inputIndex(220))->mVisibleIf, "input.weathering");
    EXPECT_EQ(wall.mOutputs.at(wall.outputIndex(102)).mAlteringInputs.front(), 9u); // $normalformat

    auto metal = loadArchive(archiveOf("metal_plates"));
    ASSERT_EQ(metal->getGraphs().size(), 2u);
    const GraphDesc& plate = metal->getGraphs()[0];
    const auto& mask = dynamic_cast<const InputDescImage&>(*plate.mInputs.at(plate.inputIndex(2217)));
    EXPECT_EQ(mask.mFlags, 0u);
    EXPECT_EQ(mask.firstChannelUsage(), ChannelUsage_Mask);
    const auto& rivets = dynamic_cast<const InputDescInt4&>(*plate.mInputs.at(plate.inputIndex(2212)));
    EXPECT_EQ(rivets.mComponentLabels.size(), 4u);
    EXPECT_EQ(rivets.mComponentLabels[3], "Bottom Right");
}

TEST(Samples, ArchivesTheLinkerRefusesGiveInvalidPackages)
{
    // Every prefix taken in 97-byte steps (0, 97, 194, …) is refused with Status_ArchiveRefused
    // and gets no link data. Dropping just the last byte also makes the package invalid.
    const std::string whole = archiveOf("wood_planks");
    for (std::size_t size = 0; size < whole.size(); size += 97) {
        auto package = loadArchive(whole.substr(0, size));
        EXPECT_FALSE(package->isValid()) << size;
        EXPECT_EQ(package->getStatus(), PackageDesc::Status_ArchiveRefused) << size;
        EXPECT_EQ(package->getLinkData(), nullptr) << size;
    }
    auto truncatedByOne = loadArchive(whole.substr(0, whole.size() - 1));
    EXPECT_FALSE(truncatedByOne->isValid());

    std::string garbage(4096, '\0');
    // Fills 4096 bytes from their index alone, so the same data is used on every run.
    for (std::size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = char(i * 2654435761u >> 13);
    EXPECT_FALSE(loadArchive(garbage)->isValid());
    // The framing is well formed but both parts are empty, and this still gives an invalid
    // package.
    EXPECT_FALSE(loadArchive(archive("", ""))->isValid());
}

TEST(Samples, ArchiveWhoseDescriptionIsNotXmlKeepsItsAssemblyButHasNoGraphs)
{
    auto sample = loadArchive(archiveOf("brick_wall"));
    const string& assembly = *sample->getAssemblyData();
    // The description is not XML, so no graph can be built. The assembly and the description text
    // are still kept as given.
    auto package = loadArchive(archive("not <xml", std::string(assembly.data(), assembly.size())));
    EXPECT_FALSE(package->isValid());
    EXPECT_EQ(package->getStatus(), PackageDesc::Status_NoGraph);
    ASSERT_NE(package->getAssemblyData(), nullptr);
    EXPECT_EQ(*package->getAssemblyData(), assembly);
    EXPECT_EQ(package->getDescriptionXml(), "not <xml");
}

TEST(PackageFromArchive, FailedContextCreationReleasesNothing)
{
    // While the spy is in scope, it counts each linker init and release call and can make one of
    // them fail.
    ScopedLinkerSpy spy;
    spy->mFailContextInit = true;
    auto package = loadArchive(archiveOf("brick_wall"));
    EXPECT_FALSE(package->isValid());
    EXPECT_EQ(package->getLinkData(), nullptr);
    // Context creation was attempted once and failed, so no handle is made and nothing is
    // released.
    EXPECT_EQ(spy->mContextInits, 1);
    EXPECT_EQ(spy->mHandleInits, 0);
    EXPECT_EQ(spy->mHandleReleases, 0);
    EXPECT_EQ(spy->mContextReleases, 0);
}

TEST(PackageFromArchive, FailedHandleCreationReleasesOnlyTheContext)
{
    const std::string bytes = archiveOf("brick_wall");
    ScopedLinkerSpy spy;
    spy->mFailHandleInit = true;
    auto package = loadArchive(bytes);
    EXPECT_FALSE(package->isValid());
    EXPECT_EQ(package->getLinkData(), nullptr);
    EXPECT_EQ(spy->mHandleReleases, 0);
    // Handle creation failed after the context was made, so the context is released once and no
    // handle is.
    EXPECT_EQ(spy->mContextReleases, 1);

    // The counters carry on across loads. The temporary package from the successful load is
    // destroyed at the end of its statement, which raises handle releases to 1 and context
    // releases to 2.
    spy->mFailHandleInit = false;
    EXPECT_TRUE(loadArchive(bytes)->isValid());
    EXPECT_EQ(spy->mHandleReleases, 1);
    EXPECT_EQ(spy->mContextReleases, 2);
}
