/*
 * Answers prompts without a user. A single process-wide state holds a queue of answers tagged by
 * prompt kind, an optional responder function, and a log of every prompt asked. Ask takes the
 * front queued answer when its kind matches, falls back to the responder only when the queue is
 * empty, and logs the outcome either way. Callers queue answers or set a responder, run the code
 * that asks, then collect the log with TakeAskedPrompts.
 */
#include <hostcore/Prompts.h>

#include <deque>
#include <utility>

namespace HostCore {
namespace {
struct Queued
{
    PromptKind kind;
    PromptAnswer answer;
};

struct PromptState
{
    std::deque<Queued> answers;
    PromptResponder responder;
    std::vector<AskedPrompt> asked;
};

PromptState& State()
{
    // A function-local static, so the state is built on first use whatever the order of static
    // initialisation.
    static PromptState state;
    return state;
}
} // namespace

const char* PromptKindName(PromptKind kind)
{
    switch (kind) {
    case PromptKind::File: return "file";
    case PromptKind::Folder: return "folder";
    case PromptKind::Text: return "text";
    case PromptKind::Information: return "information";
    case PromptKind::Question: return "question";
    }
    // Reached only for a value outside the listed kinds.
    return "?";
}

std::vector<FileFilter> ParseFileFilters(std::wstring_view text)
{
    std::vector<std::wstring> fields;
    // Splits on every bar; a trailing bar adds no empty field, because the loop stops once start
    // reaches the end.
    for (std::size_t start = 0; start < text.size();) {
        std::size_t bar = text.find(L'|', start);
        if (bar == std::wstring_view::npos)
            bar = text.size();
        fields.emplace_back(text.substr(start, bar - start));
        start = bar + 1;
    }
    std::vector<FileFilter> filters;
    // Fields pair up as description then pattern: "Text|*.txt|All|" yields one filter, because the
    // second pattern is empty, and an odd last field is ignored.
    for (std::size_t i = 0; i + 1 < fields.size(); i += 2)
        if (!fields[i + 1].empty())
            filters.push_back({fields[i], fields[i + 1]});
    return filters;
}

PromptAnswer Ask(const Prompt& prompt)
{
    PromptState& state = State();
    AskedPrompt asked{prompt, {}, false, {}};
    if (!state.answers.empty()) {
        // A mismatched kind is not consumed: the answer stays queued, the prompt is logged as
        // unanswered with the problem, and the responder is not tried.
        if (state.answers.front().kind == prompt.kind) {
            asked.answer = std::move(state.answers.front().answer);
            asked.answered = true;
            state.answers.pop_front();
        } else {
            asked.problem = std::string("the next queued answer is for a ") +
                            PromptKindName(state.answers.front().kind) + " prompt";
        }
    } else if (state.responder) {
        // The responder may show a form that runs the event loop: it works on a copy of its own.
        PromptResponder responder = state.responder;
        asked.answer = responder(prompt);
        asked.answered = true;
    }
    // Copied before the record is moved into the log, since the moved-from record could no longer
    // supply it.
    const PromptAnswer answer = asked.answer;
    state.asked.push_back(std::move(asked));
    return answer;
}

void QueueAnswer(PromptKind kind, PromptAnswer answer)
{
    State().answers.push_back({kind, std::move(answer)});
}

std::size_t QueuedAnswers()
{
    return State().answers.size();
}

void ClearAnswers()
{
    State().answers.clear();
}

void SetPromptResponder(PromptResponder responder)
{
    State().responder = std::move(responder);
}

std::vector<AskedPrompt> TakeAskedPrompts()
{
    // Hands over the log and leaves it empty, so each call sees only the prompts asked since the
    // previous one.
    return std::exchange(State().asked, {});
}
} // namespace HostCore
