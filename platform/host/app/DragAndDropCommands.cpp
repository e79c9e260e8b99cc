// Commands about the host's windows and drops onto them: open a window with a title (the dialog monitors
// hear of it), and drag files from outside the host onto a window and let go, as a user does.
#include "HostApplication.h"
#include "ValueText.h"

#include <hostcore/DragAndDrop.h>
#include <hostcore/Host.h>
#include <win32/Paths.h>
#include <win32/WindowModel.h>
#include <windows.h>

namespace HostApp {
namespace {
std::string HandleText(HWND window)
{
    return Hex(static_cast<ULONG>(reinterpret_cast<ULONG_PTR>(window)));
}

// Names each set bit among copy, move and link joined by "+", so copy and link together give
// "copy+link"; none of these bits gives "none".
std::string EffectText(DWORD effect)
{
    std::string text;
    for (const auto& [bit, name] : {std::pair{DROPEFFECT_COPY, "copy"}, std::pair{DROPEFFECT_MOVE, "move"},
                                    std::pair{DROPEFFECT_LINK, "link"}})
        if (effect & bit)
            text += (text.empty() ? "" : "+") + std::string(name);
    return text.empty() ? "none" : text;
}

bool OpenWindow(HostApplication& app, const Arguments& a)
{
    // The window is kept in the host's list, so drop can find it by title and Close destroys it,
    // and it is reported as activated so the monitors hear of it.
    const HWND window = Win32::CreateTopLevelWindow(Win32::WideFromUtf8(a[0]));
    app.OpenWindows().push_back(window);
    HostCore::ReportWindowActivated(window);
    app.Out() << "window \"" << a[0] << "\" " << HandleText(window) << " opened\n";
    return true;
}

// The last window opened with that title that is still open.
HWND FindWindowByTitle(HostApplication& app, const std::string& title)
{
    const std::wstring wanted = Win32::WideFromUtf8(title);
    for (auto it = app.OpenWindows().rbegin(); it != app.OpenWindows().rend(); ++it) {
        // One extra character for the terminator GetWindowTextW writes; the string is then cut to
        // the count it returns.
        std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(*it)) + 1, L'\0');
        text.resize(
            static_cast<std::size_t>(GetWindowTextW(*it, text.data(), static_cast<int>(text.size()))));
        // Searching from the back makes the newest window win when titles repeat; IsWindow skips
        // handles already destroyed.
        if (IsWindow(*it) && text == wanted)
            return *it;
    }
    return nullptr;
}

bool Drop(HostApplication& app, const Arguments& a)
{
    const HWND window = FindWindowByTitle(app, a[0]);
    if (!window)
        return app.Fail("no window titled " + a[0]);
    std::vector<std::wstring> files;
    // Every word after the title is a Linux path turned into a Windows path; with no files the
    // drag still runs with an empty list.
    for (std::size_t i = 1; i < a.size(); ++i)
        files.push_back(Win32::WindowsPathFromLinux(a[i]));
    const HostCore::DragOutcome outcome = HostCore::DragFilesOnto(window, files);
    // A window that takes no drops, or a drop the target refuses, is reported but is not a
    // failure.
    if (!outcome.handled) {
        app.Out() << "window \"" << a[0] << "\" takes no drops\n";
        return true;
    }
    app.Out() << "drag-enter " << EffectText(outcome.enterEffect) << ", drag-over "
              << EffectText(outcome.overEffect) << ", ";
    if (outcome.dropped)
        app.Out() << "drop " << (SUCCEEDED(outcome.dropResult) ? "handled" : "not handled") << "\n";
    else
        app.Out() << "left without a drop\n";
    return true;
}
} // namespace

void AddDragAndDropCommands(CommandTable& table)
{
    table.Add({"window", "TITLE", "open a window with that title (the dialog monitors hear of it)", 1, 1,
               OpenWindow});
    table.Add({"drop", "TITLE FILE...",
               "drag files onto the window with that title and let go, as a user does from outside the host",
               1, Command::kAny, Drop});
}
} // namespace HostApp
