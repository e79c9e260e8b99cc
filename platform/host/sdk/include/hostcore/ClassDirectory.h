#pragma once
// The classes the host can create, for CreateInstance and scene loading: the host's own built-in classes
// (listed from the start) and the classes of loaded plug-in modules, which the host adds after loading a
// module and which go when the module is freed. A class is named by its super class and class id; the
// first one added with a name keeps it. Main thread only.
#include <hostsdk/ClassDesc.h>

#include <string_view>
#include <vector>

namespace HostCore {
// False when a class of that super class and id is listed already, or desc is null.
bool AddClass(ClassDesc* desc);
void RemoveClass(ClassDesc* desc);
// Every listed class, built-in ones first, then in the order added.
std::vector<ClassDesc*> Classes();
ClassDesc* FindClass(SClass_ID superClass, Class_ID classId);
// By class name or internal name (exact), or null.
ClassDesc* FindClassByName(std::wstring_view name);
bool IsBuiltInClass(ClassDesc* desc);
} // namespace HostCore
