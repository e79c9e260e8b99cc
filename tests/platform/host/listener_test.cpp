// The script listener: what plug-ins print reaches it as printed, formats follow Windows' wide printf, and
// printing from several threads loses nothing.
#include <hostcore/Listener.h>
#include <hostsdk/Listener.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <thread>
#include <vector>

namespace {
class ListenerTest : public ::testing::Test
{
protected:
    // Drains text left by earlier tests so each test sees only its own output; TearDown stops the
    // echo before the test's stream goes out of scope.
    void SetUp() override { HostCore::TakeListenerText(); }
    void TearDown() override { HostCore::EchoListenerTo(nullptr); }
};

TEST_F(ListenerTest, TextArrivesAsPrintedWithoutLineEndsAdded)
{
    // Neither mputs nor the edit stream's puts adds a line end, and mputs with null writes
    // nothing.
    mputs(L"Mismatch Type - Expected ParamType::TYPE_FLOAT");
    the_listener->edit_stream->puts(L" and more");
    mputs(nullptr);
    EXPECT_EQ(HostCore::ListenerText(), L"Mismatch Type - Expected ParamType::TYPE_FLOAT and more");
    // TakeListenerText returns the same text that ListenerText shows and then empties it.
    EXPECT_EQ(HostCore::TakeListenerText(), L"Mismatch Type - Expected ParamType::TYPE_FLOAT and more");
    EXPECT_EQ(HostCore::ListenerText(), L"");
}

TEST_F(ListenerTest, FormatsReadTextAsWindowsWidePrintfDoes)
{
    std::ostringstream echo;
    HostCore::EchoListenerTo(&echo);
    // Under Windows rules %s, %ls and %c take wide arguments and %hs a narrow one; the result is
    // the count of wide characters written, 28 here.
    EXPECT_EQ(mprintf(L"%s=%d %hs %c%% %5.2f|%-3ls|", L"caf\u00e9", 42, "narrow", L'x', 1.5, L"w"), 28);
    EXPECT_EQ(HostCore::TakeListenerText(), L"caf\u00e9=42 narrow x%  1.50|w  |");
    // The echo receives the same text as UTF-8, so the accented e becomes two bytes.
    EXPECT_EQ(echo.str(), "caf\xC3\xA9=42 narrow x%  1.50|w  |");

    const std::wstring longText(5000, L'a');
    // 5000 characters plus the newline come back whole, so the output is not cut at a small fixed
    // buffer.
    EXPECT_EQ(mprintf(L"%s\n", longText.c_str()), 5001);
    EXPECT_EQ(HostCore::TakeListenerText(), longText + L"\n");
    // A null format writes nothing and returns -1.
    EXPECT_EQ(mprintf(nullptr), -1);
}

TEST_F(ListenerTest, LinesPrintedFromSeveralThreadsAreAllThere)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 100; ++i)
                mprintf(L"%d\n", i);
        });
    for (std::thread& thread : threads)
        thread.join();
    const std::wstring text = HostCore::TakeListenerText();
    // 4 threads each print 100 lines, so 400 newlines show no line was lost.
    EXPECT_EQ(std::count(text.begin(), text.end(), L'\n'), 400);
}
} // namespace
