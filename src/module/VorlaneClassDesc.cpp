#include "VorlaneClassDesc.h"

#include "VorlaneModule.h"
#include "VorlaneStrings.h"

const MCHAR* VorlaneClassDesc::Category()
{
    return GetString(2);
}

HINSTANCE VorlaneClassDesc::HInstance()
{
    return gModuleInstance;
}
