// Commands that write and read scene files (see SceneFile.h).
#include "HostApplication.h"
#include "SceneFile.h"

namespace HostApp {
namespace {
bool Save(HostApplication& app, const Arguments& a)
{
    std::string error;
    if (!SaveScene(a[0], app.Classes(), error))
        return app.Fail(error);
    app.Out() << "saved scene " << a[0] << "\n";
    return true;
}

bool Load(HostApplication& app, const Arguments& a)
{
    app.Scene().Clear();
    std::vector<std::string> warnings;
    std::string error;
    const bool ok = LoadScene(a[0], app.Classes(), warnings, error);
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
    table.Add(
        {"save", "PATH", "write the scene file (class data of the classes that keep some)", 1, 1, Save});
    table.Add({"load", "PATH", "read a scene file, replacing the scene", 1, 1, Load});
}
} // namespace HostApp
