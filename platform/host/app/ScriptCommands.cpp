// Commands for scripts: the foreach blocks that RunScript runs (listed here for help), and listing the
// files a script wrote.
#include "HostApplication.h"

#include <win32/Paths.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace HostApp {
namespace {
bool OutsideScript(HostApplication& app, const Arguments&)
{
    return app.Fail("foreach and end belong in a script file (-f)");
}

// Every regular file under the folder, by path, with its size in bytes.
bool ListFiles(HostApplication& app, const Arguments& a)
{
    namespace fs = std::filesystem;
    const fs::path folder =
        a[0][0] == '\\' ? fs::path(Win32::LinuxPathFromWindows(Win32::WideFromUtf8(a[0]))) : fs::path(a[0]);
    std::error_code error;
    if (!fs::is_directory(folder, error))
        return app.Fail("not a folder: " + a[0]);
    std::vector<std::pair<std::string, std::uintmax_t>> files;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file(error))
            files.emplace_back(fs::relative(it->path(), folder, error).generic_string(),
                               it->file_size(error));
    if (error)
        return app.Fail("cannot list " + a[0] + ": " + error.message());
    std::sort(files.begin(), files.end());
    for (const auto& [path, size] : files)
        app.Out() << "file " << path << " " << size << " bytes\n";
    app.Out() << files.size() << " files in " << a[0] << "\n";
    return true;
}
} // namespace

void AddScriptCommands(CommandTable& table)
{
    table.Add({"foreach", "NAME [OBJECT.]INTERFACE.FUNCTION [ARG...]",
               "in a script: run the lines up to \"end\" once per text of the table the function answers, "
               "with ${NAME} standing for it",
               0, Command::kAny, OutsideScript});
    table.Add({"end", "", "ends a foreach block", 0, 0, OutsideScript});
    table.Add(
        {"files", "FOLDER", "list the files under a folder with their sizes in bytes", 1, 1, ListFiles});
}
} // namespace HostApp
