// Commands that create, list and delete the scene's named objects.
#include "HostApplication.h"
#include "ValueText.h"

#include <hostcore/ClassDirectory.h>
#include <hostsdk/CoreInterface.h>
#include <hostsdk/MtlBase.h>
#include <win32/Paths.h>

namespace HostApp {
namespace {
bool Create(HostApplication& app, const Arguments& a)
{
    const std::string& className = a[0];
    ClassDesc* desc = HostCore::FindClassByName(Win32::WideFromUtf8(className));
    if (!desc)
        return app.Fail("no class named " + className);
    if (desc->SuperClassID() == GUP_CLASS_ID) {
        app.CreateUtility(desc);
        return true;
    }
    if (!desc->OkToCreate(GetCOREInterface()))
        return app.Fail(className + " may not be created now");
    auto* object = static_cast<Animatable*>(desc->Create(FALSE));
    if (!object) {
        app.Out() << className << " was not created\n";
        return true; // the class offers no object: nothing failed in the host
    }
    auto* target = dynamic_cast<ReferenceTarget*>(object);
    if (!target) {
        object->DeleteThis();
        return app.Fail(className + " makes objects the scene cannot hold");
    }
    const std::wstring name = a.size() > 1 ? Win32::WideFromUtf8(a[1]) : app.DefaultObjectName(desc);
    if (auto* named = dynamic_cast<MtlBase*>(target))
        named->SetName(MSTR(name));
    if (!app.Scene().Add(name, target)) {
        target->MaybeAutoDelete();
        return app.Fail("an object named " + Win32::Utf8FromWide(name) + " exists");
    }
    app.Out() << "created " << className << " \"" << Win32::Utf8FromWide(name)
              << "\" handle=" << Animatable::GetHandleByAnim(target) << "\n";
    return true;
}

bool Delete(HostApplication& app, const Arguments& a)
{
    if (!app.Scene().Remove(Win32::WideFromUtf8(a[0])))
        return app.Fail("no object named " + a[0]);
    app.Out() << "deleted " << a[0] << "\n";
    return true;
}

bool ListObjects(HostApplication& app, const Arguments&)
{
    for (const std::wstring& name : app.Scene().Names()) {
        ReferenceTarget* object = app.Scene().Find(name);
        MSTR className;
        object->GetClassName(className);
        app.Out() << "object \"" << Win32::Utf8FromWide(name) << "\" class=\""
                  << Win32::Utf8FromWide(className.data()) << "\" super=" << Hex(object->SuperClassID())
                  << " handle=" << Animatable::GetHandleByAnim(object) << "\n";
    }
    return true;
}
} // namespace

void AddObjectCommands(CommandTable& table)
{
    table.Add(
        {"create", "CLASS [NAME]", "create an object of a class and name it in the scene", 1, 2, Create});
    table.Add({"delete", "NAME", "delete a named object (the scene lets it go)", 1, 1, Delete});
    table.Add({"objects", "", "list the scene's named objects", 0, 0, ListObjects});
}
} // namespace HostApp
