#include <hostqt/QtHost.h>

#include <QDialog>
#include <QPointer>
#include <gtest/gtest.h>

extern HostQt::QtHost* gQtHost;

namespace {
TEST(QtHost, ClosingWindowsDeletesEveryTopLevelWidgetAndThePendingDeletions)
{
    auto* window = new QWidget;
    auto* dialog = new QDialog(window); // top-level, but goes with its parent
    auto* later = new QWidget;
    later->deleteLater();
    // A window that deletes another top-level widget when it goes.
    struct Owner : QWidget
    {
        QWidget* owned = new QWidget;
        ~Owner() override { delete owned; }
    };
    auto* owner = new Owner;
    QPointer<QWidget> watch[] = {window, dialog, later, owner, owner->owned};
    window->show();
    dialog->show();
    gQtHost->CloseWindows();
    for (const QPointer<QWidget>& w : watch)
        EXPECT_TRUE(w.isNull());
}
} // namespace
