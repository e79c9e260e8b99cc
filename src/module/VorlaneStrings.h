#pragma once
// The module's string table (resources/VorlaneStrings.rc).
#include <hostsdk/HostText.h>

// Entry id of the string table, or null when it is missing or the module handle is not known yet. Each
// text is loaded once and stays valid until the module unloads, so callers may hold several at once.
// Main thread only.
const MCHAR* GetString(int id);
