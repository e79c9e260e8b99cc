// The host's prompt service: queued answers by kind and in order, the responder, and prompts that nothing
// answers, which are cancelled at once.
#include <hostcore/Prompts.h>

#include <gtest/gtest.h>

namespace {
using HostCore::PromptKind;

// The queue, the responder and the asked record are shared state, so each test leaves all three
// empty.
class Prompts : public ::testing::Test
{
protected:
    void TearDown() override
    {
        HostCore::ClearAnswers();
        HostCore::SetPromptResponder(nullptr);
        HostCore::TakeAskedPrompts();
    }
    // Builds a prompt with only its kind set and asks it.
    static HostCore::PromptAnswer Ask(PromptKind kind)
    {
        HostCore::Prompt prompt;
        prompt.kind = kind;
        return HostCore::Ask(prompt);
    }
};

TEST_F(Prompts, QueuedAnswersAnswerPromptsOfTheirKindInOrder)
{
    // Answers are tagged with their kind and taken strictly from the head of the queue. A prompt
    // gets the head answer only if the kinds match; otherwise it is cancelled and the head waits.
    HostCore::QueueAnswer(PromptKind::Text, {true, L"My preset"});
    HostCore::QueueAnswer(PromptKind::Question, {false, {}});
    HostCore::QueueAnswer(PromptKind::Folder, {true, L"\\bake"});

    const HostCore::PromptAnswer text = Ask(PromptKind::Text);
    EXPECT_TRUE(text.accepted);
    EXPECT_EQ(text.value, L"My preset");
    // The next answer is for a question: a folder prompt now is cancelled and the answer waits.
    EXPECT_FALSE(Ask(PromptKind::Folder).accepted);
    // The question answer and the folder answer remain.
    EXPECT_EQ(HostCore::QueuedAnswers(), 2u);
    EXPECT_FALSE(Ask(PromptKind::Question).accepted); // "no"
    EXPECT_EQ(Ask(PromptKind::Folder).value, L"\\bake");
    EXPECT_FALSE(Ask(PromptKind::Information).accepted); // nothing queued

    const std::vector<HostCore::AskedPrompt> asked = HostCore::TakeAskedPrompts();
    // Cancelled prompts are recorded too. Only asked[1] carries a reason, naming the kind of the
    // answer at the head of the queue. asked[4] has an empty reason because nothing was queued.
    ASSERT_EQ(asked.size(), 5u);
    EXPECT_TRUE(asked[0].answered);
    EXPECT_FALSE(asked[1].answered);
    EXPECT_EQ(asked[1].problem, "the next queued answer is for a question prompt");
    EXPECT_TRUE(asked[2].answered);
    // A declined answer still counts as answered.
    EXPECT_TRUE(asked[3].answered);
    EXPECT_FALSE(asked[4].answered);
    EXPECT_TRUE(asked[4].problem.empty());
    // Taking the record also empties it.
    EXPECT_TRUE(HostCore::TakeAskedPrompts().empty());
}

TEST_F(Prompts, TheResponderAnswersWhatNoQueuedAnswerDoes)
{
    std::vector<std::wstring> shown;
    // The responder is asked only when no queued answer fits, so it sees the second prompt alone.
    HostCore::SetPromptResponder([&shown](const HostCore::Prompt& prompt) {
        shown.push_back(prompt.title);
        return HostCore::PromptAnswer{true, L"typed"};
    });
    HostCore::QueueAnswer(PromptKind::Text, {true, L"queued"});
    HostCore::Prompt prompt;
    prompt.kind = PromptKind::Text;
    prompt.title = L"Preset name";
    EXPECT_EQ(HostCore::Ask(prompt).value, L"queued");
    EXPECT_EQ(HostCore::Ask(prompt).value, L"typed");
    EXPECT_EQ(shown, std::vector<std::wstring>{L"Preset name"});
    // An answer from the responder is recorded as answered.
    EXPECT_TRUE(HostCore::TakeAskedPrompts()[1].answered);
}

TEST_F(Prompts, FileFiltersReadAsDescriptionAndPatternPairs)
{
    using F = HostCore::FileFilter;
    struct Case
    {
        const wchar_t* text;
        std::vector<F> filters;
    };
    // The text is split on '|' into description and pattern pairs. A trailing '|' is allowed,
    // while a description with an empty or missing pattern is dropped. "No patterns||Any|*.*|"
    // keeps only {Any, *.*}.
    const Case cases[] = {
        {L"Vorlane archives files (*.vrlar)|*.vrlar|Vorlane files (*.xml)|*.xml|",
         {{L"Vorlane archives files (*.vrlar)", L"*.vrlar"}, {L"Vorlane files (*.xml)", L"*.xml"}}},
        {L"Images|*.png;*.jpg", {{L"Images", L"*.png;*.jpg"}}},
        {L"Lonely description|", {}},
        {L"No patterns||Any|*.*|", {{L"Any", L"*.*"}}},
        {L"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HostCore::ParseFileFilters(c.text), c.filters) << std::wstring(c.text).size();
}
} // namespace
