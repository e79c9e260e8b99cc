#pragma once
// The host's modal prompts: choosing a file to open or save, choosing a folder, entering a name, an
// information box and a yes-or-no question. Every modal prompt the host shows goes through Ask, so that
// tests and scripts answer them and none waits on a real modal dialog.
//
// Ask takes the first queued answer when it is of the prompt's kind. Without a queued answer the responder
// answers, when one is installed (an interactive form the host's Qt library may offer on a display);
// otherwise the prompt is cancelled and counts as unanswered. A queued answer of another kind also cancels
// the prompt; it stays queued and the mismatch is noted with the prompt. Every prompt is recorded with
// its answer until taken. Main thread only.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace HostCore {
enum class PromptKind {
    File,        // a file to open (or, with Prompt::save, to save)
    Folder,      // a folder
    Text,        // a name or other line of text
    Information, // a message with an OK button
    Question,    // a yes-or-no question
};

// One filter of a file prompt: what the user reads, and the patterns it lets through ("*.vrlar", or
// several joined by ";").
struct FileFilter
{
    std::wstring description;
    std::wstring patterns;

    friend bool operator==(const FileFilter& a, const FileFilter& b)
    {
        return a.description == b.description && a.patterns == b.patterns;
    }
};

// A file dialog's filter text in the Windows form "description|patterns|description|patterns|", as
// pairs; a description without patterns after it is dropped.
std::vector<FileFilter> ParseFileFilters(std::wstring_view text);

struct Prompt
{
    PromptKind kind = PromptKind::Information;
    std::wstring title;   // the window's title (a file dialog's caption)
    std::wstring message; // the box's text, or the label of a text entry
    std::wstring initial; // the file, folder or text the prompt starts with
    std::vector<FileFilter> filters;
    bool save = false; // a file prompt that saves
};

struct PromptAnswer
{
    // Open, Save, OK or Yes; false for Cancel or No.
    bool accepted = false;
    // The file or folder chosen (a host path, Windows-style) or the text entered.
    std::wstring value;
};

// Shows the prompt and answers what the user chose (see above).
PromptAnswer Ask(const Prompt& prompt);

// Queues the answer for the next prompt of that kind.
void QueueAnswer(PromptKind kind, PromptAnswer answer);
std::size_t QueuedAnswers();
// Drops the queued answers.
void ClearAnswers();

// The interactive side: shows a prompt and answers what the user chose. Null removes it.
using PromptResponder = std::function<PromptAnswer(const Prompt&)>;
void SetPromptResponder(PromptResponder responder);

struct AskedPrompt
{
    Prompt prompt;
    PromptAnswer answer;
    // Whether a queued answer or the responder answered it (false: it was cancelled for want of one).
    bool answered = false;
    // Why a queued answer did not answer it, or empty.
    std::string problem;
};
// The prompts asked since the last call, oldest first; they are forgotten.
std::vector<AskedPrompt> TakeAskedPrompts();

// "file", "folder", "text", "information", "question".
const char* PromptKindName(PromptKind kind);
} // namespace HostCore
