// Host bitmaps made for a test and deleted as the host deletes them.
#pragma once

#include <hostsdk/Bitmap.h>

#include <memory>

struct BitmapDeleter
{
    void operator()(Bitmap* bitmap) const { bitmap->DeleteThis(); }
};
using BitmapPtr = std::unique_ptr<Bitmap, BitmapDeleter>;

// A bitmap of the storage type and size through the host's bitmap manager.
inline BitmapPtr MakeBitmap(int type, int width, int height)
{
    BitmapInfo info;
    info.SetType(type);
    info.SetWidth(static_cast<WORD>(width));
    info.SetHeight(static_cast<WORD>(height));
    return BitmapPtr(TheManager->Create(&info));
}
