// Commands for scripts: the foreach blocks that RunScript runs (listed here for help), defaults for
// variables, making the folders a script writes into, copying and changing files as a user would between
// steps, and listing the files a script wrote.
#include "HostApplication.h"

#include <win32/Paths.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>

namespace HostApp {
namespace {
bool OutsideScript(HostApplication& app, const Arguments&)
{
    return app.Fail("foreach and end belong in a script file (-f)");
}

// A host path (backslashes) or a Linux path, as a Linux path.
std::filesystem::path LinuxPath(const std::string& path)
{
    return path.find('\\') != std::string::npos ? Win32::LinuxPathFromWindows(Win32::WideFromUtf8(path))
                                                : path;
}

bool Default(HostApplication& app, const Arguments& a)
{
    std::string unknown, value = "${" + a[0] + "}";
    if (!app.ExpandVariables(value, unknown))
        app.SetVariable(a[0], a[1]);
    return true;
}

bool MakeFolder(HostApplication& app, const Arguments& a)
{
    std::error_code error;
    std::filesystem::create_directories(LinuxPath(a[0]), error);
    if (error)
        return app.Fail("cannot make the folder " + a[0] + ": " + error.message());
    app.Out() << "folder " << a[0] << "\n";
    return true;
}

bool CopyFile(HostApplication& app, const Arguments& a)
{
    std::error_code error;
    std::filesystem::copy_file(LinuxPath(a[0]), LinuxPath(a[1]),
                               std::filesystem::copy_options::overwrite_existing, error);
    if (error)
        return app.Fail("cannot copy " + a[0] + " to " + a[1] + ": " + error.message());
    app.Out() << "copied " << a[0] << " to " << a[1] << "\n";
    return true;
}

// The file as a later save leaves it: its modification time an hour on, so that file times kept in seconds
// see the change however soon it comes.
bool TouchFile(HostApplication& app, const Arguments& a)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path path = LinuxPath(a[0]);
    const fs::file_time_type time = fs::last_write_time(path, error);
    if (!error)
        fs::last_write_time(path, time + std::chrono::hours(1), error);
    if (error)
        return app.Fail("cannot touch " + a[0] + ": " + error.message());
    app.Out() << "touched " << a[0] << "\n";
    return true;
}

// A file a script writes again starts from none (an existing one would make the writer ask first).
bool RemoveFile(HostApplication& app, const Arguments& a)
{
    const std::filesystem::path path = LinuxPath(a[0]);
    std::error_code error;
    if (std::filesystem::is_directory(path, error))
        return app.Fail("not a file: " + a[0]);
    std::filesystem::remove(path, error);
    if (error)
        return app.Fail("cannot remove " + a[0] + ": " + error.message());
    app.Out() << "removed " << a[0] << "\n";
    return true;
}

// Every regular file under the folder, by path, with its size in bytes.
bool ListFiles(HostApplication& app, const Arguments& a)
{
    namespace fs = std::filesystem;
    const fs::path folder = LinuxPath(a[0]);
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
    table.Add({"default", "NAME VALUE", "set a variable unless it is set (as by -D)", 2, 2, Default});
    table.Add(
        {"mkdir", "FOLDER", "make a folder and the folders above it that are missing", 1, 1, MakeFolder});
    table.Add({"copy", "FROM TO", "copy a file, over the file there is", 2, 2, CopyFile});
    table.Add({"touch", "FILE", "change a file's modification time to an hour after it", 1, 1, TouchFile});
    table.Add({"remove", "FILE", "delete a file (one that is not there is fine)", 1, 1, RemoveFile});
    table.Add(
        {"files", "FOLDER", "list the files under a folder with their sizes in bytes", 1, 1, ListFiles});
}
} // namespace HostApp
