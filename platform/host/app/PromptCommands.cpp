// The answers to the host's modal prompts (see <hostcore/Prompts.h>): a script queues them before the
// command that asks, and every command reports the prompts it asked.
#include "HostApplication.h"
#include "ValueText.h"

#include <hostcore/Prompts.h>
#include <win32/Paths.h>

namespace HostApp {
namespace {
using HostCore::PromptKind;

// Builds the answer for the kind named in the first argument and queues it. A file or folder value
// goes through FileNameText, so a Linux path starting with '/' becomes a Windows path. A missing
// value queues a cancel (accepted false) for file, folder and text.
bool Answer(HostApplication& app, const Arguments& a)
{
    const std::string& kind = a[0];
    const bool given = a.size() > 1;
    HostCore::PromptAnswer answer;
    PromptKind promptKind;
    if (kind == "file" || kind == "folder") {
        promptKind = kind == "file" ? PromptKind::File : PromptKind::Folder;
        answer = {given, given ? FileNameText(a[1]) : std::wstring()};
    } else if (kind == "text") {
        promptKind = PromptKind::Text;
        answer = {given, given ? Win32::WideFromUtf8(a[1]) : std::wstring()};
    } else if (kind == "information" && !given) {
        promptKind = PromptKind::Information;
        answer = {true, {}};
    } else if (kind == "question" && given && (a[1] == "yes" || a[1] == "no")) {
        promptKind = PromptKind::Question;
        answer = {a[1] == "yes", {}};
    } else {
        return app.Fail("not an answer: answer file|folder|text [VALUE], answer information, "
                        "answer question yes|no");
    }
    // The echo shows the given word for question, ok for information, and otherwise the quoted
    // value or cancel; it is written before answer is moved into the queue.
    app.Out() << "queued for the next " << HostCore::PromptKindName(promptKind) << " prompt: "
              << (kind == "question"      ? a[1]
                  : kind == "information" ? std::string("ok")
                  : answer.accepted       ? "\"" + Win32::Utf8FromWide(answer.value) + "\""
                                          : std::string("cancel"))
              << "\n";
    HostCore::QueueAnswer(promptKind, std::move(answer));
    return true;
}
} // namespace

bool ReportPrompts(HostApplication& app)
{
    bool ok = true;
    // Each prompt asked since the last report is printed with its answer. An unanswered prompt
    // fails the command, but the remaining prompts are still printed, and ok never goes back to
    // true once one lacked an answer.
    for (const HostCore::AskedPrompt& asked : HostCore::TakeAskedPrompts()) {
        const HostCore::Prompt& p = asked.prompt;
        app.Out() << "prompt " << HostCore::PromptKindName(p.kind) << (p.save ? " (save)" : "") << " \""
                  << Win32::Utf8FromWide(p.title) << "\"";
        if (!p.message.empty())
            app.Out() << " \"" << Win32::Utf8FromWide(p.message) << "\"";
        for (const HostCore::FileFilter& filter : p.filters)
            app.Out() << " [" << Win32::Utf8FromWide(filter.description) << "]";
        if (!asked.answered) {
            app.Out() << ": cancel\n";
            // HostCore's problem text is shown when there is one, else "none queued".
            ok = app.Fail("the prompt had no answer (" +
                          (asked.problem.empty() ? std::string("none queued") : asked.problem) +
                          "); queue one with the answer command");
            continue;
        }
        app.Out() << ": ";
        if (p.kind == PromptKind::Question)
            app.Out() << (asked.answer.accepted ? "yes" : "no");
        else if (!asked.answer.accepted)
            app.Out() << "cancel";
        else if (p.kind == PromptKind::Information)
            app.Out() << "ok";
        else
            app.Out() << "\"" << Win32::Utf8FromWide(asked.answer.value) << "\"";
        app.Out() << "\n";
    }
    return ok;
}

bool ReportUnusedAnswers(HostApplication& app)
{
    const std::size_t left = HostCore::QueuedAnswers();
    if (left == 0)
        return true;
    // Clearing them keeps leftovers from answering a prompt in a later command.
    HostCore::ClearAnswers();
    return app.Fail(std::to_string(left) + " queued answer(s) were left that no prompt asked for");
}

void AddPromptCommands(CommandTable& table)
{
    table.Add(
        {"answer", "KIND [VALUE]",
         "queue the answer to the next prompt of a kind: file|folder PATH, text TEXT (no value: cancel), "
         "information, question yes|no",
         1, 2, Answer});
}
} // namespace HostApp
