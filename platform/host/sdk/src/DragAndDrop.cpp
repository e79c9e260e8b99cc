// The drag-and-drop manager, the handlers' defaults, the clip formats, and the user's drags.
#include "ModuleUnload.h"

#include <hostcore/DragAndDrop.h>
#include <hostsdk/CoreInterface.h>
#include <win32/DataObjects.h>
#include <win32/WindowModel.h>

#include <algorithm>
#include <map>

// Set by the first DragAndDropHandler constructed and reused by every later one.
IDragAndDropMgr* DragAndDropHandler::dndMgr = nullptr;
// Each DropClipFormat appends itself when constructed, and FindClipFormat searches the formats in
// that order.
Tab<DropClipFormat*> DropClipFormat::clipFmts;

namespace {
// The effect the default handlers grant for data they could parse.
constexpr DWORD kCopyAndLink = DROPEFFECT_COPY | DROPEFFECT_LINK;

// A window's handler goes with the window, so that a later window given the same handle takes no drops
// meant for the old one and no handler outlives its window.
class DragAndDropManager final : public IDragAndDropMgr, private Win32::WindowObserver
{
public:
    DragAndDropManager()
    {
        LoadDescriptor(DND_MGR_INTERFACE, L"DragAndDropMgr", 0, nullptr, FP_CORE);
        // Observing windows lets WindowDestroyed drop a handler together with its window.
        Win32::AddWindowObserver(this);
    }
    ~DragAndDropManager() { Win32::RemoveWindowObserver(this); }

    BOOL EnableDandD(HWND window, BOOL enable, DragAndDropHandler* handler) override
    {
        if (!window)
            return FALSE;
        // Enabling with a null handler stores null, which HandlerOf treats like a window without a
        // handler. Disabling a window that was never enabled still returns TRUE.
        if (enable)
            mHandlers[window] = handler;
        else
            mHandlers.erase(window);
        return TRUE;
    }

    // Null for a window that takes no drags or has the host's own handling.
    DragAndDropHandler* HandlerOf(HWND window) const
    {
        auto found = mHandlers.find(window);
        return found == mHandlers.end() ? nullptr : found->second;
    }

    std::size_t ForgetOf(HMODULE module)
    {
        std::size_t forgotten = 0;
        for (auto it = mHandlers.begin(); it != mHandlers.end();)
            if (it->second && (HostSdk::Details::InModule(it->second, module) ||
                               HostSdk::Details::CodeInModule(it->second, module))) {
                it = mHandlers.erase(it);
                ++forgotten;
            } else {
                ++it;
            }
        return forgotten;
    }

private:
    void WindowChanged(HWND, Win32::WindowChange) override {}
    void WindowDestroyed(HWND window) override { mHandlers.erase(window); }

    std::map<HWND, DragAndDropHandler*> mHandlers;
};

DragAndDropManager gManager;

template <class T> std::size_t ForgetFrom(Tab<T*>& table, HMODULE module)
{
    std::size_t forgotten = 0;
    // The walk goes backwards so that deleting an entry does not shift entries still to be
    // visited.
    for (int i = table.Count() - 1; i >= 0; --i)
        if (HostSdk::Details::InModule(table[i], module) ||
            HostSdk::Details::CodeInModule(table[i], module)) {
            table.Delete(i, 1);
            ++forgotten;
        }
    return forgotten;
}

void SetEffect(DWORD* effect, DWORD value)
{
    // Callers may pass a null effect pointer.
    if (effect)
        *effect = value;
}
} // namespace

DragAndDropHandler::DragAndDropHandler()
{
    if (!dndMgr)
        dndMgr = static_cast<IDragAndDropMgr*>(GetCOREInterface(DND_MGR_INTERFACE));
}

HRESULT DragAndDropHandler::DragEnter(HWND, IDataObject* dataObject, DWORD, POINT, DWORD* effect)
{
    DropClipFormat* format = DropClipFormat::FindClipFormat(dataObject);
    // The first registered format that recognises the data parses it. If none does,
    // current_droptype stays null and both DragEnter and DragOver report DROPEFFECT_NONE.
    current_droptype = format ? format->ParseDataObject(dataObject) : nullptr;
    SetEffect(effect, current_droptype ? kCopyAndLink : DROPEFFECT_NONE);
    return S_OK;
}

HRESULT DragAndDropHandler::DragOver(HWND, DWORD, POINT, DWORD* effect)
{
    SetEffect(effect, current_droptype ? kCopyAndLink : DROPEFFECT_NONE);
    return S_OK;
}

HRESULT DragAndDropHandler::DragLeave(HWND)
{
    return S_OK;
}

HRESULT DragAndDropHandler::Drop(HWND, IDataObject*, DWORD, POINT, DWORD*)
{
    // The default accepts no drop.
    return E_FAIL;
}

DropClipFormat::DropClipFormat()
{
    DropClipFormat* self = this;
    // The format appends its own address, and ForgetDragAndDropOf removes the entries of an
    // unloading module.
    clipFmts.Append(1, &self);
}

DropClipFormat* DropClipFormat::FindClipFormat(IDataObject* dataObject)
{
    if (!dataObject)
        return nullptr;
    for (DropClipFormat* format : clipFmts)
        if (format->CheckClipFormat(dataObject))
            return format;
    return nullptr;
}

namespace HostCore {
DragAndDropHandler* DropHandlerOf(HWND window)
{
    return gManager.HandlerOf(window);
}

DragOutcome DragFilesOnto(HWND window, const std::vector<std::wstring>& files)
{
    // Plays a user's drag of files onto a window: enter, then over, then drop or leave, recording
    // each step's effect. A window without a handler gives an outcome with handled left unset.
    DragOutcome outcome;
    DragAndDropHandler* handler = gManager.HandlerOf(window);
    if (!handler)
        return outcome;
    outcome.handled = true;
    constexpr DWORD kOffered = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
    const POINT point{10, 10};
    IDataObject* dataObject = Win32::CreateFileListDataObject(files);
    DWORD effect = kOffered;
    handler->DragEnter(window, dataObject, 0, point, &effect);
    outcome.enterEffect = effect;
    // The offer is reset because DragEnter overwrote effect.
    effect = kOffered;
    handler->DragOver(window, 0, point, &effect);
    outcome.overEffect = effect;
    // Drop happens only when DragOver granted some offered effect, and any bits outside the offer
    // are stripped first. With the default handlers and a parsable file list, DragOver grants copy
    // and link, so Drop is called with that effect.
    if ((effect & kOffered) != DROPEFFECT_NONE) {
        effect &= kOffered;
        outcome.dropped = true;
        outcome.dropResult = handler->Drop(window, dataObject, 0, point, &effect);
    } else {
        handler->DragLeave(window);
    }
    // The data object goes with the drag; the drop framework must not keep it.
    if (DropType::current_dataobject == dataObject)
        DropType::current_dataobject = nullptr;
    dataObject->Release();
    return outcome;
}
} // namespace HostCore

namespace HostSdk::Details {
std::size_t ForgetDragAndDropOf(HMODULE module)
{
    // The total number of handlers, clip formats and file drop types removed.
    return gManager.ForgetOf(module) + ForgetFrom(DropClipFormat::clipFmts, module) +
           ForgetFrom(FileDropType::fileDropTypes, module);
}
} // namespace HostSdk::Details
