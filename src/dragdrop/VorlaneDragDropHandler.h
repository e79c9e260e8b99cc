#pragma once
// The drop handler of the Slate Material Editor window. One static instance, built during static
// initialisation; the dialog monitor gives it to the window (Vorlane::EnablePackageDrops). The current drop
// type is what the last drag-enter found, null when it found nothing. Main thread only.
#include <hostsdk/DragAndDrop.h>

class VorlaneDragDropHandler : public DragAndDropHandler
{
public:
    // Keeps the drop type of what enters (null when no clip format reads it or it is of no known type) and
    // answers the effect: copy and link with a type, none without.
    HRESULT DragEnter(HWND window, IDataObject* dataObject, DWORD keyState, POINT point,
                      DWORD* effect) override;
    // Under the wait cursor: a drop script runs itself; a package goes to the drop script through the
    // hand-off file. S_OK when handled, else E_FAIL.
    HRESULT Drop(HWND window, IDataObject* dataObject, DWORD keyState, POINT point, DWORD* effect) override;
};

extern VorlaneDragDropHandler gVorlaneDragDropHandler;
