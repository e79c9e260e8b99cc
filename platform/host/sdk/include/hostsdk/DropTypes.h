#pragma once
// The drag-and-drop framework's shared state: the data object being dropped, whether its content was
// loaded, the current drag setting and the dropped file names. Main thread only.
#include <hostsdk/Array.h>
#include <hostsdk/HostText.h>
#include <win32/WinTypes.h>

class DropType
{
public:
    virtual ~DropType() = default;

    static IDataObject* current_dataobject;
    static bool loaded;
};

class FileDropType : public DropType
{
public:
    static MSTR drag_setting;
    static MaxSDK::Array<MSTR> current_package;
};
