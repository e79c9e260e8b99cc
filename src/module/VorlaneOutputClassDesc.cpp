#include "module/VorlaneOutputClassDesc.h"

#include "module/VorlaneStrings.h"

VorlaneOutputClassDesc::VorlaneOutputClassDesc()
{
    IMtlRender_Compatibility_MtlBase::Init(*this);
}

void* VorlaneOutputClassDesc::Create(BOOL)
{
    // The plug-in has no output sub-map object (VorlaneOutput): nothing is made.
    return nullptr;
}

const MCHAR* VorlaneOutputClassDesc::ClassName()
{
    return GetString(IDS_OUTPUT_CLASS_NAME);
}

VorlaneOutputClassDesc* GetVorlaneOutputClassDesc()
{
    static VorlaneOutputClassDesc desc;
    return &desc;
}
