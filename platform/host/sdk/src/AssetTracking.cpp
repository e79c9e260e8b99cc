/*
 * Gathers the file assets of a set of objects by walking only their real references. First every
 * object reachable that way has its A_WORK1 mark cleared. Then EnumAuxFiles runs with
 * FILE_ENUM_CHECK_AWORK1, so each object marked during the walk is enumerated once. TrackedAssets
 * records every asset with whether its full path was found, and VisitAssetAccessors passes each
 * declared accessor to a callback instead.
 */
#include <hostcore/AssetTracking.h>

#include <unordered_set>

using MaxSDK::AssetManagement::AssetUser;
using MaxSDK::AssetManagement::IAssetAccessor;

namespace HostCore {
namespace {
// Clears the visited mark of the objects and of everything they really reference.
void ClearVisited(const std::vector<ReferenceTarget*>& objects)
{
    std::vector<ReferenceTarget*> pending(objects.begin(), objects.end());
    std::unordered_set<ReferenceTarget*> seen;
    while (!pending.empty()) {
        ReferenceTarget* object = pending.back();
        pending.pop_back();
        // The seen set stops cycles and shared targets from being visited twice. Null entries are
        // skipped.
        if (!object || !seen.insert(object).second)
            continue;
        object->ClearAFlag(A_WORK1);
        for (int i = 0; i < object->NumRefs(); ++i)
            if (ReferenceTarget* target = object->GetReference(i); target && object->IsRealDependency(target))
                pending.push_back(target);
    }
}

void Walk(const std::vector<ReferenceTarget*>& objects, AssetEnumCallback& callback, DWORD flags)
{
    ClearVisited(objects);
    for (ReferenceTarget* object : objects)
        if (object)
            object->EnumAuxFiles(callback, flags | FILE_ENUM_ALL | FILE_ENUM_CHECK_AWORK1);
}

class Recorder final : public AssetEnumCallback
{
public:
    void RecordAsset(const AssetUser& asset) override
    {
        MSTR path;
        const bool found = asset.GetFullFilePath(path);
        mAssets.push_back({asset, found});
    }
    std::vector<TrackedAsset> mAssets;
};

class AccessorVisitor final : public IEnumAuxAssetsCallback
{
public:
    explicit AccessorVisitor(const std::function<void(IAssetAccessor&)>& visit) : mVisit(visit) {}
    void RecordAsset(const AssetUser&) override {}
    void DeclareAsset(IAssetAccessor& accessor) override { mVisit(accessor); }

private:
    // A reference to the caller's function, so the visitor must not outlive it.
    // VisitAssetAccessors keeps both within one call.
    const std::function<void(IAssetAccessor&)>& mVisit;
};
} // namespace

std::vector<TrackedAsset> TrackedAssets(const std::vector<ReferenceTarget*>& objects, DWORD flags)
{
    Recorder recorder;
    // Any accessor-interface bit from the caller is cleared here. VisitAssetAccessors is the only
    // walk that sets it.
    Walk(objects, recorder, flags & ~FILE_ENUM_ACCESSOR_INTERFACE);
    return recorder.mAssets;
}

void VisitAssetAccessors(const std::vector<ReferenceTarget*>& objects,
                         const std::function<void(IAssetAccessor&)>& visit)
{
    AccessorVisitor visitor(visit);
    Walk(objects, visitor, FILE_ENUM_ACCESSOR_INTERFACE);
}
} // namespace HostCore
