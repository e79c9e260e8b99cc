// The host application's commands on an object's open Win32 rollup and its answers to prompts: a script
// queues the file the file button's dialog gets, clicks and chooses as a user would, and reads the controls.
#include "../rollup_fixture.h"
#include "HostApplication.h"

#include <hostcore/Prompts.h>

#include <gtest/gtest.h>

#include <sstream>

namespace {
// Every test gets a fresh host application that writes to mOut, an object named obj in its scene,
// and obj's rollup opened through an auto param map.
class RollupCommands : public ::testing::Test, public RollupFixture
{
protected:
    void SetUp() override
    {
        // The owner must be in the scene under the name obj, because every command below finds its
        // object by that name.
        mOwner = NewOwner();
        ASSERT_TRUE(mApp.Scene().Add(L"obj", mOwner));
        mMap = HostCore::CreateAutoParamMap(*BlockOf(mOwner));
        ASSERT_NE(mMap, nullptr);
        // The items go in as Beta, Alpha, 2, but the controls listing shows them as "2", "Alpha",
        // "Beta". The #N indices the tests use count in that listed order, so Beta is #2.
        HWND combo = GetDlgItem(mMap->GetHWnd(), 201);
        for (const wchar_t* item : {L"Beta", L"Alpha", L"2"})
            SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    }
    // Runs after each test, so an answer that one test queued and no prompt took does not reach
    // the next test.
    void TearDown() override { HostCore::ClearAnswers(); }
    // The stream is emptied first, so Output() holds only this command's text. The result is
    // whatever Execute reports for the split words.
    bool Run(const std::string& line)
    {
        mOut.str("");
        return mApp.Execute(HostApp::SplitCommand(line));
    }
    std::string Output() const { return mOut.str(); }

    // mOut is declared before mApp because mApp is built holding mOut. Members are built in
    // declaration order, so swapping the two would hand mApp a stream that does not exist yet.
    std::ostringstream mOut;
    HostApp::HostApplication mApp{mOut};
    TestNode* mOwner = nullptr;
    IParamMap2* mMap = nullptr;
};

TEST_F(RollupCommands, ScriptAnswersTheFileButtonsDialog)
{
    // The echo shows the forward-slash path already turned into the backslash form that the dialog
    // hands back.
    ASSERT_TRUE(Run("answer file /data/bricks.vrlar"));
    EXPECT_EQ(Output(), "queued for the next file prompt: \"\\data\\bricks.vrlar\"\n");
    // Clicking button 101 opens the file prompt. The prompt takes the queued answer, and the
    // answer ends up in the block's kFileParam.
    ASSERT_TRUE(Run("click obj 101"));
    EXPECT_EQ(
        Output(),
        "clicked 101 \"Go\" of obj\n"
        "prompt file \"Browse for files\" [Packages (*.vrlar)] [All files]: \"\\data\\bricks.vrlar\"\n");
    EXPECT_STREQ(BlockOf(mOwner)->GetStr(kFileParam), L"\\data\\bricks.vrlar");

    // "answer file" with no value queues a cancel. The click still succeeds, but it reports cancel
    // and leaves the parameter alone.
    ASSERT_TRUE(Run("answer file"));
    EXPECT_TRUE(Run("click obj 101"));
    EXPECT_NE(Output().find("[All files]: cancel\n"), std::string::npos) << Output();

    // A prompt that nothing answers is cancelled at once, and the command fails.
    EXPECT_FALSE(Run("click obj 101"));
    EXPECT_NE(Output().find("error: the prompt had no answer (none queued)"), std::string::npos) << Output();
    EXPECT_STREQ(BlockOf(mOwner)->GetStr(kFileParam), L"\\data\\bricks.vrlar");

    // An answer that no prompt took, once the commands have run: the script and its prompts do not match.
    ASSERT_TRUE(Run("answer question yes"));
    // ReportUnusedAnswers is called directly, not through Run, so the stream is emptied by hand.
    mOut.str("");
    // The first report fails and also discards the leftover answer, which is why the second report
    // succeeds.
    EXPECT_FALSE(HostApp::ReportUnusedAnswers(mApp));
    EXPECT_EQ(Output(), "error: 1 queued answer(s) were left that no prompt asked for\n");
    EXPECT_TRUE(HostApp::ReportUnusedAnswers(mApp));
}

TEST_F(RollupCommands, ChooseAndListAsTheUserSeesThem)
{
    // A choice may name the item's text or "#index". A bare "2" matches the item whose text is "2"
    // (#0), not index 2.
    ASSERT_TRUE(Run("choose obj 201 Beta"));
    EXPECT_EQ(Output(), "chose \"Beta\" (#2) in 201 of obj\n");
    ASSERT_TRUE(Run("choose obj 201 #1"));
    EXPECT_EQ(Output(), "chose \"Alpha\" (#1) in 201 of obj\n");
    ASSERT_TRUE(Run("choose obj 201 2"));
    EXPECT_EQ(Output(), "chose \"2\" (#0) in 201 of obj\n");

    // Each control prints as its id, window class and text, followed by its state or its combo
    // items. The Static's inner quotes are printed unescaped.
    ASSERT_TRUE(Run("controls obj"));
    EXPECT_EQ(Output(), "rollup \"Test Rollup\"\n"
                        "  103 Static \"Say \"hi\"\"\n"
                        "  101 Button \"Go\"\n"
                        "  102 Button \"OK\" disabled\n"
                        "  201 ComboBox \"2\" items=[\"2\", \"Alpha\", \"Beta\"] selected=#0\n"
                        "  202 ComboBox \"\" items=[] selected=none\n");
}

TEST_F(RollupCommands, WhatAUserCannotDoFails)
{
    struct Case
    {
        const char* line;
        const char* error;
    };
    // Each line pairs a command with the exact error text it must print.
    const Case cases[] = {
        {"click obj 102", "error: control 102 of obj is disabled\n"},
        {"click obj 201", "error: control 201 of obj is a ComboBox\n"},
        {"choose obj 201 Gamma", "error: control 201 of obj lists no item Gamma\n"},
        {"choose obj 201 #3", "error: control 201 of obj lists no item #3\n"},
        {"click obj 999", "error: obj has no control 999 in its rollups\n"},
        {"click nobody 101", "error: no object named nobody\n"},
        {"answer question maybe", "error: not an answer: answer file|folder|text [VALUE], answer "
                                  "information, answer question yes|no\n"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(Run(c.line)) << c.line;
        EXPECT_EQ(Output(), c.error) << c.line;
    }
    // Once the param map is destroyed, obj no longer has an open rollup, so controls fails.
    HostCore::DestroyParamMap(mMap);
    EXPECT_FALSE(Run("controls obj"));
    EXPECT_EQ(Output(), "error: obj has no rollup open\n");
}
} // namespace
