/*
 * Keeps the per-class lists of function-publishing interfaces and parameter block descriptors, and
 * counts UI invalidations in a counter that HostCore::InvalidatedUI reads back. ClassDesc holds
 * interface pointers and ClassDesc2 holds block descriptors without duplicates. ClassDesc2
 * detaches its descriptors when destroyed and builds an owner's auto-constructed blocks from them.
 */
#include <hostcore/Host.h>
#include <hostsdk/ClassDesc.h>
#include <hostsdk/FunctionPublishing.h>
#include <hostsdk/IMtlRenderCompatibility.h>
#include <hostsdk/IParamBlock2.h>

#include <algorithm>
#include <cwchar>

namespace HostSdk::Details {
namespace {
// Only CountInvalidatedUI raises it and nothing here resets it, so callers compare two readings to
// see new invalidations.
std::size_t gInvalidatedUI = 0;
}
void CountInvalidatedUI()
{
    ++gInvalidatedUI;
}
} // namespace HostSdk::Details

namespace HostCore {
std::size_t InvalidatedUI()
{
    return HostSdk::Details::gInvalidatedUI;
}
} // namespace HostCore

FPInterface* ClassDesc::GetInterfaceAt(int i) const
{
    // Any index out of range, negative ones included, gives null.
    return (i >= 0 && i < static_cast<int>(mInterfaces.size())) ? mInterfaces[static_cast<std::size_t>(i)]
                                                                : nullptr;
}

FPInterface* ClassDesc::GetInterface(Interface_ID id)
{
    // A linear search in which the first interface with the id wins. Entries are never null
    // because AddInterface skips null, but it does accept duplicates.
    for (FPInterface* fpi : mInterfaces)
        if (fpi->GetID() == id)
            return fpi;
    return nullptr;
}

void ClassDesc::AddInterface(FPInterface* fpi)
{
    if (fpi)
        mInterfaces.push_back(fpi);
}

void IMtlRender_Compatibility_MtlBase::Init(ClassDesc& classDesc)
{
    LoadDescriptor(IMTLRENDER_COMPATIBILITY_MTLBASE_INTERFACEID, L"IMtlRender_Compability_MtlBase", 0,
                   &classDesc, 0);
    // Adding itself after LoadDescriptor lets the class's GetInterface find this object by its id.
    classDesc.AddInterface(this);
}

ClassDesc2::~ClassDesc2()
{
    // Each descriptor is detached before the list is destroyed.
    for (ParamBlockDesc2* pbd : mBlockDescs)
        pbd->DetachFromClassDesc();
}

ParamBlockDesc2* ClassDesc2::GetParamBlockDesc(int i) const
{
    return i >= 0 && i < NumParamBlockDescs() ? mBlockDescs[static_cast<std::size_t>(i)] : nullptr;
}

ParamBlockDesc2* ClassDesc2::GetParamBlockDescByID(BlockID id) const
{
    for (ParamBlockDesc2* pbd : mBlockDescs)
        if (pbd->ID == id)
            return pbd;
    return nullptr;
}

ParamBlockDesc2* ClassDesc2::GetParamBlockDescByName(const MCHAR* name) const
{
    for (ParamBlockDesc2* pbd : mBlockDescs)
        if (name && pbd->int_name && std::wcscmp(pbd->int_name, name) == 0)
            return pbd;
    return nullptr;
}

void ClassDesc2::AddParamBlockDesc(ParamBlockDesc2* pbd)
{
    // Null and already listed descriptors are ignored, so each descriptor appears once.
    if (pbd && std::find(mBlockDescs.begin(), mBlockDescs.end(), pbd) == mBlockDescs.end())
        mBlockDescs.push_back(pbd);
}

void ClassDesc2::RemoveParamBlockDesc(ParamBlockDesc2* pbd)
{
    mBlockDescs.erase(std::remove(mBlockDescs.begin(), mBlockDescs.end(), pbd), mBlockDescs.end());
}

void ClassDesc2::MakeAutoParamBlocks(ReferenceMaker* owner)
{
    if (!owner)
        return;
    // The loop walks a copy, so changes to mBlockDescs while blocks are created cannot invalidate
    // the iteration.
    const std::vector<ParamBlockDesc2*> descs = mBlockDescs;
    for (ParamBlockDesc2* pbd : descs) {
        // Only descriptors flagged P_AUTO_CONSTRUCT get a block, placed in the owner's reference
        // slot given by ref_no.
        if (!(pbd->flags & P_AUTO_CONSTRUCT))
            continue;
        IParamBlock2* block = CreateParameterBlock2(pbd, owner);
        if (owner->ReplaceReference(pbd->ref_no, block) != REF_SUCCEED)
            block->MaybeAutoDelete(); // the owner does not take it: nothing holds it
    }
}

void ClassDesc2::InvalidateUI(ParamBlockDesc2* pbd, ParamID, int)
{
    // It only counts, and the parameter id and the last argument are ignored.
    if (pbd)
        HostSdk::Details::CountInvalidatedUI();
}

namespace HostSdk::Details {
// In ParamMap2.cpp.
void InstallUserDlgProc(ParamBlockDesc2* pbd, ParamMap2UserDlgProc* proc);
} // namespace HostSdk::Details

void ClassDesc2::SetUserDlgProc(ParamBlockDesc2* pbd, ParamMap2UserDlgProc* proc)
{
    if (!pbd)
        return;
    // The procedure is stored on the descriptor and also handed to InstallUserDlgProc, while a
    // null descriptor does nothing.
    pbd->SetUserDlgProc(proc);
    HostSdk::Details::InstallUserDlgProc(pbd, proc);
}
