#pragma once
// The action table of the "Vorlane" menu: eight actions with their texts from the module's string table and
// no keyboard accelerators. Made on the first request for action table 0 of the menu manager descriptor,
// which owns it; the host registers it with its action manager. Main thread only.
#include <hostsdk/ActionTable.h>

constexpr ActionTableId kVorlaneActionTableId = 0x1FFB33E0;
constexpr ActionContextId kVorlaneActionContextId = 0x19E56526;

// The actions' command ids.
enum VorlaneActionId : int {
    kSettingsAction = 1,
    kBatchImportAction = 2,
    kToArnoldAction = 3,
    kToVrayAction = 4,
    kMakerWebsiteAction = 5,
    kSourceWebsiteAction = 6,
    kToOctaneAction = 7,
    kToCoronaAction = 8,
};

class VorlaneMenuActionTable : public ActionTable
{
public:
    VorlaneMenuActionTable();
};
