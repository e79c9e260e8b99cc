#pragma once
// The host application: loads plug-in modules, creates and starts their global utility plug-ins, runs
// commands (script calls, object creation, scene save and load, notifications, main-thread tasks) and
// closes in the host's order. Main thread only. Every command prints what it did to the output stream.
#include "PluginModule.h"

#include <hostsdk/Animatable.h>
#include <hostsdk/GUP.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace HostApp {
class HostApplication
{
public:
    explicit HostApplication(std::ostream& out) : mOut(out) {}
    HostApplication(const HostApplication&) = delete;
    HostApplication& operator=(const HostApplication&) = delete;
    ~HostApplication() { Close(); }

    // Loads a plug-in module (a Linux path) and creates and starts its global utility plug-ins.
    bool LoadPlugin(const std::string& path);

    // One command, as words; false when it failed. "help" lists the commands.
    bool Execute(const std::vector<std::string>& words);

    // Deletes the created objects, stops the utility plug-ins, shuts the modules down, runs the
    // main-thread tasks still queued (as the host's message loop does while it closes), discards what
    // they queued in turn, and unloads the modules. Once.
    void Close();

    std::vector<ClassDesc*> Classes() const;

private:
    bool CallFunction(const std::string& target, const std::vector<std::string>& arguments);
    bool Create(const std::string& className);
    void CreateUtility(ClassDesc* desc);
    void ListClasses();
    void ListInterfaces();
    void ListPlugins();
    void DeleteObjects();

    std::ostream& mOut;
    std::vector<std::unique_ptr<PluginModule>> mPlugins;
    std::vector<GUP*> mUtilities;
    std::vector<Animatable*> mObjects;
    bool mClosed = false;
};

// A command line split into words; double quotes group words with blanks.
std::vector<std::string> SplitCommand(const std::string& line);
} // namespace HostApp
