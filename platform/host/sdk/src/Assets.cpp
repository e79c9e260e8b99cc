/*
 * Gives the SDK's asset types their host behaviour. An asset's full path is its file name as
 * stored, and counts as found when that file exists. The asset and path managers are
 * function-local singletons. EnumAuxFiles walks real references, and when asked marks each visited
 * object with A_WORK1 so a marked object is skipped.
 */
#include <hostsdk/Assets.h>
#include <hostsdk/Path.h>
#include <hostsdk/Reference.h>

using MaxSDK::AssetManagement::AssetUser;

namespace MaxSDK {
namespace AssetManagement {
bool AssetUser::GetFullFilePath(MSTR& path) const
{
    path = mFileName;
    return Util::Path(mFileName).Exists();
}

IAssetManager* IAssetManager::GetInstance()
{
    static IAssetManager manager;
    return &manager;
}
} // namespace AssetManagement
} // namespace MaxSDK

IPathConfigMgr* IPathConfigMgr::GetPathConfigMgr()
{
    static IPathConfigMgr manager;
    return &manager;
}

void IPathConfigMgr::RecordInputAsset(const AssetUser& asset, AssetEnumCallback& callback, DWORD flags)
{
    if (asset.GetFileName().isNull())
        return;
    MSTR found;
    // With FILE_ENUM_MISSING_ONLY, only assets whose file does not exist reach the callback.
    // Assets with a null file name never do.
    if ((flags & FILE_ENUM_MISSING_ONLY) && asset.GetFullFilePath(found))
        return;
    callback.RecordAsset(asset);
}

void Animatable::EnumAuxFiles(AssetEnumCallback&, DWORD flags)
{
    if (flags & FILE_ENUM_CHECK_AWORK1)
        SetAFlag(A_WORK1);
}

void ReferenceMaker::EnumAuxFiles(AssetEnumCallback& callback, DWORD flags)
{
    // The mark is set before the references are followed, so a cycle that leads back here stops at
    // this test.
    if ((flags & FILE_ENUM_CHECK_AWORK1) && TestAFlag(A_WORK1))
        return;
    Animatable::EnumAuxFiles(callback, flags);
    // Weak references are not followed: they may lead back here, and their targets belong to others.
    for (int i = 0; i < NumRefs(); ++i) {
        ReferenceTarget* target = GetReference(i);
        if (target && IsRealDependency(target)) {
            ReferenceTarget::InUse keep(target);
            target->EnumAuxFiles(callback, flags);
        }
    }
}
