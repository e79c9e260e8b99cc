// Presets and graph instances: capture, apply in both modes, the presets embedded in
// the sample packages, and whole round trips through XML.
#include "commalocale.h"
#include "descriptionfixtures.h"
#include "presetvalues.h"
#include "samplepackages.h"
#include "testimages.h"

#include <vorlane/framework/globalcallbacks.h>
#include <vorlane/framework/graphinstance.h>
#include <vorlane/framework/inputimage.h>
#include <vorlane/framework/inputinstance.h>
#include <vorlane/framework/preset.h>

#include <tinyxml.h>

#include <gtest/gtest.h>

#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using namespace Quendra;
using namespace QuendraTest;
using Math::Vector2;
using Math::Vector3;

namespace {

// Image files by path, installed as the current global callbacks for its lifetime.
class ImageFiles : public GlobalCallbacks
{
public:
    // Registers itself as the global callbacks for its lifetime, and the destructor clears the
    // registration. An instance must therefore not outlive the test that declares it, and while
    // none exists the default callbacks apply.
    ImageFiles() { setInstance(this); }
    ~ImageFiles() override { setInstance(nullptr); }

    // Creates a fresh image under the given path and returns it so a test can compare against it.
    InputImage::SPtr add(const string& path)
    {
        mFiles.emplace_back(path, makeImage());
        return mFiles.back().second;
    }

    // Records every requested path, found or not, and sets the input's image only when the path is
    // known; an unknown path leaves the input unchanged.
    void loadInputImage(InputInstanceImage* input, const string& path) override
    {
        mLoaded.push_back(path);
        for (const auto& [file, image] : mFiles) {
            if (file == path)
                input->setImage(image);
        }
    }
    // Reverse lookup by image identity; an unknown image yields an empty path, which capture
    // treats as nothing to record.
    string getInputImageFilePath(const InputImage* image) override
    {
        for (const auto& [file, known] : mFiles) {
            if (known.get() == image)
                return file;
        }
        return string();
    }

    std::vector<string> mLoaded;

private:
    // Paths need not be unique: a lookup by image returns the first match, while a load applies
    // every match, so a later duplicate would win there.
    std::vector<std::pair<string, InputImage::SPtr>> mFiles;
};

// One input of every kind, each altering output 1.
class GraphPresets : public ::testing::Test
{
protected:
    GraphPresets()
    {
        // Builds one input element with an explicit uid, type code and default, bound to output 1.
        auto in = [](const char* identifier, unsigned uid, int type, const char* defaultText) {
            return "<input identifier=\"" + std::string(identifier) + "\" uid=\"" + std::to_string(uid) +
                   "\" type=\"" + std::to_string(type) + "\" default=\"" + defaultText +
                   "\" alteroutputs=\"1\"/>";
        };
        // The graph carries a pkgurl attribute, which capture copies into the preset.
        mPackage = readPackage(
            description(graph(output(1),
                              in("f", 1, 0, "0.5") + in("f2", 2, 1, "0.25,0.5") + in("f3", 3, 2, "1,2,3") +
                                  in("f4", 4, 3, "0,0,0,1") + in("i", 5, 4, "-3") + in("i2", 6, 8, "4,5") +
                                  in("i3", 7, 9, "1,2,3") + in("i4", 8, 10, "1,2,3,4") + in("img", 9, 5, "") +
                                  in("s", 10, 6, "abc"),
                              "pkgurl=\"pkg://test/graph\"")));
        mInstance = makeInstance();
    }

    std::shared_ptr<GraphInstance> makeInstance() const
    {
        return make_shared_aligned<GraphInstance>(mPackage->getGraphs().at(0));
    }

    // Searches the given instance, or the fixture's own when none is given; a wrong kind throws
    // std::bad_cast and an unknown identifier std::logic_error.
    template <typename T> T& value(const char* identifier, GraphInstance* instance = nullptr)
    {
        for (const auto& input : (instance ? instance : mInstance.get())->getInputs()) {
            if (input->getDesc().mIdentifier == identifier)
                return dynamic_cast<T&>(*input);
        }
        throw std::logic_error("no such input");
    }

    // Takes f, i, s and img away from their defaults.
    void changeSome()
    {
        value<InputInstanceFloat>("f").setValue(0.75f);
        value<InputInstanceInt>("i").setValue(12);
        value<InputInstanceString>("s").setString("changed");
        // A fresh image moves img away from its null default.
        value<InputInstanceImage>("img").setImage(makeImage());
    }

    unique_aligned_ptr<PackageDesc> mPackage;
    std::shared_ptr<GraphInstance> mInstance;
};

} // namespace

TEST_F(GraphPresets, CaptureRecordsOnlyInputsAwayFromTheirDefaultsInGraphOrder)
{
    // The preset starts with a label and one existing value; capture keeps both and only appends.
    Preset preset;
    preset.mLabel = "mine";
    preset.mInputValues = {{42, "earlier", 0, "1"}};
    // With every input at its default nothing is appended, but the package url is still taken from
    // the graph.
    preset.captureFrom(*mInstance);
    EXPECT_EQ(preset.mPackageUrl, "pkg://test/graph");
    EXPECT_EQ(preset.mLabel, "mine");
    EXPECT_EQ(preset.mInputValues.size(), 1u);

    value<InputInstanceInt2>("i2").setValue({{7, 5}});
    value<InputInstanceString>("s").setString("x & \"y\"");
    value<InputInstanceFloat>("f").setValue(1.0f / 3.0f);
    value<InputInstanceImage>("img").setImage(makeImage()); // the default callbacks know no path
    // The second capture appends f, i2 and s in the graph's uid order, not the order they were set
    // in. The float is written with six significant digits, and the text is stored unescaped.
    preset.captureFrom(*mInstance);

    EXPECT_EQ(preset.mInputValues, (PresetValues{
                                       {42, "earlier", 0, "1"},
                                       {1, "f", 0, "0.333333"},
                                       {6, "i2", 8, "7,5"},
                                       {10, "s", 6, "x & \"y\""},
                                   }));
}

// An emptied text differs from its default like any other: left out, applying the preset would take it back
// to its default. An image is kept only by its path.
TEST_F(GraphPresets, CaptureKeepsAnEmptyTextAndTakesImagePathsFromTheCallbacks)
{
    // Installing ImageFiles lets capture find a path for the image.
    ImageFiles files;
    value<InputInstanceString>("s").setString("");
    value<InputInstanceImage>("img").setImage(files.add("maps/grime.png"));
    Preset preset;
    preset.captureFrom(*mInstance);
    // The image entry comes before the text because its uid 9 precedes 10.
    EXPECT_EQ(preset.mInputValues,
              (PresetValues{{9, "img", InputType_Image, "maps/grime.png"}, {10, "s", InputType_String, ""}}));

    std::ostringstream written;
    writePreset(written, preset);
    // The empty text is written with an explicit empty value attribute, so reading it back still
    // names the input.
    EXPECT_NE(written.str().find("<presetinput identifier=\"s\" uid=\"10\" type=\"6\" value=\"\" />"),
              std::string::npos);
    Preset read;
    ASSERT_TRUE(readPreset(read, written.str().c_str()));
    EXPECT_EQ(read.mInputValues, preset.mInputValues);
    const auto other = makeInstance();
    value<InputInstanceString>("s", other.get()).setString("XYZ");
    // Applying sets the other instance's text from XYZ to empty instead of leaving it or resetting
    // it.
    EXPECT_TRUE(read.applyTo(*other));
    EXPECT_EQ(value<InputInstanceString>("s", other.get()).getString(), "");

    value<InputInstanceImage>("img").setImage(makeImage()); // no file
    Preset unknown;
    unknown.captureFrom(*mInstance);
    // An image the callbacks cannot name is left out, while the empty text stays.
    EXPECT_EQ(unknown.mInputValues, (PresetValues{{10, "s", InputType_String, ""}}));
}

TEST_F(GraphPresets, ApplyInResetModeSetsWhatItNamesAndResetsTheRestButImages)
{
    // f, i, s and img now differ from their defaults; merged differs only in i.
    changeSome();
    auto merged = makeInstance();
    value<InputInstanceInt>("i", merged.get()).setValue(12);

    Preset preset;
    // The three values are found by uid, by identifier after an unknown uid, and by uid with an
    // empty identifier.
    preset.mInputValues = {
        {1, "f", InputType_Float, "0.125"},
        {999, "s", InputType_String, "by identifier"}, // an unknown uid falls back to the identifier
        {6, "", InputType_Integer2, "8,9"},
    };
    EXPECT_TRUE(preset.applyTo(*mInstance));
    EXPECT_EQ(value<InputInstanceFloat>("f").mValue, 0.125f);
    EXPECT_EQ(value<InputInstanceString>("s").getString(), "by identifier");
    EXPECT_EQ(value<InputInstanceInt2>("i2").mValue, (Vector2<int>{{8, 9}}));
    // In reset mode i, which the preset does not name, goes back to -3, while img keeps its image.
    EXPECT_EQ(value<InputInstanceInt>("i").mValue, -3);
    EXPECT_NE(value<InputInstanceImage>("img").getImage(), nullptr);

    // In merge mode unnamed inputs keep their values, so i stays 12.
    EXPECT_TRUE(preset.applyTo(*merged, Preset::ApplyMode_Merge));
    EXPECT_EQ(value<InputInstanceFloat>("f", merged.get()).mValue, 0.125f);
    EXPECT_EQ(value<InputInstanceInt>("i", merged.get()).mValue, 12);
}

TEST_F(GraphPresets, ApplySkipsValuesThatFitNoInput)
{
    // Each value misses: it has no matching uid or identifier, a type other than that of the input
    // found, an identifier differing only in case, or an unknown type.
    const Preset::InputValue misfits[] = {
        {999, "nothing", InputType_Float, "0.125"}, // neither uid nor identifier
        {1, "f", InputType_Integer, "7"},           // uid found, other type
        {999, "i", InputType_Float, "0.125"},       // identifier found, other type
        {999, "F", InputType_Float, "0.125"},       // identifiers match exactly
        {1, "f", Preset::UnknownType, "0.125"},
    };
    for (const auto& misfit : misfits) {
        SCOPED_TRACE(misfit.mIdentifier.c_str());
        changeSome();
        Preset preset;
        preset.mInputValues = {misfit};
        // Nothing applies, so both modes return false. Merge leaves the changed values, while
        // reset still returns every unnamed input to its default.
        EXPECT_FALSE(preset.applyTo(*mInstance, Preset::ApplyMode_Merge));
        EXPECT_EQ(value<InputInstanceFloat>("f").mValue, 0.75f);
        EXPECT_EQ(value<InputInstanceInt>("i").mValue, 12);
        EXPECT_FALSE(preset.applyTo(*mInstance));
        EXPECT_EQ(value<InputInstanceFloat>("f").mValue, 0.5f);
        EXPECT_EQ(value<InputInstanceInt>("i").mValue, -3);
    }
}

TEST_F(GraphPresets, ATextThatDoesNotParseStillCountsAsSet)
{
    changeSome();
    value<InputInstanceFloat3>("f3").setValue({{7, 8, 9}});
    Preset preset;
    // Both values name inputs but their texts fail to parse: abc is no number, and 1,2 has too few
    // pieces for a float3.
    preset.mInputValues = {{1, "f", InputType_Float, "abc"}, {3, "f3", InputType_Float3, "1,2"}};
    // An input named by the preset counts as set even when its text fails to parse: f and f3 keep
    // their current values instead of being reset, and the call returns true. The unnamed i is
    // still reset.
    EXPECT_TRUE(preset.applyTo(*mInstance));
    EXPECT_EQ(value<InputInstanceFloat>("f").mValue, 0.75f);
    EXPECT_EQ(value<InputInstanceFloat3>("f3").mValue, (Vector3<float>{{7, 8, 9}}));
    EXPECT_EQ(value<InputInstanceInt>("i").mValue, -3);
}

TEST_F(GraphPresets, AnEmptyPresetInResetModeResetsEveryInputButImages)
{
    changeSome();
    const InputImage::SPtr image = value<InputInstanceImage>("img").getImage();
    // An empty preset applies nothing and returns false, but in reset mode still restores every
    // input except the image.
    EXPECT_FALSE(Preset().applyTo(*mInstance));
    for (const auto& input : mInstance->getInputs())
        EXPECT_EQ(input->differsFromDefault(), input->getDesc().isImage()) << input->getDesc().mIdentifier;
    EXPECT_EQ(value<InputInstanceImage>("img").getImage(), image);
}

TEST_F(GraphPresets, ImagesAreLoadedThroughTheCallbacksByPath)
{
    Preset preset;
    preset.mInputValues = {{9, "img", InputType_Image, "maps/a.png"}};
    EXPECT_TRUE(preset.applyTo(*mInstance)); // the default callbacks load nothing
    // The unloadable path leaves the image null, yet the apply still reports success.
    EXPECT_EQ(value<InputInstanceImage>("img").getImage(), nullptr);

    ImageFiles files;
    const InputImage::SPtr image = files.add("maps/a.png");
    // With ImageFiles installed, the path resolves to the registered image.
    EXPECT_TRUE(preset.applyTo(*mInstance));
    EXPECT_EQ(value<InputInstanceImage>("img").getImage(), image);
    // A missing path leaves the earlier image in place and the apply still returns true.
    preset.mInputValues[0].mValue = "maps/missing.png";
    EXPECT_TRUE(preset.applyTo(*mInstance));
    EXPECT_EQ(value<InputInstanceImage>("img").getImage(), image);
    // Only loads made while ImageFiles was installed are recorded, which excludes the first apply.
    EXPECT_EQ(files.mLoaded, (std::vector<string>{"maps/a.png", "maps/missing.png"}));
}

TEST_F(GraphPresets, AnUnknownUidReadWithTheGraphIsSkippedButWithoutItFoundByIdentifier)
{
    // One value whose uid 77 matches no input but whose identifier matches f.
    const char* text =
        "<vrlpreset label=\"p\"><presetinput identifier=\"f\" uid=\"77\" type=\"0\" value=\"0.125\"/>"
        "</vrlpreset>";
    TiXmlDocument document;
    document.Parse(text);
    Preset withGraph;
    // Read against the graph description, the value with the unknown uid is skipped, so merge
    // applies nothing and f stays 0.5.
    readPresetElement(withGraph, *document.RootElement(), &mInstance->getDesc());
    EXPECT_FALSE(withGraph.applyTo(*mInstance, Preset::ApplyMode_Merge));
    EXPECT_EQ(value<InputInstanceFloat>("f").mValue, 0.5f);

    Preset withoutGraph;
    // Read without a graph, the value is found by its identifier when applied.
    ASSERT_TRUE(readPreset(withoutGraph, text));
    EXPECT_TRUE(withoutGraph.applyTo(*mInstance, Preset::ApplyMode_Merge));
    EXPECT_EQ(value<InputInstanceFloat>("f").mValue, 0.125f);
}

TEST(SamplePresets, AreReadWithThePackage)
{
    // For each sample package, each graph's presets must match the source description's vrlpreset
    // elements one for one and in order. Each must have the same label, and each presetinput the
    // same uid, identifier, type and value. The null checks after each loop catch extra source
    // elements.
    for (const char* name : gSampleNames) {
        SCOPED_TRACE(name);
        auto package = loadArchive(archiveOf(name));
        ASSERT_TRUE(package->isValid());
        TiXmlDocument source;
        const TiXmlElement* root = sourceDescription(source, name);
        ASSERT_NE(root, nullptr);
        const TiXmlElement* sourceGraph = root->FirstChildElement("graphs")->FirstChildElement("graph");
        for (const GraphDesc& graph : package->getGraphs()) {
            ASSERT_NE(sourceGraph, nullptr);
            const TiXmlElement* list = sourceGraph->FirstChildElement("vrlpresets");
            const TiXmlElement* sourcePreset = list ? list->FirstChildElement("vrlpreset") : nullptr;
            for (const Preset& preset : graph.mPresets) {
                ASSERT_NE(sourcePreset, nullptr);
                // Each preset inherits the url of the graph that holds it.
                EXPECT_EQ(preset.mPackageUrl, graph.mPackageUrl);
                EXPECT_STREQ(preset.mLabel.c_str(), sourcePreset->Attribute("label"));
                const TiXmlElement* sourceInput = sourcePreset->FirstChildElement("presetinput");
                for (const Preset::InputValue& value : preset.mInputValues) {
                    ASSERT_NE(sourceInput, nullptr);
                    EXPECT_EQ(std::to_string(value.mUid), sourceInput->Attribute("uid"));
                    EXPECT_STREQ(value.mIdentifier.c_str(), sourceInput->Attribute("identifier"));
                    EXPECT_EQ(std::to_string(value.mType), sourceInput->Attribute("type"));
                    EXPECT_STREQ(value.mValue.c_str(), sourceInput->Attribute("value"));
                    sourceInput = sourceInput->NextSiblingElement("presetinput");
                }
                EXPECT_EQ(sourceInput, nullptr);
                sourcePreset = sourcePreset->NextSiblingElement("vrlpreset");
            }
            EXPECT_EQ(sourcePreset, nullptr);
            sourceGraph = sourceGraph->NextSiblingElement("graph");
        }
    }

    // The second preset of the first metal_plates graph has a label with quotes. Applying it must
    // set a text containing an ampersand and an int2 value, each found by uid.
    auto metal = loadArchive(archiveOf("metal_plates"));
    const GraphDesc& plate = metal->getGraphs().at(0);
    ASSERT_EQ(plate.mPresets.size(), 2u);
    EXPECT_EQ(plate.mPresets[1].mLabel, "Ship Hull \"Red Oxide\"");
    GraphInstances instances;
    instantiateGraphs(instances, *metal);
    EXPECT_TRUE(plate.mPresets[1].applyTo(*instances[0]));
    const auto& serial = dynamic_cast<const InputInstanceString&>(*instances[0]->findInput(2216));
    EXPECT_EQ(serial.getString(), "HULL & DECK 7");
    const auto& panels = dynamic_cast<const InputInstanceInt2&>(*instances[0]->findInput(2210));
    EXPECT_EQ(panels.mValue, (Vector2<int>{{4, 2}}));
}

// Every input of every sample graph away from its default, captured, written, read
// without and with the graph and applied to fresh instances, under a locale whose
// numbers differ from the classic ones.
TEST(SamplePresets, RoundTripEveryInputKindThroughXml)
{
    // Kept for the whole test, so parsing, writing and reading all run under the comma locale.
    const ScopedCommaLocale locale;
    ImageFiles files;
    // A text with XML special characters, an entity-like sequence, a control character, a tab, a
    // newline and UTF-8 bytes, all of which must come back unchanged.
    const string awkward("HULL \"7\" & <DECK> 'A' &#x41; \x01\t\n na\xc3\xafve");
    // A path with backslashes and XML special characters, kept in the preset only as text.
    const InputImage::SPtr image = files.add("C:\\maps\\grime & \"dirt\" <1>.png");

    for (const char* name : gSampleNames) {
        SCOPED_TRACE(name);
        auto package = loadArchive(archiveOf(name));
        // Three instance sets per package: the sources to capture from, plus one target for
        // reading without the graph and one for reading with it.
        GraphInstances sources, plain, withGraph;
        instantiateGraphs(sources, *package);
        instantiateGraphs(plain, *package);
        instantiateGraphs(withGraph, *package);
        for (std::size_t g = 0; g < sources.size(); ++g) {
            GraphInstance& source = *sources[g];
            for (std::size_t k = 0; k < source.getInputs().size(); ++k) {
                InputInstanceBase& input = *source.getInputs()[k];
                const InputDescBase& desc = input.getDesc();
                if (desc.isNumerical()) {
                    std::string text;
                    // One comma-separated piece per component. Float pieces are 0.125 * (k + c +
                    // 1) + 0.0625, multiples of 1/16 such as 0.1875 for k = 0 and c = 0, which
                    // binary floats hold exactly. Integer pieces are 1000 + k + c.
                    for (unsigned c = 0; c < getComponentCount(desc.mType); ++c) {
                        text += c ? "," : "";
                        text += isFloatType(desc.mType) ? std::to_string(0.125 * (k + c + 1) + 0.0625)
                                                        : std::to_string(1000 + k + c);
                    }
                    ASSERT_TRUE(static_cast<InputInstanceNumericalBase&>(input).parseValue(text.c_str()));
                } else if (desc.isString()) {
                    static_cast<InputInstanceString&>(input).setString(awkward);
                } else {
                    static_cast<InputInstanceImage&>(input).setImage(image);
                }
                // Every input must now differ from its default, or capture would leave it out and
                // the size check below would fail.
                ASSERT_TRUE(input.differsFromDefault()) << desc.mIdentifier;
            }

            Preset captured;
            captured.captureFrom(source);
            // Every input is captured, the image included, because ImageFiles knows its path.
            ASSERT_EQ(captured.mInputValues.size(), source.getInputs().size());
            std::ostringstream stream;
            writePreset(stream, captured);

            Preset read;
            ASSERT_TRUE(readPreset(read, stream.str().c_str()));
            // Applied in reset mode to untouched instances.
            EXPECT_TRUE(read.applyTo(*plain[g]));
            TiXmlDocument document;
            document.Parse(stream.str().c_str());
            Preset readWithGraph;
            // The same XML read again with the source graph's description.
            readPresetElement(readWithGraph, *document.RootElement(), &source.getDesc());
            EXPECT_TRUE(readWithGraph.applyTo(*withGraph[g]));

            // Both targets must match the source exactly: numbers by raw bytes, the text as given
            // and the image by identity.
            for (const GraphInstances* targets : {&plain, &withGraph}) {
                const GraphInstance& target = *(*targets)[g];
                for (std::size_t k = 0; k < source.getInputs().size(); ++k) {
                    const InputInstanceBase& expected = *source.getInputs()[k];
                    const InputInstanceBase& actual = *target.getInputs()[k];
                    SCOPED_TRACE(expected.getDesc().mIdentifier.c_str());
                    if (expected.getDesc().isNumerical())
                        EXPECT_EQ(static_cast<const InputInstanceNumericalBase&>(actual).rawValueBytes(),
                                  static_cast<const InputInstanceNumericalBase&>(expected).rawValueBytes());
                    else if (expected.getDesc().isString())
                        EXPECT_EQ(static_cast<const InputInstanceString&>(actual).getString(), awkward);
                    else
                        EXPECT_EQ(static_cast<const InputInstanceImage&>(actual).getImage(), image);
                }
            }
        }
    }
}
