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

namespace HostSdk {
// Two 32-bit words naming a class or an interface; the default value names none.
template <class Tag> class IdPair
{
public:
    constexpr IdPair() = default;
    constexpr IdPair(ULONG a, ULONG b) : mA(a), mB(b) {}
    constexpr ULONG PartA() const { return mA; }
    constexpr ULONG PartB() const { return mB; }
    friend constexpr bool operator==(IdPair x, IdPair y) { return x.mA == y.mA && x.mB == y.mB; }
    friend constexpr bool operator!=(IdPair x, IdPair y) { return !(x == y); }
    friend constexpr bool operator<(IdPair x, IdPair y)
    {
        return x.mA < y.mA || (x.mA == y.mA && x.mB < y.mB);
    }

private:
    ULONG mA = 0xFFFFFFFF;
    ULONG mB = 0xFFFFFFFF;
};
} // namespace HostSdk

using Class_ID = HostSdk::IdPair<struct ClassIdTag>;
using Interface_ID = HostSdk::IdPair<struct InterfaceIdTag>;

enum IOResult { IO_OK = 0, IO_END = 1, IO_ERROR = 2 };
