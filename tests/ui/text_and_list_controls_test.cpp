// The list that takes the wheel only with the focus, and the text box that switches the host's shortcuts
// off while it has the focus.
#include "qt/widgets/VorlaneComboEdit.h"
#include "qt/widgets/VorlaneTextInput.h"

#include <hostqt/QtHost.h>
#include <hostsdk/Accelerators.h>

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <gtest/gtest.h>

extern HostQt::QtHost* gQtHost;

namespace {
// A window holding the control and another widget that can take the focus.
struct Window
{
    explicit Window(QWidget* control) : control(control)
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(other);
        layout->addWidget(control);
        other->setFocusPolicy(Qt::StrongFocus);
        window.show();
        QApplication::setActiveWindow(&window);
        other->setFocus();
    }
    QWidget window;
    QWidget* other = new QWidget;
    QWidget* control;
};

TEST(ComboEdit, TakesTheWheelOnlyWithTheFocus)
{
    auto* list = new VorlaneComboEdit;
    list->addItems({"a", "b", "c"});
    Window window(list);
    auto turn = [list] {
        QWheelEvent wheel(QPointF(5, 5), list->mapToGlobal(QPoint(5, 5)), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(list, &wheel);
    };
    turn();
    EXPECT_EQ(list->currentIndex(), 0) << "scrolling the rollup over the list leaves its choice";
    list->setFocus(Qt::MouseFocusReason);
    turn();
    EXPECT_EQ(list->currentIndex(), 1);
}

TEST(TextInput, TypingReachesTheBoxNotTheHostsShortcutsUntilTheFocusMovesOn)
{
    int shortcuts = 0;
    gQtHost->AddShortcut(QKeySequence(Qt::Key_Q), [&shortcuts] { ++shortcuts; });
    auto* box = new VorlaneTextInput;
    Window window(box);
    box->setFocus(Qt::MouseFocusReason);
    EXPECT_FALSE(AcceleratorsEnabled());
    QTest::keyClicks(box, "qq");
    EXPECT_EQ(box->toPlainText(), "qq");
    window.other->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(AcceleratorsEnabled());
    QTest::keyClick(window.other, Qt::Key_Q);
    EXPECT_EQ(shortcuts, 1) << "with the focus elsewhere the key is the host's again";
}

TEST(TextInput, ABoxDestroyedWithTheFocusTurnsTheShortcutsBackOn)
{
    auto* box = new VorlaneTextInput;
    Window window(box);
    box->setFocus(Qt::MouseFocusReason);
    ASSERT_FALSE(AcceleratorsEnabled());
    delete box; // its rollup rebuilt while the user types
    EXPECT_TRUE(AcceleratorsEnabled());
}
} // namespace
