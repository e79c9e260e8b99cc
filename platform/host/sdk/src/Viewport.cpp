/*
 * Converts bitmaps into 32-bit DIBs and DIBs into viewport textures kept under handles. A texture
 * lives in gTextures until its handle's DeleteThis removes it. A DIB must come from BitmapToDIB or
 * another calloc/malloc block, since MakeHandle frees it.
 */
#include <hostcore/Viewport.h>
#include <hostsdk/Bitmap.h>

#include <cstdlib>
#include <cstring>
#include <map>

namespace {
std::map<DWORD_PTR, HostCore::ViewportTexture> gTextures;
// Handles count up from 1 and are never reused.
DWORD_PTR gLastHandle = 0;

class HostTexHandle final : public TexHandle
{
public:
    explicit HostTexHandle(DWORD_PTR handle) : mHandle(handle) {}
    DWORD_PTR GetHandle() override { return mHandle; }
    void DeleteThis() override
    {
        // The texture is removed before the handle deletes itself, so neither may be used
        // afterwards.
        gTextures.erase(mHandle);
        delete this;
    }

private:
    DWORD_PTR mHandle;
};
} // namespace

namespace HostCore {
TexHandle* ViewportTextureMaker::MakeHandle(BITMAPINFO* dib)
{
    if (!dib)
        return nullptr;
    ViewportTexture texture;
    texture.width = dib->bmiHeader.biWidth;
    texture.height = dib->bmiHeader.biHeight;
    texture.pixels.resize(static_cast<std::size_t>(texture.width) * texture.height);
    // The pixels start right after the header, with no palette, as BitmapToDIB writes them.
    const auto* rows = reinterpret_cast<const unsigned char*>(dib) + sizeof(BITMAPINFOHEADER);
    for (int y = 0; y < texture.height; ++y) // the DIB's bottom row first
        std::memcpy(&texture.pixels[static_cast<std::size_t>(texture.height - 1 - y) * texture.width],
                    rows + static_cast<std::size_t>(y) * texture.width * 4,
                    static_cast<std::size_t>(texture.width) * 4);
    // The maker owns the DIB from here on.
    std::free(dib);
    gTextures.emplace(++gLastHandle, std::move(texture));
    return new HostTexHandle(gLastHandle);
}

BITMAPINFO* ViewportTextureMaker::BitmapToDIB(Bitmap* bm, int, int, int forceW, int forceH)
{
    if (!bm)
        return nullptr;
    // The forced size is used only when both sides are positive; otherwise the texture is an mSize
    // square.
    const int width = forceW > 0 && forceH > 0 ? forceW : mSize;
    const int height = forceW > 0 && forceH > 0 ? forceH : mSize;
    const std::size_t bytes = sizeof(BITMAPINFOHEADER) + static_cast<std::size_t>(width) * height * 4;
    auto* dib = static_cast<BITMAPINFO*>(std::calloc(1, bytes));
    if (!dib)
        return nullptr;
    dib->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    dib->bmiHeader.biWidth = width;
    dib->bmiHeader.biHeight = height;
    dib->bmiHeader.biPlanes = 1;
    dib->bmiHeader.biBitCount = 32;
    dib->bmiHeader.biCompression = BI_RGB;
    auto* rows = reinterpret_cast<unsigned char*>(dib) + sizeof(BITMAPINFOHEADER);
    BMM_Color_64 c;
    for (int y = 0; y < height; ++y) {
        // Nearest-neighbour sampling by integer scaling, computed in long long against overflow. A
        // bitmap 100 wide sampled to 64 maps x = 32 to 32 * 100 / 64 = 50.
        const int sourceY = static_cast<int>(static_cast<long long>(y) * bm->Height() / height);
        unsigned char* out = rows + static_cast<std::size_t>(height - 1 - y) * width * 4;
        for (int x = 0; x < width; ++x, out += 4) {
            bm->GetPixels(static_cast<int>(static_cast<long long>(x) * bm->Width() / width), sourceY, 1, &c);
            // Blue, green, red, alpha order; each 16-bit channel keeps its top 8 bits.
            out[0] = static_cast<unsigned char>(c.b >> 8);
            out[1] = static_cast<unsigned char>(c.g >> 8);
            out[2] = static_cast<unsigned char>(c.r >> 8);
            out[3] = static_cast<unsigned char>(c.a >> 8);
        }
    }
    return dib;
}

std::size_t LiveViewportTextures()
{
    return gTextures.size();
}

bool FindViewportTexture(DWORD_PTR handle, ViewportTexture& texture)
{
    auto found = gTextures.find(handle);
    if (found == gTextures.end())
        return false;
    // The caller gets a copy, which stays valid after the handle is deleted.
    texture = found->second;
    return true;
}
} // namespace HostCore
