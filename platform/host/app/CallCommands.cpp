// Calls of published functions: of a core interface (INTERFACE.FUNCTION) or of a mixin interface that a
// named object carries (OBJECT.INTERFACE.FUNCTION; the object's name may hold dots). Arguments are read by
// the function's argument types and the result printed by its type (see ValueText.h). The interface is
// found by its internal name, compared without regard to ASCII case as scripts do: for an object, among
// the interfaces its class descriptor lists and the object's own descriptor. Out and in-out arguments are
// printed after the result, as the call left them.
#include "HostApplication.h"
#include "ValueText.h"

#include <hostcore/ClassDirectory.h>
#include <hostcore/Host.h>
#include <hostsdk/Array.h>
#include <hostsdk/MaxException.h>
#include <hostsdk/MtlBase.h>
#include <win32/Paths.h>

namespace HostApp {
namespace {
bool SameName(const MSTR& name, const std::string& wanted)
{
    return Win32::EqualIgnoringAsciiCase(name.ToStdWString(), Win32::WideFromUtf8(wanted));
}

// The object's mixin interface of that name and its descriptor, or null.
FPInterface* FindMixin(ReferenceTarget* object, const std::string& name, FPInterfaceDesc*& desc)
{
    std::vector<FPInterfaceDesc*> candidates;
    if (ClassDesc* classDesc = HostCore::FindClass(object->SuperClassID(), object->ClassID()))
        for (int i = 0; i < classDesc->NumInterfaces(); ++i)
            if (FPInterface* listed = classDesc->GetInterfaceAt(i))
                candidates.push_back(listed->GetDesc());
    if (auto* mixin = dynamic_cast<FPMixinInterface*>(object))
        candidates.push_back(mixin->GetDesc());
    for (FPInterfaceDesc* candidate : candidates) {
        if (!candidate || !(candidate->flags & FP_MIXIN) || !SameName(candidate->internal_name, name))
            continue;
        if (auto* found = dynamic_cast<FPInterface*>(object->GetInterface(candidate->ID))) {
            desc = candidate;
            return found;
        }
    }
    return nullptr;
}

} // namespace

bool CallFunction(HostApplication& app, const Arguments& a, FPValue& result)
{
    const std::string& target = a[0];
    const std::size_t functionDot = target.rfind('.');
    if (functionDot == std::string::npos || functionDot == 0)
        return app.Fail("name a function as INTERFACE.FUNCTION or OBJECT.INTERFACE.FUNCTION: " + target);
    const std::size_t interfaceDot = target.rfind('.', functionDot - 1);
    const std::string functionName = target.substr(functionDot + 1);

    FPInterfaceDesc* desc = nullptr;
    FPInterface* callee = nullptr;
    if (interfaceDot == std::string::npos) {
        desc = HostCore::FindCoreInterface(Win32::WideFromUtf8(target.substr(0, functionDot)));
        callee = desc;
        if (!desc)
            return app.Fail("no core interface function " + target);
    } else {
        const std::string objectName = target.substr(0, interfaceDot);
        ReferenceTarget* object = app.Scene().Find(Win32::WideFromUtf8(objectName));
        if (!object)
            return app.Fail("no object named " + objectName);
        const std::string interfaceName = target.substr(interfaceDot + 1, functionDot - interfaceDot - 1);
        callee = FindMixin(object, interfaceName, desc);
        if (!callee)
            return app.Fail(objectName + " has no interface " + interfaceName);
    }
    const FPFunctionDef* function = desc->GetFnDef(Win32::WideFromUtf8(functionName).c_str());
    if (!function)
        return app.Fail("no function " + target);

    // As the script language does, a call is checked against the published arguments before it is made.
    if (a.size() - 1 != function->params.size()) {
        app.Out() << target << ": runtime error: Argument count error: "
                  << Win32::Utf8FromWide(function->internal_name.data()) << " wanted "
                  << function->params.size() << ", got " << a.size() - 1 << "\n";
        return false;
    }
    FPParams params;
    for (std::size_t i = 1; i < a.size(); ++i) {
        FPValue value;
        std::string error;
        if (!ParseFPValue(a[i], function->params[i - 1].type, app.Scene(), value, error))
            return app.Fail(target + ": argument " + std::to_string(i) + " is not accepted: " + error);
        params.params.append(value);
    }
    try {
        if (callee->Invoke(function->ID, result, &params) == FPS_NO_SUCH_FUNCTION)
            return app.Fail(target + " is published but not answered");
        // The host reads a result by its published type: a value of another kind is the function's fault.
        if (function->result_type != TYPE_VOID &&
            TypeKindOf(result.type) != TypeKindOf(function->result_type))
            return app.Fail(target + " answered a value of type " + TypeName(result.type) + " for its " +
                            TypeName(function->result_type) + " result");
        app.Out() << target << " = " << FPValueText(result, app.Scene()) << "\n";
        // Out arguments are read back from the argument list, as a script's variables passed by reference.
        for (std::size_t i = 0; i < params.params.length(); ++i)
            if (function->params[i].flags & FPP_OUT_PARAM)
                app.Out() << "  " << Win32::Utf8FromWide(function->params[i].internal_name.data()) << " = "
                          << FPValueText(params.params[i], app.Scene()) << "\n";
        return true;
    } catch (const MAXException& e) {
        app.Out() << target << ": runtime error: " << Win32::Utf8FromWide(e.message.data()) << "\n";
    } catch (const MaxSDK::Util::Exception& e) {
        app.Out() << target << ": runtime error: " << Win32::Utf8FromWide(e.CurrentMessage()) << "\n";
    }
    return false;
}

namespace {
bool Call(HostApplication& app, const Arguments& a)
{
    FPValue result;
    return CallFunction(app, a, result);
}
} // namespace

void AddCallCommands(CommandTable& table)
{
    table.Add({"call", "[OBJECT.]INTERFACE.FUNCTION [ARG...]",
               "call a function of a core interface, or of a mixin interface of a named object", 1,
               Command::kAny, Call});
}
} // namespace HostApp
