#pragma once
// The host application: loads plug-in modules, creates and starts their global utility plug-ins, keeps the
// scene of named objects, runs the commands of its command table (see CommandTable.h) and closes in the
// host's order. Main thread only. Every command prints what it did to the output stream.
#include "CommandTable.h"
#include "HostUi.h"
#include "PluginModule.h"

#include <hostcore/Scene.h>
#include <hostsdk/GUP.h>

#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace HostApp {
class HostApplication
{
public:
    explicit HostApplication(std::ostream& out);
    HostApplication(const HostApplication&) = delete;
    HostApplication& operator=(const HostApplication&) = delete;
    ~HostApplication() { Close(); }

    // Loads a plug-in module (a Linux path), lists its classes with the host and creates and starts its
    // global utility plug-ins.
    bool LoadPlugin(const std::string& path);

    // One command, as words; false when it failed.
    bool Execute(const Arguments& words);
    // A script: one command per line; blank lines and lines whose first word starts with # are skipped.
    // Every command runs; false when one failed.
    bool RunScript(std::istream& script);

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
    // The classes the host can create: its built-in ones and the loaded plug-ins'.
    std::vector<ClassDesc*> Classes() const;

    // Creates and starts a global utility plug-in of that class.
    bool CreateUtility(ClassDesc* desc);
    // A name for a new object of that class that no object has: "Map #3" for texture maps, "Material #3"
    // for materials, "<class name> #3" for others.
    std::wstring DefaultObjectName(ClassDesc* desc);
    // Prints "error: <message>" and answers false.
    bool Fail(const std::string& message);

private:
    std::ostream& mOut;
    // First: the Qt application exists before any module is loaded, and goes after they are shut down.
    std::unique_ptr<HostUi> mUi;
    CommandTable mCommands;
    std::vector<std::unique_ptr<PluginModule>> mPlugins;
    std::vector<GUP*> mUtilities;
    HostCore::Scene mScene;
    int mObjectsNamed = 0;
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
} // namespace HostApp
