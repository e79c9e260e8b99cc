/*
 * Public renderer facade. Each call forwards to one RendererImpl made at construction;
 * allocatedOrThrow makes a failed allocation throw.
 */
#include <vorlane/framework/renderer.h>

#include <vorlane/framework/graphinstance.h>
#include <vorlane/framework/render/rendererimpl.h>

namespace Quendra {

Renderer::Renderer(const ResourceLimits& limits, EngineModule module)
    : mImpl(allocatedOrThrow(make_unique_aligned<Details::RendererImpl>(limits, module)))
{
}

Renderer::~Renderer() = default;

void Renderer::setRenderCallbacks(RenderCallbacks* callbacks)
{
    mImpl->setRenderCallbacks(callbacks);
}

bool Renderer::push(GraphInstance& instance)
{
    return mImpl->push(instance);
}

void Renderer::push(const vector<std::shared_ptr<GraphInstance>>& instances)
{
    // Null pointers are skipped, and the results of push are not returned.
    for (const auto& instance : instances) {
        if (instance)
            mImpl->push(*instance);
    }
}

std::uint32_t Renderer::run(std::uint32_t flags, std::uint64_t userData)
{
    return mImpl->run(flags, userData);
}

bool Renderer::cancel(std::uint32_t runId)
{
    // Run id 0 never reaches RendererImpl::cancel here, because that function reads 0 as cancel
    // from the current job, which only cancelAll asks for.
    return runId != 0 && mImpl->cancel(runId);
}

bool Renderer::cancelAll()
{
    // 0 makes RendererImpl cancel starting from the current job.
    return mImpl->cancel(0);
}

void Renderer::flush()
{
    mImpl->flush();
}

void Renderer::pause()
{
    mImpl->pause();
}

void Renderer::unpause()
{
    mImpl->unpause();
}

bool Renderer::isPending(std::uint32_t runId) const
{
    return mImpl->isPending(runId);
}

VorlaneVersion Renderer::getEngineVersion() const
{
    return mImpl->getEngineVersion();
}

void Renderer::restoreEngineStates()
{
    mImpl->restoreEngineStates();
}

bool Renderer::setResourceLimits(const ResourceLimits& limits)
{
    return mImpl->setResourceLimits(limits);
}

bool Renderer::switchEngineModule(EngineModule module)
{
    return mImpl->switchEngineModule(module);
}

} // namespace Quendra
