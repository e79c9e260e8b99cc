#pragma once
// A parameter block. This stand-in offers what the plug-in uses so far: the block's id.
#include <hostsdk/MaxTypes.h>

class IParamBlock2
{
public:
    IParamBlock2() = default;
    IParamBlock2(const IParamBlock2&) = delete;
    IParamBlock2& operator=(const IParamBlock2&) = delete;
    virtual ~IParamBlock2() = default;
    virtual BlockID ID() = 0;
};
