#pragma once
// Class descriptor of the menu manager, the global utility plug-in that owns the "Vorlane" menu. One
// instance, built on first use, destroyed when the module unloads.
#include "module/VorlaneClassDesc.h"

constexpr Class_ID VORLANE_MENU_MANAGER_CLASS_ID(0x18f74f53, 0x51d0461a);

class VorlaneMenuManagerClassDesc : public VorlaneClassDesc
{
public:
    int IsPublic() override { return 0; }
    // Registers and enables the plug-in's dialog monitor, resets the host's file-drop state and returns
    // the menu utility, which the plug-in does not have: null.
    void* Create(BOOL loading = FALSE) override;
    const MCHAR* ClassName() override;
    SClass_ID SuperClassID() override { return GUP_CLASS_ID; }
    Class_ID ClassID() override { return VORLANE_MENU_MANAGER_CLASS_ID; }
    const MCHAR* InternalName() override { return L"VorlaneMenuManager"; }

    int NumActionTables() override { return 1; }
    ActionTable* GetActionTable(int i) override;
};

VorlaneMenuManagerClassDesc* GetVorlaneMenuManagerClassDesc();
