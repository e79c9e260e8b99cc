// The module's dialog resource 102, the package-and-graph rollup, as the host makes it.
#include "plugin_fixture.h"

#include <win32/WindowModel.h>

namespace {
using DialogResourcesTest = PluginTest;

TEST_P(DialogResourcesTest, PackageBrowserDialogHoldsItsSevenControls)
{
    // Resource 102 is created modeless, with no parent and no dialog procedure.
    HWND dialog = CreateDialogParamW(mPlugin->Module(), MAKEINTRESOURCEW(102), nullptr, nullptr, 0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(dialog, GWL_STYLE)), DS_SETFONT | WS_CHILD | WS_VISIBLE);
    // Sizes are given in dialog units. MapDialogRect turns 222 by 85 units into pixels with the
    // dialog's font, so the check holds for any font metrics.
    RECT size{0, 0, 222, 85};
    MapDialogRect(dialog, &size);
    EXPECT_EQ(Win32::WindowPlacement(dialog).right, size.right);
    EXPECT_EQ(Win32::WindowPlacement(dialog).bottom, size.bottom);

    // Both combo boxes share this style.
    constexpr DWORD kCombo = CBS_DROPDOWN | CBS_SORT | WS_VSCROLL | WS_TABSTOP;
    struct Control
    {
        int id;
        const wchar_t* className;
        const wchar_t* text;
        DWORD style; // besides WS_CHILD | WS_VISIBLE
        // Right and bottom are position plus size: Reload sits at x 7 with width 102, giving 109.
        RECT units;  // x, y, x + cx, y + cy
    };
    const Control controls[] = {
        {1003, L"Button", L"Load Vorlane...", BS_PUSHBUTTON | WS_TABSTOP, {7, 4, 213, 25}},
        {1002, L"Button", L"Reload", BS_PUSHBUTTON | WS_TABSTOP, {7, 27, 109, 48}},
        {1028, L"Button", L"Reset", BS_PUSHBUTTON | WS_TABSTOP, {111, 27, 213, 48}},
        {1004, L"Static", L"Selected Graph:", SS_CENTER | WS_GROUP, {9, 52, 61, 60}},
        {1005, L"ComboBox", L"", kCombo, {63, 50, 212, 80}},
        {1006, L"Static", L"Output Preview:", SS_CENTER | WS_GROUP, {7, 67, 64, 75}},
        {1007, L"ComboBox", L"", kCombo, {63, 65, 212, 95}},
    };
    // Children are compared in creation order against the table; a missing or extra control stops
    // the test before any indexing.
    const std::vector<HWND> children = Win32::ChildWindows(dialog);
    ASSERT_EQ(children.size(), std::size(controls));
    for (std::size_t i = 0; i < children.size(); ++i) {
        const Control& c = controls[i];
        HWND control = children[i];
        EXPECT_EQ(GetDlgCtrlID(control), c.id);
        // The buffers hold 64 and 16 wide characters; longer texts or class names would be cut.
        wchar_t text[64] = L"", className[16] = L"";
        GetWindowTextW(control, text, 64);
        GetClassNameW(control, className, 16);
        EXPECT_STREQ(className, c.className) << c.id;
        EXPECT_STREQ(text, c.text) << c.id;
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE)), WS_CHILD | WS_VISIBLE | c.style)
            << c.id;
        RECT place = c.units;
        MapDialogRect(dialog, &place);
        const RECT made = Win32::WindowPlacement(control);
        // Compared as one vector, so a mismatch prints all four edges together.
        EXPECT_EQ(std::vector<LONG>({made.left, made.top, made.right, made.bottom}),
                  std::vector<LONG>({place.left, place.top, place.right, place.bottom}))
            << c.id;
    }
    DestroyWindow(dialog);
}

INSTANTIATE_TEST_SUITE_P(Plugin, DialogResourcesTest, testing::ValuesIn(kDeliverables),
                         [](const auto& info) { return std::string(info.param.name); });
} // namespace
