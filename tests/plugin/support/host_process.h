#pragma once
// Runs the host application vorlane-host as a process of its own and collects what it printed.
#include "test_support.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

struct HostRun
{
    int status = -1;       // the exit status, or -1 when the host did not exit normally
    bool outlived = false; // the host was still running at the bound, and was killed
    std::string out;
    std::string err;
};

// workingDir: the folder the host runs in (empty: the test's own). A host that has not exited by the bound
// (zero: none) is killed: a fault that leaves it waiting fails the test instead of holding up the suite.
inline HostRun RunHost(const std::string& executable, const std::vector<std::string>& arguments,
                       const std::string& workingDir = std::string(),
                       const std::vector<std::string>& environment = {},
                       std::chrono::seconds bound = std::chrono::seconds(0))
{
    TempFolder output;
    const std::string outPath = output.File("out"), errPath = output.File("err");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!workingDir.empty())
        posix_spawn_file_actions_addchdir_np(&actions, workingDir.c_str());
    std::vector<char*> argv{const_cast<char*>(executable.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // The host's stderr is to hold only what the host itself reports: Qt warns there when the session has
    // no runtime folder (as on build machines), so the host gets a private one; under the leak checker the
    // summary of the documented suppressions is not printed.
    std::vector<std::string> variables;
    std::string leakOptions = "print_suppressions=0";
    for (char** variable = environ; *variable; ++variable) {
        const std::string_view entry(*variable);
        if (entry.rfind("LSAN_OPTIONS=", 0) == 0)
            leakOptions = std::string(entry.substr(13)) + ":" + leakOptions;
        else
            variables.emplace_back(entry);
    }
    variables.push_back("LSAN_OPTIONS=" + leakOptions);
    variables.insert(variables.end(), environment.begin(), environment.end());
    if (!std::getenv("XDG_RUNTIME_DIR"))
        variables.push_back("XDG_RUNTIME_DIR=" + output.Path());
    std::vector<char*> envp;
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    HostRun run;
    pid_t pid = 0;
    if (posix_spawn(&pid, executable.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) {
        if (bound.count() > 0) {
            const int exited = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
            pollfd wait{exited, POLLIN, 0};
            const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(bound).count();
            if (exited >= 0 && ::poll(&wait, 1, static_cast<int>(milliseconds)) == 0) {
                ::kill(pid, SIGKILL);
                run.outlived = true;
            }
            if (exited >= 0)
                ::close(exited);
        }
        int status = 0;
        if (waitpid(pid, &status, 0) == pid && WIFEXITED(status))
            run.status = WEXITSTATUS(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    run.out = ReadFile(outPath);
    run.err = ReadFile(errPath);
    return run;
}

// The lines of text that hold the given text.
inline std::vector<std::string> LinesHolding(const std::string& text, const std::string& holding)
{
    std::vector<std::string> found;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.find(holding) != std::string::npos)
            found.push_back(line);
    return found;
}
