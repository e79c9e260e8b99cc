#pragma once
// The base of the host's scene objects. Each object can be named by a handle, given on first request and
// never reused; the handle lookups are thread-safe, everything else is main thread only.
#include <hostsdk/MaxTypes.h>

class BaseInterface;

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
    virtual BaseInterface* GetInterface(Interface_ID) { return nullptr; }

    // The object's handle (0 for null).
    static AnimHandle GetHandleByAnim(Animatable* anim);
    // The live object with that handle, or null.
    static Animatable* GetAnimByHandle(AnimHandle handle);
};
