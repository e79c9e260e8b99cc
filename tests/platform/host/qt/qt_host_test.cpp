/*
 * Checks how the Qt host treats widgets and threads. New widgets get the host's fusion style and a
 * UI font the platform really draws. CloseWindows deletes every top-level widget, including those
 * owned or deleted by other widgets, along with pending deferred deletions. Tasks posted from
 * another thread run only in Qt's event loop, and the host's own waits process Qt events. The
 * tests share the one host object gQtHost.
 */
#include <hostcore/Host.h>
#include <hostqt/QtHost.h>
#include <hostsdk/CoreInterface.h>
#include <hostsdk/MainThreadTask.h>

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QFontInfo>
#include <QPointer>
#include <QStyle>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

extern HostQt::QtHost* gQtHost;

namespace {
TEST(QtHost, WidgetsTakeTheHostsStyleAndAUiFontThePlatformHas)
{
    QWidget widget;
    EXPECT_EQ(widget.style()->objectName(), "fusion");
    EXPECT_EQ(widget.font(), HostQt::UiFont());
    EXPECT_EQ(HostQt::UiFont().pointSize(), 9);
    // Drawn in that family, not in a fallback that measures texts otherwise.
    EXPECT_EQ(QFontInfo(widget.font()).family(), HostQt::UiFont().family());
}

TEST(QtHost, ClosingWindowsDeletesEveryTopLevelWidgetAndThePendingDeletions)
{
    auto* window = new QWidget;
    auto* dialog = new QDialog(window); // top-level, but goes with its parent
    auto* later = new QWidget;
    later->deleteLater();
    // A window that deletes another top-level widget when it goes (watching it, since either may go first).
    struct Owner : QWidget
    {
        QPointer<QWidget> owned = new QWidget;
        // If the owned widget is deleted first, the QPointer has become null and this delete does
        // nothing.
        ~Owner() override { delete owned.data(); }
    };
    auto* owner = new Owner;
    // A QPointer turns null when its widget is destroyed, so every entry can be checked afterwards
    // without touching freed memory.
    QPointer<QWidget> watch[] = {window, dialog, later, owner, owner->owned};
    window->show();
    dialog->show();
    gQtHost->CloseWindows();
    for (const QPointer<QWidget>& w : watch)
        EXPECT_TRUE(w.isNull());
}
} // namespace

namespace {
class Flag final : public MainThreadTask
{
public:
    explicit Flag(std::atomic<int>& ran) : mRan(ran) {}
    void Execute() override { ++mRan; }

private:
    std::atomic<int>& mRan;
};

TEST(QtHost, QtsEventLoopRunsTasksPostedFromOtherThreads)
{
    std::atomic<int> ran{0};
    auto* service =
        static_cast<IMainThreadTaskManager*>(GetCOREInterface(IMAINTHREADTASKMANAGER_INTERFACE_ID));
    QEventLoop loop;
    QTimer::singleShot(10000, &loop, &QEventLoop::quit); // bounds the test
    std::thread poster([&] {
        for (int i = 0; i < 3; ++i)
            service->PostTask(new Flag(ran));
        service->PostTask(new Flag(ran));
    });
    QTimer poll;
    // The 1 ms poll ends the loop as soon as all four tasks have run; otherwise the 10 s
    // single-shot timer ends it.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (ran == 4)
            loop.quit();
    });
    poll.start(1);
    loop.exec();
    // Joining before the check makes sure the poster has finished posting.
    poster.join();
    EXPECT_EQ(ran, 4) << "no one but Qt's event loop ran the tasks";
}

TEST(QtHost, TheHostsWaitsServeQtsEvents)
{
    bool fired = false;
    QTimer::singleShot(0, [&fired] { fired = true; });
    // The zero-delay timer fires only if Qt events are processed, so the wait returns true within
    // 10 s only when RunMainThreadTasksUntil serves Qt's queue.
    EXPECT_TRUE(HostCore::RunMainThreadTasksUntil([&fired] { return fired; }, std::chrono::seconds(10)));
}
} // namespace
