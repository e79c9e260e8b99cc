#pragma once
// "IVRLO", the script interface of an output sub-map: the names baked files are made of.
#include <hostsdk/FunctionPublishing.h>

constexpr Interface_ID IVORLANEOUTPUT_INTERFACE_ID(0x72f214f0, 0x11d33104);

class IVorlaneOutput : public FPMixinInterface
{
public:
    enum FunctionIds : FunctionID { kGetParentGraphName = 0, kGetOutputName = 1 };

    // The name of the parent map (the host object's name); the empty text once the parent is gone.
    virtual MSTR getParentGraphName() = 0;
    // The output map's own name.
    virtual MSTR getOutputName() = 0;

    Interface_ID GetID() override { return IVORLANEOUTPUT_INTERFACE_ID; }
    FPInterfaceDesc* GetDesc() override;

protected:
    // Answers both functions with a string the result owns (by value), so that it outlives the call.
    FPStatus _dispatch_fn(FunctionID fid, TimeValue t, FPValue& result, FPParams* p) override;
};

// The one descriptor of the interface, built when the module loads.
FPInterfaceDesc* GetIVorlaneOutputDesc();
