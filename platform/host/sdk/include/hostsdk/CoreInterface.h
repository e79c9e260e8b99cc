#pragma once
// The host's core interface and notifications. Main thread only.
#include <hostsdk/FunctionPublishing.h>
#include <hostsdk/HostText.h>

class IActionManager;
class IMenuManager;

// Directories by id (GetDir), Windows-style paths; the installation folder ends with a backslash, as the
// host gives it, the others do not.
constexpr int APP_CACHE_DIR = 7;
constexpr int APP_PLUGCFG_DIR = 9;
constexpr int APP_INSTALL_DIR = 20;
constexpr int APP_TEMP_DIR = 29;

class Interface
{
public:
    virtual ~Interface() = default;
    // The directory with that id; the empty text for an id the host does not know.
    virtual const MCHAR* GetDir(int which) = 0;
    // The current animation time (0 when the host starts).
    virtual TimeValue GetTime() = 0;
    virtual void SetTime(TimeValue t, BOOL redraw = TRUE) = 0;
    // The host's menus and actions (<hostsdk/Menus.h>, <hostsdk/ActionTable.h>).
    virtual IMenuManager* GetMenuManager() = 0;
    virtual IActionManager* GetActionManager() = 0;
};

Interface* GetCOREInterface();
// The core interface with that id, or null.
FPInterface* GetCOREInterface(Interface_ID id);

// Notifications. A callback may register or unregister callbacks, itself included, while it is being
// called: one that is unregistered before its turn is not called, one that is registered meanwhile is
// called from the next broadcast on.
struct NotifyInfo
{
    int intcode;
    void* callParam;
};
using NOTIFYPROC = void (*)(void* param, NotifyInfo* info);

// 1 when registered, 0 when (proc, param, code) was registered already.
int RegisterNotification(NOTIFYPROC proc, void* param, int code);
// 1 when unregistered, 0 when it was not registered.
int UnRegisterNotification(NOTIFYPROC proc, void* param, int code);
void BroadcastNotification(int code);
void BroadcastNotification(int code, void* callParam);
