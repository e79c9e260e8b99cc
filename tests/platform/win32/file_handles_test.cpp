// File handles: a file written beside its target and renamed over it, as the system writes files that a
// link planted in their place must not redirect.
#include "test_support.h"

#include <win32/Paths.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace {
class FileHandles : public ::testing::Test
{
protected:
    std::wstring Windows(const std::string& leaf) const
    {
        return Win32::WindowsPathFromLinux(mFolder.File(leaf));
    }

    TempFolder mFolder;
};

TEST_F(FileHandles, CreateNewWritesANewFileAndRefusesAnyExistingName)
{
    HANDLE file = CreateFileW(Windows("new.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(file, "caf\xC3\xA9", 5, &written, nullptr));
    EXPECT_EQ(written, 5u);
    EXPECT_TRUE(CloseHandle(file));
    EXPECT_EQ(ReadFile(mFolder.File("new.txt")), "caf\xC3\xA9");

    // An existing file, a folder and a link (even one to nowhere) all hold the name.
    std::filesystem::create_directory(mFolder.File("folder"));
    std::filesystem::create_symlink(mFolder.File("nowhere"), mFolder.File("link"));
    for (const char* taken : {"new.txt", "folder", "link"}) {
        EXPECT_EQ(CreateFileW(Windows(taken).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr),
                  INVALID_HANDLE_VALUE)
            << taken;
        EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS) << taken;
    }
    EXPECT_FALSE(std::filesystem::exists(mFolder.File("nowhere")));

    EXPECT_EQ(
        CreateFileW(Windows("missing/x.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr),
        INVALID_HANDLE_VALUE);
    EXPECT_FALSE(WriteFile(INVALID_HANDLE_VALUE, "x", 1, &written, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(CloseHandle(nullptr));
}

TEST_F(FileHandles, MoveReplacesTheTargetNameAndNeverWritesThroughALink)
{
    WriteFile(mFolder.File("victim"), "keep me");
    std::filesystem::create_symlink(mFolder.File("victim"), mFolder.File("target.txt"));
    WriteFile(mFolder.File("new.tmp"), "new content");

    EXPECT_FALSE(MoveFileExW(Windows("new.tmp").c_str(), Windows("target.txt").c_str(), 0));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    ASSERT_TRUE(
        MoveFileExW(Windows("new.tmp").c_str(), Windows("target.txt").c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_FALSE(std::filesystem::is_symlink(mFolder.File("target.txt")));
    EXPECT_EQ(ReadFile(mFolder.File("target.txt")), "new content");
    EXPECT_EQ(ReadFile(mFolder.File("victim")), "keep me");
    EXPECT_FALSE(std::filesystem::exists(mFolder.File("new.tmp")));

    EXPECT_TRUE(DeleteFileW(Windows("target.txt").c_str()));
    EXPECT_FALSE(DeleteFileW(Windows("target.txt").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

// A hard link keeps the content its file had when a later write replaces the file by a rename.
TEST_F(FileHandles, AHardLinkKeepsTheContentAReplacedFileHad)
{
    WriteFile(mFolder.File("file"), "first");
    ASSERT_TRUE(CreateHardLinkW(Windows("link").c_str(), Windows("file").c_str(), nullptr));
    EXPECT_FALSE(CreateHardLinkW(Windows("link").c_str(), Windows("file").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_FALSE(CreateHardLinkW(Windows("other").c_str(), Windows("missing").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

    WriteFile(mFolder.File("new.tmp"), "second");
    ASSERT_TRUE(MoveFileExW(Windows("new.tmp").c_str(), Windows("file").c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(ReadFile(mFolder.File("file")), "second");
    EXPECT_EQ(ReadFile(mFolder.File("link")), "first");
}
} // namespace
