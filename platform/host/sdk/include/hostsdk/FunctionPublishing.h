#pragma once
// Function publishing: interfaces whose functions scripts call by name. An FPInterfaceDesc describes an
// interface (id, internal name, functions); created with FP_CORE it registers itself with the host as a
// core interface (found through GetCOREInterface(id) and, by scripts, as a global of its name) and
// unregisters when destroyed. Descriptors are built and called on the host's main thread.
#include <hostsdk/FPValue.h>
#include <hostsdk/HostText.h>
#include <hostsdk/MaxTypes.h>

#include <vector>

class ClassDesc;
class FPInterfaceDesc;

using FPStatus = int;
constexpr FPStatus FPS_FAIL = 0;
constexpr FPStatus FPS_OK = 1;
constexpr FPStatus FPS_NO_SUCH_FUNCTION = -1;

// Interface flags.
constexpr ULONG FP_MIXIN = 0x0002;
constexpr ULONG FP_CORE = 0x0004;
constexpr ULONG FP_STATIC_METHODS = 0x0010;

// Argument flags (FPParamDef::flags): which way an argument travels. An out or in-out argument has a
// by-reference type: the function writes through it and the caller reads the value back after the call.
constexpr ULONG FPP_IN_PARAM = 0x0001;
constexpr ULONG FPP_OUT_PARAM = 0x0002;
constexpr ULONG FPP_IN_OUT_PARAM = FPP_IN_PARAM | FPP_OUT_PARAM;

struct FPParamDef
{
    MSTR internal_name;
    ParamType2 type = TYPE_VOID;
    StringResID description = 0;
    ULONG flags = 0;
};

struct FPFunctionDef
{
    FunctionID ID = 0;
    MSTR internal_name;
    ParamType2 result_type = TYPE_VOID;
    std::vector<FPParamDef> params;
    StringResID description = 0;
    ULONG flags = 0;
};

class BaseInterface
{
public:
    BaseInterface() = default;
    BaseInterface(const BaseInterface&) = delete;
    BaseInterface& operator=(const BaseInterface&) = delete;
    virtual ~BaseInterface() = default;
    virtual Interface_ID GetID() = 0;
};

class FPInterface : public BaseInterface
{
public:
    virtual FPInterfaceDesc* GetDesc() = 0;
    Interface_ID GetID() override;

    // Calls function fid; errors of the function propagate as the exceptions it throws.
    FPStatus Invoke(FunctionID fid, FPValue& result, FPParams* params = nullptr);
    FPStatus Invoke(FunctionID fid, FPParams* params = nullptr);

protected:
    virtual FPStatus _dispatch_fn(FunctionID fid, TimeValue t, FPValue& result, FPParams* p);
};

class FPInterfaceDesc : public FPInterface
{
public:
    // Empty, for descriptors that LoadDescriptor fills in later.
    FPInterfaceDesc() = default;
    FPInterfaceDesc(Interface_ID id, const MCHAR* name, StringResID descriptionId, ClassDesc* classDesc,
                    ULONG flags, std::vector<FPFunctionDef> functionDefs = {});
    ~FPInterfaceDesc() override;

    // A function id given twice, or an out or in-out argument whose type is not by reference, is reported
    // through the host's assertion routine (the descriptor is taken as it is).
    void LoadDescriptor(Interface_ID id, const MCHAR* name, StringResID descriptionId, ClassDesc* classDesc,
                        ULONG flags, std::vector<FPFunctionDef> functionDefs = {});

    FPInterfaceDesc* GetDesc() override { return this; }
    Interface_ID GetID() override { return ID; }
    // The function with this internal name (compared without regard to ASCII case, as scripts do), or null.
    const FPFunctionDef* GetFnDef(const MCHAR* name) const;

    Interface_ID ID;
    MSTR internal_name;
    StringResID description = 0;
    ClassDesc* cd = nullptr;
    ULONG flags = 0;
    std::vector<FPFunctionDef> functions;

private:
    bool mRegisteredAsCore = false;
};

// An interface that is its own descriptor (core interfaces, host services).
class FPStaticInterface : public FPInterfaceDesc
{
public:
    using FPInterfaceDesc::FPInterfaceDesc;
};

// An interface that an object carries in addition to its class.
class FPMixinInterface : public FPInterface
{
};
