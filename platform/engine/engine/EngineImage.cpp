/*
 * Copies a host image's pixels into memory from the engine's ContextCore and reads them back as
 * float colours, one texel at a time or bilinearly filtered with wrap-around. The copy owns its
 * buffer and hands it back to the same ContextCore when destroyed.
 */
#include "EngineImage.h"

#include "PixelCodec.h"

#include <cmath>
#include <cstring>

namespace Vrl {

std::shared_ptr<const EngineImage> EngineImage::copyFrom(const VorlaneInputImage& record,
                                                         std::shared_ptr<ContextCore> memory)
{
    const PixelLayout* layout = pixelLayout(record.format);
    // A zero width or height falls back to the record's width16 or height16 field.
    const std::uint32_t width = record.width ? record.width : record.width16;
    const std::uint32_t height = record.height ? record.height : record.height16;
    if (!record.buffer || !layout || width == 0 || height == 0 || width > kMaxSide || height > kMaxSide)
        return nullptr;
    const std::size_t bytes = std::size_t(width) * height * layout->bytesPerPixel();
    std::shared_ptr<EngineImage> image(new EngineImage);
    image->mPixels = static_cast<std::uint8_t*>(memory->allocate(bytes));
    if (!image->mPixels)
        return nullptr;
    // The host buffer is read as tightly packed rows of width times the pixel size, with no
    // padding between rows.
    std::memcpy(image->mPixels, record.buffer, bytes);
    // The memory is stored only after allocation succeeds, so an image dropped on a failed
    // allocation releases nothing.
    image->mMemory = std::move(memory);
    image->mWidth = width;
    image->mHeight = height;
    image->mLayout = layout;
    return image;
}

EngineImage::~EngineImage()
{
    if (mMemory)
        mMemory->release(mPixels);
}

Float4 EngineImage::texel(std::uint32_t x, std::uint32_t y) const
{
    return decodePixel(*mLayout, mPixels + (std::size_t(y) * mWidth + x) * mLayout->bytesPerPixel());
}

Float4 EngineImage::sample(float u, float v) const
{
    // The half-texel shift puts texel centres on integers: with width 4 and u 0, x is -0.5, fx is
    // -1 and tx is 0.5, so wrap gives texels 3 and 0, blended equally.
    const float x = (u - std::floor(u)) * float(mWidth) - 0.5f;
    const float y = (v - std::floor(v)) * float(mHeight) - 0.5f;
    const float fx = std::floor(x), fy = std::floor(y);
    const float tx = x - fx, ty = y - fy;
    auto wrap = [](float i, std::uint32_t n) {
        const auto k = static_cast<std::int64_t>(i) % std::int64_t(n);
        return std::uint32_t(k < 0 ? k + n : k);
    };
    const std::uint32_t x0 = wrap(fx, mWidth), x1 = wrap(fx + 1, mWidth);
    const std::uint32_t y0 = wrap(fy, mHeight), y1 = wrap(fy + 1, mHeight);
    const Float4 a = texel(x0, y0), b = texel(x1, y0), c = texel(x0, y1), d = texel(x1, y1);
    Float4 out;
    for (int k = 0; k < 4; ++k) {
        const float top = a[k] + (b[k] - a[k]) * tx, bottom = c[k] + (d[k] - c[k]) * tx;
        out[k] = top + (bottom - top) * ty;
    }
    return out;
}

} // namespace Vrl
