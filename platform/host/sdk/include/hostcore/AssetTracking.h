#pragma once
// The host's asset tracking: the files the objects use, reached through EnumAuxFiles. Each walk first clears
// the visited mark (A_WORK1) of everything the objects really reference and passes FILE_ENUM_CHECK_AWORK1,
// so that an object shared by several is asked once. Main thread only.
#include <hostsdk/Assets.h>
#include <hostsdk/Reference.h>

#include <functional>
#include <vector>

namespace HostCore {
struct TrackedAsset
{
    MaxSDK::AssetManagement::AssetUser asset;
    bool found = false; // the file exists where its name says
};

// The files the objects record, in the order recorded; flags add to FILE_ENUM_ALL (FILE_ENUM_MISSING_ONLY).
std::vector<TrackedAsset> TrackedAssets(const std::vector<ReferenceTarget*>& objects, DWORD flags = 0);

// Hands every asset accessor the objects declare (FILE_ENUM_ACCESSOR_INTERFACE) to visit; an accessor is
// good only during the call. Assets recorded without an accessor are not visited.
void VisitAssetAccessors(const std::vector<ReferenceTarget*>& objects,
                         const std::function<void(MaxSDK::AssetManagement::IAssetAccessor&)>& visit);
} // namespace HostCore
