#pragma once
// What the map needs of the presets panel (a widget of the UI library) while one is shown: its list of
// preset names, emptied and filled again when the selected graph or its presets change, and its selection,
// which is the map's selected preset.
#include <hostsdk/HostText.h>

class PresetListControl
{
public:
    // Appends a name as the last item.
    virtual void AddPresetItem(const MSTR& name) = 0;
    virtual void ClearPresetItems() = 0;
    // Shows the named preset as the list's selected item; a name the list lacks (or none) selects nothing.
    virtual void ShowSelectedPreset(const MSTR& name) = 0;

protected:
    ~PresetListControl() = default;
};
