#include "menu/VorlaneMenuActionTable.h"

#include "module/VorlaneModule.h"

namespace {
// The table's name, built during static initialisation.
const MSTR gVorlaneActionTableName(L"VorlaneActionTable");

constexpr int kCategoryString = 19; // "VorlaneActionTable"

// Command id, description, short name (the button and menu text), category: string-table ids.
ActionDescription gVorlaneActions[] = {
    {kSettingsAction, 21, 20, kCategoryString},     {kBatchImportAction, 25, 24, kCategoryString},
    {kToArnoldAction, 27, 26, kCategoryString},     {kToVrayAction, 28, 29, kCategoryString},
    {kMakerWebsiteAction, 30, 32, kCategoryString}, {kSourceWebsiteAction, 31, 33, kCategoryString},
    {kToOctaneAction, 34, 35, kCategoryString},     {kToCoronaAction, 37, 38, kCategoryString},
};
} // namespace

VorlaneMenuActionTable::VorlaneMenuActionTable()
    : ActionTable(kVorlaneActionTableId, kVorlaneActionContextId, gVorlaneActionTableName)
{
    BuildActionTable(nullptr, sizeof gVorlaneActions / sizeof gVorlaneActions[0], gVorlaneActions,
                     gModuleInstance);
}
