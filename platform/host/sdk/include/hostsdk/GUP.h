#pragma once
// A global utility plug-in: the host creates one per GUP class at start-up, starts it, and stops and
// deletes it when it closes.
#include <hostsdk/MaxTypes.h>

class ILoad;
class ISave;

constexpr DWORD GUPRESULT_KEEP = 0x00;
constexpr DWORD GUPRESULT_NOKEEP = 0x01;

class GUP
{
public:
    GUP() = default;
    GUP(const GUP&) = delete;
    GUP& operator=(const GUP&) = delete;
    virtual ~GUP() = default;

    // GUPRESULT_KEEP keeps the utility loaded.
    virtual DWORD Start() = 0;
    virtual void Stop() = 0;
    virtual DWORD_PTR Control(DWORD) { return 0; }
    virtual void DeleteThis() { delete this; }
    virtual IOResult Save(ISave*) { return IO_OK; }
    virtual IOResult Load(ILoad*) { return IO_OK; }
};
