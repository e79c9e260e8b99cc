#pragma once
// The host application: loads plug-in modules, creates and starts their global utility plug-ins, keeps the
// scene of named objects, runs the commands of its command table (see CommandTable.h) and closes in the
// host's order. Main thread only. Every command prints what it did to the output stream, followed by what
// was printed to the script listener meanwhile.
#include "CommandTable.h"
#include "HostUi.h"
#include "PluginModule.h"

#include <hostcore/Scene.h>
#include <hostsdk/GUP.h>

#include <chrono>
#include <istream>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace HostApp {
class HostApplication
{
public:
    // Runs the SDK's script files (filein_script_ex) as scripts of its commands.
    explicit HostApplication(std::ostream& out);
    HostApplication(const HostApplication&) = delete;
    HostApplication& operator=(const HostApplication&) = delete;
    ~HostApplication();

    // Ends the start-up: broadcasts the notifications the host sends once it has started and loaded its
    // menus (245, then 239). Once; the plug-ins loaded so far hear them.
    void FinishStartup();

    // Loads a plug-in module (a Linux path), lists its classes with the host and creates and starts its
    // global utility plug-ins.
    bool LoadPlugin(const std::string& path);

    // One command, as words; false when it failed. Variables in the words are expanded first.
    bool Execute(const Arguments& words);
    // A script: one command per line; blank lines and lines whose first word starts with # are skipped.
    // "foreach NAME [OBJECT.]INTERFACE.FUNCTION [ARG...]" calls a function that answers a table of texts
    // and runs the lines up to the matching "end" once per text, with ${NAME} standing for it. Every
    // command runs; false when one failed.
    bool RunScript(std::istream& script);
    // A script file at a Linux path; false, with why, when it cannot be read or a command failed.
    bool RunScriptFile(const std::string& path, std::string& error);

    // Script variables: "${NAME}" in a command's words stands for the value (names of letters, digits and
    // "_"). They come from the command line (-D NAME=VALUE) and from foreach.
    void SetVariable(const std::string& name, const std::string& value);
    // Replaces every variable in word; false, with the name in unknown, when one is not set.
    bool ExpandVariables(std::string& word, std::string& unknown) const;

    // Closes the panels, lets the scene's objects go, stops the utility plug-ins, deletes every top-level
    // widget left, shuts the modules down, runs the main-thread tasks still queued (as the host's message
    // loop does while it closes), discards what they queued in turn, ends the Qt application and unloads
    // the modules. Once.
    void Close();

    std::ostream& Out() { return mOut; }
    HostUi& Ui() { return *mUi; }
    HostCore::Scene& Scene() { return mScene; }
    const CommandTable& Commands() const { return mCommands; }
    const std::vector<std::unique_ptr<PluginModule>>& Plugins() const { return mPlugins; }
    // The windows the host opened, in order; destroyed when it closes.
    std::vector<HWND>& OpenWindows() { return mWindows; }
    // The classes the host can create: its built-in ones and the loaded plug-ins'.
    std::vector<ClassDesc*> Classes() const;

    // Creates and starts a global utility plug-in of that class; it may make none or decline to stay.
    void CreateUtility(ClassDesc* desc);
    // A name for a new object of that class that no object has: "Map #3" for texture maps, "Material #3"
    // for materials, "<class name> #3" for others.
    std::wstring DefaultObjectName(ClassDesc* desc);
    // Prints "error: <message>" and answers false.
    bool Fail(const std::string& message);
    // Prints what was printed to the script listener since the last time, one "listener: " line per line.
    // Every command and plug-in load ends with it.
    void ShowListener();

private:
    // Runs lines [first, last) of a script.
    bool RunLines(const std::vector<std::string>& lines, std::size_t first, std::size_t last);
    bool RunForEach(const Arguments& header, const std::vector<std::string>& lines, std::size_t first,
                    std::size_t last);

    std::ostream& mOut;
    // First: the Qt application exists before any module is loaded, and goes after they are shut down.
    std::unique_ptr<HostUi> mUi;
    CommandTable mCommands;
    std::vector<std::unique_ptr<PluginModule>> mPlugins;
    std::vector<GUP*> mUtilities;
    HostCore::Scene mScene;
    std::vector<HWND> mWindows;
    std::map<std::string, std::string> mVariables;
    int mObjectsNamed = 0;
    bool mStarted = false;
    bool mClosed = false;
};

// A command line split into words; double quotes group words with blanks.
Arguments SplitCommand(const std::string& line);

// Prints the prompts the host asked since the last report and their answers; false, with an error for
// each, when one had no answer (see PromptCommands.cpp).
bool ReportPrompts(HostApplication& app);
// Drops the answers still queued once the commands have run; false, with an error, when there were any
// (a script whose answers and prompts do not match).
bool ReportUnusedAnswers(HostApplication& app);
// The same for the answers to plug-ins' own modal dialogs (see DialogCommands.cpp).
bool ReportDialogs(HostApplication& app);
bool ReportUnusedDialogAnswers(HostApplication& app);

// How long the host must stay idle before a wait ends (see HostCore::RunMainThreadTasksUntilIdle).
inline constexpr std::chrono::milliseconds kQuiet(50);
// The bound of a wait: the number of seconds at a[at], or 30 when it is not given; false, with an error,
// when it is no number of seconds (see HostServiceCommands.cpp).
bool WaitBound(HostApplication& app, const Arguments& a, std::size_t at, std::chrono::milliseconds& timeout);
} // namespace HostApp
