// Script files run through the host application's runner, as filein_script_ex runs them for plug-ins.
#include <hostcore/Scripts.h>
#include <hostsdk/MaxScript.h>

#include <gtest/gtest.h>

#include <string>

namespace {
struct RunnerScope
{
    // The runner is set for the scope and an empty one is put back at its end, so the next test
    // starts without it.
    explicit RunnerScope(HostCore::ScriptRunner runner) { HostCore::SetScriptRunner(std::move(runner)); }
    ~RunnerScope() { HostCore::SetScriptRunner({}); }
};

TEST(Scripts, TheRunnerRunsTheFileAndItsErrorComesBackCut)
{
    MCHAR error[FILEIN_ERROR_MESSAGE_SIZE];
    // With no runner set, the call fails and fills the buffer with the host's message.
    EXPECT_FALSE(filein_script_ex(L"\\s\\a.ms", error));
    EXPECT_EQ(std::wstring(error), L"the host runs no scripts");

    std::string ranPath;
    RunnerScope scope([&ranPath](const std::string& path, std::string& why) {
        ranPath = path;
        if (path.find("fails") == std::string::npos)
            return true;
        why = std::string(1000, 'x');
        return false;
    });
    EXPECT_TRUE(filein_script_ex(L"\\s\\ok.ms", error));
    // Backslashes become forward slashes before the runner sees the path.
    EXPECT_EQ(ranPath, "/s/ok.ms");
    EXPECT_EQ(std::wstring(error), L"");

    EXPECT_FALSE(filein_script_ex(L"\\s\\fails.ms", error));
    // The 1000-character reason is cut to the buffer, one place short of its size to leave room
    // for the terminator.
    EXPECT_EQ(std::wstring(error), std::wstring(FILEIN_ERROR_MESSAGE_SIZE - 1, L'x'));
    EXPECT_FALSE(filein_script_ex(L"\\s\\fails.ms", nullptr));
    EXPECT_FALSE(filein_script_ex(nullptr, error));
}

TEST(Scripts, AScriptThatRunsItselfStopsAtTheNestingLimit)
{
    int depth = 0, deepest = 0;
    // Each run calls the same script again. depth tracks the live nesting, and each refusal
    // travels back up as every level reports its inner failure.
    RunnerScope scope([&](const std::string&, std::string& why) {
        deepest = std::max(deepest, ++depth);
        MCHAR inner[FILEIN_ERROR_MESSAGE_SIZE];
        const BOOL ran = filein_script_ex(L"\\s\\self.ms", inner);
        --depth;
        if (!ran)
            why = "inner: nested";
        return ran != FALSE;
    });
    MCHAR error[FILEIN_ERROR_MESSAGE_SIZE];
    EXPECT_FALSE(filein_script_ex(L"\\s\\self.ms", error));
    // Sixteen levels ran; the seventeenth call failed without reaching the runner.
    EXPECT_EQ(deepest, 16);
    EXPECT_EQ(std::wstring(error), L"inner: nested");
}
} // namespace
