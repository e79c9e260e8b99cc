// The map's outputs: the synchronous renders that create and refresh its output sub-maps, the main-thread
// step of a queued render, the preview output, the channel table and the selectors it inserts into
// materials, the sub-texture slots of image inputs, and the colour and viewport answers.
#include "texmap/VorlaneTexMap.h"

#include "browser/PackageBrowserParamDlg.h"
#include "cache/VorlaneCache.h"
#include "module/VorlaneOutputClassDesc.h"
#include "module/VorlaneReport.h"
#include "outputs/PixelCopy.h"
#include "outputs/VorlaneOutput.h"
#include "outputs/VorlaneSampler.h"
#include "presets/PresetNames.h"
#include "render/RenderCallbacks.h"
#include "render/VorlaneRenderer.h"

#include <vorlane/framework/graphdesc.h>
#include <vorlane/framework/graphinstance.h>
#include <vorlane/framework/outputinstance.h>
#include <vorlane/framework/pixelformat.h>
#include <vorlane/framework/renderer.h>

#include <hostsdk/ClassDesc.h>
#include <hostsdk/IParamBlock2.h>
#include <hostsdk/MultipleOutputChannels.h>
#include <hostsdk/ShadeContext.h>
#include <hostsdk/TexHandle.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {
// Materials and maps with this material flag keep the map in their slots as it is.
constexpr int kMtlFlagKeepsSlots = 0x40000;

// The newest result waiting in the output instance. takeResult hands out the oldest one; a result of a
// queued render may still wait there for its main-thread task, so the synchronous paths (and the task)
// take every waiting result and keep the last, never showing older pixels than the newest.
Quendra::unique_aligned_ptr<Quendra::RenderResult> TakeNewestResult(Quendra::OutputInstance& outputInstance)
{
    Quendra::unique_aligned_ptr<Quendra::RenderResult> newest = outputInstance.takeResult();
    while (Quendra::unique_aligned_ptr<Quendra::RenderResult> next = outputInstance.takeResult())
        newest = std::move(next);
    return newest;
}

// The texture of a result whose pixels the host can read; null (after the framework's check is reported)
// for one that is not in main memory.
const VorlaneTexture* ReadableTexture(const Quendra::RenderResult* result)
{
    if (!result)
        return nullptr;
    if (!Quendra::isPlatformMatch(result->getTexture())) {
        VorlaneReport("isPlatformMatch(texture)");
        return nullptr;
    }
    return &result->getTexture();
}

std::uint64_t TextureBytes(const VorlaneTexture& texture)
{
    return Quendra::getPixelDataSize(texture.width, texture.height, texture.format);
}

// Runs the graph instance synchronously on the renderer (its worker is idle when this returns). Without
// callbacks the caller takes the results itself; a refused render is told either way.
void RenderNow(Quendra::GraphInstance& graphInstance, bool withCallbacks)
{
    Quendra::Renderer* renderer = Vorlane::VorlaneRenderer::GetRendererInstance();
    if (!renderer)
        return;
    if (!withCallbacks)
        renderer->setRenderCallbacks(&Vorlane::RenderCallbacks::FailuresOnly());
    renderer->push(graphInstance);
    renderer->run(0, 0);
    if (!withCallbacks)
        renderer->setRenderCallbacks(&Vorlane::RenderCallbacks::Instance());
}
} // namespace

// --- Creating and clearing the outputs.

void VorlaneTexMap::CreateVorlaneOutputs(bool addPackagePresets)
{
    if (Quendra::GraphInstance* graph = GetSelectedGraphInstance()) {
        for (const auto& outputInstance : graph->getOutputs())
            outputInstance->markDirty();
        RenderNow(*graph, true);
        for (const auto& outputInstance : graph->getOutputs()) {
            if (!outputInstance->isEnabled())
                continue;
            const auto result = TakeNewestResult(*outputInstance);
            VorlaneOutput* output = nullptr;
            if (const VorlaneTexture* texture = ReadableTexture(result.get())) {
                output = CreateVorlaneOutput(*texture, outputInstance.get());
            } else {
                // The render failed (and said so): the sub-map waits, owed, for the next render's pixels.
                output = CreateVorlaneOutput(outputInstance.get());
                outputInstance->markDirty();
            }
            if (output)
                mVorlaneOutputs.push_back(output);
        }
    }
    ChoosePreviewOutput();
    if (addPackagePresets) {
        auto& presetsByGraph = mInput.GetSelection().mPresetsByGraph;
        for (const auto& graphInstance : mGraphInstances) {
            const Quendra::GraphDesc& desc = graphInstance->getDesc();
            auto& presets = presetsByGraph[MSTR(HostText::Widen(desc.mPackageUrl))];
            for (const Quendra::Preset& preset : desc.mPresets)
                presets.emplace(Vorlane::PresetNameFromLabel(preset.mLabel), preset);
        }
        RefreshPresetPanel();
    }
    RemapOutputChannels();
    CreateMultiOutSelectors();
    NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE, NOTIFY_ALL, TRUE);
    PackageBrowserParamDlg::ShowMap(*this); // an open package browser lists the new graph and outputs
}

VorlaneOutput* VorlaneTexMap::CreateVorlaneOutput(const VorlaneTexture& result,
                                                  Quendra::OutputInstance* outputInstance)
{
    VorlaneOutput* output = MakeOutput(outputInstance, &result);
    Bitmap* OutputBitmap = output ? TheManager->Create(&output->GetBitmapInfoRef()) : nullptr;
    DbgAssert(OutputBitmap);
    if (!GiveBitmap(output, OutputBitmap))
        return nullptr;
    output->UpdateVorlaneOutput(result, TextureBytes(result), true);
    return output;
}

VorlaneOutput* VorlaneTexMap::CreateVorlaneOutput(Quendra::OutputInstance* outputInstance)
{
    VorlaneOutput* output = MakeOutput(outputInstance, nullptr);
    Bitmap* OutputBitmap = output ? TheManager->Create(&output->GetBitmapInfoRef()) : nullptr;
    DbgAssert(OutputBitmap);
    return GiveBitmap(output, OutputBitmap) ? output : nullptr;
}

VorlaneOutput* VorlaneTexMap::CopyOutput(VorlaneOutput& shown, Quendra::OutputInstance* outputInstance)
{
    Bitmap* pixels = shown.GetOutputBitmap();
    VorlaneOutput* output = pixels ? MakeOutput(outputInstance, nullptr) : nullptr;
    if (!output)
        return nullptr;
    output->GetBitmapInfoRef() = shown.GetBitmapInfoRef();
    Bitmap* bitmap = TheManager->Create(&output->GetBitmapInfoRef());
    if (bitmap && !Vorlane::CopyBitmapPixels(*pixels, *bitmap)) {
        bitmap->DeleteThis();
        bitmap = nullptr;
    }
    return GiveBitmap(output, bitmap) ? output : nullptr;
}

VorlaneOutput* VorlaneTexMap::MakeOutput(Quendra::OutputInstance* outputInstance,
                                         const VorlaneTexture* result)
{
    auto* output =
        dynamic_cast<VorlaneOutput*>(static_cast<Animatable*>(GetVorlaneOutputClassDesc()->Create(FALSE)));
    if (!output)
        return nullptr;
    output->Initialize(outputInstance, this);
    output->SetupBitmapInfo(outputInstance, result);
    if (!result) {
        // Without a result the size is the one the graph renders at; a cached record of another size
        // replaces the bitmap when it is loaded.
        int width = 0, height = 0;
        GetImageInputSize(width, height);
        output->GetBitmapInfoRef().SetWidth(static_cast<WORD>(width));
        output->GetBitmapInfoRef().SetHeight(static_cast<WORD>(height));
    }
    return output;
}

bool VorlaneTexMap::GiveBitmap(VorlaneOutput* output, Bitmap* bitmap)
{
    if (!output)
        return false;
    if (!bitmap) {
        output->SetOutputInstance(nullptr); // detached, it deletes itself
        output->DeleteMe();
        return false;
    }
    output->SetBitmap(bitmap);
    return true;
}

void VorlaneTexMap::RecreateOutputsFromCache()
{
    bool allLoaded = true;
    if (Quendra::GraphInstance* graph = GetSelectedGraphInstance()) {
        for (const auto& outputInstance : graph->getOutputs()) {
            if (!outputInstance->isEnabled())
                continue;
            VorlaneOutput* output = CreateVorlaneOutput(outputInstance.get());
            if (!output)
                continue;
            mVorlaneOutputs.push_back(output);
            output->ReleaseTexHandle();
            if (!Vorlane::VorlaneCache::GetInstance().LoadOutputFromDisk(output)) {
                // Rendered again below, also when its graph instance has rendered it before.
                outputInstance->markDirty();
                allLoaded = false;
            }
        }
    }
    if (!allLoaded)
        RenderSelectedGraphNow();
    RemapOutputChannels();
    CreateMultiOutSelectors();
    ChoosePreviewOutput();
    PackageBrowserParamDlg::ShowMap(*this);
}

void VorlaneTexMap::ClearVorlaneOutputs()
{
    std::vector<VorlaneOutput*> outputs;
    outputs.swap(mVorlaneOutputs);
    for (VorlaneOutput* output : outputs) {
        ForgetBitmap(output->GetOutputBitmap());
        output->SetOutputInstance(nullptr);
        // Materials that still use it are told and let go first; then it deletes itself.
        output->DeleteMe();
    }
    NotifyDependents(FOREVER, 0, kOutputsChangedMessage, NOTIFY_ALL, FALSE);
}

// --- Rendering into the outputs.

void VorlaneTexMap::RenderSelectedGraphNow()
{
    if (Quendra::GraphInstance* graph = GetSelectedGraphInstance()) {
        RenderNow(*graph, false);
        for (const auto& outputInstance : graph->getOutputs())
            if (outputInstance->isEnabled())
                ShowNewestResult(*outputInstance);
    }
    NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE, NOTIFY_ALL, TRUE);
}

void VorlaneTexMap::OnOutputRendered(Quendra::OutputInstance* outputInstance)
{
    if (!outputInstance || !outputInstance->isEnabled() || !ShowNewestResult(*outputInstance))
        return;
    NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE, NOTIFY_ALL, TRUE);
    NotifyDependents(FOREVER, 0, kOutputsChangedMessage, NOTIFY_ALL, FALSE);
}

void VorlaneTexMap::OnRenderFailed(std::uint32_t graphInstanceId)
{
    for (const auto& graphInstance : mGraphInstances) {
        if (graphInstance->getId() != graphInstanceId)
            continue;
        for (const auto& output : graphInstance->getOutputs())
            if (output->isEnabled())
                output->markDirty(); // the pixels are not the values': the next render tries again
        const std::string message =
            ReportName() + ": its render failed: the linker or the engine refuses its package's engine data";
        VorlaneReport(message.c_str());
        return;
    }
}

bool VorlaneTexMap::ShowNewestResult(Quendra::OutputInstance& outputInstance)
{
    const auto result = TakeNewestResult(outputInstance);
    VorlaneOutput* output = VorlaneOutput::FromOutputInstance(&outputInstance);
    if (!result || !output)
        return false; // none yet, or taken by an earlier task
    const VorlaneTexture* texture = ReadableTexture(result.get());
    if (!texture) {
        outputInstance.markDirty(); // still owed: the output's pixels are not its values'
        return false;
    }
    output->UpdateVorlaneOutput(*texture, TextureBytes(*texture), true);
    return true;
}

// --- The preview output.

void VorlaneTexMap::ChoosePreviewOutput()
{
    // The stored choice while the graph has that output; another graph may lack it, and then the map shows
    // what it shows with no choice stored (the choice is kept for a graph that has it).
    const std::wstring selected = mInput.GetSelection().mSelectedOutput.ToStdWString();
    if (!selected.empty() &&
        std::any_of(mVorlaneOutputs.begin(), mVorlaneOutputs.end(),
                    [&](const VorlaneOutput* output) { return output->GetOutputLabel() == selected; })) {
        SetPreviewOutput(selected, Quendra::ChannelUsage_Unknown);
        return;
    }
    std::wstring name;
    int usage = Quendra::ChannelUsage_Unknown;
    if (HasOutputWithChannelUsage(Quendra::ChannelUsage_BaseColor)) {
        name = L"Base Color";
        usage = Quendra::ChannelUsage_BaseColor;
    } else if (HasOutputWithChannelUsage(Quendra::ChannelUsage_Diffuse)) {
        name = L"Diffuse";
        usage = Quendra::ChannelUsage_Diffuse;
    } else if (!mVorlaneOutputs.empty()) {
        name = mVorlaneOutputs.front()->GetOutputLabel();
    } else {
        return;
    }
    if (mOwnsBitmap && mBitmap) {
        mBitmap->DeleteThis();
        mBitmap = nullptr;
    }
    SetPreviewOutput(name, usage);
}

void VorlaneTexMap::SetPreviewOutput(const std::wstring& name, int usage)
{
    // The label first, over all outputs; only when no label matches, the first channel usage.
    VorlaneOutput* chosen = nullptr;
    for (VorlaneOutput* output : mVorlaneOutputs)
        if (!chosen && output->GetOutputLabel() == name)
            chosen = output;
    for (VorlaneOutput* output : mVorlaneOutputs)
        if (!chosen && output->GetChannelUsage() == usage)
            chosen = output;
    if (!chosen)
        return;
    if (mOwnsBitmap && mBitmap)
        mBitmap->DeleteThis();
    mBitmap = chosen->GetOutputBitmap();
    mOwnsBitmap = false;
    // The chosen output's own label, so that choosing again (after its bitmap was replaced) finds it.
    mPreviewOutputName = chosen->GetOutputLabel();
    DiscardViewportTexture();
    NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE, NOTIFY_ALL, TRUE);
}

void VorlaneTexMap::ForgetBitmap(const Bitmap* bitmap)
{
    if (bitmap && mBitmap == bitmap && !mOwnsBitmap) {
        mBitmap = nullptr;
        DiscardViewportTexture();
    }
}

bool VorlaneTexMap::HasOutputWithChannelUsage(int usage) const
{
    for (VorlaneOutput* output : mVorlaneOutputs)
        if (output->GetChannelUsage() == usage)
            return true;
    return false;
}

std::wstring VorlaneTexMap::GetOutputLabelByChannelUsage(int usage) const
{
    for (VorlaneOutput* output : mVorlaneOutputs)
        if (output->GetChannelUsage() == usage)
            return output->GetOutputLabel();
    return std::wstring();
}

// --- Channels.

void VorlaneTexMap::RemapOutputChannels()
{
    // Channel i is the i-th output sub-map; a channel is known by its output's label.
    Tab<IMultipleOutputChannels::MultiOutputChannelNumberChanged> moves;
    std::map<std::wstring, int> table;
    for (std::size_t i = 0; i < mVorlaneOutputs.size(); ++i) {
        const std::wstring label = mVorlaneOutputs[i]->GetOutputLabel();
        int previous = -1;
        auto old = mChannelIndexTable.find(label);
        if (old != mChannelIndexTable.end()) {
            previous = old->second;
            mChannelIndexTable.erase(old);
        }
        const IMultipleOutputChannels::MultiOutputChannelNumberChanged move{previous, static_cast<int>(i)};
        moves.Append(1, &move);
        table.emplace(label, static_cast<int>(i));
    }
    for (const auto& [label, index] : mChannelIndexTable) {
        const IMultipleOutputChannels::MultiOutputChannelNumberChanged move{index, -1};
        moves.Append(1, &move);
    }
    mChannelIndexTable = std::move(table);
    if (!mVorlaneOutputs.empty())
        NotifyDependents(FOREVER, reinterpret_cast<PartID>(&moves), REFMSG_OUTPUT_CHANNELS_CHANGED,
                         NOTIFY_ALL, FALSE);
}

void VorlaneTexMap::CreateMultiOutSelectors()
{
    if (mVorlaneOutputs.size() < 2)
        return;
    // The slots of materials and maps that use this map directly; consumers (selectors) are left alone.
    struct SlotFinder : DependentEnumProc
    {
        VorlaneTexMap* map = nullptr;
        std::vector<std::pair<ISubMap*, int>> slots;
        int proc(ReferenceMaker* maker) override
        {
            if (maker == map)
                return DEP_ENUM_CONTINUE;
            const SClass_ID superClass = maker->SuperClassID();
            auto* mtlBase = dynamic_cast<MtlBase*>(maker);
            if ((superClass == MATERIAL_CLASS_ID || superClass == TEXMAP_CLASS_ID) && mtlBase &&
                mtlBase->TestMtlFlag(kMtlFlagKeepsSlots))
                return DEP_ENUM_CONTINUE;
            auto* subMaps = static_cast<ISubMap*>(maker->GetInterface(I_SUBMAP));
            if (!subMaps)
                return DEP_ENUM_CONTINUE;
            for (int i = 0; i < subMaps->NumSubTexmaps(); ++i) {
                if (subMaps->GetSubTexmap(i) != map)
                    continue;
                if (!maker->GetInterface(IMULTIPLEOUTPUTCHANNELSCONSUMER_INTERFACE_ID))
                    slots.emplace_back(subMaps, i);
                return DEP_ENUM_SKIP;
            }
            return DEP_ENUM_CONTINUE;
        }
    } finder;
    finder.map = this;
    DoEnumDependents(&finder);

    for (const auto& [subMaps, slot] : finder.slots) {
        auto* selector = dynamic_cast<Texmap*>(
            static_cast<Animatable*>(CreateInstance(TEXMAP_CLASS_ID, OUTPUT_CHANNEL_SELECTOR_CLASS_ID)));
        if (!selector)
            continue;
        auto* consumer = dynamic_cast<IMultipleOutputChannelsConsumer*>(
            selector->GetInterface(IMULTIPLEOUTPUTCHANNELSCONSUMER_INTERFACE_ID));
        if (!consumer || consumer->GetNumInputs() < 1 || !consumer->SetInputToOutputChannel(0, this, 0)) {
            selector->MaybeAutoDelete();
            continue;
        }
        subMaps->SetSubTexmap(slot, selector);
    }
}

int VorlaneTexMap::GetNumOutputChannels()
{
    return static_cast<int>(mVorlaneOutputs.size());
}

MSTR VorlaneTexMap::GetOutputChannelName(int index)
{
    return InChannels(index) ? MSTR(mVorlaneOutputs[static_cast<std::size_t>(index)]->GetOutputLabel())
                             : MSTR();
}

MSTR VorlaneTexMap::GetOutputChannelLocalizedName(int index)
{
    return GetOutputChannelName(index);
}

bool VorlaneTexMap::GetOutputChannelValue(int index, TimeValue, Texmap*& value)
{
    value = InChannels(index) ? mVorlaneOutputs[static_cast<std::size_t>(index)] : nullptr;
    return value != nullptr;
}

bool VorlaneTexMap::GetOutputChannelValue(int index, TimeValue t, FPValue& value)
{
    Texmap* map = nullptr;
    if (!GetOutputChannelValue(index, t, map))
        return false;
    value.Load(TYPE_TEXMAP, map);
    return true;
}

// --- Sub-texture slots: the texture-map parameters of the dynamic block, in descriptor order.

ParamID VorlaneTexMap::SlotParam(int slot) const
{
    if (!mDynamicBlock || !mDynamicBlockDesc || slot < 0)
        return -1;
    int found = 0;
    for (int i = 0; i < mDynamicBlockDesc->Count(); ++i) {
        const ParamID id = mDynamicBlockDesc->IndextoID(i);
        if (mDynamicBlockDesc->GetParamDef(id).type == TYPE_TEXMAP && found++ == slot)
            return id;
    }
    return -1;
}

int VorlaneTexMap::NumSubTexmaps()
{
    int count = 0;
    while (SlotParam(count) >= 0)
        ++count;
    return count;
}

Texmap* VorlaneTexMap::GetSubTexmap(int i)
{
    const ParamID id = SlotParam(i);
    if (id < 0)
        return nullptr;
    if (Texmap* map = mDynamicBlock->GetTexmap(id, 0))
        return map;
    // A map kept for the input whose block value is empty (after a scene load) goes back into the block.
    auto kept = mImageInputMaps.find(mInput.GetInputForParamId(id));
    auto* map = kept != mImageInputMaps.end() && kept->second ? dynamic_cast<Texmap*>(kept->second->GetRef())
                                                              : nullptr;
    if (!map || FeedsInto(map))
        return nullptr;
    mDynamicBlock->SetValue(id, 0, map);
    return map;
}

void VorlaneTexMap::SetSubTexmap(int i, Texmap* map)
{
    const ParamID id = SlotParam(i);
    // A map that shows this map's pixels is refused, as the host refuses a loop of references.
    if (id < 0 || FeedsInto(map))
        return;
    mDynamicBlock->SetValue(id, 0, map);
}

MSTR VorlaneTexMap::GetSubTexmapSlotName(int i)
{
    const ParamID id = SlotParam(i);
    const MCHAR* name = id >= 0 ? mDynamicBlockDesc->GetParamDef(id).int_name : nullptr;
    return MSTR(name ? name : L"Undefined");
}

void VorlaneTexMap::SetImageInputMap(Quendra::InputInstanceBase* input, ReferenceTarget* map)
{
    auto& kept = mImageInputMaps[input];
    if (!kept)
        kept = std::make_unique<MaxSDK::SingleWeakRefMaker>();
    kept->SetRef(map);
}

ReferenceTarget* VorlaneTexMap::GetImageInputMap(Quendra::InputInstanceBase* input) const
{
    auto kept = mImageInputMaps.find(input);
    return kept != mImageInputMaps.end() && kept->second ? kept->second->GetRef() : nullptr;
}

// --- Colour and viewport.

AColor VorlaneTexMap::EvalColor(ShadeContext& sc)
{
    if (!sc.doMaps)
        return Vorlane::kMagenta;
    AColor colour;
    if (sc.GetCache(this, colour))
        return colour;
    if (GetGBufID())
        sc.SetGBufferID(static_cast<int>(GetGBufID()));
    colour = Vorlane::kMagenta;
    if (mBitmap && mUVGen) {
        Vorlane::VorlaneSampler sampler;
        sampler.SetBitmap(mBitmap, mAlphaSource);
        colour = Vorlane::EvalSampledColour(sc, *mUVGen, sampler, mTexOut, mPremultAlpha);
    }
    sc.PutCache(this, colour);
    return colour;
}

DWORD_PTR VorlaneTexMap::GetActiveTexHandle(TimeValue t, TexHandleMaker& thmaker)
{
    if (!mTexHandle) {
        BITMAPINFO* dib = GetVPDisplayDIB(t, thmaker, mViewportInterval);
        if (!dib)
            return 0;
        mTexHandle = thmaker.MakeHandle(dib);
    }
    return mTexHandle ? mTexHandle->GetHandle() : 0;
}

void VorlaneTexMap::DiscardViewportTexture()
{
    if (mTexHandle) {
        mTexHandle->DeleteThis();
        mTexHandle = nullptr;
    }
}
