#include "module/VorlaneClassDesc.h"

#include "module/VorlaneModule.h"
#include "module/VorlaneStrings.h"

const MCHAR* VorlaneClassDesc::Category()
{
    return GetString(2);
}

HINSTANCE VorlaneClassDesc::HInstance()
{
    return gModuleInstance;
}
