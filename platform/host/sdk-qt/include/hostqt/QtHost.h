#pragma once
// The host's Qt side: the application object, made before any module is loaded (on the offscreen platform
// when there is no display); one pump for Qt's events and the main-thread tasks (a posted task wakes Qt's
// event loop, which runs it, and the host's waits for tasks serve Qt's events); and the host's keyboard
// shortcuts, which take their key presses before the widget with the focus does while accelerators are
// enabled (see <hostsdk/Accelerators.h>); and the look of the host's user interface, given to the
// application before any module loads, on every platform plug-in (offscreen too): Qt's Fusion style and the
// host's user-interface font (UiFont).
//
// Destroying it deletes every top-level widget still open, puts back the pump it replaced, and then deletes
// the application object if it made it (an application made by someone else, as by a test's main, stays).
// Main thread only.
#include <QFont>
#include <QKeySequence>

#include <functional>
#include <memory>
#include <vector>

class QApplication;
class QObject;

namespace HostQt {
// The font the host draws its user interface in: a 9-point sans serif, smaller than Qt's default (12 points
// on the offscreen platform). DejaVu Sans is on every Debian machine that has fontconfig (its configuration
// package depends on it), so the offscreen platform measures texts as a display does.
QFont UiFont();

class QtHost
{
public:
    QtHost();
    QtHost(const QtHost&) = delete;
    QtHost& operator=(const QtHost&) = delete;
    ~QtHost();

    // Whether windows show on a display (not on the offscreen platform).
    bool HasDisplay() const;
    // Runs Qt's event loop, serving main-thread tasks, until the last window is closed.
    int Run();
    // Handles Qt's pending events (and the tasks they run) and returns.
    void ProcessEvents();

    // A shortcut of the host: a key press that matches runs the action instead of reaching the widget.
    void AddShortcut(const QKeySequence& key, std::function<void()> action);

    // Deletes every top-level widget still open, and the deletions they left pending, so that no widget
    // made by a module outlives it.
    void CloseWindows();

private:
    class ShortcutFilter;
    class Pump;
    std::unique_ptr<QApplication> mOwnApplication;
    std::unique_ptr<ShortcutFilter> mShortcuts;
    std::unique_ptr<Pump> mPump;
};
} // namespace HostQt
