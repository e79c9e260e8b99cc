#pragma once
// The base of the host's scene objects. Each object can be named by a handle, given on first request and
// never reused; the handle lookups are thread-safe, everything else is main thread only.
#include <hostsdk/HostText.h>
#include <hostsdk/MaxTypes.h>

class AssetEnumCallback;
class BaseInterface;

// A flag of the object's state kept for walks over the scene: marks the objects a walk has visited.
constexpr DWORD A_WORK1 = 0x10000000;

// Flags of EnumAuxFiles: which files (inactive, viewport, render: all), only those that cannot be found,
// skip objects already visited (A_WORK1, set on each object visited), and hand asset accessors to an
// IEnumAuxAssetsCallback instead of recording assets.
constexpr DWORD FILE_ENUM_INACTIVE = 0x0001;
constexpr DWORD FILE_ENUM_VP = 0x0002;
constexpr DWORD FILE_ENUM_RENDER = 0x0004;
constexpr DWORD FILE_ENUM_ALL = FILE_ENUM_INACTIVE | FILE_ENUM_VP | FILE_ENUM_RENDER;
constexpr DWORD FILE_ENUM_MISSING_ONLY = 0x0100;
constexpr DWORD FILE_ENUM_CHECK_AWORK1 = 0x0800;
constexpr DWORD FILE_ENUM_ACCESSOR_INTERFACE = 0x4000;

class Animatable
{
public:
    Animatable() = default;
    Animatable(const Animatable&) = delete;
    Animatable& operator=(const Animatable&) = delete;
    virtual ~Animatable();

    virtual void DeleteThis() { delete this; }
    virtual SClass_ID SuperClassID() = 0;
    virtual Class_ID ClassID() { return Class_ID(); }
    virtual void GetClassName(MSTR& s) { s = MSTR(); }
    virtual BaseInterface* GetInterface(Interface_ID) { return nullptr; }
    // Interfaces named by a plain number (I_SUBMAP and the like), or null.
    virtual void* GetInterface(ULONG) { return nullptr; }
    // Properties the host sets on or asks of an object by number; 0 and null when it keeps none.
    virtual int SetProperty(ULONG, void*) { return 0; }
    virtual void* GetProperty(ULONG) { return nullptr; }

    // The animatable parts of this object, by index.
    virtual int NumSubs() { return 0; }
    virtual Animatable* SubAnim(int) { return nullptr; }
    virtual MSTR SubAnimName(int) { return MSTR(); }
    // The reference that holds sub-animatable i, or -1.
    virtual int SubNumToRefNum(int) { return -1; }

    // Flags of the object's state, kept for the object by the host.
    void SetAFlag(DWORD mask) { mAFlags |= mask; }
    void ClearAFlag(DWORD mask) { mAFlags &= ~mask; }
    BOOL TestAFlag(DWORD mask) const { return (mAFlags & mask) != 0; }

    // Hands the files the object uses to the callback (see the FILE_ENUM_ flags). With
    // FILE_ENUM_CHECK_AWORK1 an object visited already (A_WORK1) does nothing, and every other is marked.
    virtual void EnumAuxFiles(AssetEnumCallback& callback, DWORD flags);

    // The object's handle (0 for null).
    static AnimHandle GetHandleByAnim(Animatable* anim);
    // The live object with that handle, or null.
    static Animatable* GetAnimByHandle(AnimHandle handle);

private:
    DWORD mAFlags = 0;
};
