// Commands that show what texture maps make: render a map, or one output channel of a multi-output map,
// into an image file through RenderBitmap and the host's image writers; list a map's output channels with
// a digest of the pixels each one shows; wait for renders and list the channels again.
#include "HostApplication.h"
#include "ValueText.h"

#include <hostcore/Host.h>
#include <hostsdk/Bitmap.h>
#include <hostsdk/MtlBase.h>
#include <hostsdk/MultipleOutputChannels.h>
#include <win32/Paths.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace HostApp {
namespace {
// Upper bound on each side of a render. Render rejects larger sizes before BitmapInfo gets them
// through WORD casts, so the cast cannot wrap, since a WORD holds up to 65535.
constexpr int kMaxRenderSide = 16384;

// Asks the object for the multi-output interface by its id and checks the answer with
// dynamic_cast, so an object without it, or one that answers with another type, yields null. The
// object passed must not be null.
IMultipleOutputChannelsWithChannelValues* ChannelsOf(ReferenceTarget* object)
{
    return dynamic_cast<IMultipleOutputChannelsWithChannelValues*>(
        object->GetInterface(IMULTIPLEOUTPUTCHANNELSWITHCHANNELVALUES_INTERFACE_ID));
}

// The channel a word names: its index, or its name.
bool FindChannel(IMultipleOutputChannels& channels, const std::string& word, int& index)
{
    // A word that parses as an integer is taken only as an index, never as a name. On a map with
    // two channels, "2" fails even if a channel is called "2", and so does any negative number.
    if (ParseInt(word, index))
        return index >= 0 && index < channels.GetNumOutputChannels();
    // Otherwise the names are compared as UTF-8 in channel order, so among duplicate names the
    // lowest index wins.
    for (index = 0; index < channels.GetNumOutputChannels(); ++index)
        if (Win32::Utf8FromWide(channels.GetOutputChannelName(index).data()) == word)
            return true;
    return false;
}

// A digest of the pixels (FNV-1a over the 16-bit colours, row by row), to tell renders apart.
std::string Digest(Bitmap& bitmap)
{
    // Every bitmap starts from the same FNV-1a seed, so equal pixels always give equal digests.
    std::uint64_t hash = 0xcbf29ce484222325ull;
    // One buffer of Width() pixels is reused for each row in turn.
    std::vector<BMM_Color_64> row(static_cast<std::size_t>(bitmap.Width()));
    for (int y = 0; y < bitmap.Height(); ++y) {
        bitmap.GetPixels(0, y, bitmap.Width(), row.data());
        for (const BMM_Color_64& c : row)
            for (WORD channel : {c.r, c.g, c.b, c.a}) {
                // Each 16-bit channel is fed low byte first, then high byte, in the order r, g, b,
                // a, pixel by pixel. A red of 0x1234 hashes 0x34 and then 0x12.
                hash = (hash ^ (channel & 0xFF)) * 0x100000001b3ull;
                hash = (hash ^ (channel >> 8)) * 0x100000001b3ull;
            }
    }
    // Sixteen hex digits plus the terminator. The %016llx format zero-pads, so a hash of 0xab
    // prints as 00000000000000ab.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// Prints a header, then one line per channel. The map, bitmap and digest are added only when the
// interface supports channel values and returns a non-null map for that channel at time 0.
void PrintChannels(HostApplication& app, const std::wstring& name,
                   IMultipleOutputChannelsWithChannelValues& channels)
{
    const int count = channels.GetNumOutputChannels();
    app.Out() << "map \"" << Win32::Utf8FromWide(name) << "\" channels=" << count << "\n";
    for (int i = 0; i < count; ++i) {
        app.Out() << "  channel " << i << " \""
                  << Win32::Utf8FromWide(channels.GetOutputChannelName(i).data())
                  << "\" type=" << TypeName(channels.GetOutputChannelType(i));
        Texmap* map = nullptr;
        if (channels.SupportsOutputChannelValues() && channels.GetOutputChannelValue(i, 0, map) && map) {
            MSTR className;
            map->GetClassName(className);
            app.Out() << " map=\"" << Win32::Utf8FromWide(className.data()) << "\"";
            // Only a BitmapTex gives a bitmap, so other maps show just their class name.
            auto* bitmapMap = dynamic_cast<BitmapTex*>(map);
            Bitmap* bitmap = bitmapMap ? bitmapMap->GetBitmap(0) : nullptr;
            // Digest reads pixels through GetPixels, so a bitmap without storage gets no size or
            // digest.
            if (bitmap && bitmap->Storage())
                app.Out() << " bitmap=" << bitmap->Width() << "x" << bitmap->Height()
                          << " storage=" << bitmap->Storage()->Type() << " digest=" << Digest(*bitmap);
        }
        app.Out() << "\n";
    }
}

bool Channels(HostApplication& app, const Arguments& a)
{
    const std::wstring name = Win32::WideFromUtf8(a[0]);
    ReferenceTarget* object = app.Scene().Find(name);
    if (!object)
        return app.Fail("no object named " + a[0]);
    IMultipleOutputChannelsWithChannelValues* channels = ChannelsOf(object);
    if (!channels)
        return app.Fail(a[0] + " has no output channels");
    PrintChannels(app, name, *channels);
    return true;
}

// Checks the map, then the size, then the optional channel, and only then makes the bitmap. A bad
// argument therefore creates nothing.
bool Render(HostApplication& app, const Arguments& a)
{
    ReferenceTarget* object = app.Scene().Find(Win32::WideFromUtf8(a[0]));
    auto* map = dynamic_cast<Texmap*>(object);
    if (!map)
        return app.Fail("no texture map named " + a[0]);
    int width = 0, height = 0;
    if (!ParseInt(a[2], width) || !ParseInt(a[3], height) || width < 1 || height < 1 ||
        width > kMaxRenderSide || height > kMaxRenderSide)
        return app.Fail("not a size from 1 to " + std::to_string(kMaxRenderSide) + ": " + a[2] + " " + a[3]);
    // The report names the map plus " channel N" with the resolved index, so a channel given by
    // name is reported by its number.
    std::string shown = a[0];
    if (a.size() > 4) {
        IMultipleOutputChannelsWithChannelValues* channels = ChannelsOf(object);
        int index = 0;
        if (!channels || !FindChannel(*channels, a[4], index))
            return app.Fail(a[0] + " has no output channel " + a[4]);
        Texmap* channelMap = nullptr;
        if (!channels->SupportsOutputChannelValues() ||
            !channels->GetOutputChannelValue(index, 0, channelMap) || !channelMap)
            return app.Fail("channel " + a[4] + " of " + a[0] + " has no map");
        // From here on the channel's own map is rendered in place of the named object.
        map = channelMap;
        shown += " channel " + std::to_string(index);
    }

    BitmapInfo info;
    info.SetType(BMM_TRUE_32);
    info.SetWidth(static_cast<WORD>(width));
    info.SetHeight(static_cast<WORD>(height));
    // The bitmap is named with the Windows form of the path. The messages still print the argument
    // as given.
    const std::wstring file = Win32::WindowsPathFromLinux(a[1]);
    info.SetName(file.c_str());
    Bitmap* bitmap = TheManager->Create(&info);
    if (!bitmap)
        return app.Fail("no bitmap of " + a[2] + "x" + a[3] + " can be made");
    // The map is rendered into the whole bitmap at time 0 before any output is opened.
    map->RenderBitmap(0, bitmap, 1.0f, FALSE);
    // Write runs only after OpenOutput succeeds. Close runs in either case, so an output that
    // failed partway is still closed.
    BMMRES result = bitmap->OpenOutput(&info);
    if (result == BMMRES_SUCCESS)
        result = bitmap->Write(&info, BMM_SINGLEFRAME);
    bitmap->Close(&info);
    // The digest must be taken before DeleteThis, because the bitmap pointer is not used after
    // that call.
    const std::string digest = Digest(*bitmap);
    bitmap->DeleteThis();
    // The write result is judged only after the bitmap is released, so every failure path leaves
    // nothing behind. An extension with no writer gives BMMRES_INVALIDFORMAT.
    if (result == BMMRES_INVALIDFORMAT)
        return app.Fail("not an image file name (.png, .jpg, .bmp): " + a[1]);
    if (result != BMMRES_SUCCESS)
        return app.Fail("cannot write " + a[1]);
    app.Out() << "rendered " << shown << " at " << width << "x" << height << " to " << a[1]
              << " digest=" << digest << "\n";
    return true;
}

bool WaitRenders(HostApplication& app, const Arguments& a)
{
    std::chrono::milliseconds timeout;
    // The optional seconds come from argument 0. When WaitBound answers false, this command fails
    // without adding a message of its own.
    if (!WaitBound(app, a, 0, timeout))
        return false;
    // False means tasks were still pending when the timeout ran out. In that case no channels are
    // listed.
    if (!HostCore::RunMainThreadTasksUntilIdle(kQuiet, timeout))
        return app.Fail("renders still running after the wait");
    // Every named object is tried, and those without the multi-output interface are skipped
    // silently.
    for (const std::wstring& name : app.Scene().Names())
        if (IMultipleOutputChannelsWithChannelValues* channels = ChannelsOf(app.Scene().Find(name)))
            PrintChannels(app, name, *channels);
    return true;
}
} // namespace

void AddMapCommands(CommandTable& table)
{
    // The two numbers are the smallest and largest argument counts, so render takes four
    // arguments, or five with a channel.
    table.Add(
        {"render", "MAP FILE WIDTH HEIGHT [CHANNEL]",
         "render a texture map, or one output channel of it (index or name), into an image file (.png, .jpg, "
         ".bmp) through RenderBitmap",
         4, 5, Render});
    table.Add({"channels", "MAP",
               "list a map's output channels: name, type, the map showing each, its bitmap and a digest of "
               "its pixels",
               1, 1, Channels});
    table.Add({"wait-renders", "[SECONDS]",
               "run main-thread tasks until the host is idle (renders done and handed over; default 30 s), "
               "then list "
               "the channels of every multi-output map",
               0, 1, WaitRenders});
}
} // namespace HostApp
