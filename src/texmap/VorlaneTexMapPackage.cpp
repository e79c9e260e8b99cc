// The map's package: loading, reloading, unloading and resetting it, and its graph instances.
#include "texmap/VorlaneTexMap.h"

#include "module/VorlaneReport.h"
#include "module/VorlaneText.h"
#include "render/VorlaneRenderer.h"
#include "scene/GraphValues.h"
#include "settings/OutputSize.h"
#include "settings/VorlaneSettingsManager.h"
#include "texmap/ImagePlugsAside.h"
#include "texmap/PackageFile.h"

#include <vorlane/framework/graphdesc.h>
#include <vorlane/framework/graphinstance.h>
#include <vorlane/framework/inputinstance.h>
#include <vorlane/framework/preset.h>

#include <hostsdk/Interval.h>

#include <string>
#include <utility>
#include <vector>

bool VorlaneTexMap::LoadVorlanePackage(const MaxSDK::Util::Path& path, bool keepPresets, bool fromCache,
                                       const Quendra::Preset* preset)
{
    const MCHAR* pathText = path.GetCStr();
    Quendra::unique_aligned_ptr<Quendra::PackageDesc> package;
    if (path.IsEmpty() && !mVorlanePackage) {
        mLoading = false;
        VorlaneReport("mVorlanePackage->isValid()");
        return false;
    }
    if (!path.IsEmpty() && !Vorlane::PathExists(pathText)) {
        // The package held stays and is made anew; without one nothing is loaded.
        const std::string message = "the package file \"" + EncodeUtf8(pathText) + "\" does not exist";
        VorlaneReport(message.c_str());
        if (!mVorlanePackage) {
            mLoading = false;
            return false;
        }
    } else if (!path.IsEmpty()) {
        // Read and checked whole before anything of the map changes: a file that fails leaves it as it was.
        std::string error;
        package = Vorlane::ReadPackageFile(pathText, error);
        if (!package) {
            mLoading = false;
            VorlaneReport(error.c_str());
            return false;
        }
    }
    UsePackage(std::move(package), path, keepPresets, fromCache, preset);
    return true;
}

void VorlaneTexMap::UsePackage(Quendra::unique_aligned_ptr<Quendra::PackageDesc> package,
                               const MaxSDK::Util::Path& path, bool keepPresets, bool fromCache,
                               const Quendra::Preset* preset)
{
    // The renders the unload stops for other maps start after this map's synchronous render.
    const Vorlane::VorlaneRenderer::DeferredFlush deferred;
    mLockResolutionRatio = Vorlane::VorlaneSettingsManager::CurrentSettings().mLockResolution;
    if (!keepPresets)
        mInput.ClearAllPresets();
    ClearVorlaneOutputs();
    if (package) {
        if (mVorlanePackage)
            UnloadPackage();
        if (path != mPackagePath)
            mPackagePath = path;
        ReplacePackage(std::move(package));
    }

    mPackageFileTime = GetPackageFileTime();
    CreateGraphInstances();
    if (preset) {
        if (Quendra::GraphInstance* graphInstance = GetSelectedGraphInstance())
            preset->applyTo(*graphInstance, Quendra::Preset::ApplyMode_Reset);
    }
    if (fromCache)
        RecreateOutputsFromCache();
    else
        CreateVorlaneOutputs(true);
    RebuildRollouts();
    NotifyDependents(FOREVER, 0, kOutputsChangedMessage, NOTIFY_ALL, FALSE);
    mLoading = false;
}

bool VorlaneTexMap::ReloadPackage()
{
    // A file that cannot be loaded now leaves the map, its values and its plugs as they are.
    std::string error;
    auto package = Vorlane::ReadPackageFile(mPackagePath.GetCStr(), error);
    if (!package) {
        VorlaneReport(error.c_str());
        return false;
    }
    const Vorlane::VorlaneRenderer::DeferredFlush deferred; // as UsePackage
    mLoading = true;
    mInput.GetSelection().mSelectedGraph = MSTR();
    const Quendra::GraphInstance* first = GetSelectedGraphInstance();
    const Quendra::Preset values = Vorlane::CaptureGraphValues(first);
    const Vorlane::ImagePlugsAside plugs(*this, first);
    UnloadPackage();
    ClearVorlaneOutputs();
    UsePackage(std::move(package), mPackagePath, true, false, first ? &values : nullptr);
    plugs.PlugBackInto(*this);
    NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE, NOTIFY_ALL, TRUE);
    return true;
}

void VorlaneTexMap::UnloadPackage()
{
    StopRenders();
    ReplacePackage(nullptr);
    if (mDynamicBlock)
        ReplaceReference(kDynamicBlockRef, nullptr);
    VorlaneInput::Selection& selection = mInput.GetSelection();
    selection.mSelectedGraph = MSTR();
    selection.mSelectedPreset = MSTR();
    selection.mPresetsByGraph.clear();
}

void VorlaneTexMap::ResetInputs()
{
    Quendra::GraphInstance* graphInstance = GetSelectedGraphInstance();
    if (!graphInstance)
        return;
    for (const auto& input : graphInstance->getInputs()) {
        if (input->getDesc().mIdentifier != "$outputsize")
            input->restoreDefault();
        // An image input's default is no image: its map is unplugged, as the rebuilt block shows.
        if (input->getDesc().isImage())
            SetImageInputMap(input.get(), nullptr);
    }
    ApplyDefaultOutputSize(*graphInstance);
    RebuildRollouts();
}

void VorlaneTexMap::CreateGraphInstances()
{
    // A load that makes the package held anew replaces its instances: never two sets side by side.
    ReleaseGraphInstances();
    if (mVorlanePackage)
        Quendra::instantiateGraphs(mGraphInstances, *mVorlanePackage);
    const auto handle = Animatable::GetHandleByAnim(this);
    for (const auto& graphInstance : mGraphInstances) {
        graphInstance->setUserValue(handle);
        ApplyDefaultOutputSize(*graphInstance);
    }
}

void VorlaneTexMap::ReplacePackage(Quendra::unique_aligned_ptr<Quendra::PackageDesc> package)
{
    ReleaseGraphInstances();
    mVorlanePackage = std::move(package);
    mUnrestored.reset();
}

void VorlaneTexMap::ReleaseGraphInstances()
{
    // The sub-maps and the image-input entries point into the graph instances.
    if (!mVorlaneOutputs.empty())
        ClearVorlaneOutputs();
    mImageInputMaps.clear();
    mStaleImageInputs.clear();
    if (mGraphInstances.empty())
        return;
    if (auto* renderer = Vorlane::VorlaneRenderer::FindInstance())
        renderer->ReleaseGraphInstances(mGraphInstances);
    else
        mGraphInstances.clear();
}

void VorlaneTexMap::ApplyDefaultOutputSize(Quendra::GraphInstance& graphInstance)
{
    const Vorlane::VorlaneSettings settings = Vorlane::VorlaneSettingsManager::CurrentSettings();
    const std::optional<int> width = Vorlane::OutputSizeLog2(settings.mGlobalX);
    const std::optional<int> height = Vorlane::OutputSizeLog2(settings.mGlobalY);
    for (const auto& input : graphInstance.getInputs()) {
        auto* size = dynamic_cast<Quendra::InputInstanceInt2*>(input.get());
        if (!size || size->getDesc().mIdentifier != "$outputsize")
            continue;
        // A size the settings do not give stays the package's own.
        const Quendra::Math::Vector2<int>& own = size->getTypedDesc().mDefaultValue;
        Quendra::Math::Vector2<int> value;
        value[0] = width.value_or(own[0]);
        value[1] = height.value_or(own[1]);
        size->setValue(value); // marks the outputs dirty when it differs
    }
}

std::int64_t VorlaneTexMap::GetPackageFileTime() const
{
    return Vorlane::FileModificationTime(mPackagePath.GetCStr());
}
