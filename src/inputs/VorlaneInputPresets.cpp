// The map's presets per graph, as far as loading a package needs them.
#include "inputs/VorlaneInput.h"

#include "texmap/VorlaneTexMap.h"

#include <vorlane/framework/graphdesc.h>
#include <vorlane/framework/graphinstance.h>

VorlaneInput::PresetMap* VorlaneInput::GetSelectedGraphPresets()
{
    const Quendra::GraphInstance* graph =
        mParentVorlane ? mParentVorlane->GetSelectedGraphInstance() : nullptr;
    if (!graph)
        return nullptr;
    return &mSelection.mPresetsByGraph[MSTR(HostText::Widen(graph->getDesc().mPackageUrl))];
}

void VorlaneInput::ClearPresets()
{
    if (PresetMap* presets = GetSelectedGraphPresets())
        presets->clear();
}

void VorlaneInput::ClearAllPresets()
{
    // The presets panel, which would be emptied first, is not built.
    ClearPresets();
}

void VorlaneInput::ExportSelectedVorlanePreset(const MCHAR*)
{
    // Preset files are not written yet.
}

void VorlaneInput::ImportVorlanePresets(const MCHAR*)
{
    // Preset files are not read yet.
}
