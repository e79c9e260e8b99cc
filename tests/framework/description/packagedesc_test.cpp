/*
 * Checks how a PackageDesc reads a package description document into graphs, outputs, inputs,
 * presets and texts, and what it keeps when the document cannot be read. Each test builds XML with
 * the fixture helpers description, graph and output, reads it with readPackage, then checks the
 * package's validity or the fields of its GraphDesc objects. Later tests cover output options that
 * rewrite formats and mipmaps, copies that share link data, graph instances counted against their
 * package, memory counted by CountingCallbacks, limits on nesting depth, and the decoding of
 * non-ASCII texts under each declared encoding.
 */
#include "countingcallbacks.h"
#include "descriptionfixtures.h"

#include <vorlane/framework/engine/linkdata.h>
#include <vorlane/framework/graphinstance.h>
#include <vorlane/framework/inputdesc.h>
#include <vorlane/framework/inputinstance.h>
#include <vorlane/framework/preset.h>

#include <gtest/gtest.h>

using namespace Quendra;
using namespace QuendraTest;

namespace {

// Collects a graph's input identifiers in stored order, so one vector comparison checks both which
// inputs were kept and where they sit.
vector<string> inputIdentifiers(const GraphDesc& graph)
{
    vector<string> identifiers;
    for (const auto& input : graph.mInputs)
        identifiers.push_back(input->mIdentifier);
    return identifiers;
}

// Two output elements, uids 1 and 2, used as the body of an outputs element whose count attribute
// the hint test varies.
const std::string gTwoOutputs = output(1) + output(2);

} // namespace

// Each document fails to yield a graph, so the package stays invalid, yet it still reports any
// asmuid it could read, the exact description text and the assembly bytes that readPackage passes
// in, here "asm".
TEST(PackageDesc, UnreadableDescriptionsGiveNoGraphsButKeepTextAndLinkData)
{
    const std::string complete = graph(output(1));
    struct Case
    {
        const char* name;
        std::string xml;
        std::uint32_t asmuid;
    };
    // Only the last case has a vrldescription root with an asmuid, and "12 " with its trailing
    // space still reads as 12; the others expect 0 because the root is missing, malformed or named
    // otherwise, or has no asmuid.
    const Case cases[] = {
        {"empty", "", 0},
        {"not well-formed", "<vrldescription asmuid=\"7\"><graphs>", 0},
        {"other root", "<description asmuid=\"7\"><graphs>" + complete + "</graphs></description>", 0},
        {"no asmuid", "<vrldescription><graphs>" + complete + "</graphs></vrldescription>", 0},
        {"no graphs", "<vrldescription asmuid=\"12 \"><graph/></vrldescription>", 12},
    };
    for (const Case& c : cases) {
        auto package = readPackage(c.xml);
        EXPECT_FALSE(package->isValid()) << c.name;
        EXPECT_EQ(package->getAsmUid(), c.asmuid) << c.name;
        EXPECT_EQ(package->getDescriptionXml(), c.xml.c_str()) << c.name;
        ASSERT_NE(package->getAssemblyData(), nullptr) << c.name;
        EXPECT_EQ(*package->getAssemblyData(), "asm") << c.name;
    }
}

TEST(PackageDesc, NullDescriptionAndEmptyPackage)
{
    // A null description gives an invalid package with an empty description text, with no read
    // attempted on it.
    auto fromNull = make_unique_aligned<PackageDesc>("asm", 3, nullptr);
    EXPECT_FALSE(fromNull->isValid());
    EXPECT_TRUE(fromNull->getDescriptionXml().empty());

    // A default-constructed package holds neither link data nor assembly data, so both getters
    // return null.
    PackageDesc empty;
    EXPECT_FALSE(empty.isValid());
    EXPECT_EQ(empty.getLinkData(), nullptr);
    EXPECT_EQ(empty.getAssemblyData(), nullptr);
}

TEST(PackageDesc, StoredAssemblyIsCopiedWholeWithItsZeros)
{
    // The embedded zeros check that the assembly is copied by its given size: a copy that stopped
    // at the first zero would hold only "a".
    const char bytes[] = {'a', '\0', 'b', '\0'};
    PackageDesc package(bytes, sizeof bytes, description(graph(output(1))).c_str());
    ASSERT_NE(package.getAssemblyData(), nullptr);
    EXPECT_EQ(*package.getAssemblyData(), string(bytes, sizeof bytes));
    EXPECT_TRUE(package.isValid());
}

TEST(PackageDesc, GraphsWithoutOutputsAreDropped)
{
    // Of three graphs only the first has an output; the one without an outputs element and the one
    // with an empty outputs element are both dropped.
    auto package = readPackage(description(graph(output(1), "", "label=\"kept\"") +
                                           "<graph label=\"no outputs element\"/>" +
                                           graph("", "", "label=\"empty outputs\"")));
    ASSERT_TRUE(package->isValid());
    ASSERT_EQ(package->getGraphs().size(), 1u);
    EXPECT_EQ(package->getGraphs()[0].mLabel, "kept");
    // A kept graph points back to the package that owns it.
    EXPECT_EQ(package->getGraphs()[0].mPackage, package.get());
}

TEST(PackageDesc, CountAttributesAreOnlyHints)
{
    // Whether count is absent, negative, huge or not a number, the result follows the elements
    // present: one graph with two outputs each time.
    for (const char* count : {"", "count=\"-1\"", "count=\"999999999\"", "count=\"x\""}) {
        const std::string outputs = std::string("<outputs ") + count + ">" + gTwoOutputs + "</outputs>";
        auto package = readPackage("<vrldescription asmuid=\"1\"><graphs " + std::string(count) + "><graph>" +
                                   outputs + "</graph></graphs></vrldescription>");
        ASSERT_EQ(package->getGraphs().size(), 1u) << count;
        EXPECT_EQ(package->getGraphs()[0].mOutputs.size(), 2u) << count;
    }
}

TEST(PackageDesc, ReadsTheGraphTexts)
{
    // The attributes pkgurl, authorurl and usertag fill mPackageUrl, mAuthorUrl and mUserTag; the
    // rest fill fields of the same name.
    auto package = readPackage(description(graph(
        output(1), "",
        "pkgurl=\"pkg://a\" label=\"Brick\" description=\"d\" category=\"c\" keywords=\"k\" author=\"au\" "
        "authorurl=\"u\" usertag=\"t\"")));
    const GraphDesc& g = package->getGraphs().at(0);
    EXPECT_EQ(g.mPackageUrl, "pkg://a");
    EXPECT_EQ(g.mLabel, "Brick");
    EXPECT_EQ(g.mDescription, "d");
    EXPECT_EQ(g.mCategory, "c");
    EXPECT_EQ(g.mKeywords, "k");
    EXPECT_EQ(g.mAuthor, "au");
    EXPECT_EQ(g.mAuthorUrl, "u");
    EXPECT_EQ(g.mUserTag, "t");
}

TEST(PackageDesc, ReadsOutputsAndTheirChannels)
{
    // Channel names match case-sensitively: "baseColor" gives ChannelUsage_BaseColor, while
    // "BaseColor" and a channel with no name both give 29, and each name is kept as written, empty
    // when absent.
    const std::string gui = "<outputgui label=\"Base\" group=\"grp\" visibleif=\"true\"><channels>"
                            "<channel names=\"baseColor\"/><channel names=\"BaseColor\"/><channel/>"
                            "</channels></outputgui>";
    // The second output has a non-numeric uid and format, which both read as 0; the third output
    // has no attributes or children.
    auto package = readPackage(description(
        graph(output(12, gui, "format=\"16\" mipmaps=\"3\" usertag=\"ut\"") +
              "<output uid=\"x\" format=\"abc\"><outputgui label=\"no channels\"/></output>" + "<output/>")));
    const auto& outputs = package->getGraphs().at(0).mOutputs;
    ASSERT_EQ(outputs.size(), 3u);

    EXPECT_EQ(outputs[0].mUid, 12u);
    EXPECT_EQ(outputs[0].mIdentifier, "out12");
    EXPECT_EQ(outputs[0].mFormat, 16);
    EXPECT_EQ(outputs[0].mMipmaps, 3u);
    EXPECT_EQ(outputs[0].mUserTag, "ut");
    EXPECT_EQ(outputs[0].mLabel, "Base");
    EXPECT_EQ(outputs[0].mGroup, "grp");
    EXPECT_EQ(outputs[0].mVisibleIf, "true");
    EXPECT_EQ(outputs[0].mChannelUsages, (vector<std::int32_t>{ChannelUsage_BaseColor, 29, 29}));
    EXPECT_EQ(outputs[0].mChannelNames, (vector<string>{"baseColor", "BaseColor", ""}));
    // firstChannelUsage returns the first entry of mChannelUsages.
    EXPECT_EQ(outputs[0].firstChannelUsage(), ChannelUsage_BaseColor);
    // With default options no output's format or mipmaps are rewritten, so the flag stays false.
    EXPECT_FALSE(outputs[0].mFormatOverridden);

    EXPECT_EQ(outputs[1].mUid, 0u);
    EXPECT_EQ(outputs[1].mFormat, 0);
    EXPECT_EQ(outputs[1].mLabel, "no channels");
    EXPECT_TRUE(outputs[1].mChannelUsages.empty());
    // With no channels the first usage falls back to ChannelUsage_Unknown, whose name is
    // "UNKNOWN".
    EXPECT_EQ(outputs[1].firstChannelUsage(), ChannelUsage_Unknown);
    EXPECT_EQ(outputs[1].firstChannelUsageName(), "UNKNOWN");

    EXPECT_TRUE(outputs[2].mLabel.empty()); // an output never takes its identifier as label
}

TEST(PackageDesc, GlobalInputsJoinOnlyTheGraphsTheyAlter)
{
    // $time alters only output 1 and so joins only graph A; $normalformat alters outputs 1 and 5
    // and joins both; $pixelsize appears in neither graph.
    const std::string global =
        "<global><inputs>"
        "<input identifier=\"$pixelsize\" uid=\"100\" type=\"1\" alteroutputs=\"1\"/>"
        "<input identifier=\"$time\" uid=\"101\" type=\"0\" alteroutputs=\"1\"><inputgui "
        "group=\"kept\"/></input>"
        "<input identifier=\"$normalformat\" uid=\"102\" type=\"4\" alteroutputs=\"1,5\"/>"
        "</inputs></global>";
    const std::string own = "<input identifier=\"own\" uid=\"3\" type=\"0\" alteroutputs=\"1\"/>";
    auto package = readPackage(
        description(graph(output(1), own, "label=\"A\"") + graph(output(5), own, "label=\"B\""), global));
    const auto& graphs = package->getGraphs();
    ASSERT_EQ(graphs.size(), 2u);
    // Global inputs are placed before the graph's own inputs.
    EXPECT_EQ(inputIdentifiers(graphs[0]), (vector<string>{"$time", "$normalformat", "own"}));
    EXPECT_EQ(inputIdentifiers(graphs[1]), (vector<string>{"$normalformat", "own"}));
    // Global inputs keep their group text; graph inputs are mapped through the GUI groups.
    EXPECT_EQ(graphs[0].mInputs[0]->mGroup, "kept");
    // Output 1 lists the uids of every input that alters it, own uid 3 first here although that
    // input comes last in mInputs.
    EXPECT_EQ(graphs[0].mOutputs[0].mAlteringInputs, (vector<std::uint32_t>{3, 101, 102}));
}

TEST(PackageDesc, InputGroupsTakeTheLabelOfTheirGuiGroup)
{
    // Identifier g1 appears twice and the first label wins; the guigroup without an identifier
    // labels inputs whose group is missing or empty.
    const std::string groups = "<guigroups><guigroup identifier=\"g1\" label=\"First\"/>"
                               "<guigroup identifier=\"g1\" label=\"Second\"/>"
                               "<guigroup label=\"Ungrouped\"/></guigroups>";
    // Builds an input whose inputgui carries a group attribute only when group is non-null.
    auto input = [](const char* identifier, const char* group) {
        return std::string("<input identifier=\"") + identifier + "\" uid=\"1\" type=\"0\"><inputgui" +
               (group ? std::string(" group=\"") + group + "\"" : "") + "/></input>";
    };
    auto package = readPackage(description(
        graph(output(1), input("a", "g1") + input("b", "unknown") + input("c", nullptr) + input("d", ""),
              "label=\"g\"", groups)));
    const auto& inputs = package->getGraphs().at(0).mInputs;
    ASSERT_EQ(inputs.size(), 4u);
    EXPECT_EQ(inputs[0]->mGroup, "First");
    // A group naming no guigroup gives an empty text rather than the raw name.
    EXPECT_EQ(inputs[1]->mGroup, "");
    EXPECT_EQ(inputs[2]->mGroup, "Ungrouped");
    EXPECT_EQ(inputs[3]->mGroup, "Ungrouped");
}

TEST(PackageDesc, InputsThatDescribeNothingAreSkipped)
{
    // Type 7 describes nothing and is skipped; an input that alters no output is still kept, but
    // appears in no output's altering list.
    auto package = readPackage(
        description(graph(output(1), "<input identifier=\"bad\" uid=\"1\" type=\"7\" alteroutputs=\"1\"/>"
                                     "<input identifier=\"good\" uid=\"2\" type=\"6\" alteroutputs=\"1\"/>"
                                     "<input identifier=\"alters nothing\" uid=\"3\" type=\"0\"/>")));
    const GraphDesc& g = package->getGraphs().at(0);
    EXPECT_EQ(inputIdentifiers(g), (vector<string>{"good", "alters nothing"}));
    EXPECT_EQ(g.mOutputs[0].mAlteringInputs, (vector<std::uint32_t>{2}));
    // inputIndex maps uid 3 to position 1, because the skipped input takes no slot.
    EXPECT_EQ(g.inputIndex(3), 1u);
}

TEST(PackageDesc, OutputOptionsApplyTheFormatFallbackAndMipmapsOverride)
{
    const std::string xml = description(
        graph(output(1, "", "format=\"4\" mipmaps=\"0\"") + output(2, "", "format=\"17\" mipmaps=\"1\"")));
    struct Case
    {
        OutputOptions options;
        std::int32_t format0, format1;
        std::uint32_t mipmaps0, mipmaps1;
        bool overridden0, overridden1;
    };
    // Format 4 stays when every family is accepted; with only family 6 accepted it falls back to
    // 17 and is marked overridden, while 17 is kept unmarked. A mipmaps setting of 2 raises output
    // 0 from 0 to 1 and setting 1 lowers output 1 from 1 to 0; each change sets mFormatOverridden.
    const Case cases[] = {
        {{AllFormatFamilies, 0}, 4, 17, 0, 1, false, false},
        {{1u << 6, 0}, 17, 17, 0, 1, true, false},
        {{AllFormatFamilies, 2}, 4, 17, 1, 1, true, false},
        {{AllFormatFamilies, 1}, 4, 17, 0, 0, false, true},
    };
    for (const Case& c : cases) {
        auto package = readPackage(xml, c.options);
        const auto& outputs = package->getGraphs().at(0).mOutputs;
        EXPECT_EQ(outputs[0].mFormat, c.format0);
        EXPECT_EQ(outputs[1].mFormat, c.format1);
        EXPECT_EQ(outputs[0].mMipmaps, c.mipmaps0);
        EXPECT_EQ(outputs[1].mMipmaps, c.mipmaps1);
        EXPECT_EQ(outputs[0].mFormatOverridden, c.overridden0);
        EXPECT_EQ(outputs[1].mFormatOverridden, c.overridden1);
    }
}

TEST(PackageDesc, CopyWithOptionsSharesTheLinkDataAndReadsAgain)
{
    auto original = readPackage(description(graph(output(1, "", "format=\"4\""))));
    // The copy reads the same text again under the new options: format 4 becomes 17 under family 6
    // alone, while the link data stays one shared object.
    PackageDesc copy(*original, OutputOptions{1u << 6, 0});
    EXPECT_EQ(copy.getLinkData(), original->getLinkData());
    EXPECT_EQ(copy.getDescriptionXml(), original->getDescriptionXml());
    EXPECT_EQ(copy.getGraphs().at(0).mOutputs[0].mFormat, 17);
    // The copy's graphs point to the copy, and the original's graphs keep their own format.
    EXPECT_EQ(copy.getGraphs().at(0).mPackage, &copy);
    EXPECT_EQ(original->getGraphs().at(0).mOutputs[0].mFormat, 4);
}

TEST(PackageDesc, InstantiateGraphsAppendsAndCountsLiveInstances)
{
    auto package = readPackage(description(graph(output(1)) + graph(output(2))));
    GraphInstances instances;
    // Each call appends one instance per graph in graph order, so two calls give four instances,
    // with indices 0 and 2 on graph 0 and 1 and 3 on graph 1.
    instantiateGraphs(instances, *package);
    instantiateGraphs(instances, *package);
    ASSERT_EQ(instances.size(), 4u);
    EXPECT_EQ(&instances[0]->getDesc(), &package->getGraphs()[0]);
    EXPECT_EQ(&instances[3]->getDesc(), &package->getGraphs()[1]);
    // The live count follows the instances as they are destroyed, down to 0 once the vector is
    // cleared.
    EXPECT_EQ(package->getLiveInstanceCount(), 4u);
    instances.erase(instances.begin());
    EXPECT_EQ(package->getLiveInstanceCount(), 3u);
    instances.clear();
    EXPECT_EQ(package->getLiveInstanceCount(), 0u);
}

TEST(PackageDesc, AllMemoryGoesThroughTheGlobalCallbacks)
{
    // Counts allocations made through the global callbacks while they are installed; the inner
    // scope frees the package and its instances before the final check.
    CountingCallbacks counting;
    {
        auto package = readPackage(description(
            graph(output(1), "<input identifier=\"a\" uid=\"1\" type=\"2\" alteroutputs=\"1\"/>")));
        GraphInstances instances;
        instantiateGraphs(instances, *package);
        EXPECT_GT(counting.live(), 0);
    }
    EXPECT_EQ(counting.live(), 0);
}

TEST(PackageDesc, DeeplyNestedDescriptionsAreRefusedWithoutExhaustingTheStack)
{
    std::string deep;
    // A hundred thousand unclosed levels must be refused as invalid rather than recursed through.
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";
    EXPECT_FALSE(readPackage(description(graph(output(1)) + deep))->isValid());

    // What only looks like nesting inside comments, CDATA and attribute values is not.
    std::string lookalikes;
    for (int i = 0; i < 300; ++i)
        lookalikes += "<a>";
    // The 300 look-alike tags sit inside a comment, CDATA and an attribute value; a
    // quote-delimited attribute also holds a tag, and none of it counts as depth.
    const std::string xml = description(graph(output(1, "<!--" + lookalikes + "-->"), "",
                                              "label=\"" + std::string(300, 'x') + "\" usertag='<b>'",
                                              "<![CDATA[" + lookalikes + "]]><x y=\"" + lookalikes + "\"/>"));
    auto package = readPackage(xml);
    EXPECT_TRUE(package->isValid());
    std::string nested;
    // Two hundred real nested levels still read, so the depth limit is at least 200.
    for (int i = 0; i < 200; ++i)
        nested = "<n>" + nested + "</n>";
    EXPECT_TRUE(readPackage(description(graph(output(1), "", "label=\"g\"", nested)))->isValid());
}

namespace {

// A graph whose texts all hold the same text beyond ASCII, given as bytes in the document's encoding.
std::string textsDocument(const std::string& declaration, const std::string& t)
{
    // The text t sits in an identifier, label, group, description, combo box item and string
    // default, so each kind of text is decoded.
    const std::string inputs = "<input identifier=\"w" + t +
                               "ar\" uid=\"1\" type=\"4\" default=\"0\" alteroutputs=\"1\">"
                               "<inputgui label=\"L" +
                               t + "\" group=\"g" + t + "\" description=\"D" + t +
                               "\" widget=\"combobox\">"
                               "<guicombobox><guicomboboxitem text=\"C" +
                               t +
                               "\" value=\"0\"/></guicombobox></inputgui></input>"
                               "<input identifier=\"s\" uid=\"2\" type=\"6\" default=\"S" +
                               t + "\" alteroutputs=\"1\"/>";
    const std::string groups =
        "<guigroups><guigroup identifier=\"g" + t + "\" label=\"G" + t + "\"/></guigroups>";
    // The preset refers to input uid 1 by value, so the reader fills in the identifier it stores.
    const std::string presets = "<vrlpresets><vrlpreset label=\"P" + t +
                                "\">"
                                "<presetinput uid=\"1\" value=\"1\"/></vrlpreset></vrlpresets>";
    return declaration +
           description(graph(output(1, "<outputgui label=\"O" + t + "\"/>"), inputs,
                             "label=\"M" + t + "tal\" description=\"T" + t + "\"", groups + presets));
}

} // namespace

// Every text of a package reads by one rule: the encoding the document declares, and bytes that are not
// UTF-8 as Latin-1. An input's identifier keeps the package's bytes too: presets store them, as presets
// written before texts were read so hold them.
TEST(PackageDesc, TextsReadAsUtf8ByTheDeclaredEncoding)
{
    // With Latin-1 declared under either spelling, byte E9 and the reference &#xE9; decode to the
    // UTF-8 e acute, while UTF-8 bytes decode as two Latin-1 characters; with no declaration,
    // valid UTF-8 is kept and a stray byte reads as Latin-1.
    const std::string eAcute = "\xC3\xA9";
    const struct
    {
        const char* what;
        std::string declaration;
        std::string bytes; // of the text in the document
        std::string text;  // as UTF-8
    } cases[] = {
        {"ISO-8859-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", "\xE9", eAcute},
        {"latin1 in another case", "<?xml version=\"1.0\" encoding=\"Latin1\"?>", "\xE9", eAcute},
        {"ISO-8859-1 bytes that would be UTF-8", "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>", eAcute,
         "\xC3\x83\xC2\xA9"},
        {"a Latin-1 reference", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", "&#xE9;", eAcute},
        {"UTF-8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", eAcute, eAcute},
        {"no declaration", "", eAcute, eAcute},
        {"no declaration, bytes that are not UTF-8", "", "\xE9", eAcute},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto package = readPackage(textsDocument(c.declaration, c.bytes));
        ASSERT_TRUE(package->isValid());
        const GraphDesc& g = package->getGraphs().at(0);
        // Converts the expected UTF-8 text to the framework's string type so it compares with the
        // fields.
        const string t(c.text.begin(), c.text.end());
        EXPECT_EQ(g.mLabel, "M" + t + "tal");
        EXPECT_EQ(g.mDescription, "T" + t);
        EXPECT_EQ(g.mOutputs.at(0).mLabel, "O" + t);
        ASSERT_EQ(g.mInputs.size(), 2u);
        const auto& combo = dynamic_cast<const InputDescInt&>(*g.mInputs[0]);
        EXPECT_EQ(combo.mIdentifier, "w" + t + "ar");
        EXPECT_EQ(combo.mLabel, "L" + t);
        EXPECT_EQ(combo.mGroup, "G" + t);
        EXPECT_EQ(combo.mDescription, "D" + t);
        ASSERT_EQ(combo.mComboBoxItems.size(), 1u);
        EXPECT_EQ(combo.mComboBoxItems[0].mText, "C" + t);
        EXPECT_EQ(dynamic_cast<const InputDescString&>(*g.mInputs[1]).mDefaultValue, "S" + t);
        // inputIndexOf looks an input up by its decoded UTF-8 identifier.
        EXPECT_EQ(g.inputIndexOf(std::string("w") + c.text + "ar"), 0u);
        ASSERT_EQ(g.mPresets.size(), 1u);
        EXPECT_EQ(g.mPresets[0].mLabel, "P" + t);
        // Stored as the package holds it: what TinyXML reads from the document, a reference resolved.
        const string stored = c.bytes == "&#xE9;" ? string("\xE9") : string(c.bytes.begin(), c.bytes.end());
        // The stored identifier keeps the package's bytes undecoded; only a character reference is
        // resolved, to its single Latin-1 byte.
        EXPECT_EQ(combo.storedIdentifier(), "w" + stored + "ar");
        ASSERT_EQ(g.mPresets[0].mInputValues.size(), 1u);
        EXPECT_EQ(g.mPresets[0].mInputValues[0].mIdentifier, "w" + stored + "ar");

        // A preset captures those bytes, and finds the input by them when its uid names none.
        const auto instance = make_shared_aligned<GraphInstance>(g);
        auto& value = dynamic_cast<InputInstanceInt&>(*instance->getInputs().at(0));
        value.setValue(1);
        Preset captured;
        captured.captureFrom(*instance);
        ASSERT_EQ(captured.mInputValues.size(), 1u);
        EXPECT_EQ(captured.mInputValues[0].mIdentifier, "w" + stored + "ar");
        // Uid 99 names no input, so applying the preset must find the input by its stored
        // identifier bytes and restore the value 1.
        captured.mInputValues[0].mUid = 99;
        value.setValue(0);
        EXPECT_TRUE(captured.applyTo(*instance));
        EXPECT_EQ(value.getValue(), 1);
    }
}
