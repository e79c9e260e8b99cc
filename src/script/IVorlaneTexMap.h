#pragma once
// IVorlaneTexMap: the script interface every "Vorlane2" map carries (a function-published mixin). Scripts
// load a package and choose its graph, read the package, graph and output names, read and set graph inputs
// by their identifiers, manage presets and bake the outputs. The interface class dispatches the published
// function ids to the operations, which the map implements.
//
// Main thread only (scripts run there). Script errors are MAXException (code 0) whose text begins with
// "Function: ", the function's name and " - ".
#include <hostsdk/Color.h>
#include <hostsdk/FunctionPublishing.h>
#include <hostsdk/Point.h>
#include <hostsdk/Tab.h>

constexpr Interface_ID IVORLANETEXMAP_INTERFACE_ID(0x06206eb1, 0x24444de2);

class IVorlaneTexMap : public FPMixinInterface
{
public:
    enum FunctionId : FunctionID {
        kSelectGraph = 0,
        kGetCurrentPackageName = 1,
        kGetCurrentGraphName = 2,
        kSetPackageAndGraphNames = 3,
        kGetOutputsNamesFromCurrentGraph = 4,
        kGetInputIdentifiers = 5, // answered, not published
        kSetInputColor = 6,
        kSetInputInt = 7,
        kSetInputFloat = 8,
        kSetInputBool = 9,
        kSetInputComboSelection = 10,
        kSetInputVec2 = 11,
        kSetInputVec3 = 12,
        kSetInputVec4 = 13,
        kGetInputColor = 14,
        kGetInputInt = 15,
        kGetInputFloat = 16,
        kGetInputBool = 17,
        kGetInputComboSelection = 18,
        kGetInputVec2 = 19,
        kGetInputVec3 = 20,
        kGetInputVec4 = 21,
        kApplyValuesToSelectedPreset = 22,
        kCreatePreset = 23,
        kRemoveAllPresets = 24,
        kRemoveOnePreset = 25,
        kImportPreset = 26,
        kExportPreset = 27,
        kBakeOutputsOfSelectedGraph = 28,
        kGetGraphNames = 29,
    };

    // The interface's descriptor: built at load, listed by the map's class descriptor.
    static FPInterfaceDesc* GetInterfaceDesc();
    FPInterfaceDesc* GetDesc() override { return GetInterfaceDesc(); }

    // Tables of texts are made with new, their texts too: the caller owns them.
    virtual MSTR getCurrentPackageName() = 0;
    virtual MSTR getCurrentGraphName() = 0;
    virtual Tab<MSTR*>* getOutputsNamesFromCurrentGraph() = 0;
    virtual bool setPackageAndGraphNames(const MSTR& packageName, const MSTR& graphName) = 0;
    virtual Tab<MSTR*>* getInputIdentifiers() = 0;
    virtual void setInputColor(const Color& value, const MSTR& inputIdentifier) = 0;
    virtual void setInputInt(int value, const MSTR& inputIdentifier) = 0;
    virtual void setInputFloat(float value, const MSTR& inputIdentifier) = 0;
    virtual void setInputBool(bool value, const MSTR& inputIdentifier) = 0;
    virtual void setInputComboSelection(int value, const MSTR& inputIdentifier) = 0;
    virtual void setInputVec2(const Point2& value, const MSTR& inputIdentifier) = 0;
    virtual void setInputVec3(const Point3& value, const MSTR& inputIdentifier) = 0;
    virtual void setInputVec4(const Point4& value, const MSTR& inputIdentifier) = 0;
    virtual Color iGetInputColor(const MSTR& inputIdentifier) = 0;
    virtual int iGetInputInt(const MSTR& inputIdentifier) = 0;
    virtual float iGetInputFloat(const MSTR& inputIdentifier) = 0;
    virtual bool iGetInputBool(const MSTR& inputIdentifier) = 0;
    virtual int iGetInputComboboxSelectedIndex(const MSTR& inputIdentifier) = 0;
    virtual Point2 iGetInputVec2(const MSTR& inputIdentifier) = 0;
    virtual Point3 iGetInputVec3(const MSTR& inputIdentifier) = 0;
    virtual Point4 iGetInputVec4(const MSTR& inputIdentifier) = 0;
    virtual void selectGraph() = 0;
    virtual void RemoveAllPresets() = 0;
    virtual void RemoveOnePreset(const MSTR& presetName) = 0;
    virtual void CreatePreset(const MSTR& presetName) = 0;
    virtual void ApplyValuesToSelectedPreset() = 0;
    virtual void ImportPreset(const MSTR& presetFilePath) = 0;
    virtual void ExprtPreset(const MSTR& presetFilePath) = 0;
    virtual void iBakeSelectedGraphOutputs(const MSTR& imageOutputFilePath,
                                           const MSTR& imageTypeExtention) = 0;
    virtual Tab<MSTR*>* getGraphNames() = 0;

protected:
    FPStatus _dispatch_fn(FunctionID fid, TimeValue t, FPValue& result, FPParams* p) override;
};
