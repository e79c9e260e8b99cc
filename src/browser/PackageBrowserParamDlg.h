#pragma once
// The dialog procedure of the package-and-graph rollup (dialog 102, the rollup of the map's package-file
// block): the Load button shows the package file's name, Reload loads the file again when it changed on
// disk, Reset puts the selected graph's inputs back to their defaults, and two sorted combo boxes choose
// the selected graph and the output the map previews.
//
// One process-wide object: the input manager installs it when a map's panel opens, and the host deletes it
// (DeleteThis) with the last rollup that uses it. The panels of several maps may be open at once, so a
// message acts on the controls of the dialog it came from and on the map whose block that dialog's
// parameter map shows, never on those of the panel opened last. Main thread only.
#include <hostsdk/IParamMap2.h>
#include <windows.h>

#include <vector>

class VorlaneTexMap;

class PackageBrowserParamDlg final : public ParamMap2UserDlgProc
{
public:
    // The controls of dialog 102.
    enum Control : int {
        kReloadButton = 1002,
        kLoadButton = 1003,
        kGraphCombo = 1005,
        kOutputCombo = 1007,
        kResetButton = 1028,
    };

    // The one object, made on first use.
    static PackageBrowserParamDlg* GetInstance();
    // The map whose panel opened last: it serves a message that comes with no parameter map.
    void SetParentTexMap(VorlaneTexMap* map) { mMap = map; }

    // Always FALSE: the dialog's own handling goes on.
    INT_PTR DlgProc(TimeValue t, IParamMap2* map, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void DeleteThis() override;
    void SetThing(ReferenceTarget*) override {}

    // The open rollups of the map show it again: its package changed by other means than the rollup (a
    // script, a scene, a reload), and no list may offer graphs or outputs it no longer has.
    static void ShowMap(VorlaneTexMap& map);
    // Refills the dialog's graph and output combo boxes and its Load button's text from the map.
    static void UpdateControls(VorlaneTexMap& map, HWND dialog);
    // Refills the dialog's output combo box and chooses the map's preview output.
    static void FillOutputCombo(VorlaneTexMap& map, HWND dialog);

private:
    PackageBrowserParamDlg() = default;
    ~PackageBrowserParamDlg() override = default;

    // Enables what needs a package and fills the lists when the map has one; disables and empties them
    // otherwise.
    static void ShowPackage(VorlaneTexMap* map, HWND dialog);

    // A rollup this procedure serves, from its WM_INITDIALOG to its WM_DESTROY.
    struct Rollup
    {
        HWND dialog;
        IParamMap2* paramMap;
        bool operator==(const Rollup& other) const
        {
            return dialog == other.dialog && paramMap == other.paramMap;
        }
    };

    VorlaneTexMap* mMap = nullptr;
    std::vector<Rollup> mRollups;
};
