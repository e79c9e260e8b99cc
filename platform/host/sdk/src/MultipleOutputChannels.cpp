/*
 * Supplies the function-publishing descriptors of the two output-channel mixin interfaces, each
 * built once on first call with no functions listed. Also supplies default channel-value getters
 * that return false for any channel, time and value type, so an implementer overrides only the
 * value types it can produce.
 */
#include <hostsdk/MultipleOutputChannels.h>

FPInterfaceDesc* IMultipleOutputChannels::GetDesc()
{
    static FPInterfaceDesc desc(IMULTIPLEOUTPUTCHANNELS_INTERFACE_ID, L"iMultipleOutputChannels", 0, nullptr,
                                FP_MIXIN);
    return &desc;
}

FPInterfaceDesc* IMultipleOutputChannelsWithChannelValues::GetDesc()
{
    static FPInterfaceDesc desc(IMULTIPLEOUTPUTCHANNELSWITHCHANNELVALUES_INTERFACE_ID,
                                L"iMultipleOutputChannelsWithValues", 0, nullptr, FP_MIXIN);
    return &desc;
}

bool IMultipleOutputChannelsWithChannelValues::GetOutputChannelValue(int, TimeValue, Texmap*&)
{
    return false;
}

bool IMultipleOutputChannelsWithChannelValues::GetOutputChannelValue(int, TimeValue, FPValue&)
{
    return false;
}

bool IMultipleOutputChannelsWithChannelValues::GetOutputChannelValue(int, TimeValue, float&)
{
    return false;
}

bool IMultipleOutputChannelsWithChannelValues::GetOutputChannelValue(int, TimeValue, AColor&)
{
    return false;
}
