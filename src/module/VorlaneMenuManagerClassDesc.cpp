/*
 * Creates the menu utility when the host asks for it and hands out its single action table. Create
 * also registers the dialog monitor and resets the drop state before it returns the utility, so
 * both happen on every Create.
 */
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
        // Not inside DbgAssert, which release builds compile out together with the registration.
        if (!dlgMonitor->RegisterNotification(&gVorlaneDlgMonitor))
            assert1(__LINE__, __FILE__, "VorlaneMenuManagerClassDesc::Create",
                    "dlgMonitor->RegisterNotification(&gVorlaneDlgMonitor)");
        // Enabled even when the registration failed.
        dlgMonitor->EnableDialogMonitor(true);
    }
    Vorlane::ResetDropState();
    // Cast to GUP* before void*, so that the void* holds the address of the GUP base rather than
    // that of the derived object.
    return static_cast<GUP*>(VorlaneMenu::GetInstance());
}

const MCHAR* VorlaneMenuManagerClassDesc::ClassName()
{
    return GetString(IDS_MENU_MANAGER_CLASS_NAME);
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
    // A function-local static is built on the first call, so callers from other files' static
    // initializers get a descriptor that is already constructed.
    static VorlaneMenuManagerClassDesc desc;
    return &desc;
}
