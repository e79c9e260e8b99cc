/*
 * Publishes the map's script interface and routes script calls to the map's own methods. Functions
 * builds the function table that the descriptor gDescriptor holds. _dispatch_fn gets each call's
 * arguments through CallArguments with that same descriptor and switches on the function id.
 * Before calling the matching member, it turns text arguments into strings with Text and pointed
 * arguments into values with Pointed. It then loads any result into the FPValue it was handed.
 */
#include "script/IVorlaneTexMap.h"

#include "module/VorlaneTexMapClassDesc.h"
#include "script/ScriptResults.h"

#include <hostsdk/FPValue.h>

namespace {
// Builds a parameter definition flagged as an input only, with the given name and type.
FPParamDef In(const MCHAR* name, ParamType2 type)
{
    return FPParamDef{name, type, 0, FPP_IN_PARAM};
}

// The functions in the published order; id 5 is answered but not published.
std::vector<FPFunctionDef> Functions()
{
    using I = IVorlaneTexMap;
    // Every setter and getter shares this one identifier parameter. A setter takes newValue first
    // and inputIdentifier second, and a getter takes only the identifier; _dispatch_fn reads a[0]
    // and a[1] in exactly that order.
    const FPParamDef identifier = In(L"inputIdentifier", TYPE_TSTR_BR);
    // The lambdas capture identifier by reference, which holds because they are only called inside
    // the return statement below, while identifier still lives.
    auto setter = [&](FunctionID id, const MCHAR* name, ParamType2 type) {
        return FPFunctionDef{id, name, TYPE_VOID, {In(L"newValue", type), identifier}};
    };
    auto getter = [&](FunctionID id, const MCHAR* name, ParamType2 type) {
        return FPFunctionDef{id, name, type, {identifier}};
    };
    return {
        {I::kGetCurrentPackageName, L"getCurrentPackageName", TYPE_TSTR_BV, {}},
        {I::kGetCurrentGraphName, L"getCurrentGraphName", TYPE_TSTR_BV, {}},
        {I::kGetOutputsNamesFromCurrentGraph, L"getOutputsNamesFromCurrentGraph", TYPE_TSTR_TAB_BV, {}},
        {I::kSelectGraph, L"selectGraph", TYPE_VOID, {}},
        {I::kSetPackageAndGraphNames,
         L"setPackageAndGraphNames",
         TYPE_BOOL,
         {In(L"packageName", TYPE_TSTR_BR), In(L"graphName", TYPE_TSTR_BR)}},
        setter(I::kSetInputInt, L"setInputInt", TYPE_INT),
        setter(I::kSetInputBool, L"setInputBool", TYPE_BOOL),
        setter(I::kSetInputVec2, L"setInputVec2", TYPE_POINT2_BR),
        setter(I::kSetInputVec3, L"setInputVec3", TYPE_POINT3_BR),
        setter(I::kSetInputVec4, L"setInputVec4", TYPE_POINT4_BR),
        setter(I::kSetInputColor, L"setInputColor", TYPE_RGBA_BV),
        setter(I::kSetInputFloat, L"setInputFloat", TYPE_FLOAT),
        setter(I::kSetInputComboSelection, L"setInputComboSelection", TYPE_INT),
        getter(I::kGetInputInt, L"getInputInt", TYPE_INT),
        getter(I::kGetInputBool, L"getInputBool", TYPE_BOOL),
        getter(I::kGetInputVec2, L"getInputVec2", TYPE_POINT2),
        getter(I::kGetInputVec3, L"getInputVec3", TYPE_POINT3),
        getter(I::kGetInputVec4, L"getInputVec4", TYPE_POINT4),
        getter(I::kGetInputFloat, L"getInputFloat", TYPE_FLOAT),
        getter(I::kGetInputColor, L"getInputColor", TYPE_RGBA_BV),
        getter(I::kGetInputComboSelection, L"getInputComboSelection", TYPE_INT),
        {I::kApplyValuesToSelectedPreset, L"ApplyValuesToSelectedPreset", TYPE_VOID, {}},
        {I::kRemoveAllPresets, L"RemoveAllPresets", TYPE_VOID, {}},
        {I::kCreatePreset, L"CreatePreset", TYPE_VOID, {In(L"PresetName", TYPE_TSTR_BR)}},
        {I::kRemoveOnePreset, L"RemoveOnePreset", TYPE_VOID, {In(L"PresetNameToRemove", TYPE_TSTR_BR)}},
        {I::kImportPreset, L"ImportPreset", TYPE_VOID, {In(L"PresetFilePath", TYPE_TSTR_BR)}},
        {I::kExportPreset, L"ExprtPreset", TYPE_VOID, {In(L"PresetFilePath", TYPE_TSTR_BR)}},
        {I::kBakeOutputsOfSelectedGraph,
         L"BakeOutputsOfSelectedGraph",
         TYPE_VOID,
         {In(L"imageOutputFilePath", TYPE_TSTR_BR), In(L"imageTypeExtention", TYPE_TSTR_BR)}},
        // Not in the interface as first published: scripts need the graphs to choose one by name.
        {I::kGetGraphNames, L"getGraphNames", TYPE_TSTR_TAB_BV, {}},
    };
}

// Built at load, as the host expects of a published interface.
FPInterfaceDesc gDescriptor(IVORLANETEXMAP_INTERFACE_ID, L"IVorlaneTexMap", 0, GetVorlaneTexMapClassDesc(),
                            FP_MIXIN, Functions());

// A text argument; a null text is empty.
MSTR Text(const FPValue& value)
{
    return value.tstr ? *value.tstr : MSTR();
}

// The value behind the pointer, or a default-constructed T when the pointer is null, so a missing
// point or colour argument never dereferences null.
template <class T> T Pointed(const T* value)
{
    return value ? *value : T();
}
} // namespace

FPInterfaceDesc* IVorlaneTexMap::GetInterfaceDesc()
{
    // Hands out the one static descriptor, so every map instance reports the same interface.
    return &gDescriptor;
}

FPStatus IVorlaneTexMap::_dispatch_fn(FunctionID fid, TimeValue, FPValue& result, FPParams* p)
{
    // The arguments come in the order the descriptor declares for fid, so each case indexes them
    // by position: a setter finds its value at 0 and the input identifier at 1, and a getter finds
    // the identifier at 0.
    const MaxSDK::Array<FPValue>& a = Vorlane::CallArguments(gDescriptor, fid, p);
    switch (fid) {
    case kSelectGraph: selectGraph(); break;
    case kGetCurrentPackageName: result.LoadPtr(TYPE_TSTR_BV, new MSTR(getCurrentPackageName())); break;
    case kGetCurrentGraphName: result.LoadPtr(TYPE_TSTR_BV, new MSTR(getCurrentGraphName())); break;
    case kSetPackageAndGraphNames: {
        // Both names are read into locals first, so setPackageAndGraphNames receives non-null
        // texts even when a script passes none.
        const MSTR package = Text(a[0]), graph = Text(a[1]);
        result.Load(TYPE_BOOL, setPackageAndGraphNames(package, graph));
        break;
    }
    case kGetOutputsNamesFromCurrentGraph:
        result.LoadPtr(TYPE_TSTR_TAB_BV, getOutputsNamesFromCurrentGraph());
        break;
    // kGetInputIdentifiers is answered here but has no entry in Functions, so a script can reach
    // it only by its id.
    case kGetInputIdentifiers: result.Adopt(TYPE_TSTR_TAB, getInputIdentifiers()); break;
    case kSetInputColor: setInputColor(Pointed(a[0].clr), Text(a[1])); break;
    case kSetInputInt: setInputInt(a[0].i, Text(a[1])); break;
    case kSetInputFloat: setInputFloat(a[0].f, Text(a[1])); break;
    // The bool arrives in the int field, and any nonzero value counts as true.
    case kSetInputBool: setInputBool(a[0].i != 0, Text(a[1])); break;
    case kSetInputComboSelection: setInputComboSelection(a[0].i, Text(a[1])); break;
    case kSetInputVec2: setInputVec2(Pointed(a[0].p2), Text(a[1])); break;
    case kSetInputVec3: setInputVec3(Pointed(a[0].p), Text(a[1])); break;
    case kSetInputVec4: setInputVec4(Pointed(a[0].p4), Text(a[1])); break;
    case kGetInputColor: result.Load(TYPE_RGBA_BV, iGetInputColor(Text(a[0]))); break;
    case kGetInputInt: result.Load(TYPE_INT, iGetInputInt(Text(a[0]))); break;
    case kGetInputFloat: result.Load(TYPE_FLOAT, iGetInputFloat(Text(a[0]))); break;
    case kGetInputBool: result.Load(TYPE_BOOL, iGetInputBool(Text(a[0]))); break;
    case kGetInputComboSelection: result.Load(TYPE_INT, iGetInputComboboxSelectedIndex(Text(a[0]))); break;
    case kGetInputVec2: result.Load(TYPE_POINT2, iGetInputVec2(Text(a[0]))); break;
    case kGetInputVec3: result.Load(TYPE_POINT3, iGetInputVec3(Text(a[0]))); break;
    case kGetInputVec4: result.Load(TYPE_POINT4, iGetInputVec4(Text(a[0]))); break;
    case kApplyValuesToSelectedPreset: ApplyValuesToSelectedPreset(); break;
    case kCreatePreset: CreatePreset(Text(a[0])); break;
    case kRemoveAllPresets: RemoveAllPresets(); break;
    case kRemoveOnePreset: RemoveOnePreset(Text(a[0])); break;
    case kImportPreset: ImportPreset(Text(a[0])); break;
    // The published name and the member keep the spelling ExprtPreset, so renaming either one
    // breaks scripts that call it.
    case kExportPreset: ExprtPreset(Text(a[0])); break;
    case kBakeOutputsOfSelectedGraph: {
        const MSTR path = Text(a[0]), extension = Text(a[1]);
        iBakeSelectedGraphOutputs(path, extension);
        break;
    }
    case kGetGraphNames: result.LoadPtr(TYPE_TSTR_TAB_BV, getGraphNames()); break;
    // Any id the switch does not handle returns FPS_NO_SUCH_FUNCTION and leaves result untouched.
    default: return FPS_NO_SUCH_FUNCTION;
    }
    return FPS_OK;
}
