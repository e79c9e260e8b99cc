#pragma once
// Assets: the files a scene uses, by type. An AssetUser names one file; the asset manager hands them out.
// This host keeps no asset table: an asset is its file name and type. Main thread only.
#include <hostsdk/HostText.h>

namespace MaxSDK {
namespace AssetManagement {
enum AssetType { kOtherAsset = 0, kBitmapAsset = 1 };

class AssetUser
{
public:
    AssetUser() = default;
    AssetUser(const MSTR& fileName, AssetType type) : mFileName(fileName), mType(type) {}

    const MSTR& GetFileName() const { return mFileName; }
    // The file name as the host resolves it; false for an empty asset.
    bool GetFullFilePath(MSTR& path) const
    {
        path = mFileName;
        return !mFileName.isNull();
    }
    AssetType GetType() const { return mType; }

    friend bool operator==(const AssetUser& a, const AssetUser& b)
    {
        return a.mFileName == b.mFileName && a.mType == b.mType;
    }
    friend bool operator!=(const AssetUser& a, const AssetUser& b) { return !(a == b); }

private:
    MSTR mFileName;
    AssetType mType = kOtherAsset;
};

class IAssetManager
{
public:
    static IAssetManager* GetInstance();
    AssetUser GetAsset(const MCHAR* fileName, AssetType type) { return AssetUser(MSTR(fileName), type); }
};
} // namespace AssetManagement
} // namespace MaxSDK
