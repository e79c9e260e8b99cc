// Qt's modal dialogs, run as plug-ins run them, answered through the host's prompts without a user.
#include "test_support.h"

#include <hostcore/Prompts.h>
#include <hostqt/ModalPrompts.h>
#include <win32/Paths.h>

#include <QCheckBox>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <filesystem>

namespace {
using HostCore::PromptKind;

// Each test starts with no queued host answers and no recorded prompts or dialogs, because SetUp
// takes and drops whatever earlier tests left, so the indices into the asked lists in each test
// count from 0. TearDown fails the test if any queued answer was never used.
class ModalPromptsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        HostCore::ClearAnswers();
        HostCore::TakeAskedPrompts();
        HostQt::TakeAnsweredDialogs();
    }
    void TearDown() override
    {
        // A leftover answer means a prompt the test expected was never shown, or answers were used
        // in an order other than the one queued.
        EXPECT_EQ(HostCore::QueuedAnswers(), 0u) << "every queued answer was asked for";
        HostCore::ClearAnswers();
        HostQt::ClearDialogAnswers();
    }

    // Host prompts carry wide strings, so the UTF-8 value is widened here. Yes/no and information
    // prompts pass no value and get an empty one.
    static void Queue(PromptKind kind, bool accepted, const std::string& value = {})
    {
        HostCore::QueueAnswer(kind, {accepted, Win32::WideFromUtf8(value)});
    }

    TempFolder mFolder;
};

TEST_F(ModalPromptsTest, FolderAndFileDialogsTakeTheQueuedPath)
{
    // The folder dialog returns the queued Folder answer as its result, without showing a window.
    Queue(PromptKind::Folder, true, mFolder.Path());
    EXPECT_EQ(QFileDialog::getExistingDirectory(nullptr, "Bake Vorlane Outputs", QString(),
                                                QFileDialog::ShowDirsOnly),
              QString::fromStdString(mFolder.Path()));

    const std::string existing = mFolder.File("a.vrlprs");
    // The file must exist before the open dialog takes it; the next test shows that a missing file
    // makes the dialog report it and return nothing.
    WriteFile(existing, "x");
    Queue(PromptKind::File, true, existing);
    const QString filter = "Vorlane Preset (*.vrlprs)";
    EXPECT_EQ(QFileDialog::getOpenFileName(nullptr, "Load Vorlane Preset File", QString(), filter),
              QString::fromStdString(existing));

    const std::string fresh = mFolder.File("b.vrlprs");
    // The save target is not created, so the save dialog asks no replace question and uses only
    // the one queued answer.
    Queue(PromptKind::File, true, fresh);
    EXPECT_EQ(QFileDialog::getSaveFileName(nullptr, "Save Vorlane Preset File", QString(), filter),
              QString::fromStdString(fresh));

    // A relative path is taken under the host's working folder, as the file calls take it, not under the
    // folder the dialog shows (the one visited last, when none is given).
    std::filesystem::create_directory(mFolder.File("bake"));
    const std::filesystem::path working = std::filesystem::current_path();
    // The working folder is changed only around the dialog call and put back at once, so later
    // tests keep the original one. Starting the dialog at "/" shows that the relative answer
    // "bake" is not resolved against the dialog's folder.
    std::filesystem::current_path(mFolder.Path());
    Queue(PromptKind::Folder, true, "bake");
    const QString relative = QFileDialog::getExistingDirectory(nullptr, "Bake Vorlane Outputs", "/");
    std::filesystem::current_path(working);
    EXPECT_EQ(relative, QString::fromStdString(mFolder.File("bake")));

    const auto asked = HostCore::TakeAskedPrompts();
    // Four prompts were asked, in order: folder, open, save and the relative folder.
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_EQ(asked[0].prompt.kind, PromptKind::Folder);
    EXPECT_EQ(asked[0].prompt.title, L"Bake Vorlane Outputs");
    EXPECT_FALSE(asked[1].prompt.save);
    EXPECT_TRUE(asked[2].prompt.save);
    EXPECT_EQ(asked[2].prompt.title, L"Save Vorlane Preset File");
    ASSERT_EQ(asked[2].prompt.filters.size(), 1u);
    // The Qt filter string is split into its description and its pattern: "Vorlane Preset
    // (*.vrlprs)" gives the pair of that whole text and "*.vrlprs".
    EXPECT_EQ(asked[2].prompt.filters[0], (HostCore::FileFilter{L"Vorlane Preset (*.vrlprs)", L"*.vrlprs"}));
}

// A choice that the dialog refuses is told or asked about as a user would be told, and the dialog never
// stays open waiting.
TEST_F(ModalPromptsTest, ARefusedChoiceEndsTheDialogWithoutAFile)
{
    const std::string existing = mFolder.File("a.vrlprs");
    WriteFile(existing, "x");
    Queue(PromptKind::File, true, existing);
    // The existing file makes the save dialog ask whether to replace it, and answering no ends the
    // dialog with an empty result rather than asking for another name.
    Queue(PromptKind::Question, false); // replace it? no
    EXPECT_EQ(QFileDialog::getSaveFileName(nullptr, "Save", QString(), "Any (*)"), QString());

    Queue(PromptKind::File, true, mFolder.File("missing.vrlprs"));
    Queue(PromptKind::Information, true); // file not found
    EXPECT_EQ(QFileDialog::getOpenFileName(nullptr, "Load", QString(), "Any (*)"), QString());

    // With no answer queued the dialog still returns at once with an empty result, and its prompt
    // is recorded as unanswered.
    EXPECT_EQ(QFileDialog::getExistingDirectory(nullptr, "Nothing queued"), QString());
    const auto asked = HostCore::TakeAskedPrompts();
    // Five prompts in order: file, replace question, file, not-found information, and the
    // unanswered folder.
    ASSERT_EQ(asked.size(), 5u);
    EXPECT_EQ(asked[1].prompt.kind, PromptKind::Question);
    EXPECT_NE(asked[1].prompt.message.find(L"already exists"), std::wstring::npos);
    EXPECT_EQ(asked[3].prompt.kind, PromptKind::Information);
    EXPECT_FALSE(asked[4].answered);
}

TEST_F(ModalPromptsTest, TextEntryAndMessageBoxes)
{
    struct
    {
        bool accepted;
        const char* text;
        bool ok;
        QString result;
    } texts[] = {{true, "Bricks", true, "Bricks"}, {true, "", true, ""}, {false, "", false, ""}};
    for (const auto& t : texts) {
        Queue(PromptKind::Text, t.accepted, t.text);
        // ok starts as the opposite of the expected value, so the check proves getText wrote it.
        bool ok = !t.ok;
        EXPECT_EQ(QInputDialog::getText(nullptr, "Select Preset Name", "New Preset Name:", QLineEdit::Normal,
                                        "Preset", &ok),
                  t.result);
        EXPECT_EQ(ok, t.ok);
        // The prompts are taken on each pass, so every pass sees exactly its own one prompt.
        const auto asked = HostCore::TakeAskedPrompts();
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].prompt.message, L"New Preset Name:");
        EXPECT_EQ(asked[0].prompt.initial, L"Preset");
    }

    Queue(PromptKind::Information, true);
    EXPECT_EQ(QMessageBox::information(nullptr, "Vorlane Export Preset", "No presets.", QMessageBox::Ok),
              QMessageBox::Ok);
    // With no Information answer queued the box still closes with Ok, and its prompt is recorded
    // unanswered as asked[1].
    EXPECT_EQ(QMessageBox::information(nullptr, "Unanswered", "Still closes."), QMessageBox::Ok);
    Queue(PromptKind::Question, true);
    Queue(PromptKind::Question, false);
    // Two queued Question answers are used in queue order: the first (accepted) gives Yes, the
    // second (refused) gives No.
    EXPECT_EQ(QMessageBox::question(nullptr, "Q", "Sure?"), QMessageBox::Yes);
    EXPECT_EQ(QMessageBox::question(nullptr, "Q", "Sure?"), QMessageBox::No);
    const auto asked = HostCore::TakeAskedPrompts();
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_EQ(asked[0].prompt.title, L"Vorlane Export Preset");
    EXPECT_EQ(asked[0].prompt.message, L"No presets.");
    EXPECT_FALSE(asked[1].answered);
    EXPECT_EQ(asked[2].prompt.kind, PromptKind::Question);
}

TEST_F(ModalPromptsTest, APluginsDialogTakesTheQueuedDialogAnswer)
{
    // run builds a dialog the way a plug-in would, with a check box named "check", runs it modally
    // and reports the box's state afterwards. The queued dialog answer sets widgets by object
    // name, then accepts or rejects the dialog.
    auto run = [](bool* checked) {
        QDialog dialog;
        dialog.setWindowTitle("Format");
        auto* check = new QCheckBox(&dialog);
        check->setObjectName("check");
        (new QVBoxLayout(&dialog))->addWidget(check);
        const int result = dialog.exec();
        *checked = check->isChecked();
        return result;
    };
    bool checked = false;
    // The answer sets the widget named "check" to 1 and accepts, so the box ends up ticked and
    // exec returns Accepted.
    HostQt::QueueDialogAnswer({{{"check", "1"}}, true, {}});
    EXPECT_EQ(run(&checked), QDialog::Accepted);
    EXPECT_TRUE(checked);
    HostQt::QueueDialogAnswer({{{"check", "1"}}, false, {}});
    EXPECT_EQ(run(&checked), QDialog::Rejected);
    // No widget is named "nothing", so the dialog is rejected even though the answer asked to
    // accept it, and the problem text starts with that name.
    HostQt::QueueDialogAnswer({{{"nothing", "1"}}, true, {}});
    EXPECT_EQ(run(&checked), QDialog::Rejected) << "an answer that cannot be given rejects";
    EXPECT_EQ(run(&checked), QDialog::Rejected) << "none queued";

    // Every exec is recorded, including the one that failed and the one with nothing queued, which
    // is why there are four.
    const auto answered = HostQt::TakeAnsweredDialogs();
    ASSERT_EQ(answered.size(), 4u);
    EXPECT_EQ(answered[0].title, "Format");
    EXPECT_TRUE(answered[1].answered);
    EXPECT_FALSE(answered[2].answered);
    EXPECT_TRUE(answered[2].problem.startsWith("nothing: ")) << answered[2].problem.toStdString();
    EXPECT_EQ(answered[3].problem, "none queued");
}
} // namespace
