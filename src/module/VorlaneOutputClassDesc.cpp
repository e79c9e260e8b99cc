#include "module/VorlaneOutputClassDesc.h"

#include "module/VorlaneStrings.h"

VorlaneOutputClassDesc::VorlaneOutputClassDesc()
{
    IMtlRender_Compatibility_MtlBase::Init(*this);
}

void* VorlaneOutputClassDesc::Create(BOOL)
{
    // The output sub-map (VorlaneOutput, bound to no output and no parent) comes with its own issue.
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
