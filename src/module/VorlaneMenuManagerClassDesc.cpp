#include "module/VorlaneMenuManagerClassDesc.h"

#include "dragdrop/VorlanePackageDrop.h"
#include "menu/VorlaneMenu.h"
#include "menu/VorlaneMenuActionTable.h"
#include "module/VorlaneDlgMonitor.h"
#include "module/VorlaneStrings.h"

#include <hostsdk/Assert.h>
#include <hostsdk/CoreInterface.h>

VorlaneMenuManagerClassDesc::VorlaneMenuManagerClassDesc() = default;
VorlaneMenuManagerClassDesc::~VorlaneMenuManagerClassDesc() = default;

void* VorlaneMenuManagerClassDesc::Create(BOOL)
{
    if (auto* dlgMonitor = static_cast<IDialogMonitor*>(GetCOREInterface(IDIALOGMONITOR_INTERFACE_ID))) {
        DbgAssert(dlgMonitor->RegisterNotification(&gVorlaneDlgMonitor));
        dlgMonitor->EnableDialogMonitor(true);
    }
    Vorlane::ResetDropState();
    return static_cast<GUP*>(VorlaneMenu::GetInstance());
}

const MCHAR* VorlaneMenuManagerClassDesc::ClassName()
{
    return GetString(22);
}

ActionTable* VorlaneMenuManagerClassDesc::GetActionTable(int i)
{
    if (i != 0)
        return nullptr;
    if (!mActionTable)
        mActionTable = std::make_unique<VorlaneMenuActionTable>();
    return mActionTable.get();
}

VorlaneMenuManagerClassDesc* GetVorlaneMenuManagerClassDesc()
{
    static VorlaneMenuManagerClassDesc desc;
    return &desc;
}
