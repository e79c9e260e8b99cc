/*
 * Holds commands in the order added and finds them by a linear search on name; Add uses Find to
 * refuse a duplicate name before it stores the command.
 */
#include "CommandTable.h"

#include <algorithm>
#include <stdexcept>

namespace HostApp {
void CommandTable::Add(Command command)
{
    if (Find(command.name))
        throw std::logic_error("the command " + command.name + " is defined twice");
    mCommands.push_back(std::move(command));
}

const Command* CommandTable::Find(const std::string& name) const
{
    auto found =
        std::find_if(mCommands.begin(), mCommands.end(), [&](const Command& c) { return c.name == name; });
    return found == mCommands.end() ? nullptr : &*found;
}

void CommandTable::PrintHelp(std::ostream& out) const
{
    std::size_t width = 0;
    for (const Command& c : mCommands)
        width = std::max(width, c.name.size() + 1 + c.arguments.size());
    out << "commands:\n";
    for (const Command& c : mCommands) {
        std::string usage = c.name + (c.arguments.empty() ? "" : " " + c.arguments);
        usage.resize(width, ' ');
        out << "  " << usage << "  " << c.help << "\n";
    }
}
} // namespace HostApp
