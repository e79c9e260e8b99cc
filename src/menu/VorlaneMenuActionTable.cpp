/*
 * Fills the table from a static array of eight descriptions. Each pairs a command id with the
 * string-table ids of its description, short name and category, and BuildActionTable takes them
 * with the module handle, whose resources hold the texts.
 */
#include "menu/VorlaneMenuActionTable.h"

#include "module/VorlaneModule.h"
#include "module/VorlaneStrings.h"

namespace {
// The table's name, built during static initialisation.
const MSTR gVorlaneActionTableName(L"VorlaneActionTable");

// Command id, description, short name (the button and menu text), category: string-table ids.
ActionDescription gVorlaneActions[] = {
    {kSettingsAction, IDS_SETTINGS_ACTION_DESC, IDS_SETTINGS_ACTION, IDS_ACTION_CATEGORY},
    {kBatchImportAction, IDS_BATCH_IMPORT_ACTION_DESC, IDS_BATCH_IMPORT_ACTION, IDS_ACTION_CATEGORY},
    {kToArnoldAction, IDS_TO_ARNOLD_ACTION_DESC, IDS_TO_ARNOLD_ACTION, IDS_ACTION_CATEGORY},
    {kToVrayAction, IDS_TO_VRAY_ACTION_DESC, IDS_TO_VRAY_ACTION, IDS_ACTION_CATEGORY},
    {kMakerWebsiteAction, IDS_MAKER_WEBSITE_ACTION_DESC, IDS_MAKER_WEBSITE_ACTION, IDS_ACTION_CATEGORY},
    {kSourceWebsiteAction, IDS_SOURCE_WEBSITE_ACTION_DESC, IDS_SOURCE_WEBSITE_ACTION, IDS_ACTION_CATEGORY},
    {kToOctaneAction, IDS_TO_OCTANE_ACTION_DESC, IDS_TO_OCTANE_ACTION, IDS_ACTION_CATEGORY},
    {kToCoronaAction, IDS_TO_CORONA_ACTION_DESC, IDS_TO_CORONA_ACTION, IDS_ACTION_CATEGORY},
};
} // namespace

VorlaneMenuActionTable::VorlaneMenuActionTable()
    : ActionTable(kVorlaneActionTableId, kVorlaneActionContextId, gVorlaneActionTableName)
{
    // The count is the array's length, eight, so a row added to the array is picked up without
    // changing this call; no accelerator table is given.
    BuildActionTable(nullptr, sizeof gVorlaneActions / sizeof gVorlaneActions[0], gVorlaneActions,
                     gModuleInstance);
}
