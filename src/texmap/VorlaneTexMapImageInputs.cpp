// Image inputs follow the texture maps plugged into them. A texture-map parameter of the dynamic block
// holds the plugged map; its image input holds that map's pixels, rendered at the graph's output size.
// Whatever changes the parameter (a script, a sub-texture slot, a scene load) or the plugged map's pixels
// (its edits, reloads and its own image inputs reach this map as change messages through the block) makes
// the image again, so that the map renders what a reopened scene renders. A plug that would feed the map its
// own pixels is refused. Main thread only.
#include "texmap/VorlaneTexMap.h"

#include "module/HoldSuspended.h"
#include "outputs/VorlaneOutput.h"
#include "render/MainThreadTask.h"

#include <vorlane/framework/graphinstance.h>
#include <vorlane/framework/inputinstance.h>

#include <hostsdk/Bitmap.h>
#include <hostsdk/IParamBlock2.h>

#include <algorithm>
#include <set>
#include <vector>

namespace {
// Walks the objects a map's pixels reach: its real dependents (the blocks that hold it, their maps, and so
// on), and, for every map met, its output sub-maps, which hold it weakly and so are not its dependents but
// show its pixels all the same.
class PixelReach final : public DependentEnumProc
{
public:
    PixelReach(ReferenceTarget* target, std::vector<ReferenceTarget*>& roots) : mTarget(target), mRoots(roots)
    {
    }
    bool Found() const { return mFound; }
    bool Seen(ReferenceMaker* maker) const { return mSeen.count(maker) > 0; }

    int proc(ReferenceMaker* maker) override
    {
        if (maker == mTarget) {
            mFound = true;
            return DEP_ENUM_HALT;
        }
        if (!mSeen.insert(maker).second)
            return DEP_ENUM_SKIP;
        if (auto* map = dynamic_cast<VorlaneTexMap*>(maker)) {
            for (VorlaneOutput* output : map->GetVorlaneOutputs())
                mRoots.push_back(output);
        }
        return DEP_ENUM_CONTINUE;
    }

private:
    ReferenceTarget* mTarget;
    std::vector<ReferenceTarget*>& mRoots;
    std::set<ReferenceMaker*> mSeen;
    bool mFound = false;
};
} // namespace

bool VorlaneTexMap::FeedsInto(ReferenceTarget* target)
{
    if (!target)
        return false;
    std::vector<ReferenceTarget*> roots{this};
    PixelReach reach(target, roots);
    while (!roots.empty() && !reach.Found()) {
        ReferenceTarget* root = roots.back();
        roots.pop_back();
        if (root && !reach.Seen(root))
            root->DoEnumDependents(&reach);
    }
    return reach.Found();
}

void VorlaneTexMap::ImageParamChanged(ParamID id)
{
    Quendra::InputInstanceBase* input = mInput.GetInputForParamId(id);
    if (!input || !mDynamicBlock)
        return;
    Texmap* plugged = mDynamicBlock->GetTexmap(id, 0);
    if (!plugged || plugged != GetImageInputMap(input)) {
        SetImageInputMap(input, plugged);
        if (!mKeepImages)
            MakeImageInput(id);
        return;
    }
    // The block names one parameter of the map that changed; every parameter holding it follows.
    for (int i = 0; mDynamicBlockDesc && i < mDynamicBlockDesc->Count(); ++i) {
        const ParamID other = mDynamicBlockDesc->IndextoID(i);
        if (mDynamicBlockDesc->GetParamDef(other).type == TYPE_TEXMAP &&
            mDynamicBlock->GetTexmap(other, 0) == plugged)
            ScheduleImageRefresh(mInput.GetInputForParamId(other));
    }
}

void VorlaneTexMap::MakeImageInput(ParamID id)
{
    auto* input = dynamic_cast<Quendra::InputInstanceImage*>(mInput.GetInputForParamId(id));
    if (!input || !mDynamicBlock)
        return;
    Texmap* plugged = mDynamicBlock->GetTexmap(id, 0);
    if (!plugged) {
        // As if nothing had ever been plugged in.
        if (!input->getImage())
            return;
        mInput.SetImageInputFromBitmap(nullptr, id);
        RenderSelectedGraph();
        return;
    }
    int width = 0, height = 0;
    GetImageInputSize(width, height);
    BitmapInfo info;
    info.SetType(BMM_TRUE_32);
    info.SetWidth(static_cast<WORD>(width));
    info.SetHeight(static_cast<WORD>(height));
    info.SetFlags(2);
    info.SetGamma(2.2f);
    info.SetCustomGamma(2.2f);
    info.SetCustomFlag(BMM_CUSTOM_GAMMA);
    Bitmap* bitmap = TheManager->Create(&info);
    if (!bitmap)
        return;
    plugged->RenderBitmap(0, bitmap, 1.0f, FALSE);
    mInput.SetImageInputFromBitmap(bitmap, id);
    mImageInputSize = {width, height};
    bitmap->DeleteThis(); // the image holds a copy of the pixels
    RenderSelectedGraph();
}

void VorlaneTexMap::RestoreImagePlugs()
{
    if (!mDynamicBlock || !mDynamicBlockDesc)
        return;
    for (int i = 0; i < mDynamicBlockDesc->Count(); ++i) {
        const ParamID id = mDynamicBlockDesc->IndextoID(i);
        if (mDynamicBlockDesc->GetParamDef(id).type != TYPE_TEXMAP)
            continue;
        Quendra::InputInstanceBase* input = mInput.GetInputForParamId(id);
        PlugImageInput(input, dynamic_cast<Texmap*>(GetImageInputMap(input)));
    }
}

void VorlaneTexMap::PlugImageInput(Quendra::InputInstanceBase* input, Texmap* map)
{
    const ParamID id = mInput.GetParamIdForInput(input);
    if (!map || !input || !input->getDesc().isImage() || !mDynamicBlock || id < 0 || FeedsInto(map))
        return;
    const Vorlane::HoldSuspended suspended;
    mDynamicBlock->SetValue(id, 0, map);
}

void VorlaneTexMap::PlugImageInputCopies(const VorlaneTexMap& original, RemapDir& remap, bool keepImages)
{
    if (!original.mDynamicBlock || !original.mDynamicBlockDesc || !mDynamicBlock)
        return;
    const Vorlane::HoldSuspended suspended;
    mKeepImages = keepImages;
    for (int i = 0; i < original.mDynamicBlockDesc->Count(); ++i) {
        const ParamID id = original.mDynamicBlockDesc->IndextoID(i);
        if (original.mDynamicBlockDesc->GetParamDef(id).type != TYPE_TEXMAP)
            continue;
        Texmap* plugged = original.mDynamicBlock->GetTexmap(id, 0);
        const Quendra::InputInstanceBase* input = original.mInput.GetInputForParamId(id);
        if (!plugged || !input)
            continue;
        PlugImageInput(GetInputByIdentifier(input->getDesc().mIdentifier),
                       dynamic_cast<Texmap*>(remap.CloneRef(plugged)));
    }
    mKeepImages = false;
    // The other graphs' plugs are kept for them as the original keeps its own, and are copies too: the copy
    // shares no plugged map with the original whichever graph it selects later. Both packages come from one
    // description, so their graphs stand in the same order.
    const Quendra::GraphInstance* selected = original.FindSelectedGraphInstance();
    const std::size_t graphs = std::min(mGraphInstances.size(), original.mGraphInstances.size());
    for (std::size_t i = 0; i < graphs; ++i) {
        if (original.mGraphInstances[i].get() == selected)
            continue;
        for (const auto& input : original.mGraphInstances[i]->getInputs())
            if (ReferenceTarget* plugged = original.GetImageInputMap(input.get()))
                SetImageInputMap(mGraphInstances[i]->findInput(input->getDesc().mUid),
                                 remap.CloneRef(plugged));
    }
}

void VorlaneTexMap::ScheduleImageRefresh(const Quendra::InputInstanceBase* input)
{
    if (!input)
        return;
    mStaleImageInputs.insert(input);
    if (mImageRefreshPosted)
        return;
    mImageRefreshPosted = true;
    const AnimHandle handle = Animatable::GetHandleByAnim(this);
    Vorlane::PostToMainThread([handle] {
        if (VorlaneTexMap* map = FromHandle(handle))
            map->RefreshStaleImageInputs();
    });
}

void VorlaneTexMap::RefreshStaleImageInputs()
{
    mImageRefreshPosted = false;
    const std::set<const Quendra::InputInstanceBase*> stale = std::move(mStaleImageInputs);
    mStaleImageInputs.clear();
    for (const Quendra::InputInstanceBase* input : stale) {
        const ParamID id = mInput.GetParamIdForInput(input);
        if (id >= 0)
            MakeImageInput(id);
    }
}

void VorlaneTexMap::FollowImageInputSize()
{
    if (mImageInputMaps.empty())
        return;
    std::pair<int, int> size;
    GetImageInputSize(size.first, size.second);
    if (size == mImageInputSize)
        return;
    for (const auto& [input, kept] : mImageInputMaps)
        if (kept && kept->GetRef() && mInput.GetParamIdForInput(input) >= 0)
            ScheduleImageRefresh(input);
}
