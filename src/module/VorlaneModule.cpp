#include "VorlaneModule.h"

HINSTANCE gModuleInstance = nullptr;
