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
    IDS_MENU_CONTEXT = 18,
    IDS_ACTION_CATEGORY = 19,
    IDS_SETTINGS_ACTION = 20,
    IDS_SETTINGS_ACTION_DESC = 21,
    IDS_MENU_MANAGER_CLASS_NAME = 22,
    IDS_TWEAKS = 23,
    IDS_BATCH_IMPORT_ACTION = 24,
    IDS_BATCH_IMPORT_ACTION_DESC = 25,
    IDS_TO_ARNOLD_ACTION = 26,
    IDS_TO_ARNOLD_ACTION_DESC = 27,
    IDS_TO_VRAY_ACTION_DESC = 28,
    IDS_TO_VRAY_ACTION = 29,
    IDS_MAKER_WEBSITE_ACTION_DESC = 30,
    IDS_SOURCE_WEBSITE_ACTION_DESC = 31,
    IDS_MAKER_WEBSITE_ACTION = 32,
    IDS_SOURCE_WEBSITE_ACTION = 33,
    IDS_TO_OCTANE_ACTION_DESC = 34,
    IDS_TO_OCTANE_ACTION = 35,
    IDS_TO_CORONA_ACTION_DESC = 37,
    IDS_TO_CORONA_ACTION = 38,
};

// Entry id of the string table, or null when it is missing or the module handle is not known yet. Each
// text is loaded once and stays valid until the module unloads, so callers may hold several at once.
// Main thread only.
const MCHAR* GetString(int id);
