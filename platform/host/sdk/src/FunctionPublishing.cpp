/*
 * Describes the interfaces of published functions and checks each description as it loads.
 * FPInterface forwards each call, by function ID, to _dispatch_fn. The base version of
 * _dispatch_fn knows no functions. FPInterfaceDesc holds an interface's ID, name, class
 * descriptor, flags and function definitions. Every load checks that the function IDs are unique
 * and that each out parameter is passed by reference. A descriptor flagged FP_CORE is registered
 * with the core interface registry. It is unregistered again when it reloads or is destroyed.
 */
#include "CoreInterfaceRegistry.h"

#include <hostsdk/Assert.h>
#include <hostsdk/FunctionPublishing.h>
#include <win32/Paths.h>

#include <set>

Interface_ID FPInterface::GetID()
{
    FPInterfaceDesc* desc = GetDesc();
    // An interface without a descriptor answers a default-constructed ID.
    return desc ? desc->ID : Interface_ID();
}

FPStatus FPInterface::Invoke(FunctionID fid, FPValue& result, FPParams* params)
{
    // Calls made through Invoke always pass time 0 to the dispatcher.
    return _dispatch_fn(fid, 0, result, params);
}

FPStatus FPInterface::Invoke(FunctionID fid, FPParams* params)
{
    // A caller that wants no result still needs a value for the dispatcher to write into, which is
    // then dropped.
    FPValue ignored;
    return Invoke(fid, ignored, params);
}

FPStatus FPInterface::_dispatch_fn(FunctionID, TimeValue, FPValue&, FPParams*)
{
    // Subclasses that publish functions override this; without an override every ID fails.
    return FPS_NO_SUCH_FUNCTION;
}

FPInterfaceDesc::FPInterfaceDesc(Interface_ID id, const MCHAR* name, StringResID descriptionId,
                                 ClassDesc* classDesc, ULONG descFlags,
                                 std::vector<FPFunctionDef> functionDefs)
{
    LoadDescriptor(id, name, descriptionId, classDesc, descFlags, std::move(functionDefs));
}

FPInterfaceDesc::~FPInterfaceDesc()
{
    // Only a descriptor whose registration succeeded is unregistered, so a failed or non-core one
    // is left alone.
    if (mRegisteredAsCore)
        HostCore::Details::UnregisterCoreInterface(this);
}

void FPInterfaceDesc::LoadDescriptor(Interface_ID id, const MCHAR* name, StringResID descriptionId,
                                     ClassDesc* classDesc, ULONG descFlags,
                                     std::vector<FPFunctionDef> functionDefs)
{
    // Reloading first withdraws the old registration, so the registry never keeps a descriptor
    // under its previous ID or flags.
    if (mRegisteredAsCore) {
        HostCore::Details::UnregisterCoreInterface(this);
        mRegisteredAsCore = false;
    }
    ID = id;
    internal_name = name;
    description = descriptionId;
    cd = classDesc;
    flags = descFlags;
    functions = std::move(functionDefs);
    std::set<FunctionID> ids;
    for (const FPFunctionDef& function : functions) {
        // A duplicate ID is reported but loading goes on, and both definitions stay in the list.
        if (!ids.insert(function.ID).second)
            HostSdk::ReportAssertion(__LINE__, __FILE__, __PRETTY_FUNCTION__, "function ids are unique");
        for (const FPParamDef& param : function.params)
            if ((param.flags & FPP_OUT_PARAM) && !(param.type & TYPE_BR))
                HostSdk::ReportAssertion(__LINE__, __FILE__, __PRETTY_FUNCTION__,
                                         "an out argument is passed by reference");
    }
    // mRegisteredAsCore takes the registration's result, so a refused registration is never undone
    // later.
    if (flags & FP_CORE)
        mRegisteredAsCore = HostCore::Details::RegisterCoreInterface(this);
}

const FPFunctionDef* FPInterfaceDesc::GetFnDef(const MCHAR* name) const
{
    if (!name)
        return nullptr;
    // Names match ignoring ASCII case, so "getName" finds "GetName"; the first match in definition
    // order wins, and a null name finds nothing.
    for (const FPFunctionDef& function : functions)
        if (Win32::EqualIgnoringAsciiCase(function.internal_name.ToStdWString(), name))
            return &function;
    return nullptr;
}
