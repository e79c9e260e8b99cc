// Commands of the host's asset tracking: the files the scene's objects use, and pointing them elsewhere.
#include "HostApplication.h"

#include <hostcore/AssetTracking.h>
#include <win32/Paths.h>

namespace HostApp {
namespace {
using MaxSDK::AssetManagement::AssetUser;
using MaxSDK::AssetManagement::IAssetAccessor;

// A null host string prints as empty instead of being converted.
std::string Text(const MCHAR* text)
{
    return text ? Win32::Utf8FromWide(text) : std::string();
}

// The named object, or every named object of the scene.
bool Objects(HostApplication& app, const Arguments& a, std::vector<ReferenceTarget*>& objects)
{
    // With no arguments, every name in the scene contributes the object Find returns for it; with
    // a name, an unknown object is reported through app.Fail.
    if (a.empty()) {
        for (const std::wstring& name : app.Scene().Names())
            objects.push_back(app.Scene().Find(name));
        return true;
    }
    ReferenceTarget* object = app.Scene().Find(Win32::WideFromUtf8(a[0]));
    if (!object)
        return app.Fail("no object named " + a[0]);
    objects.push_back(object);
    return true;
}

bool Assets(HostApplication& app, const Arguments& a)
{
    std::vector<ReferenceTarget*> objects;
    if (!Objects(app, a, objects))
        return false;
    // Tracked assets are printed first, with whether each file was found. The accessors that can
    // read or change those files are printed after them.
    for (const HostCore::TrackedAsset& tracked : HostCore::TrackedAssets(objects))
        app.Out() << "file \"" << Text(tracked.asset.GetFileName().data())
                  << "\" type=" << tracked.asset.GetType() << (tracked.found ? " found" : " missing") << "\n";
    HostCore::VisitAssetAccessors(objects, [&](IAssetAccessor& accessor) {
        app.Out() << "accessor \"" << Text(accessor.GetAsset().GetFileName().data())
                  << "\" type=" << accessor.GetAssetType() << " input=" << accessor.IsInputAsset()
                  << " writable=" << accessor.IsAssetPathWritable() << " description=\""
                  << Text(accessor.GetAssetDesc()) << "\" client=\"" << Text(accessor.GetAssetClientDesc())
                  << "\"\n";
    });
    return true;
}

// Every accessor whose file is FROM (as the host writes paths) is pointed at TO.
bool Repath(HostApplication& app, const Arguments& a)
{
    // Both paths are converted to Windows form first, because accessor file names are compared to
    // from exactly.
    const MSTR from(Win32::WindowsPathFromLinux(a[0]));
    const MSTR to(Win32::WindowsPathFromLinux(a[1]));
    std::vector<ReferenceTarget*> objects;
    // Repath always covers the whole scene; with no arguments Objects cannot fail.
    Objects(app, {}, objects);
    int changed = 0, declined = 0;
    HostCore::VisitAssetAccessors(objects, [&](IAssetAccessor& accessor) {
        const AssetUser asset = accessor.GetAsset();
        if (asset.GetFileName() != from)
            return;
        // The asset's type is kept and only its file changes. A read-only path or a refused
        // SetAsset counts as declined.
        if (accessor.IsAssetPathWritable() && accessor.SetAsset(AssetUser(to, asset.GetType())))
            ++changed;
        else
            ++declined;
    });
    app.Out() << "repathed " << changed << " assets"
              << (declined ? ", " + std::to_string(declined) + " declined" : "") << "\n";
    // Success means nothing was declined, so a path that matched no accessor also succeeds.
    return declined == 0;
}
} // namespace

void AddAssetCommands(CommandTable& table)
{
    // The two numbers are the least and most argument counts. Repath's 2, 2 guarantees that a[0]
    // and a[1] exist.
    table.Add({"assets", "[NAME]", "list the files the scene (or one object) uses, and their accessors", 0, 1,
               Assets});
    table.Add({"repath", "FROM TO", "point every asset accessor on file FROM at file TO", 2, 2, Repath});
}
} // namespace HostApp
