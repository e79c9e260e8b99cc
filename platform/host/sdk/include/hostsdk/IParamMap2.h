#pragma once
// Parameter maps: the Win32 rollup of a parameter block. The host makes the rollup's dialog from the dialog
// template the block's descriptor names (in the module of its class) and binds the controls that
// parameters name in their p_ui to their values: a file button (TYPE_FILEOPENBUTTON) opens the host's
// file dialog with the parameter's caption and file types and sets the chosen file, and shows the file's
// name once there is one.
//
// A plug-in handles the rest of the dialog's messages with a dialog procedure (ParamMap2UserDlgProc),
// given to the descriptor or the class descriptor (ClassDesc2::SetUserDlgProc). The map passes every
// message of its dialog on to it, after its own handling; a procedure installed on a map whose dialog is
// up gets WM_INITDIALOG at once. The host deletes a procedure (DeleteThis) when the last map that uses it
// goes, and descriptors that name it forget it then. Main thread only.
#include <hostsdk/MaxTypes.h>
#include <hostsdk/ParamBlockDesc2.h>

#include <windows.h>

class IParamBlock2;
class IParamMap2;
class ReferenceTarget;
namespace MaxSDK {
class QMaxParamBlockWidget;
}

class ParamMap2UserDlgProc
{
public:
    virtual ~ParamMap2UserDlgProc() = default;
    // A message of the map's dialog; the answer is the dialog procedure's (TRUE: handled).
    virtual INT_PTR DlgProc(TimeValue t, IParamMap2* map, HWND hWnd, UINT msg, WPARAM wParam,
                            LPARAM lParam) = 0;
    virtual void DeleteThis() = 0;
    // The map shows another object of the class.
    virtual void SetThing(ReferenceTarget*) {}
    // The map shows its values again.
    virtual void Update(TimeValue) {}
    // The map shows another block.
    virtual void SetParamBlock(IParamBlock2*) {}
};

class IParamMap2
{
public:
    // The block shown; null once it is deleted.
    virtual IParamBlock2* GetParamBlock() = 0;
    virtual ParamBlockDesc2* GetDesc() = 0;
    // The rollup's dialog.
    virtual HWND GetHWnd() = 0;
    // Installs the procedure (null: none); a dialog that is up sends it WM_INITDIALOG. The procedure
    // replaced is not deleted here.
    virtual void SetUserDlgProc(ParamMap2UserDlgProc* proc = nullptr) = 0;
    virtual ParamMap2UserDlgProc* GetUserDlgProc() = 0;
    // Shows the parameter's value again (-1: every parameter), and tells the procedure (Update).
    virtual void Invalidate(ParamID id = -1, int tabIndex = -1) = 0;
    // Shows another block of the same descriptor, and its owner; the procedure hears of both.
    virtual void SetParamBlock(IParamBlock2* block) = 0;
    // The widget of a Qt rollup's map (made by the class descriptor's CreateQtWidget); null for a Win32 one.
    virtual MaxSDK::QMaxParamBlockWidget* GetQtWidget() { return nullptr; }

protected:
    ~IParamMap2() = default;
};
