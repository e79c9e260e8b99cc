#pragma once
// Maps with several outputs. A map that offers IMultipleOutputChannels (asked through GetInterface with
// either of the two ids) names its output channels; the form with channel values also hands out each
// channel's value, for texture maps the map that shows that channel. A material uses one channel of such
// a map through the host's output-channel selector: a texture map whose consumer interface connects its
// input to one channel of a source map, and which answers with that channel's map. When a map's channels
// move (its outputs were rebuilt), it tells its dependents with REFMSG_OUTPUT_CHANNELS_CHANGED, whose part
// argument carries the address of a Tab of MultiOutputChannelNumberChanged entries; a selector follows
// its channel to the channel's new index (-1: the channel is gone, and the selector answers black).
// Main thread only.
#include <hostsdk/Color.h>
#include <hostsdk/FPValue.h>
#include <hostsdk/FunctionPublishing.h>
#include <hostsdk/Reference.h>
#include <hostsdk/Tab.h>

class Texmap;

constexpr Interface_ID IMULTIPLEOUTPUTCHANNELS_INTERFACE_ID(0x43147cc9, 0x600e29ff);
constexpr Interface_ID IMULTIPLEOUTPUTCHANNELSWITHCHANNELVALUES_INTERFACE_ID(0x24280bd5, 0x22b1edca);
constexpr Interface_ID IMULTIPLEOUTPUTCHANNELSCONSUMER_INTERFACE_ID(0x6d4a30ed, 0x61024d74);
// The host's output-channel selector, a texture map (TEXMAP_CLASS_ID).
constexpr Class_ID OUTPUT_CHANNEL_SELECTOR_CLASS_ID(0x896ef2fc, 0x44bd743f);
constexpr RefMessage REFMSG_OUTPUT_CHANNELS_CHANGED = 0x13664850;

class IMultipleOutputChannels : public FPMixinInterface
{
public:
    // How one channel moved: its index before (-1 for a new channel) and after (-1 for a channel that went).
    struct MultiOutputChannelNumberChanged
    {
        int previousIndex;
        int newIndex;
    };

    virtual int GetNumOutputChannels() = 0;
    virtual MSTR GetOutputChannelName(int index) = 0;
    virtual MSTR GetOutputChannelLocalizedName(int index) = 0;
    // The type of the channel's values (a ParamType2, TYPE_TEXMAP for texture maps).
    virtual ParamType2 GetOutputChannelType(int index) = 0;

    Interface_ID GetID() override { return IMULTIPLEOUTPUTCHANNELS_INTERFACE_ID; }
    // The host's descriptor "iMultipleOutputChannels" (no functions).
    FPInterfaceDesc* GetDesc() override;
};

class IMultipleOutputChannelsWithChannelValues : public IMultipleOutputChannels
{
public:
    // Whether the map hands out channel values at all.
    virtual bool SupportsOutputChannelValues() { return false; }
    // The value of channel index at time t; false when the map has none of that kind.
    virtual bool GetOutputChannelValue(int index, TimeValue t, Texmap*& value);
    virtual bool GetOutputChannelValue(int index, TimeValue t, FPValue& value);
    virtual bool GetOutputChannelValue(int index, TimeValue t, float& value);
    virtual bool GetOutputChannelValue(int index, TimeValue t, AColor& value);

    Interface_ID GetID() override { return IMULTIPLEOUTPUTCHANNELSWITHCHANNELVALUES_INTERFACE_ID; }
    // The host's descriptor "iMultipleOutputChannelsWithValues" (no functions), which the class descriptor
    // of such a map lists among its interfaces.
    FPInterfaceDesc* GetDesc() override;
};

// What takes channels of multi-output maps: inputs, each connected to one output channel of a source.
class IMultipleOutputChannelsConsumer : public BaseInterface
{
public:
    Interface_ID GetID() override { return IMULTIPLEOUTPUTCHANNELSCONSUMER_INTERFACE_ID; }
    virtual int GetNumInputs() = 0;
    // Connects input to outputChannel of source (null disconnects); false when refused: no such input or
    // channel, or a reference the host does not allow.
    virtual bool SetInputToOutputChannel(int input, ReferenceTarget* source, int outputChannel) = 0;
    virtual ReferenceTarget* GetInputSource(int input) = 0;
    // The channel the input uses, -1 when it uses none.
    virtual int GetInputOutputChannel(int input) = 0;
};
