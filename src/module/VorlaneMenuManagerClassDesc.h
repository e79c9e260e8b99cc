#pragma once
// Class descriptor of the menu manager, the global utility plug-in that owns the "Vorlane" menu. One
// instance, built on first use, destroyed when the module unloads.
#include "module/VorlaneClassDesc.h"

#include <memory>

class VorlaneMenuActionTable;

constexpr Class_ID VORLANE_MENU_MANAGER_CLASS_ID(0x18f74f53, 0x51d0461a);

class VorlaneMenuManagerClassDesc : public VorlaneClassDesc
{
public:
    VorlaneMenuManagerClassDesc();
    ~VorlaneMenuManagerClassDesc() override;

    int IsPublic() override { return 0; }
    // Registers and enables the plug-in's dialog monitor, resets the host's file-drop state and returns
    // the menu utility (VorlaneMenu, a GUP).
    void* Create(BOOL loading = FALSE) override;
    const MCHAR* ClassName() override;
    SClass_ID SuperClassID() override { return GUP_CLASS_ID; }
    Class_ID ClassID() override { return VORLANE_MENU_MANAGER_CLASS_ID; }
    const MCHAR* InternalName() override { return L"VorlaneMenuManager"; }

    int NumActionTables() override { return 1; }
    // Table 0 is the menu's action table, made on the first request and owned here; null for any other.
    ActionTable* GetActionTable(int i) override;

private:
    std::unique_ptr<VorlaneMenuActionTable> mActionTable;
};

VorlaneMenuManagerClassDesc* GetVorlaneMenuManagerClassDesc();
