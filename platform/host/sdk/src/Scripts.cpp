/*
 * Implements the SDK call that runs a script file through a runner the host installs. Each call
 * converts the Windows path to a Linux one and counts its nesting depth. It reports failure as
 * FALSE, with the reason copied into the caller's buffer.
 */
#include <hostcore/Scripts.h>
#include <hostsdk/MaxScript.h>
#include <win32/Paths.h>

#include <algorithm>
#include <cwchar>

namespace {
// A script may run a script (an action, a drop), but not without end.
constexpr int kMaxDepth = 16;

HostCore::ScriptRunner& Runner()
{
    // The runner starts empty until SetScriptRunner installs one.
    static HostCore::ScriptRunner runner;
    return runner;
}

// The number of filein_script_ex calls now running, one inside another.
int gDepth = 0;

BOOL Fail(MCHAR* errorMessage, const std::string& why)
{
    if (errorMessage) {
        const std::wstring text = Win32::WideFromUtf8(why);
        // The reason is cut to FILEIN_ERROR_MESSAGE_SIZE - 1 characters so the terminator always
        // fits.
        const std::size_t length = std::min<std::size_t>(text.size(), FILEIN_ERROR_MESSAGE_SIZE - 1);
        std::wmemcpy(errorMessage, text.data(), length);
        errorMessage[length] = L'\0';
    }
    return FALSE;
}
} // namespace

namespace HostCore {
void SetScriptRunner(ScriptRunner runner)
{
    Runner() = std::move(runner);
}
} // namespace HostCore

BOOL filein_script_ex(const MCHAR* fileName, MCHAR* errorMessage)
{
    // Cleared first, so a successful run leaves an empty message.
    if (errorMessage)
        errorMessage[0] = L'\0';
    if (!fileName || !*fileName)
        return Fail(errorMessage, "no script file named");
    if (!Runner())
        return Fail(errorMessage, "the host runs no scripts");
    // With 16 calls running, the 17th fails.
    if (gDepth >= kMaxDepth)
        return Fail(errorMessage, "scripts nested too deep");
    struct Nesting
    {
        // The counter goes back down on every exit, including an exception from the runner.
        Nesting() { ++gDepth; }
        ~Nesting() { --gDepth; }
    } nesting;
    std::string error;
    const HostCore::ScriptRunner runner = Runner(); // the script may replace the runner meanwhile
    const bool ran = runner(Win32::LinuxPathFromWindows(fileName), error);
    return ran ? TRUE : Fail(errorMessage, error);
}
