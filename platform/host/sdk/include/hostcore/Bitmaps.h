#pragma once
// What the host controls of its bitmaps.
namespace HostCore {
// Whether bitmap storages expose their pixel memory (BitmapStorage::GetStoragePtr); on at start. While it
// is off every storage answers null, so code that writes storage memory directly must go through
// PutPixels: tests switch it off to take that path. Main thread only.
void SetBitmapMemoryExposed(bool exposed);
bool BitmapMemoryExposed();
} // namespace HostCore
