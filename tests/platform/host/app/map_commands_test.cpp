// The host application's map commands, in-process, on a multi-output test map whose channels are bitmap
// textures of one colour each.
#include "HostApplication.h"
#include "test_support.h"

#include <hostcore/ClassDirectory.h>
#include <hostsdk/Bitmap.h>
#include <hostsdk/MtlBase.h>
#include <hostsdk/MultipleOutputChannels.h>
#include <hostsdk/ShadeContext.h>
#include <win32/Paths.h>

#include <QImage>
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {
// A bitmap texture of one colour, shown through a 2 x 2 bitmap.
class ColourChannel final : public BitmapTex
{
public:
    explicit ColourChannel(float red)
    {
        BitmapInfo info;
        info.SetType(BMM_TRUE_32);
        info.SetWidth(2);
        info.SetHeight(2);
        // The texture owns this bitmap, and the destructor releases it with DeleteThis.
        mBitmap = TheManager->Create(&info);
        SetRed(red);
    }
    ~ColourChannel() override { mBitmap->DeleteThis(); }
    // SetRed writes two rows of two pixels, so all four pixels change, and mRed keeps EvalColor in
    // step with the bitmap; SetRed(0.5f) makes every pixel (0.5, 0, 0, 1).
    void SetRed(float red)
    {
        mRed = red;
        // One row is reused for rows 0 and 1; green and blue stay 0 and alpha stays 1.
        const BMM_Color_fl row[2] = {{red, 0, 0, 1}, {red, 0, 0, 1}};
        mBitmap->PutPixels(0, 0, 2, row);
        mBitmap->PutPixels(0, 1, 2, row);
    }

    void GetClassName(MSTR& s) override { s = MSTR(L"ColourChannel"); }
    // EvalColor answers from mRed and not from the bitmap, so only SetRed keeps the two paths
    // equal.
    AColor EvalColor(ShadeContext&) override { return AColor(mRed, 0, 0, 1); }
    // These overrides and the ones below keep the texture constant: it has nothing to update, is
    // valid forever, and has no dialog, UV generator or texture output; GetBitmap is the only one
    // that hands out real data.
    void Update(TimeValue, Interval&) override {}
    void Reset() override {}
    Interval Validity(TimeValue) override { return FOREVER; }
    ParamDlg* CreateParamDlg(HWND, IMtlParams*) override { return nullptr; }
    RefResult NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, RefMessage, BOOL) override
    {
        return REF_SUCCEED;
    }
    void SetFilterType(int) override {}
    void SetAlphaSource(int) override {}
    void SetEndCondition(int) override {}
    void SetAlphaAsMono(BOOL) override {}
    void SetAlphaAsRGB(BOOL) override {}
    void SetPremultAlpha(BOOL) override {}
    void SetMapName(const MCHAR*, bool) override {}
    void SetStartTime(TimeValue) override {}
    void SetPlaybackRate(float) override {}
    int GetFilterType() override { return 0; }
    int GetAlphaSource() override { return 0; }
    int GetEndCondition() override { return 0; }
    BOOL GetAlphaAsMono(BOOL) override { return FALSE; }
    BOOL GetAlphaAsRGB(BOOL) override { return FALSE; }
    BOOL GetPremultAlpha(BOOL) override { return TRUE; }
    const MCHAR* GetMapName() override { return L""; }
    TimeValue GetStartTime() override { return 0; }
    float GetPlaybackRate() override { return 1; }
    void SetMap(const MaxSDK::AssetManagement::AssetUser&) override {}
    const MaxSDK::AssetManagement::AssetUser& GetMap() override { return mAsset; }
    void SetBitmapInfo(const BitmapInfo&) override {}
    // Callers get the same pointer that the destructor deletes, so it must not outlive this
    // texture.
    Bitmap* GetBitmap(TimeValue) override { return mBitmap; }
    void SetBitmap(Bitmap*) override {}
    UVGen* GetUVGen() override { return nullptr; }
    TextureOutput* GetTexout() override { return nullptr; }
    void ReloadBitmapAndUpdate() override {}
    void fnReload() override {}
    void fnViewImage() override {}

private:
    Bitmap* mBitmap = nullptr;
    float mRed = 0;
    // It is default-constructed and only ever returned by GetMap.
    MaxSDK::AssetManagement::AssetUser mAsset;
};

// Channels "dark" (red 0.25) and "bright" (red 1).
class TwoChannelMap final : public Texmap, public IMultipleOutputChannelsWithChannelValues
{
public:
    // ReplaceReference stores each new ColourChannel through SetReference, giving channel 0 red
    // 0.25 and channel 1 red 1.
    TwoChannelMap()
    {
        ReplaceReference(0, new ColourChannel(0.25f));
        ReplaceReference(1, new ColourChannel(1.0f));
    }
    void GetClassName(MSTR& s) override { s = MSTR(L"TwoChannelMap"); }
    int NumRefs() override { return 2; }
    // Indices outside 0..1 give nullptr rather than reading past the two slots.
    RefTargetHandle GetReference(int i) override { return i >= 0 && i < 2 ? mChannels[i] : nullptr; }
    // The map's own colour is pure blue, unlike either channel, and the render test checks it at
    // blue 255.
    AColor EvalColor(ShadeContext&) override { return AColor(0, 0, 1, 1); }
    void Update(TimeValue, Interval&) override {}
    void Reset() override {}
    Interval Validity(TimeValue) override { return FOREVER; }
    ParamDlg* CreateParamDlg(HWND, IMtlParams*) override { return nullptr; }
    RefResult NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, RefMessage, BOOL) override
    {
        return REF_SUCCEED;
    }
    using Texmap::GetInterface;
    // Both interface IDs answer with the same cast of this, so a caller asking for either one gets
    // channel values; any other ID goes to Texmap.
    BaseInterface* GetInterface(Interface_ID id) override
    {
        if (id == IMULTIPLEOUTPUTCHANNELS_INTERFACE_ID ||
            id == IMULTIPLEOUTPUTCHANNELSWITHCHANNELVALUES_INTERFACE_ID)
            return static_cast<IMultipleOutputChannelsWithChannelValues*>(this);
        return Texmap::GetInterface(id);
    }
    int GetNumOutputChannels() override { return 2; }
    // Any index other than 0, in range or not, is named "bright".
    MSTR GetOutputChannelName(int i) override { return MSTR(i == 0 ? L"dark" : L"bright"); }
    MSTR GetOutputChannelLocalizedName(int i) override { return GetOutputChannelName(i); }
    ParamType2 GetOutputChannelType(int) override { return TYPE_TEXMAP; }
    bool SupportsOutputChannelValues() override { return true; }
    using IMultipleOutputChannelsWithChannelValues::GetOutputChannelValue;
    // The channel values are the referenced ColourChannel texmaps themselves; i = 2 gives nullptr
    // and false.
    bool GetOutputChannelValue(int i, TimeValue, Texmap*& value) override
    {
        value = i >= 0 && i < 2 ? static_cast<Texmap*>(mChannels[i]) : nullptr;
        return value != nullptr;
    }
    // This test accessor has no bounds check, so callers pass only 0 or 1.
    ColourChannel* Channel(int i) { return static_cast<ColourChannel*>(mChannels[i]); }

protected:
    // Only slots 0 and 1 are stored, and other indices are ignored.
    void SetReference(int i, RefTargetHandle target) override
    {
        if (i >= 0 && i < 2)
            mChannels[i] = target;
    }

private:
    // Both slots start null until the constructor's ReplaceReference calls fill them.
    ReferenceTarget* mChannels[2] = {};
};

// SetUp registers this descriptor, so "create TwoChannelMap" can build the map by its class name.
class TwoChannelMapDesc final : public ClassDesc
{
public:
    int IsPublic() override { return 1; }
    // TwoChannelMap has two bases, so the pointer goes through Animatable* before void*, and the
    // void* holds the Animatable part's address.
    void* Create(BOOL) override { return static_cast<Animatable*>(new TwoChannelMap); }
    const MCHAR* ClassName() override { return L"TwoChannelMap"; }
    SClass_ID SuperClassID() override { return TEXMAP_CLASS_ID; }
    Class_ID ClassID() override { return Class_ID(0x7e570001, 0x2); }
    const MCHAR* Category() override { return L""; }
};

class MapCommands : public ::testing::Test
{
protected:
    // The class is registered for each test and removed in TearDown; if registration fails, ASSERT
    // stops the test.
    void SetUp() override { ASSERT_TRUE(HostCore::AddClass(&mDesc)); }
    // The application closes first, so the descriptor stays registered while the host shuts down.
    void TearDown() override
    {
        mApp.Close();
        HostCore::RemoveClass(&mDesc);
    }
    // The captured stream is cleared first, so Output holds only this command's text.
    bool Run(const std::string& line)
    {
        mOut.str("");
        return mApp.Execute(HostApp::SplitCommand(line));
    }
    std::string Output() const { return mOut.str(); }
    // Digest finds the line for the channel, then the first "digest=" after it, and returns the 16
    // characters that follow; it returns an empty string if either search fails.
    std::string Digest(int channel)
    {
        const std::string line = "  channel " + std::to_string(channel);
        const std::size_t at = Output().find(line);
        const std::size_t digest = Output().find("digest=", at);
        // The offset 7 skips the text "digest=" itself.
        return at == std::string::npos || digest == std::string::npos ? "" : Output().substr(digest + 7, 16);
    }

    TwoChannelMapDesc mDesc;
    TempFolder mFolder;
    std::ostringstream mOut;
    // This member is declared after mOut, so the stream already exists when the application is
    // built with it.
    HostApp::HostApplication mApp{mOut};
};

TEST_F(MapCommands, ChannelsListNamesMapsBitmapsAndDigests)
{
    // The constructor creates a 2 x 2 true-colour bitmap through TheManager, then fills it with
    // SetRed, so the pixels and EvalColor agree from the start.
    ASSERT_TRUE(Run("create TwoChannelMap tiles"));
    ASSERT_TRUE(Run("channels tiles")) << Output();
    EXPECT_NE(Output().find("map \"tiles\" channels=2\n"), std::string::npos) << Output();
    EXPECT_NE(
        Output().find(
            "  channel 1 \"bright\" type=texturemap map=\"ColourChannel\" bitmap=2x2 storage=6 digest="),
        std::string::npos)
        << Output();
    // Channel 1's digest is kept, so a later change to channel 0 can be checked against it.
    const std::string bright = Digest(1);
    EXPECT_NE(Digest(0), bright);

    auto* map = dynamic_cast<TwoChannelMap*>(mApp.Scene().Find(L"tiles"));
    // Only channel 0's pixels change here; wait-renders is expected to print the channel listing
    // again, so Digest reads the fresh values.
    map->Channel(0)->SetRed(0.5f);
    ASSERT_TRUE(Run("wait-renders 5")) << Output();
    EXPECT_NE(Output().find("map \"tiles\" channels=2"), std::string::npos) << Output();
    EXPECT_EQ(Digest(1), bright) << "only the channel that changed has new pixels";

    // A name that is not in the scene fails, and so does an object without output channels, which
    // gives exactly one error line.
    EXPECT_FALSE(Run("channels nothing"));
    ASSERT_TRUE(Run("create UVGenerator coords"));
    EXPECT_FALSE(Run("channels coords"));
    EXPECT_EQ(Output(), "error: coords has no output channels\n");
}

TEST_F(MapCommands, RenderWritesTheMapOrOneChannelAtTheGivenSize)
{
    ASSERT_TRUE(Run("create TwoChannelMap tiles"));
    const std::string whole = mFolder.File("whole.png"), bright = mFolder.File("bright.bmp");
    // The arguments are the target file, a width of 8 and a height of 4.
    ASSERT_TRUE(Run("render tiles " + whole + " 8 4")) << Output();
    // rfind from position 0 can only match at the start, so this is a prefix check.
    EXPECT_EQ(Output().rfind("rendered tiles at 8x4 to " + whole + " digest=", 0), 0u) << Output();
    const QImage map(QString::fromStdString(whole));
    ASSERT_EQ(map.size(), QSize(8, 4));
    // Pixel (3, 2) of the 8 x 4 image shows the map's blue, not a channel's colour.
    EXPECT_EQ(qBlue(map.pixel(3, 2)), 255) << "the map's own colour";

    // A channel can be picked by its name ("bright") or by its index ("0").
    ASSERT_TRUE(Run("render tiles " + bright + " 4 4 bright")) << Output();
    EXPECT_NE(Output().find("tiles channel 1"), std::string::npos);
    EXPECT_EQ(qRed(QImage(QString::fromStdString(bright)).pixel(0, 0)), 255);
    ASSERT_TRUE(Run("render tiles " + mFolder.File("dark.jpg") + " 4 4 0"));
    // Red 0.25 scales to about 64 of 255 (0.25 × 255 ≈ 63.75); the tolerance of 4 allows for JPEG
    // loss and rounding.
    EXPECT_NEAR(qRed(QImage(QString::fromStdString(mFolder.File("dark.jpg"))).pixel(1, 1)), 64, 4);

    // Failing cases are channel 2 past the two channels, a .tga target, a zero width, a folder
    // that does not exist and an unknown map.
    EXPECT_FALSE(Run("render tiles " + mFolder.File("x.png") + " 4 4 2"));
    EXPECT_EQ(Output(), "error: tiles has no output channel 2\n");
    EXPECT_FALSE(Run("render tiles " + mFolder.File("x.tga") + " 4 4"));
    EXPECT_FALSE(Run("render tiles " + mFolder.File("x.png") + " 0 4"));
    EXPECT_FALSE(Run("render tiles " + mFolder.File("missing/x.png") + " 4 4"));
    EXPECT_FALSE(Run("render nothing " + mFolder.File("x.png") + " 4 4"));
    // BMMIsFile checks the Windows form of the path, which shows that none of the failed renders
    // left x.png behind.
    EXPECT_FALSE(BMMIsFile(Win32::WindowsPathFromLinux(mFolder.File("x.png")).c_str())) << "nothing written";
}
} // namespace
