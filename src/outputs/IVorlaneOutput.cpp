/*
 * Publishes the output sub-map's mixin interface. The descriptor, tied to the output class
 * descriptor, lists two string functions that take no arguments, and _dispatch_fn answers each one
 * by id from the pure virtual getters. GetVorlaneOutputClassDesc returns a function-local static,
 * so this file's static descriptor can reach it during load.
 */
#include "outputs/IVorlaneOutput.h"

#include "module/VorlaneOutputClassDesc.h"

namespace {
// Built at load, in the order the functions were published: id 1, then id 0.
FPInterfaceDesc gIVorlaneOutputDesc(
    IVORLANEOUTPUT_INTERFACE_ID, L"IVRLO", 0, GetVorlaneOutputClassDesc(), FP_MIXIN,
    {{IVorlaneOutput::kGetOutputName, L"getOutputName", TYPE_TSTR_BV, {}, 0, 0},
     {IVorlaneOutput::kGetParentGraphName, L"getParentGraphName", TYPE_TSTR_BV, {}, 0, 0}});
} // namespace

FPInterfaceDesc* GetIVorlaneOutputDesc()
{
    return &gIVorlaneOutputDesc;
}

FPInterfaceDesc* IVorlaneOutput::GetDesc()
{
    return GetIVorlaneOutputDesc();
}

FPStatus IVorlaneOutput::_dispatch_fn(FunctionID fid, TimeValue, FPValue& result, FPParams*)
{
    switch (fid) {
    case kGetParentGraphName: result.Load(TYPE_TSTR_BV, getParentGraphName()); return FPS_OK;
    case kGetOutputName: result.Load(TYPE_TSTR_BV, getOutputName()); return FPS_OK;
    default: return FPS_NO_SUCH_FUNCTION;
    }
}
