// Commands on the Win32 rollups of an object's open panel: list their controls, click a button and choose
// a combo box item by control id, as a user would.
#include "HostApplication.h"
#include "ValueText.h"

#include <hostcore/ParamMaps.h>
#include <win32/Paths.h>
#include <win32/WindowModel.h>

#include <string>

namespace HostApp {
namespace {
std::wstring WindowText(HWND window)
{
    // GetWindowTextLengthW counts characters without the terminator; passing size + 1 lets the
    // copied null land in the string's own terminator slot, so no character is cut.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)), L'\0');
    GetWindowTextW(window, text.data(), static_cast<int>(text.size()) + 1);
    return text;
}

std::wstring ClassName(HWND window)
{
    wchar_t name[64] = L"";
    // Class names longer than 63 characters are cut short; callers compare against short names
    // such as Button and ComboBox.
    GetClassNameW(window, name, 64);
    return name;
}

std::wstring ItemText(HWND combo, LRESULT index)
{
    const LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    // CB_ERR, which is negative, comes back for an index out of range and gives an empty text.
    if (length < 0)
        return std::wstring();
    std::wstring text(static_cast<std::size_t>(length), L'\0');
    // The length excludes the terminator, which CB_GETLBTEXT writes into the string's terminator
    // slot.
    SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    return text;
}

std::string Quoted(const std::wstring& text)
{
    return "\"" + Win32::Utf8FromWide(text) + "\"";
}

// The object's open rollups, or none with the failure printed.
bool Rollups(HostApplication& app, const std::string& name, std::vector<IParamMap2*>& maps)
{
    // The UTF-8 word is converted to wide text for the lookup; an object for which ParamMapsOf
    // returns nothing counts as having no rollup open.
    ReferenceTarget* object = app.Scene().Find(Win32::WideFromUtf8(name));
    if (!object)
        return app.Fail("no object named " + name);
    maps = HostCore::ParamMapsOf(object);
    if (maps.empty())
        return app.Fail(name + " has no rollup open");
    return true;
}

// The control with that id in the object's rollups, of the class named; null with the failure printed.
HWND Control(HostApplication& app, const Arguments& a, const wchar_t* className)
{
    std::vector<IParamMap2*> maps;
    int id = 0;
    if (!Rollups(app, a[0], maps))
        return nullptr;
    // The id is parsed only after the object and its rollups were found, so an unknown object is
    // reported first.
    if (!ParseInt(a[1], id)) {
        app.Fail("not a control id: " + a[1]);
        return nullptr;
    }
    // Rollups are searched in order and the first one with a child of that id decides: a control
    // of the wrong class, or one that does not accept input, fails without later rollups being
    // looked at.
    for (IParamMap2* map : maps)
        if (HWND control = GetDlgItem(map->GetHWnd(), id)) {
            if (ClassName(control) != className) {
                app.Fail("control " + a[1] + " of " + a[0] + " is a " +
                         Win32::Utf8FromWide(ClassName(control)));
                return nullptr;
            }
            if (!Win32::AcceptsInput(control)) {
                app.Fail("control " + a[1] + " of " + a[0] + " is disabled");
                return nullptr;
            }
            return control;
        }
    app.Fail(a[0] + " has no control " + a[1] + " in its rollups");
    return nullptr;
}

bool ListControls(HostApplication& app, const Arguments& a)
{
    std::vector<IParamMap2*> maps;
    if (!Rollups(app, a[0], maps))
        return false;
    for (IParamMap2* map : maps) {
        app.Out() << "rollup " << Quoted(HostCore::ParamMapTitle(map)) << "\n";
        for (HWND control : Win32::ChildWindows(map->GetHWnd())) {
            const std::wstring className = ClassName(control);
            // Each child prints as id, class, quoted text and a disabled mark; a combo box adds
            // its items and the selected index, or none when CB_GETCURSEL gives CB_ERR.
            app.Out() << "  " << GetDlgCtrlID(control) << " " << Win32::Utf8FromWide(className) << " "
                      << Quoted(WindowText(control)) << (IsWindowEnabled(control) ? "" : " disabled");
            if (className == L"ComboBox") {
                app.Out() << " items=[";
                const LRESULT count = SendMessageW(control, CB_GETCOUNT, 0, 0);
                for (LRESULT i = 0; i < count; ++i)
                    app.Out() << (i ? ", " : "") << Quoted(ItemText(control, i));
                const LRESULT selected = SendMessageW(control, CB_GETCURSEL, 0, 0);
                app.Out() << "] selected="
                          << (selected == CB_ERR ? std::string("none") : "#" + std::to_string(selected));
            }
            app.Out() << "\n";
        }
    }
    return true;
}

bool Click(HostApplication& app, const Arguments& a)
{
    HWND button = Control(app, a, L"Button");
    if (!button)
        return false;
    // The line is written before the click, so it comes ahead of any output or prompts that the
    // click leads to.
    app.Out() << "clicked " << a[1] << " " << Quoted(WindowText(button)) << " of " << a[0] << "\n";
    try {
        // SendMessageW runs the dialog procedure before it returns; an exception that escapes it
        // is caught here and turned into a failure.
        SendMessageW(button, BM_CLICK, 0, 0);
    } catch (...) {
        return app.Fail("a dialog procedure let an exception out");
    }
    return true;
}

bool Choose(HostApplication& app, const Arguments& a)
{
    HWND combo = Control(app, a, L"ComboBox");
    if (!combo)
        return false;
    const std::string& item = a[2];
    LRESULT index = CB_ERR;
    int n = 0;
    const LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
    // "#N" picks by position only when N is a number within range: with three items "#1" picks
    // index 1, while "#5" falls through to matching the text "#5".
    if (item.size() > 1 && item[0] == '#' && ParseInt(item.substr(1), n) && n >= 0 && n < count)
        index = n;
    // Text matching takes the first item equal to the whole word.
    for (LRESULT i = 0; i < count && index == CB_ERR; ++i)
        if (ItemText(combo, i) == Win32::WideFromUtf8(item))
            index = i;
    if (index == CB_ERR)
        return app.Fail("control " + a[1] + " of " + a[0] + " lists no item " + item);
    app.Out() << "chose " << Quoted(ItemText(combo, index)) << " (#" << index << ") in " << a[1] << " of "
              << a[0] << "\n";
    try {
        // The index was checked against count, so the narrowing to int keeps its value; exceptions
        // from the dialog procedure become a failure, as in Click.
        Win32::ChooseComboItem(combo, static_cast<int>(index));
    } catch (...) {
        return app.Fail("a dialog procedure let an exception out");
    }
    return true;
}
} // namespace

void AddRollupCommands(CommandTable& table)
{
    table.Add({"controls", "NAME",
               "list the controls of the object's open Win32 rollups: id, class, text, state", 1, 1,
               ListControls});
    table.Add({"click", "NAME ID", "click the button with that control id in the object's open rollups", 2, 2,
               Click});
    table.Add(
        {"choose", "NAME ID ITEM",
         "choose an item (its text, or #N for the N-th from 0) of the combo box with that control id in the "
         "object's open rollups",
         3, 3, Choose});
}
} // namespace HostApp
