#include <hostsdk/Bitmap.h>

#include <new>

namespace {
constexpr std::size_t kMaxPixelBytes = std::size_t(1) << 30;
std::size_t gLiveBitmaps = 0;

bool KnownType(int type)
{
    switch (type) {
    case BMM_GRAY_8:
    case BMM_GRAY_16:
    case BMM_TRUE_16:
    case BMM_TRUE_32:
    case BMM_TRUE_64:
    case BMM_FLOAT_RGBA_32:
    case BMM_FLOAT_GRAY_32:
    case BMM_FLOAT_A_32: return true;
    default: return false;
    }
}
} // namespace

BitmapStorage::BitmapStorage(const BitmapInfo& info)
    : bi(info), mPixels(static_cast<std::size_t>(info.Width()) * info.Height())
{
}

bool BitmapStorage::InRow(int x, int y, int count) const
{
    return x >= 0 && y >= 0 && count >= 0 && y < Height() && x <= Width() && count <= Width() - x;
}

int BitmapStorage::GetPixels(int x, int y, int count, BMM_Color_64* pixels)
{
    if (!pixels || !InRow(x, y, count))
        return 0;
    const BMM_Color_64* row = &mPixels[static_cast<std::size_t>(y) * Width() + x];
    std::copy(row, row + count, pixels);
    return 1;
}

int BitmapStorage::PutPixels(int x, int y, int count, const BMM_Color_64* pixels)
{
    if (!pixels || !InRow(x, y, count))
        return 0;
    std::copy(pixels, pixels + count, &mPixels[static_cast<std::size_t>(y) * Width() + x]);
    return 1;
}

Bitmap::~Bitmap()
{
    --gLiveBitmaps;
}

void Bitmap::DeleteThis()
{
    delete this;
}

Bitmap* BitmapManager::Create(BitmapInfo* info)
{
    if (!info || !KnownType(info->Type()) || info->Width() == 0 || info->Height() == 0 ||
        static_cast<std::size_t>(info->Width()) * info->Height() * sizeof(BMM_Color_64) > kMaxPixelBytes)
        return nullptr;
    try {
        auto* bitmap = new Bitmap(*info);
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
