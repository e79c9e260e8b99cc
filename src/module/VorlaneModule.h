#pragma once
// The module handle received at process attach: class descriptors answer it, string lookups and dialogs
// use it. Null until DllMain ran.
#include <windows.h>

extern HINSTANCE gModuleInstance;
