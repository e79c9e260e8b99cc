// The map's presets per graph: creating, selecting and applying, storing, removing, and preset files.
#include "inputs/VorlaneInput.h"

#include "inputs/PresetListControl.h"

#include "module/VorlaneReport.h"
#include "module/VorlaneText.h"
#include "presets/PresetFile.h"
#include "presets/PresetNames.h"
#include "settings/OutputSize.h"
#include "texmap/VorlaneTexMap.h"

#include <vorlane/framework/graphdesc.h>
#include <vorlane/framework/graphinstance.h>
#include <vorlane/framework/inputinstance.h>

#include <hostsdk/Assert.h>

#include <string>

namespace {
// The preset kept when the selected one is missing.
const Quendra::Preset& EmptyPreset()
{
    // A function-local static, so the returned reference stays valid for the program's life and
    // the preset is built on first use.
    static const Quendra::Preset empty;
    return empty;
}

// "Could not <what> "<path>": <reason>", the one text of a preset file operation that failed.
std::wstring PresetFileFailure(const wchar_t* what, const MCHAR* path, const std::string& reason)
{
    // A null path shows as empty quotes, and the UTF-8 reason is decoded to wide text: "import
    // presets from", C:\a.vrlprs and "bad" give Could not import presets from "C:\a.vrlprs": bad.
    return std::wstring(L"Could not ") + what + L" \"" + (path ? path : L"") + L"\": " + DecodeUtf8(reason);
}
} // namespace

PresetListControl* VorlaneInput::ShownPresetPanel() const
{
    // Null when the map has no parent or no panel is shown; every panel update below is then
    // skipped.
    return mParentVorlane ? mParentVorlane->ShownPresetPanel() : nullptr;
}

void VorlaneInput::ShowSelectedPreset() const
{
    if (PresetListControl* panel = ShownPresetPanel())
        panel->ShowSelectedPreset(mSelection.mSelectedPreset);
}

VorlaneInput::PresetMap* VorlaneInput::GetSelectedGraphPresets()
{
    const Quendra::GraphInstance* graph =
        mParentVorlane ? mParentVorlane->GetSelectedGraphInstance() : nullptr;
    if (!graph)
        return nullptr;
    // Presets are grouped by the selected graph's package URL in host text; indexing adds an empty
    // group for a package not seen before, so a non-null result points into mPresetsByGraph.
    return &mSelection.mPresetsByGraph[MSTR(HostText::Widen(graph->getDesc().mPackageUrl))];
}

MSTR VorlaneInput::MakeUniquePresetName(const MSTR& name, const PresetMap& presets)
{
    // Each try appends "(n)" to the original name, not to the last try: with "a" and "a(1)" taken,
    // "a" gives "a(2)". A free name comes back unchanged.
    MSTR unique = name;
    for (int n = 1; presets.count(unique); ++n)
        unique = name + MSTR(L"(" + std::to_wstring(n) + L")");
    return unique;
}

void VorlaneInput::CreateNewPreset(const MCHAR* name)
{
    // The debug assert flags a missing parent; release builds fall through to the null checks.
    DbgAssert(mParentVorlane);
    Quendra::GraphInstance* graph = mParentVorlane ? mParentVorlane->GetSelectedGraphInstance() : nullptr;
    PresetMap* presets = graph ? GetSelectedGraphPresets() : nullptr;
    if (!presets)
        return;
    // The name is normalized before the uniqueness test so that it compares equal to keys stored
    // by the other paths.
    const MSTR unique = MakeUniquePresetName(Vorlane::NormalizedPresetName(name), *presets);
    Quendra::Preset preset;
    // The new preset holds the graph's current input values, and its label is the unique name in
    // UTF-8, so a file written from it reads back under that name.
    preset.captureFrom(*graph);
    preset.mLabel = Vorlane::PresetLabelFromName(unique);
    presets->emplace(unique, std::move(preset));
    // The new preset becomes the selection; the panel gets its item before the selection is shown,
    // so the item exists when it is marked.
    mSelection.mSelectedPreset = unique;
    if (PresetListControl* panel = ShownPresetPanel())
        panel->AddPresetItem(unique);
    ShowSelectedPreset();
}

void VorlaneInput::SelectPreset(const MCHAR* name)
{
    // Only the name is stored; whether a preset of that name exists is left to later lookups.
    mSelection.mSelectedPreset = Vorlane::NormalizedPresetName(name);
    ShowSelectedPreset();
}

void VorlaneInput::SelectedPresetChanged(const MCHAR* name)
{
    DbgAssert(mParentVorlane);
    if (!mParentVorlane)
        return;
    // The name is selected even when no graph is selected or no preset has that name; nothing is
    // applied then.
    SelectPreset(name);
    Quendra::GraphInstance* graph = mParentVorlane->GetSelectedGraphInstance();
    if (!graph)
        return;
    PresetMap* presets = GetSelectedGraphPresets();
    const auto found = presets->find(mSelection.mSelectedPreset);
    // A preset file may hold any size: one the engines do not render is refused and the size kept, while
    // the preset's other values apply.
    auto* size =
        dynamic_cast<Quendra::InputInstanceInt2*>(mParentVorlane->GetInputByIdentifier("$outputsize"));
    // The size before applying, restored if the applied size is refused; with no size input it is
    // a default vector and is never used.
    const auto held = size ? size->mValue : Quendra::Math::Vector2<int>();
    if (found != presets->end())
        found->second.applyTo(*graph, Quendra::Preset::ApplyMode_Reset);
    // Each side held by the size input is turned into a pixel side by OutputSideOfLog2 and checked
    // by IsOutputSide; without a size input both sides are 1.
    const int width = size ? Vorlane::OutputSideOfLog2(size->mValue[0]) : 1;
    const int height = size ? Vorlane::OutputSideOfLog2(size->mValue[1]) : 1;
    const bool refused = !Vorlane::IsOutputSide(width) || !Vorlane::IsOutputSide(height);
    if (refused)
        size->setValue(held);
    // Rollouts are rebuilt and the graph rendered with the size already restored; the refusal is
    // reported last, through CheckOutputSize on the refused sides, so the other applied values
    // still show.
    mParentVorlane->RebuildRollouts();
    mParentVorlane->RenderSelectedGraph();
    if (refused)
        Vorlane::CheckOutputSize(width, height);
}

void VorlaneInput::UpdateSelectedPreset()
{
    DbgAssert(mParentVorlane);
    Quendra::GraphInstance* graph = mParentVorlane ? mParentVorlane->GetSelectedGraphInstance() : nullptr;
    // A null name means no selection, so there is nothing to overwrite.
    if (!graph || mSelection.mSelectedPreset.isNull())
        return;
    PresetMap* presets = GetSelectedGraphPresets();
    const auto found = presets->find(mSelection.mSelectedPreset);
    if (found == presets->end())
        return;
    // The preset's values are replaced, not added to: capturing appends.
    found->second.mInputValues.clear();
    found->second.captureFrom(*graph);
}

bool VorlaneInput::RemovePreset(const MCHAR* name)
{
    PresetMap* presets = GetSelectedGraphPresets();
    const MSTR removed = Vorlane::NormalizedPresetName(name);
    // The name is normalized as the keys are; an erase count of 0 means no preset of that name,
    // and false comes back with the selection untouched.
    if (!presets || presets->erase(removed) == 0)
        return false;
    // A name kept after its preset went would select a later preset of that name (an import) unseen.
    if (removed == mSelection.mSelectedPreset)
        SelectPreset(L"");
    return true;
}

void VorlaneInput::ClearPresets()
{
    // Only the selected graph's group is emptied, and other packages keep their presets. The
    // selection becomes a null name, which the other methods read as no selection.
    if (PresetMap* presets = GetSelectedGraphPresets()) {
        presets->clear();
        mSelection.mSelectedPreset = MSTR();
    }
    if (PresetListControl* panel = ShownPresetPanel())
        panel->ClearPresetItems();
}

void VorlaneInput::ClearAllPresets()
{
    if (PresetListControl* panel = ShownPresetPanel())
        panel->ClearPresetItems();
    ClearPresets();
}

void VorlaneInput::AddPreset(const MCHAR* name, const Quendra::Preset& preset)
{
    if (PresetMap* presets = GetSelectedGraphPresets()) {
        const MSTR normalized = Vorlane::NormalizedPresetName(name);
        // emplace keeps an existing preset of the same name unchanged; unlike creation and import,
        // no unique name is made here.
        presets->emplace(normalized, preset);
        if (PresetListControl* panel = ShownPresetPanel())
            panel->AddPresetItem(normalized);
        ShowSelectedPreset();
    }
}

const Quendra::Preset& VorlaneInput::GetSelectedPreset()
{
    // A null selection or no selected graph gets the shared empty preset; a selected name with no
    // stored preset gets it too, after a debug assert.
    if (mSelection.mSelectedPreset.isNull() || !GetSelectedGraphPresets())
        return EmptyPreset();
    const Quendra::Preset* selected = FindSelectedPreset();
    if (!selected) {
        DbgAssert(false);
        return EmptyPreset();
    }
    return *selected;
}

MSTR VorlaneInput::PresetNameFromPath(const MCHAR* path)
{
    // Takes the leaf after the last slash or backslash, then drops a trailing ".vrlprs" only if
    // something precedes it: "C:\p\wood.vrlprs" gives "wood", while ".vrlprs" alone stays. The
    // match is case-sensitive.
    std::wstring leaf = path ? path : L"";
    const std::size_t separator = leaf.find_last_of(L"\\/");
    if (separator != std::wstring::npos)
        leaf.erase(0, separator + 1);
    const std::wstring extension = L".vrlprs";
    if (leaf.size() > extension.size() &&
        leaf.compare(leaf.size() - extension.size(), extension.size(), extension) == 0)
        leaf.erase(leaf.size() - extension.size());
    return MSTR(leaf);
}

const Quendra::Preset* VorlaneInput::FindSelectedPreset()
{
    // No lookup runs for a null selection, so no group is created for the package on that path.
    PresetMap* presets = mSelection.mSelectedPreset.isNull() ? nullptr : GetSelectedGraphPresets();
    if (!presets)
        return nullptr;
    const auto found = presets->find(mSelection.mSelectedPreset);
    return found == presets->end() ? nullptr : &found->second;
}

bool VorlaneInput::ExportSelectedVorlanePreset(const MCHAR* path, std::wstring* failure)
{
    const Quendra::Preset* selected = FindSelectedPreset();
    std::string reason;
    // The first failing check names the reason: no path, then no selection, then the writer's own
    // reason.
    if (!path || !*path)
        reason = "no preset file was given";
    else if (!selected)
        reason = "no preset is selected";
    else if (Vorlane::WritePresetFile(path, *selected, reason))
        return true;
    if (!selected)
        DbgAssert(false);
    // failure may be null; the caller then gets only false.
    if (failure)
        *failure = PresetFileFailure(L"export a preset to", path, reason);
    return false;
}

bool VorlaneInput::ImportVorlanePresets(const MCHAR* path, std::wstring* failure)
{
    Quendra::Presets imported;
    std::string reason;
    if (!path || !*path)
        reason = "no preset file was given";
    // ReadPresetFile is not called when the path is missing; otherwise its reason fills the
    // message on failure.
    if (!reason.empty() || !Vorlane::ReadPresetFile(path, imported, reason)) {
        if (failure)
            *failure = PresetFileFailure(L"import presets from", path, reason);
        return false;
    }
    PresetMap* presets = GetSelectedGraphPresets();
    PresetListControl* panel = ShownPresetPanel();
    // With no selected graph, names are checked against this empty map; the panel still lists
    // them, but no group stores them.
    const PresetMap none;
    for (Quendra::Preset& preset : imported) {
        // The package URL is not compared with the selected graph's (presets move between packages).
        const MSTR unique =
            MakeUniquePresetName(Vorlane::PresetNameFromLabel(preset.mLabel), presets ? *presets : none);
        if (panel)
            panel->AddPresetItem(unique);
        // The label is rewritten to the unique name so a later export carries it; the preset is
        // moved into the group only after that.
        preset.mLabel = Vorlane::PresetLabelFromName(unique);
        if (presets)
            presets->emplace(unique, std::move(preset));
    }
    ShowSelectedPreset(); // an imported preset may take the selected name
    return true;
}
