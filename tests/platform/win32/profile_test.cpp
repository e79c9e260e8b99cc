/*
 * Tests of the INI profile calls against a test.ini in a per-test temporary folder. ProfileTest
 * supplies that file's Windows path and reads or writes its raw bytes. ProfileReadTest runs
 * GetPrivateProfileStringW over each row of kReadCases. The other tests cover defaults for a
 * missing file, the integer parser, writes that must keep every untouched byte, removals, and the
 * size limit.
 */
#include "test_support.h"

#include <gtest/gtest.h>
#include <win32/Paths.h>
#include <win32/Profile.h>
#include <windows.h>

#include <sys/stat.h>

namespace {
class ProfileTest : public testing::Test
{
protected:
    std::wstring IniPath() const { return Win32::WindowsPathFromLinux(mFolder.File("test.ini")); }
    std::string Contents() const { return ReadFile(mFolder.File("test.ini")); }
    void SetContents(const std::string& bytes) const { WriteFile(mFolder.File("test.ini"), bytes); }

    TempFolder mFolder;
};

// One read case: name names the generated test, file is the raw bytes written to test.ini, and
// size is the buffer length in wide characters. size must not exceed the 64-unit buffer the test
// passes.
struct ReadCase
{
    const char* name;
    const char* file;
    const wchar_t* section;
    const wchar_t* key;
    DWORD size;
    const wchar_t* expected;
};

// In CutToBuffer a size of 4 leaves room for 3 characters and a terminator, so "CPUX" reads as
// "CPU". The last row's final line ends in a bare carriage return, which must not stick to the
// value.
const ReadCase kReadCases[] = {
    {"Exact", "[S]\r\nKey=value\r\n", L"S", L"Key", 64, L"value"},
    {"NamesIgnoreAsciiCase", "[sEcTiOn]\nkEY=v\n", L"Section", L"Key", 64, L"v"},
    {"ValueTrimmed", "[S]\n  Key  =  a b  \n", L"S", L"Key", 64, L"a b"},
    {"QuotesRemoved", "[S]\nKey=\"quoted \"\n", L"S", L"Key", 64, L"quoted "},
    {"EmptyValueIsNotMissing", "[S]\nKey=\n", L"S", L"Key", 64, L""},
    {"MissingKeyGivesDefault", "[S]\nOther=1\n", L"S", L"Key", 64, L"def"},
    {"KeyOfAnotherSectionGivesDefault", "[T]\nKey=1\n[S]\n", L"S", L"Key", 64, L"def"},
    {"CutToBuffer", "[S]\nKey=CPUX\n", L"S", L"Key", 4, L"CPU"},
    {"ByteOrderMarkSkipped", "\xEF\xBB\xBF[S]\nKey=v\n", L"S", L"Key", 64, L"v"},
    {"Utf8Value", "[S]\nKey=\xC3\xA9t\xC3\xA9\n", L"S", L"Key", 64, L"\u00e9t\u00e9"},
    {"LastLineEndedByABareCarriageReturn", "[S]\r\nA=1\r\nC=n\r", L"S", L"C", 64, L"n"},
};

// GoogleTest finds this PrintTo by argument-dependent lookup and prints a case by its name instead
// of its raw bytes.
void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << c.name;
}

class ProfileReadTest : public ProfileTest, public testing::WithParamInterface<ReadCase>
{
};

TEST_P(ProfileReadTest, ReadsAsWindowsDoes)
{
    const ReadCase& c = GetParam();
    SetContents(c.file);
    wchar_t buffer[64];
    const DWORD copied =
        GetPrivateProfileStringW(c.section, c.key, L"def  ", buffer, c.size, IniPath().c_str());
    EXPECT_EQ(std::wstring(buffer), c.expected);
    // The returned count leaves out the terminator; for CutToBuffer it is 3.
    EXPECT_EQ(copied, std::wcslen(c.expected));
}

// The row name becomes the test name, so row names must stay unique and made only of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Profile, ProfileReadTest, testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProfileTest, MissingFileGivesDefaults)
{
    wchar_t buffer[8];
    // 3 is the length of "GPU", which fits the 8-unit buffer.
    EXPECT_EQ(GetPrivateProfileStringW(L"S", L"Key", L"GPU", buffer, 8, IniPath().c_str()), 3u);
    EXPECT_EQ(std::wstring(buffer), L"GPU");
    EXPECT_EQ(GetPrivateProfileIntW(L"S", L"Key", 512, IniPath().c_str()), 512u);
}

TEST(ProfileInt, ParsesAsWindowsDoes)
{
    // "-1" wraps to 4294967295 and "-2" to 4294967294, while 0x, 0o and 0b pick the base. Parsing
    // stops at the first non-digit ("12abc" gives 12). One past the 32-bit maximum gives 0, but
    // the maximum itself is kept.
    const std::pair<const wchar_t*, unsigned int> cases[] = {{L"2048", 2048},
                                                             {L"  42  ", 42},
                                                             {L"-1", 4294967295u},
                                                             {L"+7", 7},
                                                             {L"0x1F", 31},
                                                             {L"0o17", 15},
                                                             {L"0b101", 5},
                                                             {L"12abc", 12},
                                                             {L"abc", 0},
                                                             {L"4294967296", 0},
                                                             {L"4294967295", 4294967295u}};
    for (const auto& [text, value] : cases)
        EXPECT_EQ(Win32::ParseProfileUInt(text), value) << std::string(text, text + std::wcslen(text));
}

TEST_F(ProfileTest, IntegerKeysFallBackOnlyWhenMissingOrEmpty)
{
    SetContents("[S]\nEmpty=\nWord=abc\nNumber=-2\n");
    // Only an empty or missing value falls back to the default: "abc" gives 0, and "-2" wraps to
    // 4294967294.
    EXPECT_EQ(GetPrivateProfileIntW(L"S", L"Empty", 9, IniPath().c_str()), 9u);
    EXPECT_EQ(GetPrivateProfileIntW(L"S", L"Word", 9, IniPath().c_str()), 0u);
    EXPECT_EQ(GetPrivateProfileIntW(L"S", L"Number", 9, IniPath().c_str()), 4294967294u);
    EXPECT_EQ(GetPrivateProfileIntW(L"S", L"Missing", 9, IniPath().c_str()), 9u);
}

TEST_F(ProfileTest, WritingCreatesTheFileAndSection)
{
    ASSERT_TRUE(WritePrivateProfileStringW(L"Section", L"A", L"1", IniPath().c_str()));
    ASSERT_TRUE(WritePrivateProfileStringW(L"Section", L"B", L"two words", IniPath().c_str()));
    // A new file gets the section header and CRLF line ends.
    EXPECT_EQ(Contents(), "[Section]\r\nA=1\r\nB=two words\r\n");
}

TEST_F(ProfileTest, WritingChangesOnlyTheKeyItMust)
{
    SetContents("; settings\n[One]\nA=1\nB=2\n\n[Two]\nA=x\n");
    // Section and key match regardless of case. The changed line is rewritten with the caller's
    // spelling "b", while the header keeps "[One]".
    ASSERT_TRUE(WritePrivateProfileStringW(L"one", L"b", L"20", IniPath().c_str()));
    ASSERT_TRUE(WritePrivateProfileStringW(L"One", L"C", L"3", IniPath().c_str()));
    ASSERT_TRUE(WritePrivateProfileStringW(L"Three", L"D", L"4", IniPath().c_str()));
    // The new key C lands after the section's last key, ahead of the blank line, and the new
    // section Three goes at the end of the file.
    EXPECT_EQ(Contents(), "; settings\n[One]\nA=1\nb=20\nC=3\n\n[Two]\nA=x\n[Three]\nD=4\n");
}

TEST_F(ProfileTest, WritingKeepsEveryByteOfTheOtherLines)
{
    // A byte-order mark, Latin-1 bytes, mixed line ends and a last line without one.
    const std::string kept = "\xEF\xBB\xBF; caf\xE9\r\n[S]\nName=na\xEFve\r\nA=1\r\n";
    SetContents(kept + "B=2");
    ASSERT_TRUE(WritePrivateProfileStringW(L"S", L"A", L"10", IniPath().c_str()));
    // Only the A line changes; the byte-order mark, the Latin-1 bytes and the unended last line
    // "B=2" stay as they were.
    EXPECT_EQ(Contents(), "\xEF\xBB\xBF; caf\xE9\r\n[S]\nName=na\xEFve\r\nA=10\r\nB=2");
    ASSERT_TRUE(WritePrivateProfileStringW(L"S", L"C", L"\u00e9", IniPath().c_str()));
    // Dropping the last 5 bytes of kept removes "A=1\r\n". After the new "A=10\r\n", "B=2" gains a
    // CRLF so that C can follow, and the e with acute is written as UTF-8.
    EXPECT_EQ(Contents(), kept.substr(0, kept.size() - 5) + "A=10\r\nB=2\r\nC=\xC3\xA9\r\n");

    // A last line ended by a bare CR keeps it when another line changes, and gets CRLF before a new line.
    SetContents("[S]\r\nA=1\r\nB=2\r");
    ASSERT_TRUE(WritePrivateProfileStringW(L"S", L"A", L"3", IniPath().c_str()));
    EXPECT_EQ(Contents(), "[S]\r\nA=3\r\nB=2\r");
    ASSERT_TRUE(WritePrivateProfileStringW(L"S", L"B", L"4", IniPath().c_str()));
    EXPECT_EQ(Contents(), "[S]\r\nA=3\r\nB=4\r");
    ASSERT_TRUE(WritePrivateProfileStringW(L"S", L"C", L"5", IniPath().c_str()));
    EXPECT_EQ(Contents(), "[S]\r\nA=3\r\nB=4\r\nC=5\r\n");
}

TEST_F(ProfileTest, NullValueRemovesKeyAndNullKeyRemovesSection)
{
    SetContents("[One]\nA=1\nB=2\n[Two]\nC=3\n");
    ASSERT_TRUE(WritePrivateProfileStringW(L"One", L"A", nullptr, IniPath().c_str()));
    EXPECT_EQ(Contents(), "[One]\nB=2\n[Two]\nC=3\n");
    // A null key removes the whole section together with its remaining keys.
    ASSERT_TRUE(WritePrivateProfileStringW(L"One", nullptr, nullptr, IniPath().c_str()));
    EXPECT_EQ(Contents(), "[Two]\nC=3\n");
}

TEST_F(ProfileTest, WritingIntoAMissingFolderFails)
{
    const std::wstring path = Win32::WindowsPathFromLinux(mFolder.File("missing/test.ini"));
    // The write fails when the folder holding the file does not exist.
    EXPECT_FALSE(WritePrivateProfileStringW(L"S", L"K", L"v", path.c_str()));
}

TEST_F(ProfileTest, AFileTooLargeToReadIsNeitherReadNorReplaced)
{
    // The file exceeds kMaxProfileBytes by the 10 bytes of "[S]\nKey=v\n". So the read returns the
    // default although the key is present, the write is refused, and the file keeps every byte.
    const std::string large = "[S]\nKey=v\n" + std::string(Win32::kMaxProfileBytes, ';');
    SetContents(large);
    wchar_t buffer[8];
    GetPrivateProfileStringW(L"S", L"Key", L"def", buffer, 8, IniPath().c_str());
    EXPECT_EQ(std::wstring(buffer), L"def");
    EXPECT_FALSE(WritePrivateProfileStringW(L"S", L"Key", L"w", IniPath().c_str()));
    EXPECT_EQ(Contents(), large);
}
} // namespace
