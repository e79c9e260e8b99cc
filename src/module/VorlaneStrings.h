#pragma once
// The module's string table (resources/VorlaneStrings.rc).
#include <hostsdk/HostText.h>

// The entries the code looks up, by their ids in the string table.
enum StringId : int {
    IDS_LIBDESCRIPTION = 1,
    IDS_CATEGORY = 2,
    IDS_CLASS_NAME = 3,
    IDS_PARAMETERS = 4,
    IDS_COORDINATES = 7,
    IDS_OUTPUT_CLASS_NAME = 11,
    IDS_PRESETS = 12,
    IDS_OUTPUT_SETTINGS = 17,
    IDS_MENU_MANAGER_CLASS_NAME = 22,
    IDS_TWEAKS = 23,
};

// Entry id of the string table, or null when it is missing or the module handle is not known yet. Each
// text is loaded once and stays valid until the module unloads, so callers may hold several at once.
// Main thread only.
const MCHAR* GetString(int id);
