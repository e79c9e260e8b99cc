#pragma once
// The material editor's parameter panel: a window of rollup pages showing one object. It is what the
// object's dialogs get to add and delete pages (IMtlParams) and to reach pages by index (IRollupWindow).
//
// Open asks the object for its dialog (MtlBase::CreateParamDlg); Close deletes that dialog, which removes
// its pages, and then any page still left. While it shows an object the panel holds a reference to it, so
// the object outlives its panel; an object deleted all the same (DeleteMe) closes the panel first. The
// editor's window handle, as the dialogs receive it, stands for the panel widget. Main thread only.
#include <hostsdk/ParamDlg.h>

#include <QImage>
#include <QWidget>

#include <memory>
#include <vector>

class MtlBase;
class QScrollArea;
class QVBoxLayout;

namespace HostQt {
class RollupPage;

class MaterialEditor final : public QWidget, public IMtlParams, public IRollupWindow
{
    Q_OBJECT

public:
    MaterialEditor();
    ~MaterialEditor() override;

    // Shows the object's panel (closing the one shown); false when there is no object or it made no dialog.
    bool Open(MtlBase* object);
    void Close();
    MtlBase* Object() const { return mObject; }
    ParamDlg* Dialog() const { return mDialog; }
    HWND WindowHandle() { return reinterpret_cast<HWND>(static_cast<QWidget*>(this)); }

    // Opens every page.
    void ExpandAll();
    // The whole panel with every page open: the window grows to hold every page, then is drawn.
    QImage Screenshot();
    // The widget the page at that index holds, or null.
    QWidget* PanelWidget(int index) const;

    // IMtlParams
    void AddRollupPage(QWidget& widget, const MCHAR* title, DWORD rollupFlags = 0,
                       int category = ROLLUP_CAT_STANDARD) override;
    void DeleteRollupPage(QWidget& widget) override;
    IRollupWindow* GetMtlEditorRollup() override { return this; }

    // IRollupWindow
    int GetNumPanels() override { return static_cast<int>(mPages.size()); }
    MSTR GetPanelTitle(int index) override;
    void DeleteRollup(int index, int count) override;
    BOOL IsPanelOpen(int index) override;
    void SetPanelOpen(int index, BOOL isOpen) override;

private:
    class Holder;
    RollupPage* Page(int index) const;
    void RemovePage(std::size_t index);

    std::unique_ptr<Holder> mHolder;
    MtlBase* mObject = nullptr;
    ParamDlg* mDialog = nullptr;
    QScrollArea* mScroll;
    QWidget* mPagesWidget;
    QVBoxLayout* mPagesLayout;
    std::vector<RollupPage*> mPages; // top to bottom
};
} // namespace HostQt
