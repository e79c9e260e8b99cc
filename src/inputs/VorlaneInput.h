#pragma once
// The input manager of one map (every VorlaneTexMap embeds one): it turns the selected graph instance's
// inputs into the map's dynamic parameter block, keeps the tables that tie a parameter back to its input,
// its names and its combo-box items, holds the map's selection record (selected graph, preset and output,
// and the presets of every graph), keeps the live input widgets, and routes a value that arrives by
// identifier (from a script or a parameter accessor) to the widget bound to that input or straight into
// the input value.
//
// Main thread only, no locks. The records behind the parameters' names live until the parameters are
// deleted. Failures are host assertion reports, except the output size, whose bad values throw
// MAXException to the script.
#include <vorlane/framework/preset.h>

#include <hostsdk/FPValue.h>
#include <hostsdk/HostText.h>
#include <hostsdk/ParamBlockDesc2.h>
#include <windows.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Bitmap;
class IAutoMParamDlg;
class IMtlParams;
class ParamDlg;
class OutputSizeControl;
class PresetListControl;
class VorlaneTexMap;
class iInputController;
namespace Quendra {
class InputImage;
class InputInstanceBase;
} // namespace Quendra

class VorlaneInput
{
public:
    // Preset name to preset, per graph. A graph's key is its package URL widened byte by byte: a key, never
    // shown, which scenes store as those bytes.
    using PresetMap = std::map<MSTR, Quendra::Preset>;
    using PresetsByGraph = std::map<MSTR, PresetMap>;

    // What the map has selected, read and written directly by the map, the scene code, the preset
    // operations and the package-and-graph rollup.
    struct Selection
    {
        MSTR mSelectedPreset;
        MSTR mSelectedGraph;  // the selected graph's label, decoded; empty selects the first graph
        MSTR mSelectedOutput; // the label of the output the map previews
        PresetsByGraph mPresetsByGraph;
    };

    struct ComboItem
    {
        std::int32_t value = 0; // the input value the item stands for
        MSTR label;             // the item text, decoded from UTF-8
    };

    // The texts a dynamic parameter's definition points at, and the text a string parameter reads.
    struct ParamNames
    {
        MSTR label;
        MSTR internalName;
        MSTR text;
    };

    VorlaneInput() = default;
    VorlaneInput(const VorlaneInput&) = delete;
    VorlaneInput& operator=(const VorlaneInput&) = delete;

    void SetParentVorlane(VorlaneTexMap* map) { mParentVorlane = map; }
    VorlaneTexMap* GetParentVorlane() const { return mParentVorlane; }

    // The material editor opened the map's panel: keeps the window and the editor's interface and makes the
    // master dialog, which the map hands to the host.
    void CreateInputPanel(HWND mtlEditorWindow, IMtlParams* mtlParams);
    // The host deleted that master dialog, closing the panel: the panel's references are forgotten, so that
    // a rebuild meanwhile makes no rollups.
    void PanelClosed(IAutoMParamDlg* master);
    // The coordinates dialog made last by any map (the host hands it back to the map through SetDlgThing).
    static ParamDlg* LastCoordinatesDialog();
    IAutoMParamDlg* GetMasterParamDlg() const { return mMasterParamDlg; }
    HWND GetMtlEditorWindow() const { return mMtlEditorWindow; }

    // Makes the map's own dynamic block description (block 2, "DynamicParamRollup") when it has none,
    // then empties it.
    void CreateDynamicParamBlockDesc();
    // Deletes every parameter of the description and empties the parameter tables and the controller
    // list; a null description does nothing.
    void ClearDynamicParams(ParamBlockDesc2* desc);
    // One parameter per input of the selected graph instance, "$pixelsize" excepted.
    void CreateInputsWithGraphs();
    // Adds the parameter of one input: type, flags, names, the input's current value as default, the
    // description's range and combo-box items. Its id is the description's parameter count before.
    ParamID AddDynamicParam(ParamBlockDesc2* desc, Quendra::InputInstanceBase* input);
    // The host parameter type of an input (255 for an input no parameter type fits).
    static ParamType2 GetParamTypeForInput(const Quendra::InputInstanceBase& input);
    // Rebuilds the input rollouts of an open panel: one parameter dialog per group of inputs (groups in
    // name order, inputs by widget kind, higher kinds first, graph order among equals), then the UV
    // generator's coordinates.
    void UpdateRollouts();

    // -1 when the input has no parameter.
    ParamID GetParamIdForInput(const Quendra::InputInstanceBase* input) const;
    Quendra::InputInstanceBase* GetInputForParamId(ParamID id) const;
    const std::vector<ComboItem>* GetComboBoxItems(ParamID id) const;
    // Whether a combo-box input takes value: one of its items must have it. A value refused is named on the
    // script listener with the input, and the input keeps its value, whether a widget shows it or not.
    static bool TakesComboValue(const std::vector<ComboItem>& items, const Quendra::InputInstanceBase* input,
                                int value);
    const std::map<ParamID, std::unique_ptr<ParamNames>>& GetParamNames() const { return mParamNamesById; }

    void AddInputController(iInputController* controller);
    // Erases the first equal entry; an absent one changes nothing.
    void RemoveInputController(iInputController* controller);
    const std::vector<iInputController*>& GetInputControllers() const { return mInputControllers; }

    // Sets the selected graph's input with that identifier ("randomseed" and "outputsize" name "$randomseed"
    // and "$outputsize") from a host value: through the widget bound to it when one is shown, else into the
    // input value, then queues a render and tells the map's dependents. An identifier that names no input
    // changes nothing, nor does a number that none of a combo-box input's items has. "$outputsize" takes a
    // point of base-2 logarithms (truncated) and goes through SetOutputSize, so a size the engines do not
    // render throws there.
    void SetInputByIdentifier(const MCHAR* identifier, const FPValue* value);
    // Writes a host value into an input value by the input's type when it differs (a NaN component counts
    // as unchanged) and marks the outputs it alters dirty; a value of another kind changes nothing. Plain,
    // by-reference and by-value type codes are read alike. True when the value changed.
    static bool SetInputFromFPValue(Quendra::InputInstanceBase* input, const FPValue* value);
    // The value of the parameter id (of type type) as its input holds it now, into value; nothing without
    // an input. "outputsize" reads in pixels, as it is set; a string reads the input's text widened; a colour
    // over three components keeps the alpha given.
    void ReadParamFromInput(ParamID id, ParamType2 type, PB2Value& value);
    // Sets "$outputsize" from a size in pixels, as given whether a panel is open (the rollup's Lock Ratio
    // governs only the user's choices in its lists, which then show the new size), and queues a render when
    // it changed; a width or height that is not a power of two from 1 to the largest the engines render
    // throws MAXException and changes nothing.
    void SetOutputSize(int width, int height);

    void SetOutputSettings(OutputSizeControl* outputSettings) { mOutputSettings = outputSettings; }
    void ClearOutputSettings() { mOutputSettings = nullptr; }
    OutputSizeControl* GetOutputSettings() const { return mOutputSettings; }

    Selection& GetSelection() { return mSelection; }
    const Selection& GetSelection() const { return mSelection; }

    // Fills the image of the input behind an image parameter from a host bitmap (the texture map plugged
    // into the parameter, rendered): eight bits per channel, the high byte of each 16-bit channel. A
    // parameter without an input keeps the image only.
    void SetImageInputFromBitmap(Bitmap* bitmap, ParamID id);

    // --- Presets, per graph group (the graphs of one package URL). Names are host text in one form for
    // every caller (see presets/PresetNames.h).

    // The presets of the selected graph (an entry is made for it), or null without a selected graph.
    PresetMap* GetSelectedGraphPresets();
    // The first of name, name(1), name(2)... that presets does not hold.
    static MSTR MakeUniquePresetName(const MSTR& name, const PresetMap& presets);
    // A preset of the selected graph's current values under a unique form of name; it becomes the selected
    // preset.
    void CreateNewPreset(const MCHAR* name);
    // Makes the named preset the selected one without applying it (the panel's list selection); an empty
    // name selects none.
    void SelectPreset(const MCHAR* name);
    // Selects the named preset (kept even when absent), applies it when present, then rebuilds the rollouts
    // and renders. An output size the engines do not render is not applied: the size stays and, after the
    // rest is done, the MAXException that SetOutputSize throws for it tells why.
    void SelectedPresetChanged(const MCHAR* name);
    // The selected graph's current values become the selected preset's (replacing what it held).
    void UpdateSelectedPreset();
    // Erases the named preset of the selected graph; true when there was one. Removing the selected preset
    // leaves none selected.
    bool RemovePreset(const MCHAR* name);
    // Erases the selected graph's presets and empties the presets panel's list; none is selected then.
    void ClearPresets();
    void ClearAllPresets();
    // Stores the preset under name unless one is there.
    void AddPreset(const MCHAR* name, const Quendra::Preset& preset);
    // The selected preset of the selected graph, or an empty preset.
    const Quendra::Preset& GetSelectedPreset();
    // The leaf of a path without a final ".vrlprs".
    static MSTR PresetNameFromPath(const MCHAR* path);
    // The selected graph's preset that is selected, or null when none is.
    const Quendra::Preset* FindSelectedPreset();
    // Writes the selected preset to a preset file. False without a path or a selected preset, or when the
    // file cannot be written; failure (when given) then says so, naming the path and the reason.
    bool ExportSelectedVorlanePreset(const MCHAR* path, std::wstring* failure = nullptr);
    // Adds the presets of a preset file to the selected graph's under unique names. False without a path or
    // when the file cannot be read or holds no preset; failure (when given) then says so, as export's does.
    bool ImportVorlanePresets(const MCHAR* path, std::wstring* failure = nullptr);

private:
    // The map's presets panel list while one is shown; the preset operations append to it or empty it.
    PresetListControl* ShownPresetPanel() const;
    // The shown panel's list selects the selected preset: the buttons act on the preset it shows.
    void ShowSelectedPreset() const;

    VorlaneTexMap* mParentVorlane = nullptr;
    IAutoMParamDlg* mMasterParamDlg = nullptr;
    HWND mMtlEditorWindow = nullptr;
    IMtlParams* mMtlParams = nullptr;
    std::map<const Quendra::InputInstanceBase*, ParamID> mParamIdsByInput;
    std::map<ParamID, std::vector<ComboItem>> mComboItemsByParamId;
    Selection mSelection;
    std::vector<iInputController*> mInputControllers;
    std::map<ParamID, std::unique_ptr<ParamNames>> mParamNamesById;
    std::map<ParamID, std::shared_ptr<Quendra::InputImage>> mImagesByParamId;
    OutputSizeControl* mOutputSettings = nullptr;
};
