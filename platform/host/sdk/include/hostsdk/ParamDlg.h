#pragma once
// The material editor's side of an object. An object shows its parameters in the editor through
// parameter dialogs (ParamDlg) that add rollup pages; a class descriptor makes the master dialog of an
// object (IAutoMParamDlg, ClassDesc2::CreateParamDlgs), which holds the rollups of the class's blocks and
// the dialogs the object adds. The editor offers IMtlParams to add and delete pages and IRollupWindow to
// reach its pages by index.
//
// Pages are Qt widgets. This header only names QWidget: the host's Qt library (host_sdk_qt) implements the
// editor and makes the pages the host builds itself. Main thread only.
#include <hostsdk/FunctionPublishing.h>
#include <hostsdk/HostText.h>
#include <hostsdk/MaxTypes.h>

class QWidget;
class ReferenceTarget;

// Rollup flags: the page starts closed. Other bits are accepted and have no effect here.
constexpr DWORD APPENDROLL_CLOSED = 0x1;
// Rollup categories: pages stand in ascending category, pages of one category in the order added.
constexpr int ROLLUP_CAT_SYSTEM = 2000;
constexpr int ROLLUP_CAT_STANDARD = 4000;
constexpr int ROLLUP_CAT_CUSTATTRIB = 6000;

class InterfaceServer
{
public:
    InterfaceServer() = default;
    InterfaceServer(const InterfaceServer&) = delete;
    InterfaceServer& operator=(const InterfaceServer&) = delete;
    virtual ~InterfaceServer() = default;
    virtual BaseInterface* GetInterface(Interface_ID) { return nullptr; }
};

// A dialog of one object's rollups. It deletes itself (DeleteThis), removing its pages.
class ParamDlg : public InterfaceServer
{
public:
    virtual Class_ID ClassID() = 0;
    // Shows another object of the same class.
    virtual void SetThing(ReferenceTarget* thing) = 0;
    virtual ReferenceTarget* GetThing() = 0;
    virtual void SetTime(TimeValue t) = 0;
    // Shows the object's values again.
    virtual void ReloadDialog() = 0;
    virtual void DeleteThis() = 0;
    virtual void ActivateDlg(BOOL onOff) = 0;
    virtual int FindSubTexFromHWND(HWND) { return -1; }
    virtual int FindSubMtlFromHWND(HWND) { return -1; }
    virtual INT_PTR Execute(int, ULONG_PTR = 0, ULONG_PTR = 0, ULONG_PTR = 0) { return 0; }
};

// The master dialog of an object: the rollups of its class's blocks, and the dialogs the object adds. It
// passes SetThing, SetTime, ReloadDialog and ActivateDlg on to every dialog it holds, and DeleteThis deletes
// them all (the added dialogs through their DeleteThis, in the order added) and then itself.
class IAutoMParamDlg : public ParamDlg
{
public:
    virtual int NumDlgs() = 0;
    virtual ParamDlg* GetDlg(int i) = 0;
    // The master holds the dialog from now on; a dialog held already is not added again.
    virtual void AddDlg(ParamDlg* dlg) = 0;
    // Takes the dialog out without deleting it; the caller deletes it.
    virtual void DeleteDlg(ParamDlg* dlg) = 0;
};

// The pages of the editor, by index from the top.
class IRollupWindow
{
public:
    virtual ~IRollupWindow() = default;
    virtual int GetNumPanels() = 0;
    // Empty for an index that names no page.
    virtual MSTR GetPanelTitle(int index) = 0;
    // Deletes count pages from index on, each with its widget; indices past the last page are ignored.
    virtual void DeleteRollup(int index, int count) = 0;
    virtual BOOL IsPanelOpen(int index) = 0;
    virtual void SetPanelOpen(int index, BOOL isOpen) = 0;
};

// What the material editor offers the dialogs of the object it shows.
class IMtlParams
{
public:
    virtual ~IMtlParams() = default;
    // Adds a page with that title holding the widget, after the pages of its category and of lower
    // categories. The editor takes the widget: it becomes the page's child and goes with the page.
    virtual void AddRollupPage(QWidget& widget, const MCHAR* title, DWORD rollupFlags = 0,
                               int category = ROLLUP_CAT_STANDARD) = 0;
    // Deletes the page that holds the widget, and the widget with all its children, at once. A widget that no
    // page holds is left alone.
    virtual void DeleteRollupPage(QWidget& widget) = 0;
    virtual IRollupWindow* GetMtlEditorRollup() = 0;
};
