#pragma once
// A page that shows a Win32 dialog's windows as widgets: a push button per button, a label per static and
// a combo box per combo box, at the windows' places, each named by its control id. The widgets follow the
// windows (texts, enabled states, lists, selections) and pass the user's clicks and choices on to them as
// the user's (BM_CLICK, Win32::ChooseComboItem). A window destroyed leaves its widget showing nothing it
// can change. Main thread only.
#include <win32/WindowModel.h>

#include <QWidget>

#include <map>

namespace HostQt {
class DialogPage final : public QWidget, private Win32::WindowObserver
{
    Q_OBJECT

public:
    explicit DialogPage(HWND dialog);
    ~DialogPage() override;

    QSize sizeHint() const override { return mSize; }

private:
    void WindowChanged(HWND window, Win32::WindowChange change) override;
    void WindowDestroyed(HWND window) override;
    QWidget* MakeWidget(HWND window);
    // Shows the window's state in its widget, without telling the window back.
    void Show(HWND window, QWidget* widget);

    HWND mDialog;
    QSize mSize;
    std::map<HWND, QWidget*> mWidgets; // the widgets are the page's children
};
} // namespace HostQt
