#pragma once
// One output to compute in one layer of a render job, and the token its result
// goes into.

#include <cstdint>
#include <memory>

namespace Quendra {

class GraphInstance;
class OutputInstance;

namespace Details {

class RenderToken;

struct RenderEntry
{
    std::uint32_t mOutputIndex; // position in the instance's outputs
    std::shared_ptr<RenderToken> mToken;
    // Valid while the job is queued or rendering: a destroyed instance cancels the
    // jobs that hold it first (see RendererImpl).
    GraphInstance* mGraphInstance;
    OutputInstance* mOutputInstance;
};

} // namespace Details
} // namespace Quendra
