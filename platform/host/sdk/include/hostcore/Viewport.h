#pragma once
// The host's viewport: the handle maker it gives maps, and the textures made through it. Main thread only.
#include <hostsdk/TexHandle.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace HostCore {
class ViewportTextureMaker final : public TexHandleMaker
{
public:
    explicit ViewportTextureMaker(int size = 64) : mSize(size) {}
    int Size() override { return mSize; }
    TexHandle* MakeHandle(BITMAPINFO* dib) override;
    BITMAPINFO* BitmapToDIB(Bitmap* bm, int symFlags, int extraFlags, int forceW = 0,
                            int forceH = 0) override;

private:
    int mSize;
};

// A viewport texture: its size and its pixels as 0xAARRGGBB, top row first.
struct ViewportTexture
{
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// The textures made and not deleted.
std::size_t LiveViewportTextures();
// The texture with that handle value; false when there is none.
bool FindViewportTexture(DWORD_PTR handle, ViewportTexture& texture);
} // namespace HostCore
