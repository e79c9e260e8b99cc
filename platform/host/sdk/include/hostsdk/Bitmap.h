#pragma once
// Bitmaps: BitmapInfo describes one (storage type, size, gamma, name), the bitmap manager TheManager makes
// it, and its storage holds the pixels. Every storage type keeps 16-bit RGBA pixels for now; pixels go in
// and out as BMM_Color_64. The manager refuses a size of 0 or one past 1 GiB of pixels (Create answers
// null). A bitmap is deleted with DeleteThis. Main thread only.
#include <hostsdk/Assets.h>
#include <hostsdk/HostText.h>
#include <win32/WinTypes.h>

#include <cstddef>
#include <vector>

// Storage types.
constexpr int BMM_NO_TYPE = 0;
constexpr int BMM_GRAY_8 = 3;
constexpr int BMM_GRAY_16 = 4;
constexpr int BMM_TRUE_16 = 5;
constexpr int BMM_TRUE_32 = 6;
constexpr int BMM_TRUE_64 = 7;
constexpr int BMM_FLOAT_RGBA_32 = 17;
constexpr int BMM_FLOAT_GRAY_32 = 18;
constexpr int BMM_FLOAT_A_32 = 20;

// Custom flags of a BitmapInfo.
constexpr DWORD BMM_CUSTOM_GAMMA = 0x10;

struct BMM_Color_64
{
    WORD r = 0, g = 0, b = 0, a = 0;
};

class BitmapInfo
{
public:
    int Type() const { return mType; }
    void SetType(int type) { mType = type; }
    WORD Width() const { return mWidth; }
    WORD Height() const { return mHeight; }
    void SetWidth(WORD width) { mWidth = width; }
    void SetHeight(WORD height) { mHeight = height; }
    DWORD Flags() const { return mFlags; }
    void SetFlags(DWORD flags) { mFlags |= flags; }
    void ResetFlags(DWORD flags) { mFlags &= ~flags; }
    float Gamma() const { return mGamma; }
    void SetGamma(float gamma) { mGamma = gamma; }
    DWORD GetCustomFlag() const { return mCustomFlags; }
    void SetCustomFlag(DWORD flags) { mCustomFlags = flags; }
    float GetCustomGamma() const { return mCustomGamma; }
    void SetCustomGamma(float gamma) { mCustomGamma = gamma; }
    const MCHAR* Name() const { return mName.data(); }
    void SetName(const MCHAR* name) { mName = MSTR(name); }
    const MaxSDK::AssetManagement::AssetUser& GetAsset() const { return mAsset; }
    void SetAsset(const MaxSDK::AssetManagement::AssetUser& asset) { mAsset = asset; }

private:
    int mType = BMM_NO_TYPE;
    WORD mWidth = 0, mHeight = 0;
    DWORD mFlags = 0;
    float mGamma = 1.0f;
    DWORD mCustomFlags = 0;
    float mCustomGamma = 1.0f;
    MSTR mName;
    MaxSDK::AssetManagement::AssetUser mAsset;
};

class BitmapStorage
{
public:
    explicit BitmapStorage(const BitmapInfo& info);
    BitmapStorage(const BitmapStorage&) = delete;
    BitmapStorage& operator=(const BitmapStorage&) = delete;
    virtual ~BitmapStorage() = default;

    int Type() const { return bi.Type(); }
    int Width() const { return bi.Width(); }
    int Height() const { return bi.Height(); }
    // count pixels of row y from x on; 0 (nothing moved) when they pass the row.
    virtual int GetPixels(int x, int y, int count, BMM_Color_64* pixels);
    virtual int PutPixels(int x, int y, int count, const BMM_Color_64* pixels);

    BitmapInfo bi;

private:
    bool InRow(int x, int y, int count) const;
    std::vector<BMM_Color_64> mPixels;
};

class Bitmap
{
public:
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    int Width() { return mStorage.Width(); }
    int Height() { return mStorage.Height(); }
    BitmapStorage* Storage() { return &mStorage; }
    int GetPixels(int x, int y, int count, BMM_Color_64* pixels)
    {
        return mStorage.GetPixels(x, y, count, pixels);
    }
    int PutPixels(int x, int y, int count, const BMM_Color_64* pixels)
    {
        return mStorage.PutPixels(x, y, count, pixels);
    }
    void DeleteThis();

private:
    friend class BitmapManager;
    explicit Bitmap(const BitmapInfo& info) : mStorage(info) {}
    ~Bitmap();

    BitmapStorage mStorage;
};

class BitmapManager
{
public:
    // A new bitmap as the info describes, or null when it cannot be made. The info is not changed.
    Bitmap* Create(BitmapInfo* info);
    // Bitmaps made and not deleted.
    std::size_t LiveBitmaps() const;
};

extern BitmapManager* TheManager;
