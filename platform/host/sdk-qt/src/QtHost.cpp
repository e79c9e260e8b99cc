#include <hostcore/EventPump.h>
#include <hostcore/Host.h>
#include <hostqt/ModalPrompts.h>
#include <hostqt/QtHost.h>
#include <hostsdk/Accelerators.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QSocketNotifier>
#include <QStyleFactory>
#include <QWidget>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <utility>

#include <sys/eventfd.h>
#include <unistd.h>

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

// Qt's event loop as the host's event pump. A post from any thread writes to an event descriptor that Qt's
// loop watches (however many tasks come before it is read); reading it on the main thread runs the tasks.
// Posting threads never call into Qt: a write is the whole hand-over, as a posted window message is.
class QtHost::Pump final : public QObject, public HostCore::EventPump
{
public:
    Pump() : mWake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)), mNotifier(mWake, QSocketNotifier::Read)
    {
        if (mWake < 0)
            std::abort(); // no event loop could ever run a task
        QObject::connect(&mNotifier, &QSocketNotifier::activated, this, [this] { RunTasks(); });
        mPrevious = HostCore::SetEventPump(this);
    }
    ~Pump() override
    {
        HostCore::SetEventPump(mPrevious);
        mNotifier.setEnabled(false);
        ::close(mWake);
    }

    void Wake() override
    {
        const eventfd_t one = 1;
        if (!mWoken.exchange(true))
            while (::write(mWake, &one, sizeof one) < 0 && errno == EINTR) {
            }
    }

    void ProcessEvents() override
    {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private:
    void RunTasks()
    {
        eventfd_t count = 0;
        while (::read(mWake, &count, sizeof count) < 0 && errno == EINTR) {
        }
        mWoken = false;
        HostCore::RunMainThreadTasks();
    }

    const int mWake;
    QSocketNotifier mNotifier;
    HostCore::EventPump* mPrevious = nullptr;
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
