// An input image as the engine uses it: a copy of the host's pixels in engine memory.
//
// The engine copies an image input's pixels once, on an engine thread between the
// input-image callbacks 9 and 10, so its computations never read host memory the
// host may change. Immutable after construction; shared by the values that hold it.
#pragma once

#include "ContextCore.h"
#include "Generator.h"
#include "PixelFormat.h"

#include <cstdint>
#include <memory>

namespace Vrl {

class EngineImage
{
public:
    // Largest side accepted; larger images count as no image.
    static constexpr std::uint32_t kMaxSide = 8192;

    // Null when the record holds no pixels, a format the engine does not read, or
    // a size out of bounds, or when no memory is left.
    static std::shared_ptr<const EngineImage> copyFrom(const VorlaneInputImage& record,
                                                       std::shared_ptr<ContextCore> memory);
    EngineImage(const EngineImage&) = delete;
    EngineImage& operator=(const EngineImage&) = delete;
    ~EngineImage();

    // Bilinear, wrapping at the edges; u and v in [0, 1) span the image once.
    Float4 sample(float u, float v) const;

private:
    EngineImage() = default;
    Float4 texel(std::uint32_t x, std::uint32_t y) const;

    std::shared_ptr<ContextCore> mMemory;
    std::uint8_t* mPixels = nullptr;
    std::uint32_t mWidth = 0, mHeight = 0;
    const PixelLayout* mLayout = nullptr;
};

} // namespace Vrl
