#pragma once
// What the scene saver and loader share: the words and class records of the scene file's layout
// (<hostcore/SceneFile.h>).
#include "ChunkBytes.h"

#include <hostsdk/ClassDesc.h>
#include <hostsdk/MaxTypes.h>

#include <cstddef>
#include <string>

namespace HostSdk::Details {
constexpr std::size_t kClassRecordBytes = 12;

struct ClassRecord
{
    SClass_ID superClass = 0;
    Class_ID classId;
};

// "(0x50fea622, 0x964a50ea)" or the class name when known.
std::string DescribeClass(const ClassRecord& record);
} // namespace HostSdk::Details
