#include "render/VorlaneRenderer.h"

#include "module/VorlaneShutdown.h"
#include "render/RenderCallbacks.h"
#include "settings/VorlaneSettingsManager.h"

#include <vorlane/framework/memory.h>
#include <vorlane/framework/resourcelimits.h>

#include <hostsdk/Assert.h>

namespace Vorlane {
HMODULE VorlaneRenderer::smVorlaneEngineDLLHandle = nullptr;
std::unique_ptr<VorlaneRenderer> VorlaneRenderer::mInstance;

namespace {
VorlaneSettings CurrentSettings()
{
    if (auto* manager = VorlaneSettingsManager::GetInstance())
        return manager->GetSettings();
    return VorlaneSettings();
}
} // namespace

VorlaneRenderer::VorlaneRenderer() : mSettings(CurrentSettings())
{
    DbgAssert(smVorlaneEngineDLLHandle);
    Quendra::ResourceLimits limits;
    limits.mMemoryBudget = mSettings.mMemoryBudget << 20; // megabytes
    limits.mCpuCores = mSettings.mCoreCount;
    mRendererInstance = Quendra::make_shared_aligned<Quendra::Renderer>(limits, smVorlaneEngineDLLHandle);
}

VorlaneRenderer::~VorlaneRenderer()
{
    mPendingRenders.clear();
    mRendererInstance.reset(); // stops the worker
}

VorlaneRenderer* VorlaneRenderer::GetInstance()
{
    if (IsShutDown()) {
        DbgAssert(!IsShutDown());
        return nullptr;
    }
    if (!mInstance)
        mInstance.reset(new VorlaneRenderer);
    DbgAssert(mInstance.get());
    return mInstance.get();
}

VorlaneRenderer* VorlaneRenderer::FindInstance()
{
    return mInstance.get();
}

Quendra::Renderer* VorlaneRenderer::GetRendererInstance()
{
    if (!GetInstance())
        return nullptr;
    DbgAssert(mInstance->mRendererInstance.get());
    return mInstance->mRendererInstance.get();
}

void VorlaneRenderer::Destroy()
{
    mInstance.reset();
}

void VorlaneRenderer::QueueRender(const std::shared_ptr<Quendra::GraphInstance>& graphInstance)
{
    if (graphInstance)
        mPendingRenders.emplace(graphInstance->getId(), graphInstance);
    FlushPendingRenders();
}

void VorlaneRenderer::FlushPendingRenders()
{
    Quendra::Renderer& renderer = *mRendererInstance;
    renderer.setRenderCallbacks(&RenderCallbacks::Instance());
    DropExpired();
    if (mPendingRenders.empty() || renderer.isPending(mLastRunId))
        return;
    mLastRunId = 0;
    for (const auto& [id, pending] : mPendingRenders) {
        if (const std::shared_ptr<Quendra::GraphInstance> graphInstance = pending.lock())
            renderer.push(*graphInstance);
    }
    mLastRunId = renderer.run(Quendra::Renderer::Run_Asynchronous | Quendra::Renderer::Run_CancelRendered |
                                  Quendra::Renderer::Run_RequeueAfter | Quendra::Renderer::Run_KeepRendering,
                              0);
    mPendingRenders.clear();
}

void VorlaneRenderer::RemovePendingRenders(const Quendra::GraphInstance* graphInstance)
{
    if (graphInstance)
        mPendingRenders.erase(graphInstance->getId());
    mRendererInstance->cancelAll();
    mRendererInstance->flush();
    FlushPendingRenders();
}

void VorlaneRenderer::ForgetPendingRenders(const Quendra::GraphInstances& graphInstances)
{
    for (const auto& graphInstance : graphInstances) {
        if (graphInstance)
            mPendingRenders.erase(graphInstance->getId());
    }
}

bool VorlaneRenderer::IsRenderPending(const Quendra::GraphInstance& graphInstance) const
{
    const auto found = mPendingRenders.find(graphInstance.getId());
    return found != mPendingRenders.end() && !found->second.expired();
}

void VorlaneRenderer::DropExpired()
{
    for (auto entry = mPendingRenders.begin(); entry != mPendingRenders.end();) {
        if (entry->second.expired())
            entry = mPendingRenders.erase(entry);
        else
            ++entry;
    }
}
} // namespace Vorlane
