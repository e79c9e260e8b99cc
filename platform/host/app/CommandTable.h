#pragma once
// The host application's commands as a table: each command has a name, the arguments it takes (as help
// shows them), a line of help, how many arguments it accepts and a handler. A handler prints what it did
// to the host's output and answers false when it failed. The groups of commands live in files of their
// own (plug-ins, objects, parameters, calls, scene files, assets, host services, maps) and add themselves
// here.
#include <cstddef>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

class FPValue;

namespace HostApp {
class HostApplication;

using Arguments = std::vector<std::string>;

struct Command
{
    static constexpr std::size_t kAny = std::numeric_limits<std::size_t>::max();

    std::string name;
    std::string arguments;
    std::string help;
    std::size_t minArguments = 0;
    std::size_t maxArguments = 0;
    std::function<bool(HostApplication&, const Arguments&)> run;
};

class CommandTable
{
public:
    // A name given twice is a programming error (std::logic_error).
    void Add(Command command);
    const Command* Find(const std::string& name) const;
    const std::vector<Command>& All() const { return mCommands; }
    // One line per command, in the order added.
    void PrintHelp(std::ostream& out) const;

private:
    std::vector<Command> mCommands;
};

void AddPluginCommands(CommandTable& table);
void AddObjectCommands(CommandTable& table);
void AddParameterCommands(CommandTable& table);
void AddCallCommands(CommandTable& table);
void AddSceneFileCommands(CommandTable& table);
void AddAssetCommands(CommandTable& table);
void AddHostServiceCommands(CommandTable& table);
void AddPanelCommands(CommandTable& table);
void AddMapCommands(CommandTable& table);
void AddMenuCommands(CommandTable& table);
void AddDragAndDropCommands(CommandTable& table);
void AddPromptCommands(CommandTable& table);
void AddRollupCommands(CommandTable& table);
void AddDialogCommands(CommandTable& table);
void AddScriptCommands(CommandTable& table);
void AddScriptFileCommands(CommandTable& table);

// Calls a published function as the call command does (its arguments: the function, then its arguments),
// printing the result; the result stays in result.
bool CallFunction(HostApplication& app, const Arguments& a, FPValue& result);
} // namespace HostApp
