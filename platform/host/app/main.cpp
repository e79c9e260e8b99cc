// vorlane-host: the stand-in host application, driven from the command line.
#include "HostApplication.h"

#include <hostcore/Host.h>

#include <fstream>
#include <iostream>

namespace {
// Printed to standard error for an unknown option, an option with no value after it, a -D without
// a name, or an unreadable script; each of these ends the run with status 2.
const char* const kUsage =
    R"(usage: vorlane-host [--host-dir DIR] [--plugin FILE]... [-D NAME=VALUE]... [-e COMMAND]... [-f SCRIPT]...
Options run in the order given: -e runs one command, -f (or --script) a file of commands, one per line
(blank lines and lines starting with # are skipped; foreach ... end repeats lines), -D sets a variable
that commands name as ${NAME}; "-e help" lists the commands. The host's start-up ends (and its start-up
notifications go out) before the first command runs. The host folder
(default: the folder of the executable) holds the directories the host hands to plug-ins. Exit status:
0 when every step succeeded, 1 when one failed, 2 for a usage error.
)";
}

int main(int argc, char** argv)
{
    HostApp::HostApplication host(std::cout);
    bool ok = true;
    // Every option takes exactly one value, so each pass consumes two arguments; an option given
    // as the last argument has no value and is a usage error.
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        const bool script = option == "-f" || option == "--script";
        if (i + 1 >= argc ||
            (option != "--host-dir" && option != "--plugin" && option != "-e" && option != "-D" && !script)) {
            std::cerr << kUsage;
            return 2;
        }
        const std::string value = argv[++i];
        if (option == "--host-dir") {
            HostCore::SetHostFolder(value);
        } else if (option == "--plugin") {
            // The call comes before "&& ok", so every later step still runs after a failure, while
            // any single failure makes the exit status 1.
            ok = host.LoadPlugin(value) && ok;
        } else if (option == "-D") {
            const std::size_t equals = value.find('=');
            // A missing "=" or an empty name ("=x") is refused; "NAME=" is accepted and sets an
            // empty value.
            if (equals == std::string::npos || equals == 0) {
                std::cerr << kUsage;
                return 2;
            }
            host.SetVariable(value.substr(0, equals), value.substr(equals + 1));
        } else if (option == "-e") {
            // Start-up finishes before the first command runs, as the usage text promises; main
            // calls this before each command and once more at the end.
            host.FinishStartup();
            ok = host.Execute(HostApp::SplitCommand(value)) && ok;
        } else {
            host.FinishStartup();
            std::ifstream file(value);
            if (!file) {
                std::cerr << "vorlane-host: cannot read " << value << "\n";
                return 2;
            }
            ok = host.RunScript(file) && ok;
        }
    }
    // With no -e or -f, this is where start-up finishes, so its notifications go out before unused
    // answers are reported and the host closes.
    host.FinishStartup();
    ok = HostApp::ReportUnusedAnswers(host) && ok;
    ok = HostApp::ReportUnusedDialogAnswers(host) && ok;
    host.Close();
    return ok ? 0 : 1;
}
