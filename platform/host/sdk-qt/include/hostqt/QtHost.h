#pragma once
// The host's Qt side: the application object, made before any module is loaded (on the offscreen platform
// when there is no display), and the host's keyboard shortcuts, which take their key presses before the
// widget with the focus does while accelerators are enabled (see <hostsdk/Accelerators.h>).
//
// One per process at a time. Destroying it deletes every top-level widget still open and then the
// application object it made (an application made by someone else, as by a test's main, stays). Main
// thread only.
#include <QKeySequence>

#include <functional>
#include <memory>
#include <vector>

class QApplication;
class QObject;

namespace HostQt {
class QtHost
{
public:
    QtHost();
    QtHost(const QtHost&) = delete;
    QtHost& operator=(const QtHost&) = delete;
    ~QtHost();

    // Whether windows show on a display (not on the offscreen platform).
    bool HasDisplay() const;

    // A shortcut of the host: a key press that matches runs the action instead of reaching the widget.
    void AddShortcut(const QKeySequence& key, std::function<void()> action);

    // Deletes every top-level widget still open, and the deletions they left pending, so that no widget
    // made by a module outlives it.
    void CloseWindows();

private:
    class ShortcutFilter;
    std::unique_ptr<QApplication> mOwnApplication;
    std::unique_ptr<ShortcutFilter> mShortcuts;
};
} // namespace HostQt
