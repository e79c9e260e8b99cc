/*
 * Defines the shared module handle, which starts as null.
 */
#include "module/VorlaneModule.h"

HINSTANCE gModuleInstance = nullptr;
