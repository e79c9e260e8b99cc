#pragma once
// The core script interface IVorlane (the global "IVorlane" of scripts) and the counter behind its
// unique naming ids, which the map class descriptor keeps in the scene as class data. Main thread only.
#include <hostsdk/FunctionPublishing.h>

#include <cstdint>

constexpr Interface_ID IVORLANE_INTERFACE_ID(0x771529e3, 0x00d66495);

// 0 at load; GetUniqueVorlaneID hands out the next value.
extern std::int32_t gUniqueVorlaneID;

class VorlaneInterface : public FPInterfaceDesc
{
public:
    enum FunctionId : FunctionID { kSetGlobalX = 0, kSetGlobalY = 1, kGetUniqueVorlaneID = 4 };

    VorlaneInterface();

    // Default output size of newly loaded packages; a value that is not a positive power of two throws
    // MAXException and changes nothing.
    void SetGlobalX(int value);
    void SetGlobalY(int value);
    int GetUniqueVorlaneID();

protected:
    FPStatus _dispatch_fn(FunctionID fid, TimeValue t, FPValue& result, FPParams* p) override;
};
