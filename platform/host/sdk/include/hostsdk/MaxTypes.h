#pragma once
// The SDK's identifiers and small value types.
#include <win32/WinTypes.h>

using SClass_ID = ULONG;
using TimeValue = int;
using BlockID = short;
using MapID = int;
using StringResID = INT_PTR;
using FunctionID = short;
using AnimHandle = ULONG;

constexpr SClass_ID MATERIAL_CLASS_ID = 0xC00;
constexpr SClass_ID TEXMAP_CLASS_ID = 0xC10;
constexpr SClass_ID GUP_CLASS_ID = 0x10E0;

// A class id; the default one names no class.
class Class_ID
{
public:
    constexpr Class_ID() = default;
    constexpr Class_ID(ULONG a, ULONG b) : mA(a), mB(b) {}
    constexpr ULONG PartA() const { return mA; }
    constexpr ULONG PartB() const { return mB; }
    friend constexpr bool operator==(Class_ID x, Class_ID y) { return x.mA == y.mA && x.mB == y.mB; }
    friend constexpr bool operator!=(Class_ID x, Class_ID y) { return !(x == y); }
    friend constexpr bool operator<(Class_ID x, Class_ID y) { return x.mA < y.mA || (x.mA == y.mA && x.mB < y.mB); }

private:
    ULONG mA = 0xFFFFFFFF;
    ULONG mB = 0xFFFFFFFF;
};

// An interface id; the default one is the null interface.
class Interface_ID
{
public:
    constexpr Interface_ID() = default;
    constexpr Interface_ID(ULONG a, ULONG b) : mA(a), mB(b) {}
    constexpr ULONG PartA() const { return mA; }
    constexpr ULONG PartB() const { return mB; }
    friend constexpr bool operator==(Interface_ID x, Interface_ID y) { return x.mA == y.mA && x.mB == y.mB; }
    friend constexpr bool operator!=(Interface_ID x, Interface_ID y) { return !(x == y); }
    friend constexpr bool operator<(Interface_ID x, Interface_ID y)
    {
        return x.mA < y.mA || (x.mA == y.mA && x.mB < y.mB);
    }

private:
    ULONG mA = 0xFFFFFFFF;
    ULONG mB = 0xFFFFFFFF;
};

enum IOResult { IO_OK = 0, IO_END = 1, IO_ERROR = 2 };
