/*
 * Creates bitmaps over a storage chosen from their info. Empty sizes, types with no storage size
 * and pixel data above 1 GiB are refused, and live bitmaps are counted. GetFiltered uses a point
 * look-up, or a pyramid filter made on first use and dropped whenever the filter type changes.
 */
#include "BitmapFilters.h"
#include "BitmapStorages.h"

#include <hostsdk/Bitmap.h>

#include <new>

namespace {
constexpr std::size_t kMaxPixelBytes = std::size_t(1) << 30;
std::size_t gLiveBitmaps = 0;
} // namespace

Bitmap::Bitmap(std::unique_ptr<BitmapStorage> storage) : mStorage(std::move(storage)) {}

Bitmap::~Bitmap()
{
    --gLiveBitmaps;
}

void Bitmap::DeleteThis()
{
    delete this;
}

BOOL Bitmap::SetFilter(UINT filterType)
{
    if (filterType != BMM_FILTER_NONE && filterType != BMM_FILTER_SUM && filterType != BMM_FILTER_PYRAMID)
        return FALSE;
    if (filterType != mFilterType)
        mFilter.reset();
    mFilterType = filterType;
    return TRUE;
}

BitmapFilter* Bitmap::Filter()
{
    return mFilter.get();
}

int Bitmap::GetFiltered(float u, float v, float du, float dv, BMM_Color_fl* pixel)
{
    if (!pixel)
        return 0;
    // Both BMM_FILTER_SUM and BMM_FILTER_PYRAMID are served by the same pyramid filter.
    if (mFilterType == BMM_FILTER_NONE)
        return HostSdk::Details::PointLookup(*mStorage, u, v, *pixel);
    if (!mFilter)
        mFilter = std::make_unique<HostSdk::Details::PyramidFilter>();
    return static_cast<HostSdk::Details::PyramidFilter&>(*mFilter).Lookup(*mStorage, u, v, du, dv, *pixel);
}

Bitmap* BitmapManager::Create(BitmapInfo* info)
{
    if (!info || info->Width() == 0 || info->Height() == 0)
        return nullptr;
    const std::size_t bytesPerPixel = HostSdk::Details::StorageBytesPerPixel(info->Type());
    // Example: 20000 x 20000 at 4 bytes per pixel needs 1.6e9 bytes, above the 1073741824 limit,
    // so the answer is null.
    if (bytesPerPixel == 0 ||
        static_cast<std::size_t>(info->Width()) * info->Height() * bytesPerPixel > kMaxPixelBytes)
        return nullptr;
    // A bad_alloc from the bitmap or its storage gives null. The count rises only after success,
    // matching the destructor's decrement.
    try {
        auto* bitmap = new Bitmap(HostSdk::Details::MakeStorage(*info));
        ++gLiveBitmaps;
        return bitmap;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

std::size_t BitmapManager::LiveBitmaps() const
{
    return gLiveBitmaps;
}

namespace {
BitmapManager gManager;
}
BitmapManager* TheManager = &gManager;
