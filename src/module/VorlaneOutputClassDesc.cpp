/*
 * Describes the hidden output sub-map to the host. The constructor registers renderer
 * compatibility, and Create returns a new VorlaneOutput built from two null pointers, cast to
 * Animatable first.
 */
#include "module/VorlaneOutputClassDesc.h"

#include "module/VorlaneStrings.h"
#include "outputs/VorlaneOutput.h"

VorlaneOutputClassDesc::VorlaneOutputClassDesc()
{
    IMtlRender_Compatibility_MtlBase::Init(*this);
}

void* VorlaneOutputClassDesc::Create(BOOL)
{
    return static_cast<Animatable*>(new VorlaneOutput(nullptr, nullptr));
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
