#include "module/VorlaneMenuManagerClassDesc.h"

#include "module/VorlaneDlgMonitor.h"
#include "module/VorlaneStrings.h"

#include <hostsdk/Assert.h>
#include <hostsdk/CoreInterface.h>
#include <hostsdk/DropTypes.h>

void* VorlaneMenuManagerClassDesc::Create(BOOL)
{
    if (auto* dlgMonitor = static_cast<IDialogMonitor*>(GetCOREInterface(IDIALOGMONITOR_INTERFACE_ID))) {
        // Not inside DbgAssert, which release builds compile out together with the registration.
        if (!dlgMonitor->RegisterNotification(&gVorlaneDlgMonitor))
            assert1(__LINE__, __FILE__, "VorlaneMenuManagerClassDesc::Create",
                    "dlgMonitor->RegisterNotification(&gVorlaneDlgMonitor)");
        dlgMonitor->EnableDialogMonitor(true);
    }
    FileDropType::drag_setting = L"";
    FileDropType::current_package.removeAll();
    DropType::current_dataobject = nullptr;
    DropType::loaded = false;
    // The plug-in has no menu utility (VorlaneMenu): the host gets no object to start.
    return nullptr;
}

const MCHAR* VorlaneMenuManagerClassDesc::ClassName()
{
    return GetString(IDS_MENU_MANAGER_CLASS_NAME);
}

ActionTable* VorlaneMenuManagerClassDesc::GetActionTable(int)
{
    // The plug-in has no action table (VorlaneMenuActionTable): every index gets none.
    return nullptr;
}

VorlaneMenuManagerClassDesc* GetVorlaneMenuManagerClassDesc()
{
    static VorlaneMenuManagerClassDesc desc;
    return &desc;
}
