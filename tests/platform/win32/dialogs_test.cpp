// Windows and dialogs: dialogs made from the test module's dialog resources (test_dialogs.rc), messages
// routed to dialog procedures, push buttons, statics, combo boxes and the user's actions on them.
#include <win32/Paths.h>
#include <win32/WindowModel.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cwchar>
#include <functional>
#include <string>
#include <vector>

namespace {
// Control IDs of the sorted and the unsorted combo box in dialog resource 10.
constexpr int kSorted = 201, kUnsorted = 202;

struct Message
{
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// What the dialog procedure heard, and what it does on a message.
std::vector<Message> gHeard;
// An optional per-test action, run after each message is recorded; SetUp and TearDown reset it.
std::function<void(HWND, UINT, WPARAM)> gOnMessage;

// Records every message before running gOnMessage, so a hook that destroys the dialog still leaves
// its message in gHeard. Only WM_INITDIALOG answers TRUE, which asks the system to focus the
// control in wParam; every other message answers FALSE.
INT_PTR CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    gHeard.push_back({window, message, wParam, lParam});
    if (gOnMessage)
        gOnMessage(window, message, wParam);
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

// Texts of 256 characters or more come back cut to 255.
std::wstring Text(HWND window)
{
    wchar_t buffer[256];
    GetWindowTextW(window, buffer, 256);
    return buffer;
}

// Each string is sized from CB_GETLBTEXTLEN before CB_GETLBTEXT fills it, so items are read whole,
// in list order.
std::vector<std::wstring> Items(HWND combo)
{
    std::vector<std::wstring> items;
    const auto count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        std::wstring item(static_cast<std::size_t>(SendMessageW(combo, CB_GETLBTEXTLEN, i, 0)), L'\0');
        SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item.data()));
        items.push_back(item);
    }
    return items;
}

// Answers the index the item went to, or CB_ERR.
LRESULT Add(HWND combo, const wchar_t* text)
{
    return SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
}

class Win32Dialogs : public ::testing::Test
{
protected:
    // gHeard is cleared before the dialog is made, so the WM_INITDIALOG from this creation is
    // gHeard[0]. The first test expects 77, the creation parameter, in its lParam.
    void SetUp() override
    {
        gHeard.clear();
        gOnMessage = nullptr;
        // TEST_MODULE_PATH is a Linux path, so it is converted before LoadLibraryW.
        mModule = LoadLibraryW(Win32::WindowsPathFromLinux(TEST_MODULE_PATH).c_str());
        ASSERT_NE(mModule, nullptr);
        mDialog = CreateDialogParamW(mModule, MAKEINTRESOURCEW(10), nullptr, RecordingProc, 77);
        ASSERT_NE(mDialog, nullptr);
    }
    // The dialog may already be gone, as in DestroyedWindowsLeaveNoHandleBehind, where this
    // DestroyWindow simply fails. The module is freed only after its dialog.
    void TearDown() override
    {
        DestroyWindow(mDialog);
        gOnMessage = nullptr;
        FreeLibrary(mModule);
    }
    // The WM_COMMAND messages heard so far, in order.
    std::vector<Message> Commands() const
    {
        std::vector<Message> commands;
        for (const Message& m : gHeard)
            if (m.message == WM_COMMAND)
                commands.push_back(m);
        return commands;
    }

    HMODULE mModule = nullptr;
    HWND mDialog = nullptr;
};

TEST_F(Win32Dialogs, DialogIsMadeFromTheModulesResourceWithEveryControlBeforeInit)
{
    // Children come back in the resource's order, not sorted by ID, so the static control 103 is
    // first.
    const std::vector<HWND> children = Win32::ChildWindows(mDialog);
    ASSERT_EQ(children.size(), 5u);
    struct Expected
    {
        int id;
        const wchar_t* className;
        const wchar_t* text;
        DWORD style;
    };
    const Expected expected[] = {
        {103, L"Static", L"Say \"hi\"", WS_CHILD | WS_VISIBLE | SS_LEFT | WS_GROUP},
        {101, L"Button", L"Go", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON | WS_TABSTOP},
        {102, L"Button", L"OK", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON | WS_DISABLED | WS_TABSTOP},
        {kSorted, L"ComboBox", L"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWN | CBS_SORT | WS_TABSTOP},
        {kUnsorted, L"ComboBox", L"", WS_CHILD | WS_VISIBLE | CBS_SIMPLE | WS_TABSTOP},
    };
    for (std::size_t i = 0; i < children.size(); ++i) {
        const Expected& e = expected[i];
        EXPECT_EQ(children[i], GetDlgItem(mDialog, e.id)) << e.id;
        EXPECT_EQ(GetDlgCtrlID(children[i]), e.id);
        EXPECT_EQ(GetParent(children[i]), mDialog);
        wchar_t className[32];
        EXPECT_EQ(GetClassNameW(children[i], className, 32), static_cast<int>(std::wcslen(e.className)));
        EXPECT_STREQ(className, e.className);
        EXPECT_EQ(Text(children[i]), e.text);
        // The style is compared whole, so any bit added or dropped when a control is created fails
        // the test.
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(children[i], GWL_STYLE)), e.style) << e.id;
    }
    EXPECT_EQ(Text(mDialog), L"Test");
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(mDialog, 102)));

    // MS Sans Serif 8: 6 by 13 pixels per 4 by 8 dialog units.
    const RECT go = Win32::WindowPlacement(GetDlgItem(mDialog, 101));
    // The Go button sits 60 by 23 pixels, measured relative to the dialog.
    EXPECT_EQ(go.left, 6);
    EXPECT_EQ(go.top, 19);
    EXPECT_EQ(go.right, 66);
    EXPECT_EQ(go.bottom, 42);
    // Worked case: 100 dialog units across give 100 × 6 / 4 = 150 pixels, and 60 units down give
    // 60 × 13 / 8 = 97.5, cut to 97.
    RECT units{0, 0, 100, 60};
    ASSERT_TRUE(MapDialogRect(mDialog, &units));
    EXPECT_EQ(units.right, 150);
    EXPECT_EQ(units.bottom, 97);

    // The procedure's first message: WM_INITDIALOG with the first tab stop and the caller's parameter.
    ASSERT_FALSE(gHeard.empty());
    EXPECT_EQ(gHeard[0].message, WM_INITDIALOG);
    EXPECT_EQ(reinterpret_cast<HWND>(gHeard[0].wParam), GetDlgItem(mDialog, 101));
    EXPECT_EQ(gHeard[0].lParam, 77);

    // A dialog with no procedure, made as a child of the first one; its template has no controls.
    HWND plain = CreateDialogParamW(mModule, MAKEINTRESOURCEW(11), mDialog, nullptr, 0);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(GetParent(plain), mDialog);
    EXPECT_TRUE(Win32::ChildWindows(plain).empty());
    EXPECT_EQ(Win32::WindowPlacement(plain).right, 40); // the system font's 8 by 16
}

TEST_F(Win32Dialogs, MissingDialogsAndControlsFailAsOnWindows)
{
    // Each failing cause sets its own last error: a missing template, a null module and a missing
    // control ID.
    EXPECT_EQ(CreateDialogParamW(mModule, MAKEINTRESOURCEW(99), nullptr, RecordingProc, 0), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
    EXPECT_EQ(CreateDialogParamW(nullptr, MAKEINTRESOURCEW(10), nullptr, RecordingProc, 0), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_DATA_NOT_FOUND);
    EXPECT_EQ(GetDlgItem(mDialog, 999), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_CONTROL_ID_NOT_FOUND);
}

TEST_F(Win32Dialogs, ClicksReachTheDialogProcedureOnlyFromEnabledButtons)
{
    HWND go = GetDlgItem(mDialog, 101), ok = GetDlgItem(mDialog, 102);
    gHeard.clear();
    // Only Go's BN_CLICKED arrives, carrying the button's ID in the low word and its handle in
    // lParam.
    SendMessageW(go, BM_CLICK, 0, 0);
    SendMessageW(ok, BM_CLICK, 0, 0); // disabled
    ASSERT_EQ(Commands().size(), 1u);
    EXPECT_EQ(LOWORD(Commands()[0].wParam), 101);
    EXPECT_EQ(HIWORD(Commands()[0].wParam), BN_CLICKED);
    EXPECT_EQ(reinterpret_cast<HWND>(Commands()[0].lParam), go);

    EXPECT_TRUE(EnableWindow(ok, TRUE));  // it was disabled
    EXPECT_FALSE(EnableWindow(ok, TRUE)); // and is not now
    // EnableWindow answers whether the window was disabled before, so disabling the enabled dialog
    // answers FALSE.
    EXPECT_FALSE(EnableWindow(mDialog, FALSE));
    gHeard.clear();
    SendMessageW(ok, BM_CLICK, 0, 0); // the user cannot reach a button of a disabled dialog
    EXPECT_TRUE(Commands().empty());
    EXPECT_TRUE(IsWindowEnabled(ok));
    // OK is enabled itself, but its disabled ancestor keeps it from taking input.
    EXPECT_FALSE(Win32::AcceptsInput(ok));
}

TEST_F(Win32Dialogs, WindowTextsAreCutToTheCallersBuffer)
{
    HWND go = GetDlgItem(mDialog, 101);
    // Load Vorlane... has 15 characters. A buffer of 5 takes 4 of them plus the terminator, and a
    // buffer of 0 gets nothing written, so the L from before stays.
    ASSERT_TRUE(SetWindowTextW(go, L"Load Vorlane..."));
    EXPECT_EQ(GetWindowTextLengthW(go), 15);
    wchar_t small[5] = {L'x', L'x', L'x', L'x', L'x'};
    EXPECT_EQ(GetWindowTextW(go, small, 5), 4);
    EXPECT_STREQ(small, L"Load");
    EXPECT_EQ(GetWindowTextW(go, small, 0), 0);
    EXPECT_EQ(small[0], L'L');
    // A null text clears the window's text and still succeeds.
    EXPECT_TRUE(SetWindowTextW(go, nullptr));
    EXPECT_EQ(Text(go), L"");
}

TEST_F(Win32Dialogs, SortedComboBoxesKeepTheSystemsAlphabeticalOrder)
{
    HWND sorted = GetDlgItem(mDialog, kSorted), unsorted = GetDlgItem(mDialog, kUnsorted);
    // The unsorted box appends, so each label's index is the item count before it.
    LRESULT next = 0;
    for (const wchar_t* label : {L"rust", L"Brick Wall", L"brick", L"Brick", L"Zinc", L"_base", L"10 Tiles"})
        EXPECT_EQ(Add(unsorted, label), next++);
    EXPECT_EQ(Items(unsorted), (std::vector<std::wstring>{L"rust", L"Brick Wall", L"brick", L"Brick", L"Zinc",
                                                          L"_base", L"10 Tiles"}));

    // Worked order for the sorted box: Brick Wall goes before rust, and Brick and brick before
    // both. Zinc lands at 4, after the other four. _base and then 10 Tiles go to the top, so the
    // underscore sorts after digits and before letters.
    EXPECT_EQ(Add(sorted, L"rust"), 0);
    EXPECT_EQ(Add(sorted, L"Brick Wall"), 0);
    EXPECT_EQ(SendMessageW(sorted, CB_SETCURSEL, 1, 0), 1); // "rust"
    EXPECT_EQ(Add(sorted, L"Brick"), 0);
    EXPECT_EQ(Add(sorted, L"brick"), 0); // lower case first where only case differs
    EXPECT_EQ(Add(sorted, L"Zinc"), 4);
    EXPECT_EQ(Add(sorted, L"_base"), 0);
    EXPECT_EQ(Add(sorted, L"10 Tiles"), 0);
    EXPECT_EQ(Items(sorted), (std::vector<std::wstring>{L"10 Tiles", L"_base", L"brick", L"Brick",
                                                        L"Brick Wall", L"rust", L"Zinc"}));
    // The selection stays on its item while items go in before it.
    EXPECT_EQ(SendMessageW(sorted, CB_GETCURSEL, 0, 0), 5);
    // The edit field follows the selected item, which moved from index 1 to 5 as four items went
    // in above it.
    EXPECT_EQ(Text(sorted), L"rust");
    // A null string is refused with CB_ERR.
    EXPECT_EQ(Add(sorted, nullptr), CB_ERR);
}

TEST_F(Win32Dialogs, ComboBoxSelectionAndItemMessages)
{
    HWND combo = GetDlgItem(mDialog, kSorted);
    // A new box has no selection, and adding items does not create one.
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), CB_ERR);
    Add(combo, L"Alpha");
    Add(combo, L"Beta");
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), CB_ERR); // adding selects nothing

    // With two items, index 2 and CB_ERR are both out of range: each answers CB_ERR and leaves the
    // buffer as it was.
    wchar_t buffer[16] = L"untouched";
    EXPECT_EQ(SendMessageW(combo, CB_GETLBTEXTLEN, 2, 0), CB_ERR);
    EXPECT_EQ(SendMessageW(combo, CB_GETLBTEXT, 2, reinterpret_cast<LPARAM>(buffer)), CB_ERR);
    EXPECT_EQ(
        SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(CB_ERR), reinterpret_cast<LPARAM>(buffer)),
        CB_ERR);
    EXPECT_STREQ(buffer, L"untouched");
    // CB_GETLBTEXT answers the number of characters copied, 4 for Beta, which the sorted box
    // placed after Alpha.
    EXPECT_EQ(SendMessageW(combo, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(buffer)), 4);
    EXPECT_STREQ(buffer, L"Beta");

    EXPECT_EQ(SendMessageW(combo, CB_SETCURSEL, 1, 0), 1);
    EXPECT_EQ(Text(combo), L"Beta");
    // An index outside the list clears the selection and the edit field, and answers CB_ERR.
    EXPECT_EQ(SendMessageW(combo, CB_SETCURSEL, 5, 0), CB_ERR);
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(Text(combo), L"");
    // A selection is made first so the test can see the reset clear it along with the edit field.
    SendMessageW(combo, CB_SETCURSEL, 0, 0);
    EXPECT_EQ(SendMessageW(combo, CB_RESETCONTENT, 0, 0), CB_OKAY);
    EXPECT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(Text(combo), L"");
    EXPECT_TRUE(Commands().empty()); // messages tell the parent nothing
}

TEST_F(Win32Dialogs, SearchesStartAfterTheGivenItemWrapAndIgnoreCase)
{
    HWND combo = GetDlgItem(mDialog, kSorted);
    // Sorted, the labels become Brick at 0, Brick Wall at 1 and Tiles at 2.
    for (const wchar_t* label : {L"Brick", L"Brick Wall", L"Tiles"})
        Add(combo, label);
    struct Case
    {
        UINT message;
        WPARAM start;
        const wchar_t* text;
        LRESULT found;
    };
    const Case cases[] = {
        // From item 0 the search begins at item 1: a prefix of the longer label finds the longer label.
        {CB_SELECTSTRING, 0, L"Brick", 1},
        {CB_SELECTSTRING, static_cast<WPARAM>(-1), L"Brick", 0},
        {CB_SELECTSTRING, 1, L"brick", 0}, // wraps to the top
        {CB_SELECTSTRING, 0, L"TIL", 2},
        {CB_SELECTSTRING, 0, L"Bricks", CB_ERR},
        {CB_FINDSTRING, 2, L"b", 0},
        {CB_FINDSTRING, 7, L"t", 2}, // a start outside the list searches it whole
        {CB_FINDSTRINGEXACT, 0, L"brick", 0},
        {CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), L"BRICK WALL", 1},
        {CB_FINDSTRINGEXACT, 0, L"Bric", CB_ERR},
    };
    for (const Case& c : cases) {
        // The selection is reset to 2 before each case, so only a successful CB_SELECTSTRING moves
        // it; the FIND messages never do.
        SendMessageW(combo, CB_SETCURSEL, 2, 0);
        EXPECT_EQ(SendMessageW(combo, c.message, c.start, reinterpret_cast<LPARAM>(c.text)), c.found)
            << std::hex << c.message << " " << c.start;
        const LRESULT selected = c.message == CB_SELECTSTRING && c.found != CB_ERR ? c.found : 2;
        EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), selected);
        EXPECT_EQ(Text(combo), Items(combo)[static_cast<std::size_t>(selected)]);
    }
    // A null search text answers CB_ERR.
    EXPECT_EQ(SendMessageW(combo, CB_SELECTSTRING, 0, 0), CB_ERR);
}

TEST_F(Win32Dialogs, ChoosingAnItemTellsTheParentAsTheUsersChoice)
{
    HWND combo = GetDlgItem(mDialog, kSorted);
    // The sorted box puts Alpha at 0 and Beta at 1.
    Add(combo, L"Beta");
    Add(combo, L"Alpha");
    gHeard.clear();
    // ChooseComboItem acts as the user would. It selects the item and tells the parent
    // CBN_SELENDOK and then CBN_SELCHANGE, each with the control ID in the low word and the box in
    // lParam.
    ASSERT_TRUE(Win32::ChooseComboItem(combo, 1));
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(Text(combo), L"Beta");
    const std::vector<Message> commands = Commands();
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].wParam, MAKEWPARAM(kSorted, CBN_SELENDOK));
    EXPECT_EQ(commands[1].wParam, MAKEWPARAM(kSorted, CBN_SELCHANGE));
    EXPECT_EQ(reinterpret_cast<HWND>(commands[0].lParam), combo);

    gHeard.clear();
    // It refuses an index past the end, -1, a control that is not a combo box and a disabled box,
    // in each case without sending a command or moving the selection.
    EXPECT_FALSE(Win32::ChooseComboItem(combo, 2));
    EXPECT_FALSE(Win32::ChooseComboItem(combo, -1));
    EXPECT_FALSE(Win32::ChooseComboItem(GetDlgItem(mDialog, 101), 0));
    EnableWindow(combo, FALSE);
    EXPECT_FALSE(Win32::ChooseComboItem(combo, 0));
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 1);
}

TEST_F(Win32Dialogs, DestroyedWindowsLeaveNoHandleBehind)
{
    // The live count before the dialog is destroyed from within its own procedure.
    const std::size_t live = Win32::LiveWindows();
    HWND go = GetDlgItem(mDialog, 101);
    // The procedure destroys its own dialog while it handles the click.
    gOnMessage = [](HWND window, UINT message, WPARAM wParam) {
        if (message == WM_COMMAND && LOWORD(wParam) == 101)
            DestroyWindow(window);
    };
    SendMessageW(go, BM_CLICK, 0, 0);
    EXPECT_EQ(gHeard.back().message, WM_DESTROY);
    // The dialog and its five controls are the six handles freed.
    EXPECT_EQ(Win32::LiveWindows(), live - 6);
    for (HWND gone : {mDialog, go}) {
        EXPECT_FALSE(IsWindow(gone));
        // A destroyed handle gets 0 back with ERROR_INVALID_WINDOW_HANDLE as the last error, and
        // the other calls on it fail.
        EXPECT_EQ(SendMessageW(gone, WM_GETTEXTLENGTH, 0, 0), 0);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
        EXPECT_FALSE(SetWindowTextW(gone, L"x"));
        EXPECT_FALSE(DestroyWindow(gone));
    }
    // With the dialog gone, GetDlgItem finds nothing, and ChooseComboItem answers false on that
    // null handle.
    EXPECT_EQ(GetDlgItem(mDialog, 101), nullptr);
    EXPECT_FALSE(Win32::ChooseComboItem(GetDlgItem(mDialog, kSorted), 0));
}

// Keeps every change and destruction it hears, in order, for comparison.
class Recorder final : public Win32::WindowObserver
{
public:
    void WindowChanged(HWND window, Win32::WindowChange change) override
    {
        changes.push_back({window, change});
    }
    void WindowDestroyed(HWND window) override { destroyed.push_back(window); }

    std::vector<std::pair<HWND, Win32::WindowChange>> changes;
    std::vector<HWND> destroyed;
};

TEST_F(Win32Dialogs, ObserversHearEveryRealChange)
{
    using C = Win32::WindowChange;
    // A stack object that must be removed before the test returns; using EXPECT rather than ASSERT
    // ensures the removal line is always reached.
    Recorder recorder;
    Win32::AddWindowObserver(&recorder);
    HWND go = GetDlgItem(mDialog, 101), combo = GetDlgItem(mDialog, kSorted);
    // Calls that change nothing produce no notice: setting Go's own text, enabling an enabled
    // button and reselecting the selected item.
    SetWindowTextW(go, L"Go"); // unchanged
    SetWindowTextW(go, L"Went");
    EnableWindow(go, TRUE); // unchanged
    EnableWindow(go, FALSE);
    Add(combo, L"Alpha");
    // Selecting reports the edit text first, then the selection.
    SendMessageW(combo, CB_SETCURSEL, 0, 0);
    SendMessageW(combo, CB_SETCURSEL, 0, 0); // unchanged
    const std::vector<std::pair<HWND, C>> expected = {
        {go, C::Text}, {go, C::Enabled}, {combo, C::Items}, {combo, C::Text}, {combo, C::Selection}};
    EXPECT_EQ(recorder.changes, expected);

    DestroyWindow(mDialog);
    // The five controls are reported before their parent, which comes last.
    EXPECT_EQ(recorder.destroyed.size(), 6u);
    EXPECT_EQ(recorder.destroyed.back(), mDialog);
    Win32::RemoveWindowObserver(&recorder);
}
} // namespace
