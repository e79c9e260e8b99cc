// The host's output-channel selector: a texture map that shows one output channel of a multi-output map.
// Its one reference is the source map; it answers as the map that the source hands out for the channel.
#include "BuiltInClasses.h"

#include <hostsdk/MtlBase.h>
#include <hostsdk/MultipleOutputChannels.h>
#include <hostsdk/ShadeContext.h>

namespace {
// Null when the source does not publish the multiple-output interface; source itself must not be
// null.
IMultipleOutputChannels* ChannelsOf(ReferenceTarget* source)
{
    return dynamic_cast<IMultipleOutputChannels*>(source->GetInterface(IMULTIPLEOUTPUTCHANNELS_INTERFACE_ID));
}

class OutputChannelSelector final : public Texmap, public IMultipleOutputChannelsConsumer
{
public:
    Class_ID ClassID() override { return OUTPUT_CHANNEL_SELECTOR_CLASS_ID; }
    void GetClassName(MSTR& s) override { s = MSTR(HostSdk::Details::kOutputChannelSelectorName); }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int i) override { return i == 0 ? mSource : nullptr; }

    // One sub-texture slot, the source; a map plugged in there is used on its first channel.
    int NumSubTexmaps() override { return 1; }
    // Null when the source is not a texture map, for example a multi-output source of another
    // kind.
    Texmap* GetSubTexmap(int i) override { return i == 0 ? dynamic_cast<Texmap*>(mSource) : nullptr; }
    void SetSubTexmap(int i, Texmap* map) override
    {
        // Plugging a map in here shows its channel 0; a null map clears the source and sets the
        // channel to -1.
        if (i == 0)
            SetInputToOutputChannel(0, map, 0);
    }
    MSTR GetSubTexmapSlotName(int i) override { return i == 0 ? MSTR(L"Input") : MSTR(); }

    using Texmap::GetInterface;
    BaseInterface* GetInterface(Interface_ID id) override
    {
        if (id == IMULTIPLEOUTPUTCHANNELSCONSUMER_INTERFACE_ID)
            return static_cast<IMultipleOutputChannelsConsumer*>(this);
        return Texmap::GetInterface(id);
    }

    int GetNumInputs() override { return 1; }
    bool SetInputToOutputChannel(int input, ReferenceTarget* source, int outputChannel) override
    {
        if (input != 0)
            return false;
        if (source) {
            IMultipleOutputChannels* channels = ChannelsOf(source);
            // A source without the multi-output interface counts as having one channel, so only
            // channel 0 fits; a source with 3 channels accepts 0 to 2 and refuses 3.
            if (outputChannel < 0 || outputChannel >= (channels ? channels->GetNumOutputChannels() : 1))
                return false;
        }
        // The reference is replaced before the channel changes, so a refused replacement leaves
        // both as they were.
        if (ReplaceReference(0, source) != REF_SUCCEED)
            return false;
        // -1 marks no input; ChannelMap then yields null and every Eval returns its default.
        mChannel = source ? outputChannel : -1;
        NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
        return true;
    }
    ReferenceTarget* GetInputSource(int input) override { return input == 0 ? mSource : nullptr; }
    int GetInputOutputChannel(int input) override { return input == 0 ? mChannel : -1; }

    void Update(TimeValue t, Interval& valid) override
    {
        // The source is updated first, then the channel's map only if it is another object, so a
        // source that is its own channel-0 map is not updated twice; both narrow valid.
        if (auto* source = dynamic_cast<Texmap*>(mSource))
            source->Update(t, valid);
        Texmap* map = ChannelMap(t);
        if (map && map != mSource)
            map->Update(t, valid);
    }
    void Reset() override {}
    Interval Validity(TimeValue t) override
    {
        // Validity starts at FOREVER and is narrowed by Update of the source and of the channel's
        // map.
        Interval valid = FOREVER;
        Update(t, valid);
        return valid;
    }
    ParamDlg* CreateParamDlg(HWND, IMtlParams*) override { return nullptr; }

    AColor EvalColor(ShadeContext& sc) override
    {
        Texmap* map = ChannelMap(sc.CurTime());
        // Without a channel map, color is opaque black, mono is 0 and the normal perturbation is a
        // zero vector.
        return map ? map->EvalColor(sc) : AColor(0, 0, 0, 1);
    }
    float EvalMono(ShadeContext& sc) override
    {
        Texmap* map = ChannelMap(sc.CurTime());
        return map ? map->EvalMono(sc) : 0.0f;
    }
    Point3 EvalNormalPerturb(ShadeContext& sc) override
    {
        Texmap* map = ChannelMap(sc.CurTime());
        return map ? map->EvalNormalPerturb(sc) : Point3();
    }

    RefResult NotifyRefChanged(const Interval&, RefTargetHandle target, PartID& part, RefMessage message,
                               BOOL) override
    {
        // When the source renumbers its outputs, part carries a table of moves; the first move
        // whose previous index equals the shown channel gives its new index, so a move from 2 to 0
        // turns channel 2 into 0, and a channel no move names keeps its number.
        if (message == REFMSG_OUTPUT_CHANNELS_CHANGED && target == mSource && part && mChannel >= 0) {
            using Moves = Tab<IMultipleOutputChannels::MultiOutputChannelNumberChanged>;
            for (const auto& move : *reinterpret_cast<const Moves*>(part))
                if (move.previousIndex == mChannel) {
                    mChannel = move.newIndex;
                    break;
                }
        }
        return REF_SUCCEED;
    }

    RefTargetHandle Clone(RemapDir& remap) override
    {
        auto* copy = new OutputChannelSelector;
        // The source is cloned through remap so a source shared in the original stays shared in
        // the copy; the channel number is copied as is.
        copy->ReplaceReference(0, remap.CloneRef(mSource));
        copy->mChannel = mChannel;
        BaseClone(this, copy, remap);
        remap.AddEntry(this, copy);
        return copy;
    }

protected:
    void SetReference(int i, RefTargetHandle target) override
    {
        // Slot 0 is the only reference; other indices are ignored.
        if (i == 0)
            mSource = target;
    }

private:
    // The map the source hands out for the channel: its channel value, or the source itself for channel 0
    // of a map without channels.
    Texmap* ChannelMap(TimeValue t)
    {
        if (!mSource || mChannel < 0)
            return nullptr;
        auto* values = dynamic_cast<IMultipleOutputChannelsWithChannelValues*>(
            mSource->GetInterface(IMULTIPLEOUTPUTCHANNELSWITHCHANNELVALUES_INTERFACE_ID));
        if (values) {
            Texmap* map = nullptr;
            // A source with channel values yields a map only if it both supports values and
            // returns one for the channel; otherwise null, even for channel 0.
            return values->SupportsOutputChannelValues() && values->GetOutputChannelValue(mChannel, t, map)
                       ? map
                       : nullptr;
        }
        return mChannel == 0 && !ChannelsOf(mSource) ? dynamic_cast<Texmap*>(mSource) : nullptr;
    }

    ReferenceTarget* mSource = nullptr;
    int mChannel = -1;
};
} // namespace

namespace HostSdk::Details {
// Returns a new selector with no source and channel -1.
Animatable* NewOutputChannelSelector()
{
    return new OutputChannelSelector;
}
} // namespace HostSdk::Details
