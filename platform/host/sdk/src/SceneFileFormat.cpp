/*
 * Turns a class record into text for messages: the registered class's name in UTF-8 when a
 * matching class is found, otherwise its two class id words in hex.
 */
#include "SceneFileFormat.h"

#include <hostcore/ClassDirectory.h>
#include <win32/Paths.h>

#include <cstdio>

namespace HostSdk::Details {
std::string DescribeClass(const ClassRecord& record)
{
    if (ClassDesc* desc = HostCore::FindClass(record.superClass, record.classId))
        if (const MCHAR* name = desc->ClassName())
            return Win32::Utf8FromWide(name);
    char text[64];
    std::snprintf(text, sizeof text, "(0x%08x, 0x%08x)", record.classId.PartA(), record.classId.PartB());
    return text;
}
} // namespace HostSdk::Details
