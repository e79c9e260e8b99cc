/*
 * Tests that CRT and Win32 file calls reach the same files Linux sees when given Windows-style
 * wide or narrowed paths into a temporary folder. The Files fixture gives each test its own
 * TempFolder, and a Windows() helper turns a leaf name in it into a wide Windows path. The
 * test-support WriteFile and ReadFile helpers work on the Linux side, so each check compares what
 * the call under test did with the bytes actually on disk. The cases cover non-ASCII names,
 * folders and missing files, moves and deletes, and text versus binary mode.
 */
#include "test_support.h"

#include <share.h>
#include <stdio.h>
#include <sys/stat.h>
#include <win32/Paths.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cerrno>

namespace {
class Files : public ::testing::Test
{
protected:
    std::wstring Windows(const std::string& leaf) const
    {
        return Win32::WindowsPathFromLinux(mFolder.File(leaf));
    }

    TempFolder mFolder;
};

TEST_F(Files, WidePathsWithNonAsciiCharactersOpenTheirFile)
{
    // "Cafe" with an acute e, a Greek lambda and a character beyond the basic plane: UTF-8 on disk.
    const std::string leaf = "caf\xC3\xA9-\xCE\xBB-\xF0\x9F\x8E\xA8.vrlar";
    WriteFile(mFolder.File(leaf), "package bytes");
    const std::wstring path = Windows(leaf);
    // With a 32-bit wchar_t the leaf is 14 units: "caf" (3), the accented e, "-", lambda, "-", one
    // unit for the character beyond the basic plane, then ".vrlar" (6). So the last 14 units must
    // be exactly the converted name.
    ASSERT_EQ(path.substr(path.size() - 14), std::wstring(L"caf\u00e9-\u03bb-\U0001F3A8.vrlar"));

    struct _stat64i32 st;
    ASSERT_EQ(_wstat64i32(path.c_str(), &st), 0);
    // 13 is the length of "package bytes": 7 letters, one space and 5 letters.
    EXPECT_EQ(st.st_size, 13);
    EXPECT_EQ(st.st_mode & _S_IFMT, _S_IFREG);
    EXPECT_GT(st.st_mtime, 0);

    // _SH_DENYNO asks for no sharing restriction, so nothing else is locked out of the file while
    // it is open.
    FILE* file = _wfsopen(path.c_str(), L"rb", _SH_DENYNO);
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(_fseeki64(file, 0, SEEK_END), 0);
    EXPECT_EQ(_ftelli64(file), 13);
    _fseeki64(file, 0, SEEK_SET);
    char bytes[32] = {};
    // fread asks for up to 32 bytes but gets only the 13 the file holds. The zeroed buffer leaves
    // a terminator after them, which EXPECT_STREQ needs.
    EXPECT_EQ(std::fread(bytes, 1, sizeof bytes, file), 13u);
    EXPECT_STREQ(bytes, "package bytes");
    std::fclose(file);

    // The host's 16-bit form of the same name, the character beyond the basic plane a surrogate pair.
    std::wstring pairs = path.substr(0, path.size() - 7) + L"\xD83C\xDFA8.vrlar";
    ASSERT_EQ(_wstat64i32(pairs.c_str(), &st), 0) << "a surrogate pair names the same file";

    // A narrowed (ANSI) path is Latin-1: the acute e survives narrowing, the lambda cannot.
    const std::string latin = "caf\xE9.txt";
    WriteFile(mFolder.File("caf\xC3\xA9.txt"), "x");
    std::string ansi;
    // Casting each wchar_t to char keeps its low 8 bits. The accented e is U+00E9, so it becomes
    // the single byte 0xE9, and the ANSI calls must read that byte as Latin-1 to reach the UTF-8
    // name on disk.
    for (wchar_t c : Windows("caf\xC3\xA9.txt"))
        ansi += static_cast<char>(c);
    EXPECT_EQ(_stat64i32(ansi.c_str(), &st), 0);
    EXPECT_NE(GetFileAttributesA(ansi.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(Files, FoldersAndMissingFilesAreRefusedAsWindowsRefusesThem)
{
    struct _stat64i32 st;
    const std::wstring folder = Win32::WindowsPathFromLinux(mFolder.Path());
    ASSERT_EQ(_wstat64i32(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & _S_IFMT, _S_IFDIR);
    // errno is cleared first so that a value left over from earlier cannot satisfy the EACCES
    // check.
    errno = 0;
    EXPECT_EQ(_wfsopen(folder.c_str(), L"rb", _SH_DENYNO), nullptr);
    EXPECT_EQ(errno, EACCES);
    EXPECT_EQ(_wfsopen(folder.c_str(), L"wb", _SH_DENYNO), nullptr);
    // This check reads errno as set by the write-mode open just above, not by the first one.
    EXPECT_EQ(errno, EACCES);

    errno = 0;
    EXPECT_EQ(_wstat64i32(Windows("missing").c_str(), &st), -1);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(_wfsopen(Windows("missing").c_str(), L"rb", _SH_DENYNO), nullptr);
    EXPECT_EQ(_wfsopen(Windows("x").c_str(), L"rq", _SH_DENYNO), nullptr) << "an unknown mode letter";
    EXPECT_EQ(_wfsopen(Windows("x").c_str(), L"w", 0x10), nullptr) << "a sharing mode Linux cannot keep";

    EXPECT_EQ(GetFileAttributesW(folder.c_str()) & FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributesW(Windows("missing").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(CreateDirectoryW(Windows("new").c_str(), nullptr));
    EXPECT_FALSE(CreateDirectoryW(Windows("new").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
}

TEST_F(Files, MovingReplacesOnlyWhenAskedAndDeletingTakesFilesNotFolders)
{
    WriteFile(mFolder.File("new.tmp"), "new");
    WriteFile(mFolder.File("old"), "old");
    // The refused move leaves new.tmp in place, so the replacing move on the next line still has a
    // source.
    EXPECT_FALSE(MoveFileExW(Windows("new.tmp").c_str(), Windows("old").c_str(), 0));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_TRUE(MoveFileExW(Windows("new.tmp").c_str(), Windows("old").c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(ReadFile(mFolder.File("old")), "new");
    // new.tmp was consumed by the replacing move, so this move reports ERROR_FILE_NOT_FOUND.
    EXPECT_FALSE(MoveFileExW(Windows("new.tmp").c_str(), Windows("other").c_str(), 0));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

    EXPECT_TRUE(DeleteFileW(Windows("old").c_str()));
    EXPECT_FALSE(DeleteFileW(Windows("old").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    ASSERT_TRUE(CreateDirectoryW(Windows("folder").c_str(), nullptr));
    // DeleteFileW refuses a folder with ERROR_ACCESS_DENIED rather than removing it.
    EXPECT_FALSE(DeleteFileW(Windows("folder").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

TEST_F(Files, TextModeWritesCrLfAndReadsItBack)
{
    const std::wstring path = Windows("preset.vrlprs");
    // "w" without "b" opens in text mode, so each "\n" written becomes "\r\n" on disk; the
    // expectation below shows both newlines expanded.
    FILE* out = _wfsopen(path.c_str(), L"w", _SH_DENYNO);
    ASSERT_NE(out, nullptr);
    std::fputs("<vrlpresets>\n<vrlpreset/>\n</vrlpresets>", out);
    std::fclose(out);
    EXPECT_EQ(ReadFile(mFolder.File("preset.vrlprs")), "<vrlpresets>\r\n<vrlpreset/>\r\n</vrlpresets>");

    // On disk this is 7 bytes. A text-mode read turns only the "\r\n" pair into "\n" and keeps the
    // bare "\r", so 6 characters come back.
    WriteFile(mFolder.File("mixed.txt"), "a\r\nb\rc\n");
    FILE* in = _wfsopen(Windows("mixed.txt").c_str(), L"rt", _SH_DENYNO);
    ASSERT_NE(in, nullptr);
    _fseeki64(in, 0, SEEK_END);
    // The file position counts bytes on disk, so the end is at 7 even though only 6 characters are
    // read.
    EXPECT_EQ(_ftelli64(in), 7) << "positions count the file's bytes";
    _fseeki64(in, 0, SEEK_SET);
    char text[16] = {};
    EXPECT_EQ(std::fread(text, 1, sizeof text, in), 6u);
    EXPECT_STREQ(text, "a\nb\rc\n");
    std::fclose(in);

    // "wb" is binary mode, so the "\n" is written unchanged.
    FILE* raw = _wfsopen(Windows("raw.bin").c_str(), L"wb", _SH_DENYNO);
    std::fputs("a\nb", raw);
    std::fclose(raw);
    EXPECT_EQ(ReadFile(mFolder.File("raw.bin")), "a\nb");
}
} // namespace
