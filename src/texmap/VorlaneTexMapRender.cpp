// The map's renders, its dynamic block, and the places its outputs (sub-maps, cache, viewport) take.
#include "texmap/VorlaneTexMap.h"

#include "inputs/PresetListControl.h"
#include "inputs/VorlaneQtRollups.h"
#include "module/HoldSuspended.h"
#include "render/VorlaneRenderer.h"

#include <vorlane/framework/graphinstance.h>
#include <vorlane/framework/outputinstance.h>

#include <memory>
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

void VorlaneTexMap::RenderOwedOutputsNow()
{
    Quendra::GraphInstance* graphInstance = FindSelectedGraphInstance();
    if (!graphInstance)
        return;
    auto* renderer = Vorlane::VorlaneRenderer::FindInstance();
    const bool owed = renderer && renderer->TakeOwedRender(*graphInstance);
    bool dirty = false;
    for (const auto& output : graphInstance->getOutputs()) {
        if (!output->isEnabled())
            continue;
        // What a run has taken is no longer dirty: it is rendered again, whole.
        if (owed)
            output->markDirty();
        dirty = dirty || output->isDirty();
    }
    if (dirty)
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
    std::vector<std::unique_ptr<MaxSDK::SingleRefMaker>> plugged;
    for (const auto& [input, map] : GetImageInputMaps()) {
        plugged.push_back(std::make_unique<MaxSDK::SingleRefMaker>());
        plugged.back()->SetRef(map);
    }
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
