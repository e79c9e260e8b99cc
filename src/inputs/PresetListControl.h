#pragma once
// What the map needs of the presets panel (a widget of the UI library) while one is shown: its list of
// preset names, emptied and filled again when the selected graph or its presets change.
#include <hostsdk/HostText.h>

class PresetListControl
{
public:
    // Appends a name as the last item.
    virtual void AddPresetItem(const MSTR& name) = 0;
    virtual void ClearPresetItems() = 0;

protected:
    ~PresetListControl() = default;
};
