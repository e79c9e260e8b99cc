// Commands that write and read scene files (see <hostcore/SceneFile.h>).
#include "HostApplication.h"

#include <hostcore/SceneFile.h>

namespace HostApp {
namespace {
bool Save(HostApplication& app, const Arguments& a)
{
    std::string error;
    // HostCore's SaveSceneFile gets the whole scene, and its error text becomes the failure
    // message.
    if (!HostCore::SaveSceneFile(a[0], app.Scene(), error))
        return app.Fail(error);
    app.Out() << "saved scene " << a[0] << "\n";
    return true;
}

bool Load(HostApplication& app, const Arguments& a)
{
    std::vector<std::string> warnings;
    std::string error;
    const bool ok = HostCore::LoadSceneFile(a[0], app.Scene(), warnings, error);
    // Warnings are printed even when the load fails, ahead of the failure message.
    for (const std::string& warning : warnings)
        app.Out() << "warning: " << warning << "\n";
    if (!ok)
        return app.Fail(error);
    app.Out() << "loaded scene " << a[0] << "\n";
    return true;
}
} // namespace

void AddSceneFileCommands(CommandTable& table)
{
    table.Add({"save", "PATH", "write the scene file: class data, the named objects and all they reference",
               1, 1, Save});
    table.Add({"load", "PATH", "open a scene file in place of the scene (a damaged file changes nothing)", 1,
               1, Load});
}
} // namespace HostApp
