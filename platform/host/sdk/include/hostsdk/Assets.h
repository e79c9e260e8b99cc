#pragma once
// Assets: the files a scene uses, by type. An AssetUser names one file; the asset manager hands them out.
// This host keeps no asset table: an asset is its file name and type, and a file is found where its name
// says (no search paths).
//
// The host's asset tracking reaches the files of the scene through EnumAuxFiles (<hostsdk/Animatable.h>):
// an object records each file it uses with the callback, or, when asked for accessors, hands the callback
// an IAssetAccessor through which the host reads and changes the object's file. Main thread only.
#include <hostsdk/HostText.h>
#include <hostsdk/MaxTypes.h>

namespace MaxSDK {
namespace AssetManagement {
enum AssetType { kOtherAsset = 0, kBitmapAsset = 1 };

class AssetUser
{
public:
    AssetUser() = default;
    AssetUser(const MSTR& fileName, AssetType type) : mFileName(fileName), mType(type) {}

    const MSTR& GetFileName() const { return mFileName; }
    // The file name as the host resolves it; false when the file cannot be found (or the asset is empty).
    bool GetFullFilePath(MSTR& path) const;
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

// An object's file as the host's asset tracking sees it: read, and pointed at another file.
class IAssetAccessor
{
public:
    virtual ~IAssetAccessor() = default;
    virtual AssetUser GetAsset() const = 0;
    // Points the object at another file; false when it declines.
    virtual bool SetAsset(const AssetUser& asset) = 0;
    // Whether the object reads the file (rather than writes it).
    virtual bool IsInputAsset() const { return true; }
    virtual AssetType GetAssetType() const = 0;
    // What the file is, and who uses it, as the tracking lists them; null for none.
    virtual const MCHAR* GetAssetDesc() const { return nullptr; }
    virtual const MCHAR* GetAssetClientDesc() const { return nullptr; }
    virtual bool IsAssetPathWritable() const { return true; }
};
} // namespace AssetManagement
} // namespace MaxSDK

// Receives the files of EnumAuxFiles.
class AssetEnumCallback
{
public:
    virtual ~AssetEnumCallback() = default;
    virtual void RecordAsset(const MaxSDK::AssetManagement::AssetUser& asset) = 0;
};

// The callback handed over with FILE_ENUM_ACCESSOR_INTERFACE: it also takes accessors. An accessor is
// used only during the call.
class IEnumAuxAssetsCallback : public AssetEnumCallback
{
public:
    virtual void DeclareAsset(MaxSDK::AssetManagement::IAssetAccessor& accessor) = 0;
};

// The host's path configuration.
class IPathConfigMgr
{
public:
    static IPathConfigMgr* GetPathConfigMgr();
    // Records a file the object reads: nothing for an empty asset; with FILE_ENUM_MISSING_ONLY in flags only
    // when the file cannot be found.
    void RecordInputAsset(const MaxSDK::AssetManagement::AssetUser& asset, AssetEnumCallback& callback,
                          DWORD flags);
};
