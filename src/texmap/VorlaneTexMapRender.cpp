// The map's renders, its dynamic block, and the places its outputs (sub-maps, cache, viewport) take.
#include "texmap/VorlaneTexMap.h"

#include "inputs/PresetListControl.h"
#include "inputs/VorlaneQtRollups.h"
#include "module/HoldSuspended.h"
#include "outputs/VorlaneOutput.h"
#include "render/VorlaneRenderer.h"
#include "texmap/ImagePlugsAside.h"

#include <vorlane/framework/graphinstance.h>
#include <vorlane/framework/outputinstance.h>

#include <set>
#include <vector>

void VorlaneTexMap::RenderSelectedGraph()
{
    const std::shared_ptr<Quendra::GraphInstance> graphInstance = SelectedGraphShared();
    if (!graphInstance)
        return;
    FollowImageInputSize();
    if (auto* renderer = Vorlane::VorlaneRenderer::GetInstance())
        renderer->QueueRender(graphInstance);
}

void VorlaneTexMap::StopRenders()
{
    if (auto* renderer = Vorlane::VorlaneRenderer::FindInstance()) {
        // The map's other graphs must not be started by the flush that follows the cancel.
        renderer->ForgetPendingRenders(mGraphInstances);
        renderer->RemovePendingRenders(FindSelectedGraphInstance());
    }
}

namespace {
// Whether the output's pixels are not yet those of its graph's values: it is dirty (edited, and not yet
// pushed), or a render of it has results still on their way to its sub-map.
bool Owed(const Quendra::OutputInstance& output)
{
    return output.isEnabled() && (output.isDirty() || output.getPendingTokenCount() != 0);
}
} // namespace

bool VorlaneTexMap::ShowsItsValues() const
{
    const Quendra::GraphInstance* graph = FindSelectedGraphInstance();
    if (!graph || mImageRefreshPosted || !mStaleImageInputs.empty())
        return false;
    for (const auto& output : graph->getOutputs())
        if (Owed(*output) || (output->isEnabled() && !VorlaneOutput::FromOutputInstance(output.get())))
            return false;
    return true;
}

void VorlaneTexMap::RenderOwedOutputsNow()
{
    std::set<const Texmap*> visited;
    RenderOwedOutputsNow(visited);
}

namespace {
// The Vorlane maps whose pixels reach a map plugged into an image input: the plugged map itself, the map
// of a plugged output sub-map, or those reached through the sub-texture slots of any other kind of map.
void CollectPluggedMaps(Texmap* plugged, std::set<const Texmap*>& visited, std::vector<VorlaneTexMap*>& maps)
{
    if (!plugged || !visited.insert(plugged).second)
        return;
    if (auto* map = dynamic_cast<VorlaneTexMap*>(plugged)) {
        maps.push_back(map);
        return;
    }
    if (auto* output = dynamic_cast<VorlaneOutput*>(plugged)) {
        if (VorlaneTexMap* parent = output->GetParentVorlane())
            maps.push_back(parent);
        return;
    }
    for (int i = 0; i < plugged->NumSubTexmaps(); ++i)
        CollectPluggedMaps(plugged->GetSubTexmap(i), visited, maps);
}
} // namespace

void VorlaneTexMap::RenderOwedOutputsNow(std::set<const Texmap*>& visited)
{
    visited.insert(this);
    Quendra::GraphInstance* graphInstance = FindSelectedGraphInstance();
    if (!graphInstance)
        return;
    // The maps plugged into the image inputs first, each with its own chain: their renders tell this map,
    // whose image inputs are then made from their new pixels here rather than by the posted refresh.
    std::vector<VorlaneTexMap*> plugged;
    for (const auto& input : graphInstance->getInputs())
        CollectPluggedMaps(dynamic_cast<Texmap*>(GetImageInputMap(input.get())), visited, plugged);
    for (VorlaneTexMap* map : plugged)
        if (map != this)
            map->RenderOwedOutputsNow(visited);
    if (mImageRefreshPosted || !mStaleImageInputs.empty())
        RefreshStaleImageInputs();

    // Rendered here, not by the wrapper; what a run took and has not handed over yet is rendered again.
    if (auto* renderer = Vorlane::VorlaneRenderer::FindInstance())
        renderer->ForgetPendingRenders(mGraphInstances);
    bool owed = false;
    for (const auto& output : graphInstance->getOutputs()) {
        if (Owed(*output)) {
            output->markDirty();
            owed = true;
        }
    }
    if (owed)
        RenderSelectedGraphNow();
}

void VorlaneTexMap::SelectedGraphChanged()
{
    // The new graph's synchronous render would wait for the old one's, and for what the stop queued again.
    const Vorlane::VorlaneRenderer::DeferredFlush deferred;
    StopRenders();
    RefreshPresetPanel();
    RebuildRollouts();
    ClearVorlaneOutputs();
    CreateVorlaneOutputs(false);
}

void VorlaneTexMap::RebuildRollouts()
{
    const Vorlane::HoldSuspended suspended;
    // The old block may be all that keeps a plugged map alive (the copy of a map plugged into a copied
    // map's input, say): the plugged maps are held until the new block holds them again.
    const Vorlane::ImagePlugsAside plugged(*this, FindSelectedGraphInstance());
    ReplaceReference(kDynamicBlockRef, nullptr);
    mInput.CreateDynamicParamBlockDesc();
    mInput.CreateInputsWithGraphs();
    IParamBlock2* block = CreateParameterBlock2(mDynamicBlockDesc.get(), this);
    if (block && ReplaceReference(kDynamicBlockRef, block) != REF_SUCCEED)
        block->MaybeAutoDelete();
    RestoreImagePlugs();
    mInput.UpdateRollouts();
}

PresetListControl* VorlaneTexMap::ShownPresetPanel()
{
    IParamBlock2* block = GetParamBlockByID(kPresetsBlockId);
    Vorlane::QtRollups* ui = Vorlane::GetQtRollups();
    return block && ui ? ui->FindPresetList(*block) : nullptr;
}

void VorlaneTexMap::RefreshPresetPanel()
{
    PresetListControl* panel = ShownPresetPanel();
    const VorlaneInput::PresetMap* presets = panel ? mInput.GetSelectedGraphPresets() : nullptr;
    if (!presets)
        return;
    panel->ClearPresetItems();
    for (const auto& [name, preset] : *presets)
        panel->AddPresetItem(name);
    panel->ShowSelectedPreset(mInput.GetSelection().mSelectedPreset);
}
