// Commands for scripts: run a script file as the SDK's plug-ins do, and hand a parameter what a file holds
// (a hand-off file a plug-in wrote for a script, say).
#include "HostApplication.h"

#include <hostsdk/MaxScript.h>
#include <win32/Paths.h>

#include <fstream>
#include <iterator>

namespace HostApp {
namespace {
bool FileIn(HostApplication& app, const Arguments& a)
{
    MCHAR error[FILEIN_ERROR_MESSAGE_SIZE];
    if (!filein_script_ex(Win32::WindowsPathFromLinux(a[0]).c_str(), error))
        return app.Fail("script " + a[0] + ": " + Win32::Utf8FromWide(error));
    app.Out() << "ran script " << a[0] << "\n";
    return true;
}

bool SetFromFile(HostApplication& app, const Arguments& a)
{
    std::ifstream file(a[2], std::ios::binary);
    if (!file)
        return app.Fail("cannot read " + a[2]);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Run as set runs, not through Execute: the file's text is a value, never a command's words with
    // variables in them.
    return app.Commands().Find("set")->run(app, {a[0], a[1], text});
}
} // namespace

void AddScriptFileCommands(CommandTable& table)
{
    table.Add(
        {"filein", "FILE", "run a script file of commands as plug-ins do (filein_script_ex)", 1, 1, FileIn});
    table.Add({"set-from-file", "NAME BLOCK.PARAM FILE",
               "set a parameter to the text a file holds (UTF-8), as set does with a word", 3, 3,
               SetFromFile});
}
} // namespace HostApp
