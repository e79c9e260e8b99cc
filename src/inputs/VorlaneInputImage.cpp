// Image inputs fed from host bitmaps: the dynamic block's accessor renders the texture map plugged into an
// image parameter into a bitmap, whose pixels become the image of the input behind that parameter.
#include "inputs/VorlaneInput.h"

#include <vorlane/framework/inputimage.h>
#include <vorlane/framework/inputinstance.h>

#include <hostsdk/Bitmap.h>

#include <cstdint>
#include <vector>

void VorlaneInput::SetImageInputFromBitmap(Bitmap* bitmap, ParamID id)
{
    BitmapStorage* storage = bitmap ? bitmap->Storage() : nullptr;
    // The engine's texture record holds 16-bit sizes, as the bitmap's description does.
    const std::size_t width = storage ? static_cast<std::uint16_t>(storage->Width()) : 0;
    const std::size_t height = storage ? static_cast<std::uint16_t>(storage->Height()) : 0;
    std::vector<std::uint8_t> pixels(width * height * 4);
    std::vector<BMM_Color_64> row(width);
    for (std::size_t y = 0; y < height; ++y) {
        if (!storage->GetPixels(0, static_cast<int>(y), static_cast<int>(width), row.data()))
            continue; // a row the storage cannot give stays black
        std::uint8_t* out = pixels.data() + y * width * 4;
        for (const BMM_Color_64& pixel : row) {
            // Eight bits of each 16-bit channel: the high byte carries the value.
            *out++ = static_cast<std::uint8_t>(pixel.r >> 8);
            *out++ = static_cast<std::uint8_t>(pixel.g >> 8);
            *out++ = static_cast<std::uint8_t>(pixel.b >> 8);
            *out++ = static_cast<std::uint8_t>(pixel.a >> 8);
        }
    }
    VorlaneTexture texture{};
    texture.buffer = pixels.data();
    texture.width = static_cast<std::uint16_t>(width);
    texture.height = static_cast<std::uint16_t>(height);
    texture.format = 0;
    texture.channelOrder = 0xE4;
    texture.mipmaps = 1;
    std::shared_ptr<Quendra::InputImage> image =
        Quendra::InputImage::createFromTexture(texture, pixels.size());
    mImagesByParamId[id] = image;
    if (auto* input = dynamic_cast<Quendra::InputInstanceImage*>(GetInputForParamId(id)))
        input->setImage(std::move(image));
}
