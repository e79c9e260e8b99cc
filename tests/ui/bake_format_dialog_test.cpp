// The bake format dialog run modally as the bake button runs it, answered by a user who picks a format and
// closes it.
#include "qt/dialogs/VorlaneBakeFormatDlg.h"

#include <hostqt/WidgetDriver.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <ostream>

namespace {
struct FormatCase
{
    const char* name;
    const char* button; // the format button clicked, or null
    int result;         // how the dialog ends: Accepted, Rejected or another code
    // What ChooseBakeFormat is expected to return.
    bool chosen;
    const char* extension; // the out-argument afterwards; it starts as "keep"
};

// Lets GoogleTest print a case by its name in failure messages.
void PrintTo(const FormatCase& c, std::ostream* os)
{
    *os << c.name;
}

// The first case clicks nothing and expects BMP from the dialog as it opens; a result other than
// Accepted or Rejected leaves the argument untouched.
const FormatCase kFormatCases[] = {
    {"BmpUntouched", nullptr, QDialog::Accepted, true, ".BMP"},
    {"Png", "radioButton", QDialog::Accepted, true, ".PNG"},
    {"Jpeg", "radioButton_2", QDialog::Accepted, true, ".JPG"},
    {"BmpAgain", "radioButton_3", QDialog::Accepted, true, ".BMP"},
    {"CancelledGivesBmp", "radioButton", QDialog::Rejected, false, ".BMP"},
    {"OtherResultKeepsTheArgument", "radioButton", 7, false, "keep"},
};

class BakeFormatTest : public testing::TestWithParam<FormatCase>
{
};

TEST_P(BakeFormatTest, ChoosesTheFormatTheUserLeavesSelected)
{
    const FormatCase& c = GetParam();
    QString shownTitle;
    // The zero-delay timer fires once the modal dialog's event loop runs, so the lambda finds it
    // as the active modal widget; a failing ASSERT inside returns from the lambda only.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<VorlaneBakeFormatDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        shownTitle = dialog->windowTitle();
        if (c.button) {
            // The value "1" checks the radio button, as a user's click would.
            ASSERT_TRUE(HostQt::SetWidgetValue(dialog->findChild<QWidget*>(c.button), "1"));
        }
        auto* buttons = dialog->findChild<QDialogButtonBox*>("buttonBox");
        if (c.result == QDialog::Accepted)
            buttons->button(QDialogButtonBox::Ok)->click();
        else if (c.result == QDialog::Rejected)
            buttons->button(QDialogButtonBox::Cancel)->click();
        else
            dialog->done(c.result);
    });
    QString extension = "keep";
    EXPECT_EQ(VorlaneBakeFormatDlg::ChooseBakeFormat(extension), c.chosen);
    EXPECT_EQ(extension, c.extension);
    EXPECT_EQ(shownTitle, "Vorlane Select a Bake Format");
    // Deferred deletions are run first, so a dialog freed with deleteLater is gone before the
    // top-level windows are listed.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<VorlaneBakeFormatDlg*>(window), nullptr) << "the dialog outlives its choice";
}

// The name function makes each case's name the test's suffix.
INSTANTIATE_TEST_SUITE_P(BakeFormatDialog, BakeFormatTest, testing::ValuesIn(kFormatCases),
                         [](const auto& info) { return std::string(info.param.name); });
} // namespace
