// Presets as XML: the bytes the writer produces, what the readers take from
// documents with and without a graph, and what they refuse.
#include "commalocale.h"
#include "descriptionfixtures.h"
#include "presetvalues.h"

#include <vorlane/framework/preset.h>

#include <tinyxml.h>

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <iterator>
#include <limits>
#include <sstream>
#include <string>

using namespace Quendra;
using namespace QuendraTest;

namespace {

// Serializes one preset with writePreset into a string stream and returns the exact bytes, so
// tests can compare the output byte for byte or feed it back to a reader.
std::string written(const Preset& preset)
{
    std::ostringstream stream;
    writePreset(stream, preset);
    return stream.str();
}

// A text that ends right before an unreadable page, so that reading past its
// terminator faults.
class GuardedText
{
public:
    // Maps two adjacent pages and makes the second one unreadable, then copies the text so that
    // its terminator is the last byte of the first page. With a 4096-byte page and a 10-byte text,
    // the text starts at offset 4085 and the terminator sits at 4095. The text plus its terminator
    // must fit in one page.
    explicit GuardedText(const std::string& text) : mPage(std::size_t(sysconf(_SC_PAGESIZE)))
    {
        mMapping = static_cast<char*>(
            mmap(nullptr, 2 * mPage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        // A failed mapping or protection change is only reported as a test failure; construction
        // goes on regardless.
        EXPECT_NE(mMapping, MAP_FAILED);
        EXPECT_EQ(mprotect(mMapping + mPage, mPage, PROT_NONE), 0);
        // Places the text at the end of the readable page, so the first byte past the terminator
        // is the first unreadable byte.
        mText = mMapping + mPage - (text.size() + 1);
        // std::string::copy writes no terminator, so the next line adds it.
        text.copy(mText, text.size());
        mText[text.size()] = '\0';
    }
    // Copying is deleted because the destructor unmaps the pages, and two owners would unmap them
    // twice.
    GuardedText(const GuardedText&) = delete;
    GuardedText& operator=(const GuardedText&) = delete;
    ~GuardedText() { munmap(mMapping, 2 * mPage); }

    const char* get() const { return mText; }

private:
    // Holds the system page size. The mapping is twice this size: one readable page and one guard
    // page.
    std::size_t mPage;
    char* mMapping;
    // Points into the first page of the mapping. It is valid only while this object lives.
    char* mText;
};

} // namespace

TEST(PresetWriter, WritesOnePresetByteForByte)
{
    // The array holds a zero byte followed by "tail". The whole array goes into the value, but the
    // expected output stops before the zero byte.
    static const char raw[] = "a\x01\t\x1f\x7f\xc3\xa9&#x41;&amp;\0tail"; // ends at the zero byte
    Preset preset;
    preset.mPackageUrl = "pkg://a?x=1&y=2";
    preset.mLabel = "Say \"hi\" <b> & 'bye'";
    // The description is never written, so no description attribute appears in the expected
    // output.
    preset.mDescription = "never written";
    preset.mInputValues = {
        {7, "rough", 0, "0.25"},
        {4000000000u, "mask", 5, "C:\\maps\\a&b.png"},
        {9, "txt", 6, string(raw, sizeof raw - 1)},
        {3, "", -1, ""},
        {4, "odd", Preset::UnknownType, "x"},
    };
    // Bytes below 32 become hex character references. Byte 0x7F and the UTF-8 bytes pass through
    // unchanged. Every '&' is escaped, even one that already begins a reference. Type 5 writes
    // filepath in place of value. A type of -1 is written as the unsigned 4294967295, and
    // UnknownType as 65535.
    EXPECT_EQ(written(preset), " <vrlpreset pkgurl=\"pkg://a?x=1&amp;y=2\" label=\"Say &quot;hi&quot; "
                               "&lt;b&gt; &amp; &apos;bye&apos;\" >\n"
                               "  <presetinput identifier=\"rough\" uid=\"7\" type=\"0\" value=\"0.25\" />\n"
                               "  <presetinput identifier=\"mask\" uid=\"4000000000\" type=\"5\" "
                               "filepath=\"C:\\maps\\a&amp;b.png\" />\n"
                               "  <presetinput identifier=\"txt\" uid=\"9\" type=\"6\" "
                               "value=\"a&#x01;&#x09;&#x1F;\x7f\xc3\xa9&amp;#x41;&amp;amp;\" />\n"
                               "  <presetinput identifier=\"\" uid=\"3\" type=\"4294967295\" value=\"\" />\n"
                               "  <presetinput identifier=\"odd\" uid=\"4\" type=\"65535\" value=\"x\" />\n"
                               " </vrlpreset>\n");
}

// A list gets a header with format version 1.1 and its count. An empty list still writes both
// tags, with count 0.
TEST(PresetWriter, WritesAListWithItsCount)
{
    Preset first;
    first.mLabel = "one";
    Preset second;
    second.mPackageUrl = "u";
    second.mInputValues = {{1, "a", 4, "2"}};
    std::ostringstream stream;
    writePresets(stream, Presets{first, second});
    EXPECT_EQ(stream.str(), "<vrlpresets formatversion=\"1.1\" count=\"2\" >\n"
                            " <vrlpreset pkgurl=\"\" label=\"one\" >\n"
                            " </vrlpreset>\n"
                            " <vrlpreset pkgurl=\"u\" label=\"\" >\n"
                            "  <presetinput identifier=\"a\" uid=\"1\" type=\"4\" value=\"2\" />\n"
                            " </vrlpreset>\n"
                            "</vrlpresets>\n");

    std::ostringstream empty;
    writePresets(empty, Presets());
    EXPECT_EQ(empty.str(), "<vrlpresets formatversion=\"1.1\" count=\"0\" >\n</vrlpresets>\n");
}

TEST(PresetWriter, NumbersIgnoreTheStreamsLocale)
{
    // 1234 presets push the count past the point where a comma locale would group its digits.
    Presets presets(1234);
    presets[0].mInputValues = {{1234567, "a", 6, "x"}};
    std::ostringstream stream;
    stream.imbue(commaLocale());
    writePresets(stream, presets);
    EXPECT_NE(stream.str().find("count=\"1234\""), std::string::npos);
    EXPECT_NE(stream.str().find("uid=\"1234567\""), std::string::npos);

    Presets read;
    // Reading the list back shows that the ungrouped numbers parse to the same values.
    ASSERT_TRUE(readPresets(read, stream.str().c_str()));
    EXPECT_EQ(read.size(), 1234u);
    EXPECT_EQ(read[0].mInputValues.at(0).mUid, 1234567u);
}

TEST(PresetWriter, AwkwardTextsReadBackAsThemselves)
{
    const string texts[] = {
        "quote \" apostrophe ' amp & lt < gt >",
        "&#x41;",
        "&#65; &amp; &lt;",
        "&#x",
        string("controls \x01\x02\t\n\r\x1b\x1f end"),
        "non-ASCII: na\xc3\xafve \xce\xa9 \xe6\xbc\xa2\xe5\xad\x97 \xff\x80",
        "  blanks kept  ",
        "",
    };
    for (const string& text : texts) {
        SCOPED_TRACE(text.c_str());
        Preset preset;
        preset.mPackageUrl = text;
        preset.mLabel = text;
        // The second input has type 5, so its text goes through the filepath attribute instead of
        // value.
        preset.mInputValues = {{6, text, 6, text}, {5, "image", 5, text}};
        Preset read;
        ASSERT_TRUE(readPreset(read, written(preset).c_str()));
        // Line feeds, carriage returns and tabs must still be there after reading. The writer
        // escapes them as character references, so attribute normalization leaves them alone.
        EXPECT_EQ(read.mPackageUrl, text);
        EXPECT_EQ(read.mLabel, text);
        ASSERT_EQ(read.mInputValues.size(), 2u);
        EXPECT_EQ(read.mInputValues[0].mIdentifier, text);
        EXPECT_EQ(read.mInputValues[0].mValue, text);
        EXPECT_EQ(read.mInputValues[1].mValue, text);
    }
}

TEST(PresetWriter, EveryTypeReadsBackAsWritten)
{
    // Types are written unsigned; a type no input has, negative or large, comes back
    // unchanged all the same.
    Preset preset;
    // Each type is written as unsigned 32-bit: -3 is written as 4294967293 and comes back as -3.
    for (const std::int32_t type : {-3, -1, 0, 10, 0xffff, std::numeric_limits<std::int32_t>::min(),
                                    std::numeric_limits<std::int32_t>::max()})
        preset.mInputValues.push_back({1, "x", type, "1"});
    Preset read;
    ASSERT_TRUE(readPreset(read, written(preset).c_str()));
    EXPECT_EQ(read.mInputValues, preset.mInputValues);
}

TEST(PresetReader, ReadsEveryAttributeWithoutAGraph)
{
    Preset preset;
    // This document shows what the reader tolerates. Whitespace around the numbers is accepted. A
    // uid that is not a number reads as 0, and a type that is not a number reads as UnknownType. A
    // missing identifier or value reads as empty. Elements with other names are skipped.
    ASSERT_TRUE(readPreset(
        preset, "<?xml version=\"1.0\"?>"
                "<vrlpreset pkgurl=\"pkg://x\" label=\"L\" description=\"D\">"
                " <presetinput identifier=\"a\" uid=\"12 \t\" type=\"2\" value=\"1,2,3\"/>"
                " <other identifier=\"skipped\"/>"
                " <presetinput identifier=\"img\" uid=\"3\" type=\" 5\" value=\"v\" filepath=\"p.png\"/>"
                " <presetinput uid=\"x\" type=\"abc\" value=\"v\" filepath=\"f\"/>"
                " <presetinput identifier=\"b\" uid=\"4\"/>"
                "</vrlpreset>"));
    EXPECT_EQ(preset.mPackageUrl, "pkg://x");
    EXPECT_EQ(preset.mLabel, "L");
    EXPECT_EQ(preset.mDescription, "D");
    // Only for type 5 does filepath replace value. The third input has a filepath but an unknown
    // type, so it keeps its value "v".
    EXPECT_EQ(preset.mInputValues, (PresetValues{
                                       {12, "a", 2, "1,2,3"},
                                       {3, "img", 5, "p.png"},
                                       {0, "", Preset::UnknownType, "v"},
                                       {4, "b", Preset::UnknownType, ""},
                                   }));
}

TEST(PresetReader, RefusesTextWithoutItsRootAndLeavesThePresetAlone)
{
    // Refused here: a null or empty text, text that is not XML, an unclosed root, a list root, a
    // root that comes only after another top-level element and is cut short, and a root nested
    // inside another element.
    const char* const refused[] = {
        nullptr,
        "",
        "not xml",
        "<vrlpreset label=\"x\">",
        "<vrlpresets><vrlpreset/></vrlpresets>",
        "<other/><vrlpreset label=\"late\" ",
        "<a><vrlpreset label=\"nested\"/></a>",
    };
    for (const char* text : refused) {
        SCOPED_TRACE(text ? text : "null");
        Preset preset;
        preset.mLabel = "kept";
        preset.mInputValues = {{1, "a", 0, "1"}};
        EXPECT_FALSE(readPreset(preset, text));
        // A refusal leaves the target preset untouched.
        EXPECT_EQ(preset.mLabel, "kept");
        EXPECT_EQ(preset.mInputValues.size(), 1u);
    }

    // The first top-level element of that name counts, whatever precedes it.
    Preset preset;
    EXPECT_TRUE(
        readPreset(preset, "<!-- c --><other/><vrlpreset label=\"second\"/><vrlpreset label=\"third\"/>"));
    EXPECT_EQ(preset.mLabel, "second");
}

TEST(PresetReader, ListsAppendTheirPresetsAndReportWhetherAnyCame)
{
    // The list starts with one preset, so the read presets land at indices 1 and 2.
    Presets presets(1);
    // The format version and count attributes are not checked: the count says 99, yet two presets
    // are read and the result is true.
    EXPECT_TRUE(readPresets(presets, "<vrlpresets formatversion=\"7.3\" count=\"99\">"
                                     "<vrlpreset label=\"a\"/><note/><vrlpreset label=\"b\"/></vrlpresets>"));
    ASSERT_EQ(presets.size(), 3u);
    EXPECT_EQ(presets[1].mLabel, "a");
    EXPECT_EQ(presets[2].mLabel, "b");

    // Each of these adds no preset, so the reader returns false and the size stays at 3.
    const char* const empty[] = {
        "<vrlpresets count=\"3\"/>",
        "<vrlpreset label=\"alone\"/>",
        "<vrlpresets>",
        nullptr,
    };
    for (const char* text : empty) {
        SCOPED_TRACE(text ? text : "null");
        EXPECT_FALSE(readPresets(presets, text));
        EXPECT_EQ(presets.size(), 3u);
    }
}

TEST(PresetReader, WithAGraphTypesAndIdentifiersComeFromItsInputs)
{
    // The package URL written in the preset is replaced by the graph's URL, and this also applies
    // to the empty second preset. Each input takes its identifier and type from the graph input
    // with the same uid. An unknown uid keeps its value but gets an empty identifier and
    // UnknownType.
    auto package = readPackage(description(
        graph(output(1),
              "<input identifier=\"rough\" uid=\"10\" type=\"0\" alteroutputs=\"1\"/>"
              "<input identifier=\"mask\" uid=\"11\" type=\"5\" alteroutputs=\"1\"/>",
              "pkgurl=\"pkg://graph\"",
              "<vrlpresets><vrlpreset pkgurl=\"pkg://elsewhere\" label=\"P\">"
              "<presetinput identifier=\"wrong\" uid=\"10\" type=\"6\" value=\"0.5\"/>"
              "<presetinput identifier=\"mask\" uid=\"11\" type=\"0\" value=\"v\" filepath=\"m.png\"/>"
              "<presetinput identifier=\"rough\" uid=\"99\" type=\"0\" value=\"1\"/>"
              "</vrlpreset><vrlpreset/></vrlpresets>")));
    ASSERT_TRUE(package->isValid());
    const Presets& presets = package->getGraphs()[0].mPresets;
    ASSERT_EQ(presets.size(), 2u);
    EXPECT_EQ(presets[0].mPackageUrl, "pkg://graph");
    EXPECT_EQ(presets[1].mPackageUrl, "pkg://graph");
    EXPECT_EQ(presets[0].mLabel, "P");
    const auto& values = presets[0].mInputValues;
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[0].mIdentifier, "rough");
    EXPECT_EQ(values[0].mType, 0);
    EXPECT_EQ(values[0].mValue, "0.5");
    // The graph says uid 11 has type 5, so filepath wins over value even though the preset wrote
    // type 0.
    EXPECT_EQ(values[1].mType, 5);
    EXPECT_EQ(values[1].mValue, "m.png");
    EXPECT_EQ(values[2].mUid, 99u);
    EXPECT_EQ(values[2].mIdentifier, "");
    EXPECT_EQ(values[2].mType, Preset::UnknownType);
    EXPECT_EQ(values[2].mValue, "1");
}

TEST(PresetReader, TakesAnEndForACutSequenceOnlyWhereTheTextIsReadAsUtf8)
{
    // A Latin-1 text ends in "\xE9" and a line feed. TinyXML reads UTF-8 after a
    // byte-order mark, or after a first declaration that names UTF-8 or no encoding,
    // and would then step past the end from that byte.
    struct Case
    {
        const char* prefix;
        bool read;
    };
    // The read cases show which declarations count: a missing declaration, an encoding other than
    // UTF-8, "UTF-8" appearing only inside another attribute, and a first declaration that names
    // latin1. The refused cases are UTF-8 in any spelling, a declaration with no encoding, an
    // uppercase declaration after a comment, and a byte-order mark, which overrides a Latin-1
    // declaration.
    const Case cases[] = {
        {"", true},
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", true},
        {"<?xml version='1.0' encoding = 'windows-1252' standalone=\"encoding='UTF-8'\"?>", true},
        {"<?xml version=\"1.0\" encoding=\"latin1\"?><?xml version=\"1.0\"?>", true},
        {"<?xml version=\"1.0\" encoding=\"utf-8\"?>", false},
        {"<?xml version=\"1.0\" encoding=\"UTF8\"?>", false},
        {"<?xml version=\"1.0\"?>", false},
        {"<?xml version=\"1.0\" encoding=\"UTF&#x2D;8\"?>", false},
        {"<!-- first --><?XML version=\"1.0\" encoding=\"UTF-8\"?>", false},
        {"\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", false},
    };
    for (const Case& c : cases) {
        // The text ends in a lone 0xE9 and a line feed, right before the guard page.
        const GuardedText text(std::string(c.prefix) + "<vrlpreset label=\"caf\xE9\"/>\ncaf\xE9\n");
        Preset preset;
        EXPECT_EQ(readPreset(preset, text.get()), c.read) << c.prefix;
        // The label is checked only for texts that are read. A refused one has nothing to compare.
        if (c.read) {
            EXPECT_EQ(preset.mLabel, "caf\xE9") << c.prefix;
        }
    }
    // Reading UTF-8, TinyXML takes C0, C1 and F5 to FF as single bytes.
    for (const char* tail : {"\xC0", "\xC1", "\xF5\xFF"}) {
        Preset preset;
        // These lead bytes sit at the very end of the text and must not cause a read into the
        // guard page.
        EXPECT_TRUE(readPreset(preset, GuardedText(std::string("\xEF\xBB\xBF<vrlpreset/>") + tail).get()))
            << tail;
    }
}

TEST(PresetReader, RefusesUtf8TextCutShortWithoutReadingPastIt)
{
    // These are lead bytes without all of their continuation bytes. In the last two, the sequence
    // is cut short by ASCII inside the text rather than by its end.
    const char* const cut[] = {"\xC3", "\xE2\x82", "\xF0\x9F\x98", "\xF0\"/>", "\xE2/>"};
    for (const std::string& prefix :
         {std::string("\xEF\xBB\xBF"), std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")}) {
        for (const char* tail : cut) {
            const GuardedText text(prefix + "<vrlpreset label=\"a" + tail);
            Preset preset;
            EXPECT_FALSE(readPreset(preset, text.get())) << tail;
            Presets presets;
            // The list reader must refuse the same texts as the single-preset reader.
            EXPECT_FALSE(readPresets(presets, text.get())) << tail;
        }
    }
    // Whole sequences at the end are read as usual.
    Preset preset;
    // A complete three-byte sequence ending right before the closing quote is accepted.
    const GuardedText whole("\xEF\xBB\xBF<vrlpreset label=\"\xE2\x82\xAC\"/>");
    ASSERT_TRUE(readPreset(preset, whole.get()));
    EXPECT_EQ(preset.mLabel, "\xE2\x82\xAC");
}

TEST(PresetReader, RefusesOnlyEndingsTinyXmlWouldReadPast)
{
    // Only a text TinyXML reads as UTF-8 has sequences that can be cut: without a
    // byte-order mark or a declaration saying UTF-8, every byte is one character. And
    // reading UTF-8, TinyXML takes C0, C1 and F5 to FF as single bytes.
    const struct
    {
        // The whole document. The guard page follows its terminator.
        const char* text;
        // Whether readPreset is expected to accept the text.
        bool read;
    } cases[] = {
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><vrlpreset label=\"x\"/>\ncaf\xE9\n", true},
        {"<vrlpreset label=\"x\"/>\ncaf\xE9\n", true},
        {"<vrlpreset label=\"x\"/>\xF0", true},
        {"\xEF\xBB\xBF<vrlpreset label=\"x\"/>\xC0", true},
        {"\xEF\xBB\xBF<vrlpreset label=\"x\"/>\xF5\xFF", true},
        {"<?xml version=\"1.0\"?><vrlpreset label=\"x\"/>\ncaf\xE9\n", false},
        {"<?XML version=\"1.0\" ENCODING = 'Utf8'?><vrlpreset label=\"x\"/>\xE9\n", false},
        {"<?xml version=\"1.0\" encoding=\"\"?><vrlpreset label=\"x\"/>\xF4\x80", false},
    };
    for (const auto& c : cases) {
        Preset preset;
        EXPECT_EQ(readPreset(preset, GuardedText(c.text).get()), c.read) << c.text;
        // A refused text leaves the label at its default empty value.
        EXPECT_EQ(preset.mLabel, c.read ? "x" : "") << c.text;
    }
}
