#include "browser/PackageBrowserParamDlg.h"

#include "module/VorlaneText.h"
#include "outputs/VorlaneOutput.h"
#include "texmap/VorlaneTexMap.h"

#include <vorlane/framework/channelusage.h>
#include <vorlane/framework/graphdesc.h>
#include <vorlane/framework/graphinstance.h>

#include <hostsdk/IParamBlock2.h>
#include <hostsdk/Path.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {
PackageBrowserParamDlg* gInstance = nullptr;

// The map whose block the parameter map shows, or null.
VorlaneTexMap* MapOf(IParamMap2& paramMap)
{
    IParamBlock2* block = paramMap.GetParamBlock();
    return block ? dynamic_cast<VorlaneTexMap*>(block->GetOwner()) : nullptr;
}

std::wstring ItemText(HWND combo, LRESULT index)
{
    const LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length == CB_ERR)
        return std::wstring();
    std::wstring text(static_cast<std::size_t>(length), L'\0');
    SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    return text;
}

// The text of the combo box's selected item; none when no item is selected.
std::optional<std::wstring> SelectedText(HWND combo)
{
    const LRESULT selected = SendMessageW(combo, CB_GETCURSEL, 0, 0);
    if (selected == CB_ERR)
        return std::nullopt;
    return ItemText(combo, selected);
}

// Selects the item whose text is exactly text, or none. The system's searches would not do: its prefix
// search can select a longer label that begins with this one, and its exact search ignores case.
void SelectExactly(HWND combo, const std::wstring& text)
{
    const LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
    LRESULT found = CB_ERR;
    for (LRESULT i = 0; i < count && found == CB_ERR; ++i)
        if (ItemText(combo, i) == text)
            found = i;
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(found), 0);
}

bool HasGraph(VorlaneTexMap& map, const std::wstring& label)
{
    for (const auto& graphInstance : map.GetGraphInstances())
        if (DecodeUtf8(graphInstance->getDesc().mLabel) == label)
            return true;
    return false;
}

void AddItem(HWND combo, const std::wstring& text)
{
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// Reload, Reset and both combo boxes; the Load button is always enabled.
void EnablePackageControls(HWND dialog, bool enable)
{
    for (int id : {PackageBrowserParamDlg::kReloadButton, PackageBrowserParamDlg::kResetButton,
                   PackageBrowserParamDlg::kGraphCombo, PackageBrowserParamDlg::kOutputCombo})
        EnableWindow(GetDlgItem(dialog, id), enable ? TRUE : FALSE);
}

} // namespace

PackageBrowserParamDlg* PackageBrowserParamDlg::GetInstance()
{
    if (!gInstance)
        gInstance = new PackageBrowserParamDlg;
    return gInstance;
}

void PackageBrowserParamDlg::DeleteThis()
{
    if (gInstance == this)
        gInstance = nullptr;
    delete this;
}

INT_PTR PackageBrowserParamDlg::DlgProc(TimeValue, IParamMap2* paramMap, HWND hWnd, UINT msg, WPARAM wParam,
                                        LPARAM)
{
    VorlaneTexMap* map = paramMap ? MapOf(*paramMap) : mMap;
    switch (msg) {
    case WM_INITDIALOG:
        if (paramMap && std::find(mRollups.begin(), mRollups.end(), Rollup{hWnd, paramMap}) == mRollups.end())
            mRollups.push_back({hWnd, paramMap});
        ShowPackage(map, hWnd);
        break;
    case WM_DESTROY:
        mRollups.erase(std::remove_if(mRollups.begin(), mRollups.end(),
                                      [hWnd](const Rollup& rollup) { return rollup.dialog == hWnd; }),
                       mRollups.end());
        break;
    case WM_COMMAND: {
        if (!map)
            break;
        const int control = LOWORD(wParam);
        const int code = HIWORD(wParam);
        if (control == kReloadButton && code == BN_CLICKED) {
            // A reload that fails (reported) keeps the time of the file the map loaded: the file still counts
            // as changed, so a Reload once it is whole again loads it.
            if (map->IsPackageFileModified() && map->ReloadPackage()) {
                map->StorePackageFileTime();
                UpdateControls(*map, hWnd);
            }
        } else if (control == kLoadButton && code == BN_CLICKED) {
            // The parameter map has asked for the file and set it, which loaded the package. A file that
            // failed to load leaves no package: no list may show the graphs of the one that went.
            ShowPackage(map, hWnd);
        } else if (control == kGraphCombo && code == CBN_SELENDOK) {
            const std::optional<std::wstring> label = SelectedText(GetDlgItem(hWnd, kGraphCombo));
            if (label && !HasGraph(*map, *label)) {
                // The list shows graphs the map no longer has (its load failed): it shows the map again.
                ShowPackage(map, hWnd);
            } else if (label) {
                map->GetVorlaneInput().GetSelection().mSelectedGraph = MSTR(*label);
                map->SelectedGraphChanged();
                FillOutputCombo(*map, hWnd);
            }
        } else if (control == kOutputCombo && code == CBN_SELENDOK) {
            if (const std::optional<std::wstring> label = SelectedText(GetDlgItem(hWnd, kOutputCombo))) {
                map->GetVorlaneInput().GetSelection().mSelectedOutput = MSTR(*label);
                map->SetPreviewOutput(*label, Quendra::ChannelUsage_Unknown);
            }
        } else if (control == kResetButton && code == BN_CLICKED) {
            map->ResetInputs();
        }
        break;
    }
    default: break;
    }
    return FALSE;
}

void PackageBrowserParamDlg::ShowMap(VorlaneTexMap& map)
{
    if (!gInstance)
        return;
    // Over a copy: showing the map runs its code, which may open or close rollups.
    const std::vector<Rollup> rollups = gInstance->mRollups;
    for (const Rollup& rollup : rollups)
        if (IsWindow(rollup.dialog) && MapOf(*rollup.paramMap) == &map)
            ShowPackage(&map, rollup.dialog);
}

void PackageBrowserParamDlg::ShowPackage(VorlaneTexMap* map, HWND dialog)
{
    const bool hasPackage = map && map->HasPackage();
    EnablePackageControls(dialog, hasPackage);
    if (hasPackage) {
        UpdateControls(*map, dialog);
    } else {
        SendMessageW(GetDlgItem(dialog, kGraphCombo), CB_RESETCONTENT, 0, 0);
        SendMessageW(GetDlgItem(dialog, kOutputCombo), CB_RESETCONTENT, 0, 0);
    }
}

void PackageBrowserParamDlg::UpdateControls(VorlaneTexMap& map, HWND dialog)
{
    HWND graphCombo = GetDlgItem(dialog, kGraphCombo);
    SendMessageW(graphCombo, CB_RESETCONTENT, 0, 0);
    for (const auto& graphInstance : map.GetGraphInstances())
        AddItem(graphCombo, DecodeUtf8(graphInstance->getDesc().mLabel));
    if (const Quendra::GraphInstance* selected = map.GetSelectedGraphInstance())
        SelectExactly(graphCombo, DecodeUtf8(selected->getDesc().mLabel));

    FillOutputCombo(map, dialog);

    MaxSDK::Util::Path leaf = map.GetPackagePath();
    SetWindowTextW(GetDlgItem(dialog, kLoadButton), leaf.StripToLeaf().GetCStr());
}

void PackageBrowserParamDlg::FillOutputCombo(VorlaneTexMap& map, HWND dialog)
{
    HWND outputCombo = GetDlgItem(dialog, kOutputCombo);
    SendMessageW(outputCombo, CB_RESETCONTENT, 0, 0);
    const std::vector<VorlaneOutput*>& outputs = map.GetVorlaneOutputs();
    for (const VorlaneOutput* output : outputs)
        AddItem(outputCombo, output->GetOutputLabel());

    // The map's own choice of the output it shows, selected in the list.
    if (outputs.empty())
        return;
    map.ChoosePreviewOutput();
    SelectExactly(outputCombo, map.GetPreviewOutputName());
}
