/*
 * Checks the host's Bitmap objects. Each storage type keeps a 16-bit colour at its own depth and
 * exposes its raw pixels row by row from the top. Float colours are clamped by integer storages
 * but kept whole by float ones. Filtered look-ups average an area, wrap around, and rebuild their
 * cached data only when marked dirty. Saving picks a file format from the extension, and Qt reads
 * the files back to check the pixels, their depth and the error codes.
 */
#include "test_support.h"

#include <hostcore/Bitmaps.h>
#include <hostsdk/Bitmap.h>
#include <win32/Paths.h>

#include <QImage>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace {
struct BitmapDeleter
{
    // Bitmaps are released through their own DeleteThis, so the smart pointer calls it instead of
    // delete.
    void operator()(Bitmap* bitmap) const { bitmap->DeleteThis(); }
};
using BitmapPtr = std::unique_ptr<Bitmap, BitmapDeleter>;

// Width and height are narrowed to WORD. The caller checks for a null result when Create fails.
BitmapPtr MakeBitmap(int type, int width, int height)
{
    BitmapInfo info;
    info.SetType(type);
    info.SetWidth(static_cast<WORD>(width));
    info.SetHeight(static_cast<WORD>(height));
    return BitmapPtr(TheManager->Create(&info));
}

struct StorageCase
{
    // The type asked for at creation. exposedType is what GetStoragePtr reports, which may differ;
    // for example, BMM_TRUE_32 exposes BMM_TRUE_24.
    int type;
    int exposedType;
    // The size of one pixel in the exposed memory, used to find the last pixel.
    std::size_t exposedBytesPerPixel;
    // What the 16-bit colour {0x12AB, 0x3456, 0xFEDC, 0x8001} reads back as.
    BMM_Color_64 back;
};

// One colour through every storage: how each keeps it, and the memory it exposes.
TEST(Bitmaps, EveryStorageKeepsColoursInItsOwnLayout)
{
    const BMM_Color_64 in{0x12AB, 0x3456, 0xFEDC, 0x8001};
    // (0x12AB + 0x3456 + 0xFEDC) / 3 = 83421 / 3 = 0x6C9F, the mean of the three channels.
    // BMM_GRAY_8 keeps only its high byte, 0x6C, which reads back as 0x6C6C.
    const WORD grey = static_cast<WORD>((0x12AB + 0x3456 + 0xFEDC) / 3);
    // Eight-bit storages repeat the high byte: 0x12AB becomes 0x1212. BMM_TRUE_16 keeps 5 bits per
    // channel: 0x12AB >> 11 = 2, and 2 * 65535 / 31 = 0x1084. Storages without alpha read it back
    // as 0xFFFF.
    const StorageCase cases[] = {
        {BMM_GRAY_8, BMM_GRAY_8, 1, {0x6C6C, 0x6C6C, 0x6C6C, 0xFFFF}},
        {BMM_GRAY_16, BMM_GRAY_16, 2, {grey, grey, grey, 0xFFFF}},
        {BMM_TRUE_16, BMM_TRUE_16, 2, {0x1084, 0x318C, 0xFFFF, 0xFFFF}},
        {BMM_TRUE_32, BMM_TRUE_24, 3, {0x1212, 0x3434, 0xFEFE, 0x8080}},
        {BMM_TRUE_64, BMM_TRUE_48, 6, in},
        {BMM_FLOAT_RGBA_32, BMM_FLOAT_RGB_32, 12, in},
        {BMM_FLOAT_GRAY_32, BMM_FLOAT_GRAY_32, 4, {grey, grey, grey, 0xFFFF}},
        {BMM_FLOAT_A_32, BMM_FLOAT_A_32, 4, {grey, grey, grey, 0xFFFF}},
    };
    for (const StorageCase& c : cases) {
        SCOPED_TRACE(c.type);
        BitmapPtr bitmap = MakeBitmap(c.type, 3, 2);
        ASSERT_TRUE(bitmap);
        BMM_Color_64 fresh{1, 1, 1, 1};
        // The counts returned are pixels handled. (2,1) is the last pixel of a 3 x 2 bitmap.
        ASSERT_EQ(bitmap->GetPixels(2, 1, 1, &fresh), 1);
        EXPECT_EQ(fresh.r | fresh.g | fresh.b, 0) << "a new bitmap is black";

        ASSERT_EQ(bitmap->PutPixels(2, 1, 1, &in), 1);
        BMM_Color_64 back;
        ASSERT_EQ(bitmap->GetPixels(2, 1, 1, &back), 1);
        EXPECT_EQ(back.r, c.back.r);
        EXPECT_EQ(back.g, c.back.g);
        EXPECT_EQ(back.b, c.back.b);
        EXPECT_EQ(back.a, c.back.a);
        BMM_Color_fl asFloat;
        ASSERT_EQ(bitmap->GetPixels(2, 1, 1, &asFloat), 1);
        // A float read is the 16-bit value divided by 65535.
        EXPECT_NEAR(asFloat.r, c.back.r / 65535.0, 1e-6);

        int type = -1;
        auto* memory = static_cast<unsigned char*>(bitmap->Storage()->GetStoragePtr(&type));
        ASSERT_NE(memory, nullptr);
        EXPECT_EQ(type, c.exposedType);
        // The last pixel of the memory is the one written: rows from the top, no padding.
        const unsigned char* last = memory + 5 * c.exposedBytesPerPixel;
        if (c.type == BMM_TRUE_32) {
            // The exposed 24-bit memory is R, G, B in that order, each the high byte of the input
            // channel.
            EXPECT_EQ(last[0] << 16 | last[1] << 8 | last[2], 0x1234FE);
        }
        if (c.type == BMM_FLOAT_RGBA_32) {
            float blue;
            // Blue is the third float, 8 bytes in. memcpy avoids reading a float through a
            // possibly unaligned char pointer.
            std::memcpy(&blue, last + 8, sizeof blue);
            EXPECT_FLOAT_EQ(blue, 0xFEDC / 65535.0f);
        }
    }
}

TEST(Bitmaps, FloatColoursAreClampedForIntegerStoragesAndKeptByFloatOnes)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const BMM_Color_fl in{2.5f, -1.0f, nan, 0.5f};
    // Both are written through the float PutPixels, but only the 16-bit one clamps.
    BitmapPtr deep = MakeBitmap(BMM_TRUE_64, 1, 1), floats = MakeBitmap(BMM_FLOAT_RGBA_32, 1, 1);
    ASSERT_EQ(deep->PutPixels(0, 0, 1, &in), 1);
    ASSERT_EQ(floats->PutPixels(0, 0, 1, &in), 1);
    BMM_Color_64 clamped;
    deep->GetPixels(0, 0, 1, &clamped);
    // Values are clamped to 0..1 before scaling. 2.5 gives 0xFFFF, -1 and NaN give 0, and 0.5 *
    // 65535 rounds to 0x8000.
    EXPECT_EQ(clamped.r, 0xFFFF);
    EXPECT_EQ(clamped.g, 0);
    EXPECT_EQ(clamped.b, 0) << "NaN";
    EXPECT_EQ(clamped.a, 0x8000);
    BMM_Color_fl kept;
    floats->GetPixels(0, 0, 1, &kept);
    EXPECT_EQ(kept.r, 2.5f);
    EXPECT_EQ(kept.g, -1.0f);
}

TEST(Bitmaps, MemoryExposureCanBeSwitchedOff)
{
    BitmapPtr bitmap = MakeBitmap(BMM_GRAY_16, 2, 2);
    // The switch is global, so the test turns exposure back on before it ends. Otherwise later
    // tests would get null memory.
    HostCore::SetBitmapMemoryExposed(false);
    int type = -1;
    EXPECT_EQ(bitmap->Storage()->GetStoragePtr(&type), nullptr);
    EXPECT_EQ(type, BMM_NO_TYPE);
    HostCore::SetBitmapMemoryExposed(true);
    EXPECT_NE(bitmap->Storage()->GetStoragePtr(&type), nullptr);
    EXPECT_EQ(type, BMM_GRAY_16);
}

// A 4 x 4 bitmap whose left half is white and right half black.
BitmapPtr HalfWhite(int type)
{
    BitmapPtr bitmap = MakeBitmap(type, 4, 4);
    // Columns 0 and 1 are white and columns 2 and 3 are black, the same on every row.
    const BMM_Color_fl row[4] = {{1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}};
    for (int y = 0; y < 4; ++y)
        bitmap->PutPixels(0, y, 4, row);
    return bitmap;
}

TEST(Bitmaps, FilteredLookupsAverageTheirAreaAndSeeNewPixelsOnceDirty)
{
    BitmapPtr bitmap = HalfWhite(BMM_FLOAT_RGBA_32);
    BMM_Color_fl c;
    // u = 0.125 is the centre of column 0 (0.125 * 4 = 0.5). Without a filter the look-up returns
    // that texel.
    ASSERT_EQ(bitmap->GetFiltered(0.125f, 0.5f, 0.01f, 0.01f, &c), 1) << "point look-up without a filter";
    EXPECT_EQ(c.r, 1.0f);

    ASSERT_TRUE(bitmap->SetFilter(BMM_FILTER_PYRAMID));
    // Filter codes the bitmap does not know are refused.
    EXPECT_FALSE(bitmap->SetFilter(7));
    ASSERT_EQ(bitmap->GetFiltered(0.125f, 0.5f, 0.01f, 0.01f, &c), 1);
    EXPECT_FLOAT_EQ(c.r, 1.0f) << "a small area at a texel centre is that texel";
    // A 1 x 1 footprint at the centre covers the whole bitmap: half white and half black, so the
    // mean is 0.5.
    ASSERT_EQ(bitmap->GetFiltered(0.5f, 0.5f, 1.0f, 1.0f, &c), 1);
    EXPECT_FLOAT_EQ(c.r, 0.5f) << "the whole bitmap";
    // Coordinates wrap: 1.125 becomes 0.125 and -3.5 becomes 0.5, so the look-up lands on a white
    // texel.
    ASSERT_EQ(bitmap->GetFiltered(1.125f, -3.5f, 0.01f, 0.01f, &c), 1) << "the bitmap repeats";
    EXPECT_FLOAT_EQ(c.r, 1.0f);

    // Overwrites every pixel with black. The filter's cached data still holds the old image.
    const BMM_Color_fl black[4] = {};
    for (int y = 0; y < 4; ++y)
        bitmap->PutPixels(0, y, 4, black);
    bitmap->GetFiltered(0.5f, 0.5f, 1.0f, 1.0f, &c);
    EXPECT_FLOAT_EQ(c.r, 0.5f) << "filter data is rebuilt only when marked dirty";
    ASSERT_NE(bitmap->Filter(), nullptr);
    bitmap->Filter()->MakeDirty();
    bitmap->GetFiltered(0.5f, 0.5f, 1.0f, 1.0f, &c);
    EXPECT_FLOAT_EQ(c.r, 0.0f);

    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // A coordinate that is not finite fails the look-up and returns 0. The check happens whether
    // or not a filter is set.
    EXPECT_EQ(bitmap->GetFiltered(nan, 0.5f, 0.1f, 0.1f, &c), 0);
    EXPECT_EQ(bitmap->GetFiltered(0.5f, inf, 0.1f, 0.1f, &c), 0);
    EXPECT_EQ(bitmap->GetFiltered(0.5f, 0.5f, nan, inf, &c), 1) << "a footprint that is not finite";
    bitmap->SetFilter(BMM_FILTER_NONE);
    EXPECT_EQ(bitmap->GetFiltered(inf, 0.5f, 0.1f, 0.1f, &c), 0);
}

class BitmapFiles : public ::testing::Test
{
protected:
    // Opens, writes a single frame and closes, in that order. If OpenOutput fails, its code is
    // returned at once and Close is not called.
    BMMRES Save(Bitmap* bitmap, const std::string& leaf)
    {
        BitmapInfo info;
        const std::wstring name = Win32::WindowsPathFromLinux(mFolder.File(leaf));
        info.SetName(name.c_str());
        const BMMRES opened = bitmap->OpenOutput(&info);
        if (opened != BMMRES_SUCCESS)
            return opened;
        const BMMRES written = bitmap->Write(&info, BMM_SINGLEFRAME);
        EXPECT_EQ(bitmap->Close(&info), BMMRES_SUCCESS);
        return written;
    }

    TempFolder mFolder;
};

TEST_F(BitmapFiles, EachExtensionWritesItsFormatWithTheStoragesDepth)
{
    BitmapPtr colour = HalfWhite(BMM_TRUE_32);
    // The extension picks the format, whatever its case. The loose thresholds (over 200, under 55)
    // allow for JPEG's lossy edges.
    for (const char* leaf : {"a.png", "a.JPG", "a.jpeg", "a.bmp"}) {
        ASSERT_EQ(Save(colour.get(), leaf), BMMRES_SUCCESS) << leaf;
        const QImage image(QString::fromStdString(mFolder.File(leaf)));
        ASSERT_EQ(image.size(), QSize(4, 4)) << leaf;
        EXPECT_GT(qRed(image.pixel(0, 0)), 200) << leaf;
        EXPECT_LT(qRed(image.pixel(3, 3)), 55) << leaf;
    }
    // A PNG from BMM_TRUE_32 is read back by Qt at 32 bits per pixel.
    EXPECT_EQ(QImage(QString::fromStdString(mFolder.File("a.png"))).depth(), 32) << "8-bit RGB";

    BitmapPtr deepGrey = MakeBitmap(BMM_GRAY_16, 2, 1);
    const BMM_Color_64 pixels[2] = {{0x1234, 0x1234, 0x1234, 0}, {0xFFFF, 0xFFFF, 0xFFFF, 0}};
    deepGrey->PutPixels(0, 0, 2, pixels);
    // A 16-bit grey bitmap keeps its full depth in PNG. A BMP keeps only the high byte, so 0x1234
    // reads back as 0x12.
    ASSERT_EQ(Save(deepGrey.get(), "g.png"), BMMRES_SUCCESS);
    const QImage grey(QString::fromStdString(mFolder.File("g.png")));
    ASSERT_EQ(grey.format(), QImage::Format_Grayscale16);
    EXPECT_EQ(reinterpret_cast<const quint16*>(grey.constScanLine(0))[0], 0x1234) << "16 bits kept";
    ASSERT_EQ(Save(deepGrey.get(), "g.bmp"), BMMRES_SUCCESS);
    EXPECT_EQ(qGray(QImage(QString::fromStdString(mFolder.File("g.bmp"))).pixel(0, 0)), 0x12) << "high byte";
}

TEST_F(BitmapFiles, BadNamesAndFoldersAreRefusedAndLeaveNoFile)
{
    BitmapPtr bitmap = HalfWhite(BMM_TRUE_32);
    // An unknown extension, or a name with none, is refused as an invalid format. A folder that
    // does not exist is an I/O error.
    EXPECT_EQ(Save(bitmap.get(), "a.tga"), BMMRES_INVALIDFORMAT);
    EXPECT_EQ(Save(bitmap.get(), "png"), BMMRES_INVALIDFORMAT);
    EXPECT_EQ(Save(bitmap.get(), "missing/a.png"), BMMRES_IOERROR);
    EXPECT_FALSE(BMMIsFile(Win32::WindowsPathFromLinux(mFolder.File("missing/a.png")).c_str()));

    BitmapInfo info;
    info.SetName(Win32::WindowsPathFromLinux(mFolder.File("b.png")).c_str());
    // Write and Close before OpenOutput both report BMMRES_NOTOPEN, and no file is created.
    EXPECT_EQ(bitmap->Write(&info), BMMRES_NOTOPEN);
    EXPECT_EQ(bitmap->Close(&info), BMMRES_NOTOPEN);
    EXPECT_FALSE(BMMIsFile(info.Name()));
    // BMMIsFile is true only for files, not for folders.
    EXPECT_FALSE(BMMIsFile(Win32::WindowsPathFromLinux(mFolder.Path()).c_str())) << "a folder";
    ASSERT_EQ(Save(bitmap.get(), "b.png"), BMMRES_SUCCESS);
    EXPECT_TRUE(BMMIsFile(info.Name()));
}
} // namespace
