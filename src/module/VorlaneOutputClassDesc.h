#pragma once
// Class descriptor of the output sub-map "Vorlane Output". One instance, built on first use, destroyed
// when the module unloads.
#include "module/VorlaneClassDesc.h"

#include <hostsdk/IMtlRenderCompatibility.h>

constexpr Class_ID VORLANE_OUTPUT_CLASS_ID(0x39670366, 0x5b80451d);

class VorlaneOutputClassDesc : public VorlaneClassDesc, public IMtlRender_Compatibility_MtlBase
{
public:
    VorlaneOutputClassDesc();

    int IsPublic() override { return 0; }
    void* Create(BOOL loading = FALSE) override;
    const MCHAR* ClassName() override;
    SClass_ID SuperClassID() override { return TEXMAP_CLASS_ID; }
    Class_ID ClassID() override { return VORLANE_OUTPUT_CLASS_ID; }
    const MCHAR* InternalName() override { return L"VorlaneOutput"; }

    bool IsCompatibleWithRenderer(ClassDesc&) override { return true; }
};

VorlaneOutputClassDesc* GetVorlaneOutputClassDesc();
