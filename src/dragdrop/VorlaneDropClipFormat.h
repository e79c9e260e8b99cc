#pragma once
// The clip format of dropped file lists (CF_HDROP). One static instance, built during static
// initialisation, when its SDK base appends it to the host's clip formats; it leaves them when the module
// unloads (Vorlane::UnregisterPackageDrops). Main thread only.
#include <hostsdk/DragAndDrop.h>

class VorlaneDropClipFormat : public DropClipFormat
{
public:
    // Whether the data object offers a file list.
    bool CheckClipFormat(IDataObject* dataObject) override;
    // Resets the drop state and takes the first dropped file's name, whatever its length, into the current
    // package. The drop type the host finds for it, or null (also for an empty list).
    DropType* ParseDataObject(IDataObject* dataObject) override;
};

extern VorlaneDropClipFormat gVorlaneDropClipFormat;
