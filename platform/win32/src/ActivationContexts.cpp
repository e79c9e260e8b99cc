#include <windows.h>

#include <algorithm>
#include <vector>

// Activation contexts choose side-by-side assemblies on Windows; Linux has nothing to choose, so a context
// carries no content. Each thread keeps its stack of activations so that unbalanced use still fails as it
// would on Windows.
namespace {
struct ActivationContext
{
    HMODULE module;
};

struct Activation
{
    ActivationContext* context;
    ULONG_PTR cookie;
};

thread_local std::vector<Activation> tActivations;
thread_local ULONG_PTR tNextCookie = 1;
} // namespace

HANDLE CreateActCtxW(const ACTCTXW* context)
{
    if (!context || context->cbSize < sizeof(ACTCTXW) ||
        ((context->dwFlags & ACTCTX_FLAG_HMODULE_VALID) && !context->hModule)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    return new ActivationContext{context->hModule};
}

void ReleaseActCtx(HANDLE context)
{
    if (context && context != INVALID_HANDLE_VALUE)
        delete static_cast<ActivationContext*>(context);
}

BOOL ActivateActCtx(HANDLE context, ULONG_PTR* cookie)
{
    if (!cookie || context == INVALID_HANDLE_VALUE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *cookie = tNextCookie++;
    tActivations.push_back({static_cast<ActivationContext*>(context), *cookie});
    return TRUE;
}

BOOL DeactivateActCtx(DWORD, ULONG_PTR cookie)
{
    if (tActivations.empty() || tActivations.back().cookie != cookie) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    tActivations.pop_back();
    return TRUE;
}

namespace Win32 {
std::size_t ActiveActivationContexts()
{
    return tActivations.size();
}
} // namespace Win32
