#pragma once
// Who runs script files for the SDK (filein_script_ex): the host application, which installs its runner.
// Main thread only.
#include <functional>
#include <string>

namespace HostCore {
// Runs the script file at a Linux path; false, with why in error, when it could not be read or a command
// of it failed.
using ScriptRunner = std::function<bool(const std::string& path, std::string& error)>;
// An empty runner removes it: then no script runs.
void SetScriptRunner(ScriptRunner runner);
} // namespace HostCore
