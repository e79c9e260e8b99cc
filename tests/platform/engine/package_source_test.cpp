// The packer turns a package source into an archive only when the source is
// whole: each fault is named, and nothing is made.
#include "PackageSource.h"

#include "Assembly.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A one-graph source; the parts a case replaces are the arguments.
std::string
source(const std::string& inputs, const std::string& programs,
       const std::string& outputs = R"(<output uid="10" identifier="color" format="0" mipmaps="1"/>)")
{
    // Wraps the given parts in a package with one description holding one graph, outputs before
    // inputs, and places the programs section after the description.
    return R"(<vrlpackage><vrldescription asmuid="1"><graphs><graph pkgurl="pkg://t">)"
           "<outputs>" +
           outputs + "</outputs><inputs>" + inputs +
           "</inputs></graph></graphs></vrldescription>"
           "<programs>" +
           programs + "</programs></vrlpackage>";
}

// The type numbers and default texts are passed through as written; tint's default mixes spaces
// and commas, and decal has no default.
const std::string kInputs = R"(<input identifier="$outputsize" uid="1" type="8" default="5,6"/>)"
                            R"(<input identifier="tint" uid="2" type="2" default="0.5, 0.25,1"/>)"
                            R"(<input identifier="decal" uid="3" type="5"/>)";
// Feeds color0 of output 10 from input 2, which is tint.
const std::string kProgram = R"(<program output="10" pattern="noise" shading="color">)"
                             R"(<param name="color0" value="0,0,0,1" input="2"/></program>)";

} // namespace

TEST(PackageSource, BuildsTheAssemblyFromTheDescription)
{
    Vrl::PackageArchive archive;
    std::string error;
    // On failure the error text is streamed with the assertion.
    ASSERT_TRUE(Vrl::buildPackage(source(kInputs, kProgram), archive, error)) << error;
    // The archive's description starts with the vrldescription element and, as the next check
    // shows, carries nothing of the programs.
    EXPECT_EQ(archive.description.rfind("<vrldescription", 0), 0u);
    EXPECT_EQ(archive.description.find("programs"), std::string::npos);
    Vrl::Assembly assembly;
    ASSERT_TRUE(Vrl::readAssembly(archive.assembly.data(), archive.assembly.size(), assembly));
    const Vrl::AssemblyGraph& graph = assembly.graphs.at(0);
    ASSERT_EQ(graph.inputs.size(), 3u);
    float tint[3];
    // The default is stored as raw bytes, so it is copied out into floats; the spaces in "0.5,
    // 0.25,1" did not stop it from parsing.
    std::memcpy(tint, graph.inputs[1].defaultValue.data(), sizeof tint);
    EXPECT_EQ(tint[0], 0.5f);
    EXPECT_EQ(tint[1], 0.25f);
    EXPECT_EQ(tint[2], 1.0f);
    // "$outputsize" feeds the size without the program saying so.
    const auto& bindings = graph.outputs.at(0).generator.bindings;
    // The program names one parameter and the size binding is added after it, so it comes second.
    ASSERT_EQ(bindings.size(), 2u);
    EXPECT_EQ(bindings[1].parameter, Vrl::Parameter::Size);
    EXPECT_EQ(bindings[1].inputUid, 1u);
}

TEST(PackageSource, NumericalInputsWithoutADefaultStartAtZero)
{
    Vrl::PackageArchive archive;
    std::string error;
    // One numeric input has no default, and the other has a default that holds only a space.
    ASSERT_TRUE(Vrl::buildPackage(source(R"(<input identifier="a" uid="4" type="3"/>)"
                                         R"(<input identifier="b" uid="5" type="10" default=" "/>)",
                                         R"(<program output="10" pattern="noise" shading="color"/>)"),
                                  archive, error))
        << error;
    Vrl::Assembly assembly;
    ASSERT_TRUE(Vrl::readAssembly(archive.assembly.data(), archive.assembly.size(), assembly));
    for (const auto& input : assembly.graphs.at(0).inputs)
        EXPECT_EQ(input.defaultValue, (std::array<std::uint8_t, 16>{})) << input.identifier;
}

TEST(PackageSource, RefusesTextsTinyXmlCannotParseSafely)
{
    // Deep nesting would exhaust the stack, unclosed levels cost time growing with their
    // square, and a UTF-8 sequence cut at the end would be read past.
    std::string deep = "<vrlpackage>";
    // 100000 nested levels, opened and then closed.
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";
    for (int i = 0; i < 100000; ++i)
        deep += "</a>";
    deep += "</vrlpackage>";
    std::string unclosed;
    // 20000 levels that are never closed.
    for (int i = 0; i < 20000; ++i)
        unclosed += "<a>";
    for (const std::string& text :
         {deep, unclosed, "\xEF\xBB\xBF" + source(kInputs, kProgram) + "\xE2\x82"}) {
        Vrl::PackageArchive archive;
        std::string error;
        EXPECT_FALSE(Vrl::buildPackage(text, archive, error));
        // All three are reported under the same "not XML" message.
        EXPECT_NE(error.find("not XML"), std::string::npos) << error;
    }
}

TEST(PackageSource, NamesTheFaultOfAnIncompleteSource)
{
    // Each case pairs a name for failure messages with a source text and a piece its error must
    // contain.
    const struct
    {
        const char* what;
        std::string xml;
        const char* fault; // a piece of the message
    } cases[] = {
        {"not XML", "<vrlpackage>", "not XML"},
        {"no description", "<vrlpackage/>", "vrldescription"},
        {"output without program", source(kInputs, ""), "has no program"},
        {"program for no output",
         source(kInputs, kProgram + R"(<program output="11" pattern="noise" shading="gray"/>)"),
         "unknown output 11"},
        {"unknown pattern", source(kInputs, R"(<program output="10" pattern="marble" shading="color"/>)"),
         "marble"},
        {"unknown parameter",
         source(kInputs,
                R"(<program output="10" pattern="noise" shading="color"><param name="hue"/></program>)"),
         "hue"},
        {"image feeding a colour",
         source(
             kInputs,
             R"(<program output="10" pattern="noise" shading="color"><param name="color0" input="3"/></program>)"),
         "cannot feed"},
        {"binding to no input",
         source(
             kInputs,
             R"(<program output="10" pattern="noise" shading="color"><param name="gap" input="9"/></program>)"),
         "unknown input 9"},
        {"default not a number",
         source(R"(<input identifier="a" uid="4" type="0" default="1.5x"/>)", kProgram), "not a number"},
        {"too many components",
         source(R"(<input identifier="a" uid="4" type="1" default="1,2,3"/>)", kProgram), "components"},
        {"unsupported format", source(kInputs, kProgram, R"(<output uid="10" format="1" mipmaps="1"/>)"),
         "unsupported format"},
        {"graph without outputs", source(kInputs, "", ""), "no output"},
    };
    // For every case the build fails, the error holds the named piece, and the archive is left
    // with neither a description nor an assembly.
    for (const auto& c : cases) {
        Vrl::PackageArchive archive;
        std::string error;
        EXPECT_FALSE(Vrl::buildPackage(c.xml, archive, error)) << c.what;
        EXPECT_NE(error.find(c.fault), std::string::npos) << c.what << ": " << error;
        EXPECT_TRUE(archive.description.empty() && archive.assembly.empty()) << c.what;
    }
}
