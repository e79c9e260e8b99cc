#pragma once
// Small input images for tests.

#include <vorlane/framework/inputimage.h>
#include <vorlane/framework/pixelformat.h>

namespace QuendraTest {

// A new 2 x 2 RGBA8 image with zeroed pixels.
inline Quendra::InputImage::SPtr makeImage()
{
    VorlaneTexture texture{};
    texture.width = 2;
    texture.height = 2;
    texture.format = Quendra::PixelFormat_RGBA8;
    return Quendra::InputImage::createFromTexture(texture, 0);
}

} // namespace QuendraTest
