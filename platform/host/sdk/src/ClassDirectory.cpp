/*
 * Keeps the process-wide list of class descriptors and looks classes up by their id pair or by
 * name. The built-in classes come first, followed by classes added at run time. The built-ins form
 * a prefix whose length is builtIns, and removal, module forgetting and IsBuiltInClass all use
 * that count, so a built-in entry is never removed.
 */
#include "BuiltInClasses.h"
#include "ModuleUnload.h"

#include <hostcore/ClassDirectory.h>

#include <algorithm>

namespace {
struct Directory
{
    Directory()
    {
        for (ClassDesc* desc : HostSdk::Details::BuiltInClasses())
            classes.push_back(desc);
        // Entries before this index are built-in, and later ones were added.
        builtIns = classes.size();
    }

    std::vector<ClassDesc*> classes;
    std::size_t builtIns = 0;
};

Directory& TheDirectory()
{
    // The directory is created on first use, so the built-ins are in place before any lookup.
    static Directory directory;
    return directory;
}
} // namespace

namespace HostCore {
bool AddClass(ClassDesc* desc)
{
    // Null is refused, as is a class whose super class and class ids are listed already, and in
    // that case the first class stays.
    if (!desc || FindClass(desc->SuperClassID(), desc->ClassID()))
        return false;
    TheDirectory().classes.push_back(desc);
    return true;
}

void RemoveClass(ClassDesc* desc)
{
    Directory& directory = TheDirectory();
    // The search starts after the built-ins, so with 3 built-ins and 2 added classes only indices
    // 3 and 4 are searched.
    auto found = std::find(directory.classes.begin() + static_cast<std::ptrdiff_t>(directory.builtIns),
                           directory.classes.end(), desc);
    if (found != directory.classes.end())
        directory.classes.erase(found);
}

std::vector<ClassDesc*> Classes()
{
    // A copy is returned, so callers may add or remove classes while walking it.
    return TheDirectory().classes;
}

ClassDesc* FindClass(SClass_ID superClass, Class_ID classId)
{
    for (ClassDesc* desc : TheDirectory().classes)
        if (desc->SuperClassID() == superClass && desc->ClassID() == classId)
            return desc;
    return nullptr;
}

ClassDesc* FindClassByName(std::wstring_view name)
{
    for (ClassDesc* desc : TheDirectory().classes) {
        const MCHAR* className = desc->ClassName();
        const MCHAR* internalName = desc->InternalName();
        // Either the display name or the internal name must match exactly, and the first class in
        // list order wins.
        if ((className && name == className) || (internalName && name == internalName))
            return desc;
    }
    return nullptr;
}

bool IsBuiltInClass(ClassDesc* desc)
{
    const Directory& directory = TheDirectory();
    return std::find(directory.classes.begin(),
                     directory.classes.begin() + static_cast<std::ptrdiff_t>(directory.builtIns),
                     desc) != directory.classes.begin() + static_cast<std::ptrdiff_t>(directory.builtIns);
}
} // namespace HostCore

void* CreateInstance(SClass_ID superID, Class_ID classID)
{
    ClassDesc* desc = HostCore::FindClass(superID, classID);
    // Unknown ids give null, and Create is always called with FALSE here.
    return desc ? desc->Create(FALSE) : nullptr;
}

namespace HostSdk::Details {
std::size_t ForgetClassesOf(HMODULE module)
{
    Directory& directory = TheDirectory();
    const auto first = directory.classes.begin() + static_cast<std::ptrdiff_t>(directory.builtIns);
    // remove_if keeps the order of the survivors, and the size of the erased tail is the result.
    const auto kept = std::remove_if(first, directory.classes.end(), [module](ClassDesc* desc) {
        return InModule(desc, module) || CodeInModule(desc, module);
    });
    const auto forgotten = static_cast<std::size_t>(directory.classes.end() - kept);
    directory.classes.erase(kept, directory.classes.end());
    return forgotten;
}
} // namespace HostSdk::Details
