/*
 * Handles drags over the window. DragEnter asks the host's clip formats to read the data object
 * and keeps the drop type they produce. Drop then acts on that kept type: it runs a drop script,
 * or passes the first package path to HandlePackageDrop.
 */
#include "dragdrop/VorlaneDragDropHandler.h"

#include "dragdrop/VorlaneFileDropType.h"
#include "dragdrop/VorlanePackageDrop.h"

#include <windows.h>

VorlaneDragDropHandler gVorlaneDragDropHandler;

namespace {
// The wait cursor for the scope's span, the previous one again after.
class WaitCursor
{
public:
    // SetCursor returns the cursor it replaces, and the destructor puts that cursor back even when
    // Drop returns early.
    WaitCursor() : mPrevious(SetCursor(LoadCursorW(nullptr, IDC_WAIT))) {}
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
    ~WaitCursor() { SetCursor(mPrevious); }

private:
    HCURSOR mPrevious;
};
} // namespace

HRESULT VorlaneDragDropHandler::DragEnter(HWND, IDataObject* dataObject, DWORD, POINT, DWORD* effect)
{
    DropClipFormat* format = DropClipFormat::FindClipFormat(dataObject);
    // A drag that nothing reads leaves no drop type of an earlier drag behind to be dropped.
    current_droptype = format ? format->ParseDataObject(dataObject) : nullptr;
    if (effect)
        *effect = current_droptype ? DROPEFFECT_COPY | DROPEFFECT_LINK : DROPEFFECT_NONE;
    return S_OK;
}

HRESULT VorlaneDragDropHandler::Drop(HWND, IDataObject*, DWORD, POINT, DWORD*)
{
    WaitCursor wait;
    DropType::current_dataobject = nullptr;
    DropType::loaded = false;
    bool handled = false;
    if (current_droptype && current_droptype->Load(true)) {
        switch (current_droptype->TypeCode()) {
        case DROPSCRIPT_DROPTYPE:
            // The script must exist and pass Check(0) to count as handled.
            if (DropScript* script = DropScriptDropType::current_dropscript; script && script->Check(0)) {
                script->Run();
                handled = true;
            }
            break;
        case kVorlanePackageDropType:
            // Only the first package path is used, and an empty package is not handled.
            handled = !FileDropType::current_package.isEmpty() &&
                      Vorlane::HandlePackageDrop(FileDropType::current_package[0].data());
            break;
        default: break;
        }
    }
    // Also E_FAIL when no drag-enter found a type or when Load failed.
    return handled ? S_OK : E_FAIL;
}
