// Commands that create, list and delete the scene's named objects.
#include "HostApplication.h"
#include "ValueText.h"

#include <hostcore/ClassDirectory.h>
#include <hostsdk/CoreInterface.h>
#include <hostsdk/MtlBase.h>
#include <win32/Paths.h>

namespace HostApp {
namespace {
// Finds the class by name. Utilities go to the application, and other classes are created, checked
// to be a ReferenceTarget, named and added to the scene.
bool Create(HostApplication& app, const Arguments& a)
{
    const std::string& className = a[0];
    ClassDesc* desc = HostCore::FindClassByName(Win32::WideFromUtf8(className));
    if (!desc)
        return app.Fail("no class named " + className);
    // A utility is handed to the application and never enters the scene, so it gets no name and no
    // handle line.
    if (desc->SuperClassID() == GUP_CLASS_ID) {
        app.CreateUtility(desc);
        return true;
    }
    // The class is asked before anything is made, so a refusal creates nothing.
    if (!desc->OkToCreate(GetCOREInterface()))
        return app.Fail(className + " may not be created now");
    auto* object = static_cast<Animatable*>(desc->Create(FALSE));
    if (!object) {
        app.Out() << className << " was not created\n";
        return true; // the class offers no object: nothing failed in the host
    }
    auto* target = dynamic_cast<ReferenceTarget*>(object);
    if (!target) {
        // An object the scene cannot hold is deleted at once, before the failure is reported.
        object->DeleteThis();
        return app.Fail(className + " makes objects the scene cannot hold");
    }
    // Without a second argument the application picks the name from the class.
    const std::wstring name = a.size() > 1 ? Win32::WideFromUtf8(a[1]) : app.DefaultObjectName(desc);
    // Only MtlBase objects carry a name of their own. Here it is set before Add, while Clone sets
    // it only after Add succeeds.
    if (auto* named = dynamic_cast<MtlBase*>(target))
        named->SetName(MSTR(name));
    // Add answers false when the name is taken. MaybeAutoDelete then lets the new object go.
    if (!app.Scene().Add(name, target)) {
        target->MaybeAutoDelete();
        return app.Fail("an object named " + Win32::Utf8FromWide(name) + " exists");
    }
    app.Out() << "created " << className << " \"" << Win32::Utf8FromWide(name)
              << "\" handle=" << Animatable::GetHandleByAnim(target) << "\n";
    return true;
}

// Clones the object as the material editor copies a map: everything it references is cloned once.
bool Clone(HostApplication& app, const Arguments& a)
{
    ReferenceTarget* object = app.Scene().Find(Win32::WideFromUtf8(a[0]));
    if (!object)
        return app.Fail("no object named " + a[0]);
    // Null from CloneRefHierarchy means the object could not be cloned, and the scene is left
    // unchanged.
    ReferenceTarget* copy = CloneRefHierarchy(object);
    if (!copy)
        return app.Fail(a[0] + " cannot be cloned");
    // A copy that already has a scene name is reported under that name and not added a second
    // time.
    const std::wstring known = app.Scene().NameOf(copy);
    if (!known.empty()) { // some classes hand back the clone they made before
        app.Out() << "clone of " << a[0] << " is \"" << Win32::Utf8FromWide(known) << "\" (made before)\n";
        return true;
    }
    // Name order: the given name, then the class's default name, then the source name plus " copy"
    // when the class is not found, so "Noise" gives "Noise copy".
    ClassDesc* desc = HostCore::FindClass(copy->SuperClassID(), copy->ClassID());
    const std::wstring name = a.size() > 1 ? Win32::WideFromUtf8(a[1])
                              : desc       ? app.DefaultObjectName(desc)
                                           : Win32::WideFromUtf8(a[0]) + L" copy";
    if (!app.Scene().Add(name, copy)) {
        copy->MaybeAutoDelete();
        return app.Fail("an object named " + Win32::Utf8FromWide(name) + " exists");
    }
    // The name is set only once the copy is in the scene, so a copy rejected by Add keeps whatever
    // name it had.
    if (auto* named = dynamic_cast<MtlBase*>(copy))
        named->SetName(MSTR(name));
    app.Out() << "cloned " << a[0] << " as \"" << Win32::Utf8FromWide(name)
              << "\" handle=" << Animatable::GetHandleByAnim(copy) << "\n";
    return true;
}

bool Delete(HostApplication& app, const Arguments& a)
{
    // Remove answers false only when no object has that name.
    if (!app.Scene().Remove(Win32::WideFromUtf8(a[0])))
        return app.Fail("no object named " + a[0]);
    app.Out() << "deleted " << a[0] << "\n";
    return true;
}

bool ListObjects(HostApplication& app, const Arguments&)
{
    // Names() is walked in the scene's order, and each listed name is looked up again for its
    // object.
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
    table.Add(
        {"clone", "NAME [NEWNAME]", "clone an object with all it references and name the copy", 1, 2, Clone});
    table.Add({"delete", "NAME", "delete a named object (the scene lets it go)", 1, 1, Delete});
    table.Add({"objects", "", "list the scene's named objects", 0, 0, ListObjects});
}
} // namespace HostApp
