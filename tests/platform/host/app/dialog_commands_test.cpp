// The host application's commands for a plug-in's own windows, in-process: a modeless dialog listed, its
// widgets set as a user sets them and saved as a PNG file; a modal dialog answered by a queued answer, and
// every answered dialog reported by the command that ran it.
#include "HostApplication.h"
#include "test_support.h"

#include <QCheckBox>
#include <QDialog>
#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <sstream>

namespace {
// Runs host commands against an application that writes into mOut; each Run clears the stream
// first, so Output holds only the last command's text.
class DialogCommands : public ::testing::Test
{
protected:
    bool Run(const std::string& line)
    {
        mOut.str("");
        return mApp->Execute(HostApp::SplitCommand(line));
    }
    std::string Output() const { return mOut.str(); }

    // A dialog as a plug-in makes one: parentless, with a check box and a button that closes it.
    static QDialog* MakeDialog(const QString& title)
    {
        // Made without a parent, so the caller owns it: the modeless test lets WA_DeleteOnClose
        // free it, and the modal lambda holds it in a unique_ptr.
        auto* dialog = new QDialog;
        dialog->setWindowTitle(title);
        auto* layout = new QVBoxLayout(dialog);
        auto* check = new QCheckBox("Lock", dialog);
        check->setObjectName("check");
        layout->addWidget(check);
        auto* close = new QPushButton("Close", dialog);
        close->setObjectName("close");
        // Clicking the button closes the dialog, which drives both the modeless deletion and the
        // modal results below.
        QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::close);
        layout->addWidget(close);
        return dialog;
    }

    std::ostringstream mOut;
    // Declared after mOut, so the stream already exists when the application is built with it.
    std::unique_ptr<HostApp::HostApplication> mApp = std::make_unique<HostApp::HostApplication>(mOut);
    TempFolder mFolder;
};

TEST_F(DialogCommands, AModelessDialogIsListedSetAndSaved)
{
    QPointer<QDialog> dialog = MakeDialog("Plug-in Settings");
    // With this attribute, closing the dialog deletes it, and the QPointer turns null once that
    // happens.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();

    ASSERT_TRUE(Run("dialogs"));
    EXPECT_NE(Output().find("window \"Plug-in Settings\" QDialog\n"), std::string::npos) << Output();
    // Sets the check box named "check" to checked, as a user would.
    ASSERT_TRUE(Run("dialog-set \"Plug-in Settings\" check 1")) << Output();
    EXPECT_EQ(Output(), "\"Plug-in Settings\" check = 1\n");
    ASSERT_TRUE(Run("dialog-widgets \"Plug-in Settings\""));
    EXPECT_NE(Output().find("check QCheckBox 1\n"), std::string::npos) << Output();

    const std::string shot = mFolder.File("settings.png");
    ASSERT_TRUE(Run("dialog-shot \"Plug-in Settings\" " + shot)) << Output();
    const QImage image(QString::fromStdString(shot));
    // The saved image is exactly the dialog's size.
    EXPECT_EQ(image.size(), dialog->size());

    ASSERT_TRUE(Run("dialog-set \"Plug-in Settings\" close click")) << Output();
    // The close queues a deferred deletion that runs only when pending events are processed, so
    // the pump must come before the null check.
    ASSERT_TRUE(Run("pump"));
    EXPECT_TRUE(dialog.isNull()) << "closed and deleted";
    // Once the window is gone, commands naming its title fail.
    EXPECT_FALSE(Run("dialog-get \"Plug-in Settings\" check"));
    EXPECT_EQ(Output(), "error: no open window titled \"Plug-in Settings\"\n");
}

TEST_F(DialogCommands, AModalDialogTakesTheQueuedAnswerAndTheCommandReportsIt)
{
    // exec blocks until the dialog ends; a queued answer is applied while it is up, and the lambda
    // reports the result together with the check box state.
    auto exec = [] {
        std::unique_ptr<QDialog> dialog(MakeDialog("Format"));
        const int result = dialog->exec();
        return std::make_pair(result, dialog->findChild<QCheckBox*>("check")->isChecked());
    };
    // The answer is queued before any dialog exists and is taken by the next one.
    ASSERT_TRUE(Run("dialog-answer check 1 ok"));
    EXPECT_EQ(Output(), "queued for the next dialog: check=1 ok\n");
    EXPECT_EQ(exec(), std::make_pair(int(QDialog::Accepted), true));
    ASSERT_TRUE(Run("dialogs"));
    // dialogs reports the last answered dialog with the answer it took.
    EXPECT_EQ(Output(), "dialog \"Format\": check=1 ok\n");

    const std::string shot = mFolder.File("format.png");
    // Queues a rejection that also saves a screenshot while the dialog is up.
    ASSERT_TRUE(Run("dialog-answer cancel shot " + shot));
    EXPECT_EQ(Output(), "queued for the next dialog: cancel, a screenshot to " + shot + "\n");
    EXPECT_EQ(exec(), std::make_pair(int(QDialog::Rejected), false));
    EXPECT_FALSE(QImage(QString::fromStdString(shot)).isNull()) << "saved while the dialog was up";
    ASSERT_TRUE(Run("dialogs"));

    // No answer is queued now; the dialog still ends rejected, and the next dialogs command fails
    // and reports it.
    EXPECT_EQ(exec(), std::make_pair(int(QDialog::Rejected), false));
    EXPECT_FALSE(Run("dialogs"));
    EXPECT_EQ(Output(), "dialog \"Format\": cancel\nerror: the dialog had no answer (none queued); queue one "
                        "with dialog-answer\n");

    // A selector given without a value is refused.
    EXPECT_FALSE(Run("dialog-answer check ok")) << "a selector without a value";
    ASSERT_TRUE(Run("dialog-answer cancel"));
    // An answer that no dialog took is reported as an error, and the report fails.
    EXPECT_FALSE(HostApp::ReportUnusedDialogAnswers(*mApp));
    EXPECT_EQ(Output(),
              "queued for the next dialog: cancel\nerror: 1 queued dialog answer(s) were left that no "
              "dialog took\n");
}
} // namespace
