// The shell's file lists of drops and its recorded openings, UTF-8 text from wide text, and cursors.
#include <win32/DataObjects.h>
#include <win32/Shell.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// The CF_HDROP content of a data object, released with the object's medium at the end of the scope.
class DroppedFiles
{
public:
    // The medium starts zeroed as a member, and GetData fills it only on success; the result is
    // kept for Result().
    explicit DroppedFiles(IDataObject* dataObject)
    {
        FORMATETC format{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        mResult = dataObject->GetData(&format, &mMedium);
    }
    ~DroppedFiles() { ReleaseStgMedium(&mMedium); }

    HRESULT Result() const { return mResult; }
    // The handle stays valid only while this object lives, because the destructor releases the
    // medium that holds it.
    HDROP Drop() const { return reinterpret_cast<HDROP>(mMedium.hGlobal); }

private:
    STGMEDIUM mMedium{};
    HRESULT mResult;
};

TEST(FileDrops, ListTheFilesLengthFirstOfAnyLength)
{
    // 600 x's plus the folder and the extension make a 612-character name, to show names are not
    // held to a short fixed length.
    const std::wstring longName = L"\\data\\" + std::wstring(600, L'x') + L".vrlar";
    const std::vector<std::wstring> files = {L"\\home\\me\\caf\u00e9 \U0001F3A8.vrlar", longName, L"\\b.png"};
    IDataObject* dataObject = Win32::CreateFileListDataObject(files);

    FORMATETC format{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    EXPECT_EQ(dataObject->QueryGetData(&format), S_OK);
    FORMATETC text{CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    EXPECT_TRUE(FAILED(dataObject->QueryGetData(&text)));
    // A request for no storage medium must fail, even for CF_HDROP.
    format.tymed = TYMED_NULL;
    EXPECT_TRUE(FAILED(dataObject->QueryGetData(&format)));

    {
        DroppedFiles dropped(dataObject);
        ASSERT_EQ(dropped.Result(), S_OK);
        // The index 0xFFFFFFFF asks for the number of files instead of a name.
        ASSERT_EQ(DragQueryFileW(dropped.Drop(), 0xFFFFFFFF, nullptr, 0), 3u);
        for (UINT i = 0; i < 3; ++i) {
            // A null buffer returns the name's length without its terminator.
            const UINT length = DragQueryFileW(dropped.Drop(), i, nullptr, 0);
            ASSERT_EQ(length, files[i].size()) << i;
            // The name is filled with '?' and sized one past the length. Matching files[i] plus
            // '\0' shows the call wrote the whole name and a terminator in the final slot.
            std::wstring name(length + 1, L'?');
            EXPECT_EQ(DragQueryFileW(dropped.Drop(), i, name.data(), length + 1), length);
            EXPECT_EQ(name, files[i] + L'\0');
        }
        // A short buffer gets the start of the name and a terminator.
        wchar_t shortBuffer[8];
        // Eight slots take 7 characters and a terminator, and the call returns 7.
        EXPECT_EQ(DragQueryFileW(dropped.Drop(), 1, shortBuffer, 8), 7u);
        EXPECT_EQ(std::wstring(shortBuffer), longName.substr(0, 7));
        // Index 3 is past the last file, so the call returns 0.
        EXPECT_EQ(DragQueryFileW(dropped.Drop(), 3, nullptr, 0), 0u);
    }
    // The data object is released only after DroppedFiles has released its medium at the end of
    // the scope above.
    dataObject->Release();
    EXPECT_EQ(DragQueryFileW(reinterpret_cast<HDROP>(&format), 0xFFFFFFFF, nullptr, 0), 0u); // not a list
}

TEST(FileDrops, AReleasedListIsNoLongerRead)
{
    IDataObject* dataObject = Win32::CreateFileListDataObject({L"\\a.vrlar"});
    FORMATETC format{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium{};
    ASSERT_EQ(dataObject->GetData(&format, &medium), S_OK);
    const auto drop = reinterpret_cast<HDROP>(medium.hGlobal);
    EXPECT_EQ(DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0), 1u);
    ReleaseStgMedium(&medium);
    // ReleaseStgMedium zeroes hGlobal. The copy kept in drop no longer reads as a list, so the
    // count comes back as 0.
    EXPECT_EQ(medium.hGlobal, nullptr);
    EXPECT_EQ(DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0), 0u);
    dataObject->Release();
}

TEST(Shell, OpeningsAreRecordedNotCarriedOut)
{
    // Recorded calls pile up across tests in the process, so the check counts from the size seen
    // beforehand.
    const std::size_t before = Win32::ShellExecuteCalls().size();
    const HINSTANCE result =
        ShellExecuteW(nullptr, L"open", L"https://example.org/", nullptr, nullptr, SW_SHOWNORMAL);
    // A result above 32 is ShellExecute's sign of success.
    EXPECT_GT(reinterpret_cast<INT_PTR>(result), 32);
    const auto calls = Win32::ShellExecuteCalls();
    ASSERT_EQ(calls.size(), before + 1);
    EXPECT_EQ(calls.back().operation, L"open");
    EXPECT_EQ(calls.back().file, L"https://example.org/");
    // A null parameters argument is recorded as an empty string.
    EXPECT_EQ(calls.back().parameters, L"");
    EXPECT_EQ(calls.back().showCommand, SW_SHOWNORMAL);
}

TEST(CodePages, WideTextBecomesUtf8)
{
    struct Case
    {
        std::wstring wide;
        std::string utf8;
    };
    // The surrogate-pair row must give the same four bytes as the single code point. The lone
    // surrogate becomes EF BF BD, the UTF-8 form of the replacement character U+FFFD.
    const Case cases[] = {
        {L"plain", "plain"},
        {L"caf\u00e9 \u03bb", "caf\xC3\xA9 \xCE\xBB"},
        {L"\U0001F3A8", "\xF0\x9F\x8E\xA8"},
        {std::wstring{wchar_t(0xD83C), wchar_t(0xDFA8)}, "\xF0\x9F\x8E\xA8"}, // a 16-bit surrogate pair
        {std::wstring{L'a', wchar_t(0xDC00), L'b'}, "a\xEF\xBF\xBD"
                                                    "b"}, // a lone surrogate
    };
    for (const Case& c : cases) {
        // The first call passes no output buffer and returns the number of bytes needed; the
        // second call fills a string of exactly that size.
        const int size = WideCharToMultiByte(CP_UTF8, 0, c.wide.data(), static_cast<int>(c.wide.size()),
                                             nullptr, 0, nullptr, nullptr);
        ASSERT_EQ(size, static_cast<int>(c.utf8.size()));
        std::string out(static_cast<std::size_t>(size), '\0');
        EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, c.wide.data(), static_cast<int>(c.wide.size()), out.data(),
                                      size, nullptr, nullptr),
                  size);
        EXPECT_EQ(out, c.utf8);
    }
    char small[2];
    // Three bytes do not fit in two, so the call returns 0 and sets ERROR_INSUFFICIENT_BUFFER.
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, L"abc", 3, small, 2, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    // A length of -1 counts the terminator, so two letters need 3 bytes.
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, L"ab", -1, nullptr, 0, nullptr, nullptr), 3); // the terminator
}

TEST(Cursors, SetCursorAnswersThePreviousOne)
{
    const HCURSOR wait = LoadCursorW(nullptr, IDC_WAIT);
    ASSERT_NE(wait, nullptr);
    EXPECT_NE(wait, LoadCursorW(nullptr, IDC_ARROW));
    const HCURSOR before = GetCursor();
    EXPECT_EQ(SetCursor(wait), before);
    EXPECT_EQ(GetCursor(), wait);
    // Restoring the earlier cursor leaves it as it was for whatever runs next, and SetCursor hands
    // back the wait cursor it replaces.
    EXPECT_EQ(SetCursor(before), wait);
}
} // namespace
