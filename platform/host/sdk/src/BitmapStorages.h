#pragma once
// The storages behind bitmaps, one per storage type.
#include <hostsdk/Bitmap.h>

#include <cstddef>
#include <memory>

namespace HostSdk::Details {
// Bytes of pixel memory per pixel of a storage type (colour and alpha), 0 for a type no storage has.
std::size_t StorageBytesPerPixel(int type);
// A storage of the info's type and size, holding black with alpha 0; null for a type no storage has.
// Allocation failures throw std::bad_alloc.
std::unique_ptr<BitmapStorage> MakeStorage(const BitmapInfo& info);
} // namespace HostSdk::Details
