#pragma once
// A published function's argument or result value, and the argument list. Values of the kinds published so
// far: numbers and booleans.
#include <hostsdk/Array.h>
#include <hostsdk/ParamType2.h>

class FPValue
{
public:
    FPValue() : i(0) {}
    FPValue(ParamType2 t, int v) { Load(t, v); }
    FPValue(ParamType2 t, float v) { Load(t, v); }

    void Load(ParamType2 t, int v)
    {
        type = t;
        i = v;
    }
    void Load(ParamType2 t, float v)
    {
        type = t;
        f = v;
    }

    ParamType2 type = TYPE_VOID;
    union {
        int i;
        float f;
    };
};

class FPParams
{
public:
    MaxSDK::Array<FPValue> params;
};
