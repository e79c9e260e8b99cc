/*
 * Both answers come from the module: its string table for the category, its handle.
 */
#include "module/VorlaneClassDesc.h"

#include "module/VorlaneModule.h"
#include "module/VorlaneStrings.h"

const MCHAR* VorlaneClassDesc::Category()
{
    return GetString(IDS_CATEGORY);
}

HINSTANCE VorlaneClassDesc::HInstance()
{
    return gModuleInstance;
}
