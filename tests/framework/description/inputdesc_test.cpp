/*
 * Tests how readInputDesc turns one <input> XML element into an input description against a
 * fixture graph. The fixture's graph holds outputs 7 and 9. read() parses the XML with TinyXML and
 * passes the root element and that graph to the reader, which can record altering inputs on the
 * graph's outputs. numerical<T>() checks that the result is numerical and downcasts it, so tests
 * can inspect range, default, combo items and component labels. The cases cover type codes, labels
 * and system names, GUI ranges, the printed GUI text, attribute order, clamp words, partial
 * defaults, widget names, altered outputs, image flags, text defaults and cloning.
 */
#include "graphcompare.h"

#include <vorlane/framework/description/descriptionreader.h>
#include <vorlane/framework/graphdesc.h>

#include <tinyxml.h>

#include <gtest/gtest.h>

using namespace Quendra;
using Math::Vector3;

namespace {

// A graph with outputs 7 and 9, ready to read inputs for.
class InputDescReader : public ::testing::Test
{
protected:
    // Output index 0 has uid 7 and index 1 has uid 9, which the alteroutputs tests rely on.
    // buildOutputTable runs only after every uid is set, so lookups by uid can find both outputs.
    InputDescReader()
    {
        // Each run of the loop appends one output and sets its uid, so exactly two outputs exist
        // and they stay in this order.
        for (std::uint32_t uid : {7u, 9u}) {
            mGraph.mOutputs.emplace_back();
            mGraph.mOutputs.back().mUid = uid;
        }
        mGraph.buildOutputTable();
    }

    // A parse error is only flagged with EXPECT and does not stop the test. The reader receives
    // mGraph by reference, so altering inputs from every read in one test build up on the same
    // outputs.
    unique_aligned_ptr<InputDescBase> read(const std::string& xml)
    {
        TiXmlDocument document;
        document.Parse(xml.c_str());
        EXPECT_FALSE(document.Error()) << xml;
        return readInputDesc(*document.RootElement(), mGraph);
    }

    // Casting to a reference with dynamic_cast throws std::bad_cast when the description is not an
    // InputDescNumerical<T>. A wrong T therefore fails the test through an exception rather than a
    // misread value.
    template <typename T>
    const InputDescNumerical<T>& numerical(const unique_aligned_ptr<InputDescBase>& input)
    {
        EXPECT_TRUE(input && input->isNumerical());
        return dynamic_cast<const InputDescNumerical<T>&>(*input);
    }

    // Google Test builds a new fixture for each test, so the outputs start with no altering inputs
    // in every test.
    GraphDesc mGraph;
};

} // namespace

TEST_F(InputDescReader, TypesThatDescribeNoInputGiveNothing)
{
    // The cases are codes 7 and 11, a negative code, a non-numeric value and no type attribute at
    // all. None of them yields a description.
    for (const char* type : {"type=\"7\"", "type=\"11\"", "type=\"-3\"", "type=\"abc\"", ""}) {
        auto input = read(std::string("<input identifier=\"x\" uid=\"1\" alteroutputs=\"7\" ") + type + "/>");
        EXPECT_EQ(input, nullptr) << type;
    }
    // The inputs were rejected, so alteroutputs="7" must not have registered anything on output 7,
    // which is index 0.
    EXPECT_TRUE(mGraph.mOutputs[0].mAlteringInputs.empty());
}

TEST_F(InputDescReader, EachTypeMakesItsKind)
{
    struct Case
    {
        int type;
        bool numerical, image, text;
        std::size_t defaultBytes;
    };
    // The type code decides the kind. Codes 0–4 and 8–10 are numerical, 5 is an image and 6 is
    // text. Other tests in this file tie codes to value types: 0 is float, 1 is Vector2<float>, 2
    // is Vector3<float>, 3 is Vector4<float>, 4 is int, 8 is Vector2<int> and 9 is Vector3<int>.
    const Case cases[] = {{0, true, false, false, 4},  {1, true, false, false, 8},
                          {2, true, false, false, 12}, {3, true, false, false, 16},
                          {4, true, false, false, 4},  {5, false, true, false, 0},
                          {6, false, false, true, 0},  {8, true, false, false, 8},
                          {9, true, false, false, 12}, {10, true, false, false, 16}};
    for (const Case& c : cases) {
        auto input = read("<input identifier=\"x\" type=\"" + std::to_string(c.type) + "\"/>");
        ASSERT_NE(input, nullptr) << c.type;
        EXPECT_EQ(input->mType, c.type);
        EXPECT_EQ(input->isNumerical(), c.numerical) << c.type;
        EXPECT_EQ(input->isImage(), c.image) << c.type;
        EXPECT_EQ(input->isString(), c.text) << c.type;
        // Only numerical kinds expose a raw default value. Image and text inputs return null here.
        EXPECT_EQ(input->rawDefaultValue() != nullptr, c.numerical) << c.type;
    }
}

TEST_F(InputDescReader, WithoutGuiTheIdentifierIsTheLabelAndTheRangeIsTheDefault)
{
    // The uid is written as "12 " with a trailing space and still reads as 12. The identifier
    // begins with '$', which marks the input as a system input. With no inputgui element the label
    // falls back to the identifier, the range is 0 to 1 with step 0.01, and clamping is off.
    auto input = read("<input identifier=\"$outputsize\" uid=\"12 \" type=\"0\" usertag=\"u\"/>");
    const auto& value = numerical<float>(input);
    EXPECT_EQ(value.mLabel, "$outputsize");
    EXPECT_TRUE(value.mIsSystem);
    EXPECT_EQ(value.mUid, 12u);
    EXPECT_EQ(value.mUserTag, "u");
    EXPECT_EQ(value.mWidget, InputGuiWidget_None);
    EXPECT_TRUE(value.mGuiElementText.empty());
    EXPECT_EQ(value.mMinValue, 0.0f);
    EXPECT_EQ(value.mMaxValue, 1.0f);
    EXPECT_FLOAT_EQ(value.mStep, 0.01f);
    EXPECT_FALSE(value.mClamp);

    // The system flag needs '$' as the first character. A missing identifier, or a '$' in a later
    // position, leaves it false.
    EXPECT_FALSE(read("<input type=\"0\"/>")->mIsSystem);
    EXPECT_FALSE(read("<input identifier=\"a$\" type=\"0\"/>")->mIsSystem);
    // Vector types with integer components also default to a maximum of 1, applied to every
    // component.
    EXPECT_EQ(numerical<Vector3<int>>(read("<input identifier=\"v\" type=\"9\"/>")).mMaxValue,
              (Vector3<int>{{1, 1, 1}}));
}

TEST_F(InputDescReader, GuiElementAttributesReplaceTheDefaultRangeAndMissingOnesReadZero)
{
    // Only max is given on guislider. A numerical element that is present replaces the whole
    // default range, so min and step read 0, not 0 and 0.01.
    auto input = read("<input identifier=\"f\" type=\"0\" default=\"0.5\"><inputgui label=\"Scale\" "
                      "widget=\"slider\" group=\"g\" description=\"d\" visibleif=\"input.a\">"
                      "<guislider max=\"10\"/></inputgui></input>");
    const auto& value = numerical<float>(input);
    EXPECT_EQ(value.mDefaultValue, 0.5f);
    EXPECT_EQ(value.mMinValue, 0.0f);
    EXPECT_EQ(value.mMaxValue, 10.0f);
    EXPECT_EQ(value.mStep, 0.0f);
    EXPECT_EQ(value.mLabel, "Scale");
    EXPECT_EQ(value.mWidget, InputGuiWidget_Slider);
    EXPECT_EQ(value.mGroup, "g");
    EXPECT_EQ(value.mDescription, "d");
    EXPECT_EQ(value.mVisibleIf, "input.a");
    // The stored text is the inputgui element printed again in compact form, not the source bytes.
    // TinyXML adds a space before "/>" in guislider.
    EXPECT_EQ(value.mGuiElementText,
              "<inputgui label=\"Scale\" widget=\"slider\" group=\"g\" description=\"d\" "
              "visibleif=\"input.a\"><guislider max=\"10\" /></inputgui>");

    // An inputgui without a child element keeps the default range.
    auto bareInput = read("<input identifier=\"f\" type=\"0\"><inputgui/></input>");
    // An empty inputgui also leaves the label empty. It does not fall back to the identifier.
    const auto& bare = numerical<float>(bareInput);
    EXPECT_EQ(bare.mMaxValue, 1.0f);
    EXPECT_FLOAT_EQ(bare.mStep, 0.01f);
    EXPECT_TRUE(bare.mLabel.empty());
}

TEST_F(InputDescReader, GuiElementTextIsTinyXmlsCompactPrinting)
{
    // These cases exercise entities, mixed quote styles, an empty attribute, numeric character
    // references, non-ASCII bytes, mixed text and child content, comments, CDATA, declarations and
    // indented nesting.
    const char* const guis[] = {
        "<inputgui/>",
        "<inputgui label=\"a &amp; b &lt;c&gt; &quot;d&quot; &apos;e&apos;\" group='say \"hi\"' x=\"\"/>",
        "<inputgui description=\"tab&#x9;line&#xA;bell&#x7;nul&#x0;&#x41;&amp;#x41;\" "
        "label=\"caf\xC3\xA9 \xE2\x82\xAC\xFF\"/>",
        "<inputgui>text &amp; &lt;more&gt;<guislider max=\"1\"/> tail <!-- note &amp; --><![CDATA[raw <b> "
        "&amp;]]>"
        "<!DOCTYPE x><?xml version=\"1.0\" encoding=\"e\"?><?xml?></inputgui>",
        "<inputgui widget=\"slider\">\n  <a><b><c/></b></a>\n  <d x=\"1\">only "
        "&quot;text&quot;</d>\n</inputgui>",
    };
    for (const char* gui : guis) {
        TiXmlDocument document;
        document.Parse((std::string("<input type=\"0\">") + gui + "</input>").c_str());
        ASSERT_FALSE(document.Error()) << gui;
        // With an empty indent and an empty line break, TiXmlPrinter gives its compact form. The
        // expected string comes from TinyXML itself, so the test pins the stored text to that
        // printer whatever escaping it picks.
        TiXmlPrinter printer;
        printer.SetIndent("");
        printer.SetLineBreak("");
        document.RootElement()->FirstChildElement("inputgui")->Accept(&printer);
        auto input = readInputDesc(*document.RootElement(), mGraph);
        // The string is built from data() and size(), so the whole stored length is compared,
        // including any bytes after a zero.
        EXPECT_EQ(std::string(input->mGuiElementText.data(), input->mGuiElementText.size()), printer.Str())
            << gui;
    }
}

TEST_F(InputDescReader, AttributesAreReadInAnyOrder)
{
    // The same attributes are written in two orders. The second version also carries an unknown
    // attribute, "other", which the reader must ignore.
    auto inOrder =
        read("<input identifier=\"v\" uid=\"4\" type=\"1\" default=\"1,2\" usertag=\"u\" "
             "alteroutputs=\"9,7\"><inputgui label=\"V\" visibleif=\"input.a\" widget=\"combobox\" "
             "group=\"g\" description=\"d\"><guicombobox min=\"0,1\" max=\"3,4\" step=\"0.5\" "
             "clamp=\"on\" label0=\"x\" label1=\"y\"><guicomboboxitem text=\"t\" value=\"5,6\"/>"
             "</guicombobox></inputgui></input>");
    auto shuffled =
        read("<input alteroutputs=\"9,7\" other=\"1\" default=\"1,2\" type=\"1\" usertag=\"u\" "
             "identifier=\"v\" uid=\"4\"><inputgui description=\"d\" group=\"g\" widget=\"combobox\" "
             "label=\"V\" visibleif=\"input.a\"><guicombobox label1=\"y\" clamp=\"on\" step=\"0.5\" "
             "label0=\"x\" max=\"3,4\" min=\"0,1\"><guicomboboxitem value=\"5,6\" text=\"t\"/>"
             "</guicombobox></inputgui></input>");
    ASSERT_NE(inOrder, nullptr);
    ASSERT_NE(shuffled, nullptr);
    // alteroutputs is written as "9,7" but is stored sorted as 7, 9.
    EXPECT_EQ(inOrder->mAlteredOutputs, (vector<std::uint32_t>{7, 9}));
    // label0 and label1 on the widget element become two component labels, in index order.
    EXPECT_EQ(numerical<Math::Vector2<float>>(inOrder).mComponentLabels, (vector<string>{"x", "y"}));
    // Only the printed GUI element keeps the order it was written in.
    inOrder->mGuiElementText.clear();
    shuffled->mGuiElementText.clear();
    QuendraTest::expectSameInput(*inOrder, *shuffled);
}

TEST_F(InputDescReader, OnlyTheExactWordOnClamps)
{
    for (const auto& [text, clamps] :
         {std::pair{"on", true}, {"On", false}, {"on ", false}, {"off", false}}) {
        auto input = read(std::string("<input type=\"4\"><inputgui><guislider clamp=\"") + text +
                          "\"/></inputgui></input>");
        EXPECT_EQ(numerical<int>(input).mClamp, clamps) << text;
    }
}

TEST_F(InputDescReader, DefaultsReadAsFarAsTheyGo)
{
    // For an int, only the integer prefix is read, so "2.7" gives 2.
    EXPECT_EQ(numerical<int>(read("<input type=\"4\" default=\"2.7\"/>")).mDefaultValue, 2);
    // Components are separated by commas. Two values for a Vector3 leave the third at 0. "1 2 3"
    // parses only the 1. A fourth value is ignored.
    EXPECT_EQ(numerical<Vector3<float>>(read("<input type=\"2\" default=\"0.5,0.25\"/>")).mDefaultValue,
              (Vector3<float>{{0.5f, 0.25f, 0.0f}}));
    EXPECT_EQ(numerical<Vector3<float>>(read("<input type=\"2\" default=\"1 2 3\"/>")).mDefaultValue,
              (Vector3<float>{{1.0f, 0.0f, 0.0f}}));
    EXPECT_EQ(numerical<Vector3<float>>(read("<input type=\"2\" default=\"1,2,3,4\"/>")).mDefaultValue,
              (Vector3<float>{{1.0f, 2.0f, 3.0f}}));
}

TEST_F(InputDescReader, ComboItemsAndComponentLabels)
{
    // A guicombobox works as a numerical widget element, so its label attributes and item children
    // are read too.
    auto input = read("<input type=\"8\"><inputgui widget=\"combobox\"><guicombobox label2=\"z\" label3=\"\">"
                      "<guicomboboxitem text=\"One\" value=\"1,1\"/><guicomboboxitem value=\"2\"/>"
                      "</guicombobox></inputgui></input>");
    const auto& value = numerical<Math::Vector2<int>>(input);
    EXPECT_EQ(value.mWidget, InputGuiWidget_Combobox);
    ASSERT_EQ(value.mComboBoxItems.size(), 2u);
    EXPECT_EQ(value.mComboBoxItems[0].mText, "One");
    EXPECT_EQ(value.mComboBoxItems[0].mValue, (Math::Vector2<int>{{1, 1}}));
    EXPECT_EQ(value.mComboBoxItems[1].mText, "");
    // The second item has no text, so its text is "". Its value "2" fills only x, giving {2, 0}.
    EXPECT_EQ(value.mComboBoxItems[1].mValue, (Math::Vector2<int>{{2, 0}}));
    // label2 creates a list of three with the first two empty. Here label3="" leaves the list at
    // three entries.
    EXPECT_EQ(value.mComponentLabels, (vector<string>{"", "", "z"}));
}

TEST_F(InputDescReader, WidgetNamesAreExact)
{
    // Widget names are matched exactly, so "Combobox" with a capital letter and an empty name both
    // give None.
    const std::pair<const char*, InputGuiWidget> cases[] = {{"combobox", InputGuiWidget_Combobox},
                                                            {"Combobox", InputGuiWidget_None},
                                                            {"color", InputGuiWidget_Color},
                                                            {"togglebutton", InputGuiWidget_Togglebutton},
                                                            {"angle", InputGuiWidget_Angle},
                                                            {"image", InputGuiWidget_Image},
                                                            {"", InputGuiWidget_None}};
    for (const auto& [name, widget] : cases) {
        auto input = read(std::string("<input type=\"0\"><inputgui widget=\"") + name + "\"/></input>");
        EXPECT_EQ(input->mWidget, widget) << name;
    }
}

TEST_F(InputDescReader, AlteredOutputsKeepDuplicatesAndIgnoreUnknownPieces)
{
    // In "9,,7,a,7,", the empty pieces and "a" are dropped. Both 7s are kept, and the result is
    // sorted to 7, 7, 9.
    auto input = read("<input uid=\"3\" type=\"0\" alteroutputs=\"9,,7,a,7,\"/>");
    EXPECT_EQ(input->mAlteredOutputs, (vector<std::uint32_t>{7, 7, 9}));
    // Each kept piece adds this input's uid 3 to that output's list. Output 7, at index 0, appears
    // twice, so it gets 3 twice.
    EXPECT_EQ(mGraph.mOutputs[0].mAlteringInputs, (vector<std::uint32_t>{3, 3}));
    EXPECT_EQ(mGraph.mOutputs[1].mAlteringInputs, (vector<std::uint32_t>{3}));
}

TEST_F(InputDescReader, ImageFlagsAndChannelsComeFromTheGuiImage)
{
    struct Case
    {
        const char* gui;
        std::uint32_t flags;
    };
    // With no inputgui, or an inputgui with no guiimage, the flags are Flag_Color. A bare guiimage
    // gives 0. Grayscale with "float" gives Flag_Float alone. "Float" with a capital letter is not
    // matched, so only the colour flag stays.
    const Case cases[] = {
        {"", InputDescImage::Flag_Color},
        {"<inputgui/>", InputDescImage::Flag_Color},
        {"<inputgui><guiimage/></inputgui>", 0},
        {"<inputgui><guiimage colortype=\"grayscale\" format=\"float\"/></inputgui>",
         InputDescImage::Flag_Float},
        {"<inputgui><guiimage colortype=\"color\" format=\"Float\"/></inputgui>", InputDescImage::Flag_Color},
    };
    for (const Case& c : cases) {
        auto input = read(std::string("<input type=\"5\">") + c.gui + "</input>");
        EXPECT_EQ(static_cast<const InputDescImage&>(*input).mFlags, c.flags) << c.gui;
    }
    // The channel names attribute "normal" maps to ChannelUsage_Normal, and the name can be read
    // back.
    auto input = read("<input type=\"5\"><inputgui><guiimage><channels><channel names=\"normal\"/>"
                      "</channels></guiimage></inputgui></input>");
    const auto& image = static_cast<const InputDescImage&>(*input);
    EXPECT_EQ(image.mChannelUsages, (vector<std::int32_t>{ChannelUsage_Normal}));
    EXPECT_EQ(image.firstChannelUsageName(), "normal");
}

TEST_F(InputDescReader, TextInputsTakeTheirDefault)
{
    // A missing default gives an empty string. The XML parser has already decoded "&amp;" by the
    // time the reader sees the value.
    EXPECT_EQ(static_cast<const InputDescString&>(*read("<input type=\"6\"/>")).mDefaultValue, "");
    EXPECT_EQ(
        static_cast<const InputDescString&>(*read("<input type=\"6\" default=\"a &amp; b\"/>")).mDefaultValue,
        "a & b");
}

TEST_F(InputDescReader, ClonesAreDeepAndIndependent)
{
    // Type 3 is Vector4<float>. A guicomboboxitem under guicolor is still collected as a combo
    // item.
    auto original =
        read("<input identifier=\"c\" uid=\"4\" type=\"3\" alteroutputs=\"7\" default=\"1,2,3,4\">"
             "<inputgui label=\"Colour\" widget=\"color\"><guicolor label0=\"r\">"
             "<guicomboboxitem text=\"t\" value=\"1\"/></guicolor></inputgui></input>");
    auto clone = original->clone();
    ASSERT_NE(clone, nullptr);
    const auto& a = numerical<Math::Vector4<float>>(original);
    const auto& b = numerical<Math::Vector4<float>>(clone);
    // Distinct addresses show the clone is a separate object and not the same description.
    EXPECT_NE(&a, &b);
    EXPECT_EQ(b.mIdentifier, a.mIdentifier);
    EXPECT_EQ(b.mUid, a.mUid);
    EXPECT_EQ(b.mLabel, a.mLabel);
    EXPECT_EQ(b.mAlteredOutputs, a.mAlteredOutputs);
    EXPECT_EQ(b.mWidget, a.mWidget);
    EXPECT_EQ(b.mGuiElementText, a.mGuiElementText);
    EXPECT_EQ(b.mComponentLabels, a.mComponentLabels);
    EXPECT_EQ(b.mDefaultValue, a.mDefaultValue);
    EXPECT_EQ(b.mComboBoxItems.size(), 1u);
    // Destroying the clone leaves the original's fields readable and unchanged.
    clone.reset();
    EXPECT_EQ(a.mLabel, "Colour");

    // Text inputs can be cloned too, and the clone keeps their default.
    auto text = read("<input type=\"6\" default=\"d\"/>")->clone();
    EXPECT_EQ(static_cast<const InputDescString&>(*text).mDefaultValue, "d");
}
