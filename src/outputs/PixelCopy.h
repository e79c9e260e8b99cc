#pragma once
// Copying a render result's pixels into the host bitmap of the output sub-map that shows them, and the
// storage type a pixel format is shown with. Main thread only (the bitmap is the host's).
#include <vorlane/framework/renderresult.h>

#include <cstdint>

class Bitmap;

namespace Vorlane {
// The bitmap storage type for an engine pixel format (bit 0x20 ignored): 8-bit RGBA BMM_TRUE_32, 8-bit grey
// BMM_GRAY_8, 16-bit RGBA BMM_TRUE_64, 16-bit grey BMM_GRAY_16, float RGBA BMM_FLOAT_RGBA_32, float grey
// BMM_FLOAT_GRAY_32, half-float RGBA BMM_TRUE_16, half-float grey BMM_GRAY_16; BMM_NO_TYPE for any other.
int GetBitmapStorageType(int pixelFormat);

// Bytes per pixel of the formats the copy reads (the ones above), 0 for any other.
int GetCopyBytesPerPixel(int pixelFormat);

// Copies the first level of texture, whose buffer holds sourceBytes bytes, into the bitmap, row 0 first.
// Four-channel sources give red, green and blue (8-bit and float sources from the offsets their channel
// order byte names, 16-bit sources in stored order); alpha is not copied. 8-bit values become 16-bit ones
// shifted left by 8, the host's convention (0xFF gives 0xFF00). Half floats are decoded exactly and then
// converted like floats: clamped to [0, 1] and rounded for integer storages. Where the storage
// exposes memory of the layout the source matches, rows are copied straight into it; otherwise every row
// goes through Bitmap::PutPixels, which converts to whatever the storage keeps. False, with nothing
// written, for a format the copy does not read, a texture of another size than the bitmap, or a buffer
// too short for its size.
bool CopyPixels(const VorlaneTexture& texture, std::uint64_t sourceBytes, Bitmap& bitmap);

// Copies every pixel of one bitmap into another of the same size, exactly (alpha included), whatever their
// storages keep. False when the sizes differ or a row cannot be read or written.
bool CopyBitmapPixels(Bitmap& from, Bitmap& to);
} // namespace Vorlane
