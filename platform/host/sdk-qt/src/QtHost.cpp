#include <hostcore/EventPump.h>
#include <hostcore/Host.h>
#include <hostqt/ModalPrompts.h>
#include <hostqt/QtHost.h>
#include <hostsdk/Accelerators.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QStyleFactory>
#include <QWidget>

#include <atomic>
#include <cstdlib>
#include <utility>

namespace HostQt {
namespace {
// QApplication keeps references to these for its whole life.
int gArgc = 1;
char gProgram[] = "vorlane-host";
char* gArgv[] = {gProgram, nullptr};

bool DisplayAvailable()
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform)
        return true; // chosen by the user
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}
} // namespace

QFont UiFont()
{
    QFont font("DejaVu Sans", 9);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

class QtHost::ShortcutFilter final : public QObject
{
public:
    void Add(const QKeySequence& key, std::function<void()> action)
    {
        mShortcuts.emplace_back(key, std::move(action));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only presses aimed at widgets: a key event reaches the window first, then the focus widget.
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType() || !AcceleratorsEnabled())
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const QKeySequence pressed(static_cast<int>(key->modifiers()) | key->key());
        for (const auto& [sequence, action] : mShortcuts)
            if (sequence == pressed) {
                action();
                return true;
            }
        return false;
    }

private:
    std::vector<std::pair<QKeySequence, std::function<void()>>> mShortcuts;
};

// Qt's event loop as the host's event pump: a posted task posts one event (however many tasks come before
// it is handled), and handling it runs the tasks.
class QtHost::Pump final : public QObject, public HostCore::EventPump
{
public:
    Pump() : mPrevious(HostCore::SetEventPump(this)) {}
    ~Pump() override { HostCore::SetEventPump(mPrevious); }

    void Wake() override
    {
        if (!mWoken.exchange(true))
            QCoreApplication::postEvent(this, new QEvent(kRunTasks));
    }

    void ProcessEvents() override
    {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() != kRunTasks)
            return QObject::event(event);
        mWoken = false;
        HostCore::RunMainThreadTasks();
        return true;
    }

private:
    static inline const QEvent::Type kRunTasks = static_cast<QEvent::Type>(QEvent::registerEventType());
    HostCore::EventPump* mPrevious;
    std::atomic<bool> mWoken{false};
};

QtHost::QtHost() : mShortcuts(std::make_unique<ShortcutFilter>())
{
    if (!QApplication::instance()) {
        if (!DisplayAvailable())
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        mOwnApplication = std::make_unique<QApplication>(gArgc, gArgv);
    }
    // Before any module makes a widget: a widget takes the application's style and font when it is made.
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QApplication::setFont(UiFont());
    QApplication::instance()->installEventFilter(mShortcuts.get());
    InstallModalPrompts(HasDisplay());
    mPump = std::make_unique<Pump>();
}

QtHost::~QtHost()
{
    CloseWindows();
    mPump.reset();
    RemoveModalPrompts();
    if (QCoreApplication* app = QApplication::instance())
        app->removeEventFilter(mShortcuts.get());
    mOwnApplication.reset();
}

int QtHost::Run()
{
    return QApplication::exec();
}

void QtHost::ProcessEvents()
{
    mPump->ProcessEvents();
}

bool QtHost::HasDisplay() const
{
    const QString platform = QApplication::platformName();
    return platform != "offscreen" && platform != "minimal";
}

void QtHost::AddShortcut(const QKeySequence& key, std::function<void()> action)
{
    mShortcuts->Add(key, std::move(action));
}

void QtHost::CloseWindows()
{
    // Deleting one window may delete others (its dialogs): each is looked at again before it goes.
    std::vector<QPointer<QWidget>> windows;
    for (QWidget* window : QApplication::topLevelWidgets())
        windows.emplace_back(window);
    for (const QPointer<QWidget>& window : windows)
        if (window && !window->parentWidget())
            delete window.data();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
} // namespace HostQt
