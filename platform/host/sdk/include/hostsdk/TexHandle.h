#pragma once
// Viewport textures. A map shown in the viewport hands the host a picture of itself as a device-independent
// bitmap (32 bits per pixel, see <win32/WinTypes.h>), which the viewport's handle maker turns into a texture
// handle; the map keeps the handle and deletes it when the picture is out of date. A DIB is one block
// from malloc: MakeHandle takes it over, otherwise its holder frees it with free(). Main thread only.
#include <win32/WinTypes.h>

class Bitmap;

class TexHandle
{
public:
    virtual ~TexHandle() = default;
    // The value the viewport knows the texture by.
    virtual DWORD_PTR GetHandle() = 0;
    virtual void DeleteThis() = 0;
};

class TexHandleMaker
{
public:
    virtual ~TexHandleMaker() = default;
    // The side of the square textures the viewport asks for.
    virtual int Size() = 0;
    // A texture of the picture, which the maker takes over; null for a null picture.
    virtual TexHandle* MakeHandle(BITMAPINFO* dib) = 0;
    // The bitmap as a picture of Size() x Size() pixels, or forceW x forceH when both are given, point
    // sampled; the symmetry flags (U_WRAP and the like) tell how the viewport repeats it. Null without a
    // bitmap.
    virtual BITMAPINFO* BitmapToDIB(Bitmap* bm, int symFlags, int extraFlags, int forceW = 0,
                                    int forceH = 0) = 0;
};

// Symmetry flags of a UV generator.
constexpr int U_WRAP = 1 << 0;
constexpr int V_WRAP = 1 << 1;
constexpr int U_MIRROR = 1 << 2;
constexpr int V_MIRROR = 1 << 3;
