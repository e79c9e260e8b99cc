/*
 * Gives material and texture bases their interface lookups and clone copying. MtlBase answers the
 * sub-map interface itself and passes every other id to ReferenceTarget, and BaseClone copies
 * name, flags and G-buffer id after the base class's part. BitmapTex exposes a function-publishing
 * mixin whose descriptor, built once on first use, lists reload and viewImage, and _dispatch_fn
 * maps those ids to its own methods.
 */
#include <hostsdk/MtlBase.h>

void* MtlBase::GetInterface(ULONG id)
{
    return id == I_SUBMAP ? static_cast<ISubMap*>(this) : ReferenceTarget::GetInterface(id);
}

void MtlBase::BaseClone(ReferenceTarget* from, ReferenceTarget* to, RemapDir& remap)
{
    ReferenceTarget::BaseClone(from, to, remap);
    auto* source = dynamic_cast<MtlBase*>(from);
    auto* copy = dynamic_cast<MtlBase*>(to);
    // Either side may not be an MtlBase; then only the ReferenceTarget part is copied.
    if (!source || !copy)
        return;
    copy->mName = source->mName;
    copy->mMtlFlags = source->mMtlFlags;
    copy->mGBufID = source->mGBufID;
}

namespace {
FPInterfaceDesc& BitmapTexMixinDesc()
{
    static FPInterfaceDesc desc(BITMAPTEX_INTERFACE, L"bitmapTex", 0, nullptr, FP_MIXIN,
                                {{BitmapTex::bitmaptex_reload, L"reload", TYPE_VOID, {}, 0, 0},
                                 {BitmapTex::bitmaptex_viewImage, L"viewImage", TYPE_VOID, {}, 0, 0}});
    return desc;
}
} // namespace

FPInterfaceDesc* BitmapTex::GetDesc()
{
    return &BitmapTexMixinDesc();
}

BaseInterface* BitmapTex::GetInterface(Interface_ID id)
{
    return id == BITMAPTEX_INTERFACE ? static_cast<FPMixinInterface*>(this) : Texmap::GetInterface(id);
}

FPStatus BitmapTex::_dispatch_fn(FunctionID fid, TimeValue, FPValue&, FPParams*)
{
    switch (fid) {
    case bitmaptex_reload: fnReload(); return FPS_OK;
    case bitmaptex_viewImage: fnViewImage(); return FPS_OK;
    default: return FPS_NO_SUCH_FUNCTION;
    }
}
