#pragma once
// The renderer-compatibility interface of a material or map class descriptor. The descriptor derives from
// it and calls Init with itself, which names the interface and adds it to the descriptor's interfaces; a
// renderer asks it through the descriptor.
#include <hostsdk/ClassDesc.h>
#include <hostsdk/FunctionPublishing.h>

constexpr Interface_ID IMTLRENDER_COMPATIBILITY_MTLBASE_INTERFACEID(0x5537445b, 0x70a97e02);

class IMtlRender_Compatibility_MtlBase : public FPStaticInterface
{
public:
    void Init(ClassDesc& classDesc);
    virtual bool IsCompatibleWithRenderer(ClassDesc& rendererClassDesc) = 0;
};
