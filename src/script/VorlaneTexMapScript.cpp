// The map's side of its script interface IVorlaneTexMap: what each published function does to the map.
#include "texmap/VorlaneTexMap.h"

#include "module/VorlaneReport.h"
#include "module/VorlaneText.h"
#include "script/ScriptResults.h"
#include "texmap/PackageFile.h"

#include <vorlane/framework/graphdesc.h>
#include <vorlane/framework/graphinstance.h>
#include <vorlane/framework/inputinstance.h>
#include <vorlane/framework/inputtype.h>
#include <vorlane/framework/packagedesc.h>

#include <hostsdk/FPValue.h>

#include <array>
#include <string>
#include <vector>

namespace {
using Vorlane::NewTextTable;
using Vorlane::ThrowScriptError;

// The input of the selected graph a getter reads: by its identifier in UTF-8 (no "$" names are made up,
// unlike the setters'), of one of the accepted types; the function's errors otherwise.
const Quendra::InputInstanceBase& InputToRead(const VorlaneTexMap& map, const wchar_t* function,
                                              const MSTR& identifier,
                                              std::initializer_list<Quendra::InputType> accepted)
{
    const Quendra::InputInstanceBase* input = map.GetInputByIdentifier(EncodeUtf8(identifier.ToStdWString()));
    if (!input)
        ThrowScriptError(function, L"No input could be found using the given identifier");
    for (Quendra::InputType type : accepted)
        if (input->getDesc().mType == type)
            return *input;
    ThrowScriptError(function, L"Requested input type does not match the requested input");
}

template <class T> const T& ValueOf(const Quendra::InputInstanceBase& input)
{
    return static_cast<const Quendra::InputInstanceNumerical<T>&>(input).getValue();
}

// The components of a vector input of float or integer components, as floats; those it lacks are 0.
std::array<float, 4> Components(const Quendra::InputInstanceBase& input)
{
    using namespace Quendra;
    std::array<float, 4> c{};
    auto copy = [&](const auto& v) {
        for (std::size_t i = 0; i < v.Size; ++i)
            c[i] = static_cast<float>(v[i]);
    };
    switch (input.getDesc().mType) {
    case InputType_Float2: copy(ValueOf<Math::Vector2<float>>(input)); break;
    case InputType_Float3: copy(ValueOf<Math::Vector3<float>>(input)); break;
    case InputType_Float4: copy(ValueOf<Math::Vector4<float>>(input)); break;
    case InputType_Integer2: copy(ValueOf<Math::Vector2<int>>(input)); break;
    case InputType_Integer3: copy(ValueOf<Math::Vector3<int>>(input)); break;
    case InputType_Integer4: copy(ValueOf<Math::Vector4<int>>(input)); break;
    default: break;
    }
    return c;
}
// The setters hand the value to the input manager with the type codes its readers know: numbers by
// reference hold the number itself, points and colours a copy.
void SetByIdentifier(VorlaneInput& input, const MSTR& identifier, const FPValue& value)
{
    input.SetInputByIdentifier(identifier.data(), &value);
}
} // namespace

BaseInterface* VorlaneTexMap::GetInterface(Interface_ID id)
{
    if (id == IVORLANETEXMAP_INTERFACE_ID)
        return static_cast<IVorlaneTexMap*>(this);
    if (id == IMULTIPLEOUTPUTCHANNELS_INTERFACE_ID ||
        id == IMULTIPLEOUTPUTCHANNELSWITHCHANNELVALUES_INTERFACE_ID)
        return static_cast<IMultipleOutputChannelsWithChannelValues*>(this);
    return BitmapTex::GetInterface(id);
}

MSTR VorlaneTexMap::getCurrentPackageName()
{
    return mPackageName;
}

MSTR VorlaneTexMap::getCurrentGraphName()
{
    const Quendra::GraphInstance* graph = FindSelectedGraphInstance();
    return graph ? MSTR(DecodeUtf8(graph->getDesc().mLabel)) : MSTR();
}

Tab<MSTR*>* VorlaneTexMap::getGraphNames()
{
    std::vector<std::wstring> names;
    for (const auto& graph : mGraphInstances)
        names.push_back(DecodeUtf8(graph->getDesc().mLabel));
    return NewTextTable(names);
}

bool VorlaneTexMap::setPackageAndGraphNames(const MSTR& packageName, const MSTR& graphName)
{
    // Nothing changes until the new package is known to load: a file that cannot be read, holds no package,
    // has engine data the linker refuses or a package without graphs is reported, naming it, as the package
    // file parameter reports it, and refused with the map as it was. The graph whose label matches the name
    // is selected; a name no graph has selects the package's first graph.
    std::string error;
    auto package = Vorlane::ReadPackageFile(packageName.data(), error);
    if (!package) {
        VorlaneReport(error.c_str());
        return false;
    }
    Quendra::string graphLabel;
    if (!graphName.isNull()) {
        const std::string wanted = EncodeUtf8(graphName.ToStdWString());
        for (const auto& graph : package->getGraphs())
            if (std::string_view(graph.mLabel.data(), graph.mLabel.size()) == wanted) {
                graphLabel = graph.mLabel;
                break;
            }
    }

    SetPackageName(packageName);
    UsePackage(std::move(package), MaxSDK::Util::Path(packageName), false, false, nullptr);
    const MSTR selected(DecodeUtf8(graphLabel));
    if (!graphLabel.empty() && selected != mInput.GetSelection().mSelectedGraph) {
        mInput.GetSelection().mSelectedGraph = selected;
        SelectedGraphChanged();
    }
    return true;
}

Tab<MSTR*>* VorlaneTexMap::getInputIdentifiers()
{
    std::vector<std::wstring> identifiers;
    if (const Quendra::GraphInstance* graph = FindSelectedGraphInstance())
        for (const auto& input : graph->getInputs())
            identifiers.push_back(DecodeUtf8(input->getDesc().mIdentifier));
    return NewTextTable(identifiers);
}

void VorlaneTexMap::setInputColor(const Color& value, const MSTR& inputIdentifier)
{
    SetByIdentifier(mInput, inputIdentifier, FPValue(TYPE_COLOR, value));
}

void VorlaneTexMap::setInputInt(int value, const MSTR& inputIdentifier)
{
    SetByIdentifier(mInput, inputIdentifier, FPValue(TYPE_INT_BR, value));
}

void VorlaneTexMap::setInputFloat(float value, const MSTR& inputIdentifier)
{
    SetByIdentifier(mInput, inputIdentifier, FPValue(TYPE_FLOAT_BR, value));
}

void VorlaneTexMap::setInputBool(bool value, const MSTR& inputIdentifier)
{
    SetByIdentifier(mInput, inputIdentifier, FPValue(TYPE_BOOL_BR, value));
}

void VorlaneTexMap::setInputComboSelection(int value, const MSTR& inputIdentifier)
{
    SetByIdentifier(mInput, inputIdentifier, FPValue(TYPE_INT_BR, value));
}

void VorlaneTexMap::setInputVec2(const Point2& value, const MSTR& inputIdentifier)
{
    SetByIdentifier(mInput, inputIdentifier, FPValue(TYPE_POINT2_BR, value));
}

void VorlaneTexMap::setInputVec3(const Point3& value, const MSTR& inputIdentifier)
{
    SetByIdentifier(mInput, inputIdentifier, FPValue(TYPE_POINT3_BR, value));
}

void VorlaneTexMap::setInputVec4(const Point4& value, const MSTR& inputIdentifier)
{
    SetByIdentifier(mInput, inputIdentifier, FPValue(TYPE_POINT4_BR, value));
}

Color VorlaneTexMap::iGetInputColor(const MSTR& inputIdentifier)
{
    using namespace Quendra;
    const auto& input =
        InputToRead(*this, L"iGetInputColor", inputIdentifier,
                    {InputType_Float3, InputType_Float4, InputType_Integer3, InputType_Integer4});
    const std::array<float, 4> c = Components(input);
    return Color(c[0], c[1], c[2]);
}

int VorlaneTexMap::iGetInputInt(const MSTR& inputIdentifier)
{
    return ValueOf<int>(InputToRead(*this, L"iGetInputInt", inputIdentifier, {Quendra::InputType_Integer}));
}

float VorlaneTexMap::iGetInputFloat(const MSTR& inputIdentifier)
{
    return ValueOf<float>(InputToRead(*this, L"iGetInputFloat", inputIdentifier, {Quendra::InputType_Float}));
}

bool VorlaneTexMap::iGetInputBool(const MSTR& inputIdentifier)
{
    return ValueOf<int>(
               InputToRead(*this, L"iGetInputBool", inputIdentifier, {Quendra::InputType_Integer})) != 0;
}

int VorlaneTexMap::iGetInputComboboxSelectedIndex(const MSTR& inputIdentifier)
{
    return ValueOf<int>(
        InputToRead(*this, L"iGetInputComboboxSelectedIndex", inputIdentifier, {Quendra::InputType_Integer}));
}

Point2 VorlaneTexMap::iGetInputVec2(const MSTR& inputIdentifier)
{
    using namespace Quendra;
    const auto c = Components(
        InputToRead(*this, L"iGetInputVec2", inputIdentifier, {InputType_Float2, InputType_Integer2}));
    return Point2(c[0], c[1]);
}

Point3 VorlaneTexMap::iGetInputVec3(const MSTR& inputIdentifier)
{
    using namespace Quendra;
    const auto c = Components(
        InputToRead(*this, L"iGetInputVec3", inputIdentifier, {InputType_Float3, InputType_Integer3}));
    return Point3(c[0], c[1], c[2]);
}

Point4 VorlaneTexMap::iGetInputVec4(const MSTR& inputIdentifier)
{
    using namespace Quendra;
    const auto c = Components(
        InputToRead(*this, L"iGetInputVec4", inputIdentifier, {InputType_Float4, InputType_Integer4}));
    return Point4(c[0], c[1], c[2], c[3]);
}

void VorlaneTexMap::selectGraph()
{
    // Published without arguments: a graph is chosen with setPackageAndGraphNames.
}

void VorlaneTexMap::RemoveAllPresets()
{
    mInput.ClearPresets();
}

void VorlaneTexMap::RemoveOnePreset(const MSTR& presetName)
{
    // Removes the named preset; a name that is not there changes nothing.
    if (mInput.RemovePreset(presetName.data()))
        RefreshPresetPanel();
}

void VorlaneTexMap::CreatePreset(const MSTR& presetName)
{
    // As the panel refuses it: an unnamed preset could be neither listed nor selected.
    if (presetName.isNull())
        ThrowScriptError(L"CreatePreset", L"A preset needs a name: the name given is empty");
    mInput.CreateNewPreset(presetName.data());
}

void VorlaneTexMap::ApplyValuesToSelectedPreset()
{
    mInput.UpdateSelectedPreset();
}

void VorlaneTexMap::ImportPreset(const MSTR& presetFilePath)
{
    std::wstring failure;
    if (!mInput.ImportVorlanePresets(presetFilePath.data(), &failure))
        ThrowScriptError(L"ImportPreset", failure);
}

void VorlaneTexMap::ExprtPreset(const MSTR& presetFilePath)
{
    std::wstring failure;
    if (!mInput.ExportSelectedVorlanePreset(presetFilePath.data(), &failure))
        ThrowScriptError(L"ExprtPreset", failure);
}
