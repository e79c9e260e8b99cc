#pragma once
// Dropping onto the host's windows. The drag-and-drop manager (a core interface) gives a window the handler
// that takes drags onto it. A handler asks the registered clip formats which one reads the data object, and
// that one's parse names the drop type, which loads and acts on the drop. Clip formats register themselves
// when they are built (clipFmts); removing one again is its owner's business. Main thread only.
#include <hostsdk/DropTypes.h>
#include <hostsdk/FunctionPublishing.h>
#include <hostsdk/Tab.h>
#include <ole2.h>

constexpr Interface_ID DND_MGR_INTERFACE(0x51163ddb, 0x2a4f1619);

class DragAndDropHandler;

class IDragAndDropMgr : public FPStaticInterface
{
public:
    // enable TRUE: drags onto the window go to the handler (null: the host's own handling, which takes
    // nothing). FALSE: the window takes no drags. FALSE for a null window.
    virtual BOOL EnableDandD(HWND window, BOOL enable, DragAndDropHandler* handler = nullptr) = 0;
};

// The handler of a window. The host calls DragEnter when a drag enters the window, DragOver while it moves,
// then Drop when the user lets go and the last effect is not DROPEFFECT_NONE, else DragLeave. A null effect
// pointer is allowed.
class DragAndDropHandler
{
public:
    // Looks the host's drag-and-drop manager up once (dndMgr).
    DragAndDropHandler();
    DragAndDropHandler(const DragAndDropHandler&) = delete;
    DragAndDropHandler& operator=(const DragAndDropHandler&) = delete;
    virtual ~DragAndDropHandler() = default;

    // Finds the clip format that reads the data object and keeps the drop type its parse names (null for
    // none); the effect is copy and link with a type, none without.
    virtual HRESULT DragEnter(HWND window, IDataObject* dataObject, DWORD keyState, POINT point,
                              DWORD* effect);
    // The effect of the current drop type: copy and link while there is one, none otherwise.
    virtual HRESULT DragOver(HWND window, DWORD keyState, POINT point, DWORD* effect);
    virtual HRESULT DragLeave(HWND window);
    // Takes nothing: E_FAIL.
    virtual HRESULT Drop(HWND window, IDataObject* dataObject, DWORD keyState, POINT point, DWORD* effect);

    static IDragAndDropMgr* dndMgr;

protected:
    DropType* current_droptype = nullptr;
};

class DropClipFormat
{
public:
    // Appends the format to clipFmts.
    DropClipFormat();
    DropClipFormat(const DropClipFormat&) = delete;
    DropClipFormat& operator=(const DropClipFormat&) = delete;
    virtual ~DropClipFormat() = default;

    // Whether the format reads the data object.
    virtual bool CheckClipFormat(IDataObject*) { return false; }
    // The drop type of what the data object holds, or null.
    virtual DropType* ParseDataObject(IDataObject*) { return nullptr; }

    // The first registered format that reads the data object, or null.
    static DropClipFormat* FindClipFormat(IDataObject* dataObject);

    static Tab<DropClipFormat*> clipFmts;
};
