#pragma once
// Bitmaps: BitmapInfo describes one (storage type, size, gamma, file name), the bitmap manager TheManager
// makes it, and its storage holds the pixels in the storage type's own layout. Pixels go in and out of
// every storage as 16-bit (BMM_Color_64) or float (BMM_Color_fl) colours; a storage also exposes its pixel
// memory (GetStoragePtr) unless the host switched that off (<hostcore/Bitmaps.h>). The manager refuses an
// unknown storage type, a size of 0 or one past 1 GiB of pixels (Create answers null). A bitmap is deleted
// with DeleteThis. A bitmap may keep filter data for filtered look-ups; it is rebuilt when the filter was
// marked dirty (BitmapFilter::MakeDirty), not when pixels change. Bitmaps are written to image files by
// the extension of the info's name (.png, .jpg/.jpeg, .bmp). Main thread only.
#include <hostsdk/Assets.h>
#include <hostsdk/HostText.h>
#include <win32/WinTypes.h>

#include <cstddef>
#include <memory>
#include <string>

// Storage types a bitmap can be made with: one channel of 8 or 16 bits or a float; RGB of 5 bits with one
// alpha bit in 16 bits per pixel; RGBA of 8 or 16 bits or floats; one float channel (kept as the float
// grey storage keeps it).
constexpr int BMM_NO_TYPE = 0;
constexpr int BMM_GRAY_8 = 3;
constexpr int BMM_GRAY_16 = 4;
constexpr int BMM_TRUE_16 = 5;
constexpr int BMM_TRUE_32 = 6;
constexpr int BMM_TRUE_64 = 7;
constexpr int BMM_FLOAT_RGBA_32 = 17;
constexpr int BMM_FLOAT_GRAY_32 = 18;
constexpr int BMM_FLOAT_A_32 = 20;
// Layouts the four-channel storages expose their colour memory in: three channels per pixel (8 bits,
// 16 bits or floats), red first; their alpha is kept apart and not exposed.
constexpr int BMM_TRUE_24 = 8;
constexpr int BMM_TRUE_48 = 9;
constexpr int BMM_FLOAT_RGB_32 = 19;

// Custom flags of a BitmapInfo.
constexpr DWORD BMM_CUSTOM_GAMMA = 0x10;

// Filters of filtered look-ups.
constexpr UINT BMM_FILTER_NONE = 0;
constexpr UINT BMM_FILTER_SUM = 1;
constexpr UINT BMM_FILTER_PYRAMID = 2;

// Results of the bitmap output calls.
using BMMRES = unsigned short;
constexpr BMMRES BMMRES_SUCCESS = 0;
constexpr BMMRES BMMRES_INVALIDFORMAT = 1;
constexpr BMMRES BMMRES_IOERROR = 2;
constexpr BMMRES BMMRES_NOTOPEN = 3;
constexpr BMMRES BMMRES_INTERNALERROR = 4;

// The frame of a single-frame output, and how Close ends an output.
constexpr DWORD BMM_SINGLEFRAME = 0xFFE17B80; // -2000000
constexpr int BMM_CLOSE_COMPLETE = 0;
constexpr int BMM_CLOSE_ABORT = 1;

struct BMM_Color_64
{
    WORD r = 0, g = 0, b = 0, a = 0;
};

struct BMM_Color_fl
{
    float r = 0, g = 0, b = 0, a = 0;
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
    // The file the bitmap is read from or written to (a Windows path), or empty.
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

// The pixels of one bitmap. Colours convert as the host converts them: 8-bit channels widen to 16 bits
// by repeating the byte (0xAB gives 0xABAB) and narrow by keeping the high byte; floats map [0, 1] onto
// the integer range, rounded, and are clamped (NaN gives 0); 5-bit channels keep the top 5 bits of 16. A
// one-channel storage takes the mean of red, green and blue and reads back grey with full alpha; a
// storage without alpha reads full alpha. A new storage holds black with alpha 0.
class BitmapStorage
{
public:
    BitmapStorage(const BitmapStorage&) = delete;
    BitmapStorage& operator=(const BitmapStorage&) = delete;
    virtual ~BitmapStorage() = default;

    int Type() const { return bi.Type(); }
    int Width() const { return bi.Width(); }
    int Height() const { return bi.Height(); }
    // count pixels of row y (0 is the top row) from x on; 0 (nothing moved) when they pass the row.
    virtual int GetPixels(int x, int y, int count, BMM_Color_64* pixels) = 0;
    virtual int PutPixels(int x, int y, int count, const BMM_Color_64* pixels) = 0;
    virtual int GetPixels(int x, int y, int count, BMM_Color_fl* pixels) = 0;
    virtual int PutPixels(int x, int y, int count, const BMM_Color_fl* pixels) = 0;
    // The pixel memory, rows from the top without padding, in the layout *type names (the storage type
    // itself, or BMM_TRUE_24, BMM_TRUE_48 or BMM_FLOAT_RGB_32 for the colour of the four-channel types).
    // Null, with BMM_NO_TYPE, while the host does not expose storage memory.
    virtual void* GetStoragePtr(int* type) = 0;

    BitmapInfo bi;

protected:
    explicit BitmapStorage(const BitmapInfo& info) : bi(info) {}
    bool InRow(int x, int y, int count) const
    {
        return x >= 0 && y >= 0 && count >= 0 && y < Height() && x <= Width() && count <= Width() - x;
    }
};

// The filter data of a bitmap.
class BitmapFilter
{
public:
    BitmapFilter(const BitmapFilter&) = delete;
    BitmapFilter& operator=(const BitmapFilter&) = delete;
    virtual ~BitmapFilter() = default;
    // The pixels changed: the data is rebuilt at the next filtered look-up.
    virtual void MakeDirty() = 0;

protected:
    BitmapFilter() = default;
};

class Bitmap
{
public:
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    int Width() { return mStorage->Width(); }
    int Height() { return mStorage->Height(); }
    BitmapStorage* Storage() { return mStorage.get(); }
    int GetPixels(int x, int y, int count, BMM_Color_64* pixels)
    {
        return mStorage->GetPixels(x, y, count, pixels);
    }
    int PutPixels(int x, int y, int count, const BMM_Color_64* pixels)
    {
        return mStorage->PutPixels(x, y, count, pixels);
    }
    int GetPixels(int x, int y, int count, BMM_Color_fl* pixels)
    {
        return mStorage->GetPixels(x, y, count, pixels);
    }
    int PutPixels(int x, int y, int count, const BMM_Color_fl* pixels)
    {
        return mStorage->PutPixels(x, y, count, pixels);
    }

    // Filtered look-ups: BMM_FILTER_NONE (point look-ups), BMM_FILTER_SUM or BMM_FILTER_PYRAMID (both
    // served by a pyramid of box-filtered levels). FALSE for another type.
    BOOL SetFilter(UINT filterType);
    UINT FilterType() const { return mFilterType; }
    // The filter data, or null while there is none (no filter, or no look-up made yet).
    BitmapFilter* Filter();
    // The colour of the area of width du and height dv around (u, v), in units of the bitmap's width and
    // height with v = 0 at the top row; the bitmap repeats outside [0, 1). 1 when a colour was given.
    int GetFiltered(float u, float v, float du, float dv, BMM_Color_fl* pixel);

    // Writing the bitmap to the file the info names; the image format follows the name's extension.
    // OpenOutput checks the extension, Write writes the file (replacing one that exists), Close ends the
    // output. Colours are written as stored, without alpha and without applying the info's gamma: 16 bits
    // per channel for storages deeper than 8 bits where the format holds them (PNG), 8 bits otherwise.
    BMMRES OpenOutput(BitmapInfo* info);
    BMMRES Write(BitmapInfo* info, DWORD frame = BMM_SINGLEFRAME);
    BMMRES Close(BitmapInfo* info, int flag = BMM_CLOSE_COMPLETE);

    void DeleteThis();

private:
    friend class BitmapManager;
    explicit Bitmap(std::unique_ptr<BitmapStorage> storage);
    ~Bitmap();

    std::unique_ptr<BitmapStorage> mStorage;
    UINT mFilterType = BMM_FILTER_NONE;
    std::unique_ptr<BitmapFilter> mFilter;
    std::wstring mOpenOutput; // the name of the open output, or empty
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

// Whether the file (a Windows path) exists and is not a folder.
BOOL BMMIsFile(const MCHAR* name);
