/*
 * Drives the host: the constructor fills the command table and installs this object as the SDK's
 * script runner, LoadPlugin keeps each module and starts its utility plug-ins, and Execute expands
 * variables, checks argument counts, runs a handler and then prints listener text, prompts and
 * dialogs. RunScript reads all lines up front so RunLines can find foreach blocks, and RunForEach
 * runs a range again per item with the loop variable set and then restored. Close tears everything
 * down once in a fixed order; the destructor calls it and then removes the script runner, whose
 * lambda holds this.
 */
#include "HostApplication.h"

#include <hostcore/ClassDirectory.h>
#include <hostcore/Host.h>
#include <hostcore/Listener.h>
#include <hostcore/Scripts.h>
#include <hostsdk/CoreInterface.h>
#include <win32/Paths.h>
#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <utility>

namespace HostApp {
// Quotes toggle grouping and are dropped, and a quote alone marks a word, so "" gives an empty
// word; a "b c" d gives a, b c and d. An unclosed quote groups to the end of the line.
Arguments SplitCommand(const std::string& line)
{
    Arguments words;
    std::string word;
    bool quoted = false, inWord = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (!quoted && (c == ' ' || c == '\t' || c == '\r')) {
            if (inWord)
                words.push_back(std::exchange(word, {}));
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words.push_back(word);
    return words;
}

HostApplication::HostApplication(std::ostream& out) : mOut(out), mUi(std::make_unique<HostUi>())
{
    // help is added first, so it heads the help list; the groups follow in the order of these
    // calls.
    mCommands.Add({"help", "", "list the commands", 0, 0, [](HostApplication& app, const Arguments&) {
                       app.Commands().PrintHelp(app.Out());
                       return true;
                   }});
    AddPluginCommands(mCommands);
    AddObjectCommands(mCommands);
    AddParameterCommands(mCommands);
    AddCallCommands(mCommands);
    AddSceneFileCommands(mCommands);
    AddAssetCommands(mCommands);
    AddHostServiceCommands(mCommands);
    AddPanelCommands(mCommands);
    AddMapCommands(mCommands);
    AddPromptCommands(mCommands);
    AddRollupCommands(mCommands);
    AddMenuCommands(mCommands);
    AddDragAndDropCommands(mCommands);
    AddDialogCommands(mCommands);
    AddScriptCommands(mCommands);
    AddScriptFileCommands(mCommands);
    // The lambda captures this, which is why the destructor resets the runner after Close.
    HostCore::SetScriptRunner(
        [this](const std::string& path, std::string& error) { return RunScriptFile(path, error); });
}

HostApplication::~HostApplication()
{
    Close();
    HostCore::SetScriptRunner({});
}

void HostApplication::FinishStartup()
{
    // Guarded so a second call broadcasts nothing.
    if (mStarted)
        return;
    mStarted = true;
    for (int code : {245, 239})
        BroadcastNotification(code);
}

bool HostApplication::Fail(const std::string& message)
{
    mOut << "error: " << message << "\n";
    return false;
}

bool HostApplication::LoadPlugin(const std::string& path)
{
    // realpath resolves the path when it exists; otherwise the path is used as given.
    char resolved[PATH_MAX];
    const std::string absolute = ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
    std::string error;
    auto plugin = PluginModule::Load(Win32::WindowsPathFromLinux(absolute), error);
    if (!plugin)
        return Fail(error);
    mOut << "loaded plug-in " << absolute << " version=" << Hex(plugin->Version()) << "\n";
    ShowListener();
    // Moved into mPlugins first, so back() reaches the module while its classes are walked.
    mPlugins.push_back(std::move(plugin));
    // Only classes of the global-utility superclass are created at load.
    for (ClassDesc* desc : mPlugins.back()->Classes())
        if (desc->SuperClassID() == GUP_CLASS_ID)
            CreateUtility(desc);
    return true;
}

void HostApplication::CreateUtility(ClassDesc* desc)
{
    // A class that makes no object and a utility that declines to stay are both the plug-in's choice.
    auto* utility = static_cast<GUP*>(desc->Create(FALSE));
    const std::string name = Win32::Utf8FromWide(desc->ClassName() ? desc->ClassName() : L"");
    if (!utility) {
        mOut << "utility " << name << " was not created\n";
        return;
    }
    // Any result but GUPRESULT_KEEP deletes the utility at once without Stop; only kept ones enter
    // mUtilities, which Close stops and deletes.
    if (utility->Start() != GUPRESULT_KEEP) {
        utility->DeleteThis();
        mOut << "utility " << name << " declined to stay\n";
        return;
    }
    mUtilities.push_back(utility);
    mOut << "utility " << name << " started\n";
}

std::vector<ClassDesc*> HostApplication::Classes() const
{
    return HostCore::Classes();
}

std::wstring HostApplication::DefaultObjectName(ClassDesc* desc)
{
    const SClass_ID superClass = desc->SuperClassID();
    // The counter is shared by all classes and never reset, and the loop skips names the scene
    // already has: with the counter at 0 and "Map #1" and "Map #2" taken, a new map gets "Map #3".
    const std::wstring stem = superClass == TEXMAP_CLASS_ID     ? L"Map"
                              : superClass == MATERIAL_CLASS_ID ? L"Material"
                              : desc->ClassName()               ? desc->ClassName()
                                                                : L"Object";
    std::wstring name;
    do
        name = stem + L" #" + std::to_wstring(++mObjectsNamed);
    while (mScene.Find(name));
    return name;
}

bool HostApplication::Execute(const Arguments& given)
{
    // An empty list of words counts as success.
    if (given.empty())
        return true;
    Arguments words = given;
    std::string unknown;
    // Every word is expanded, the command name included, before lookup; one unknown variable fails
    // the command without running it.
    for (std::string& word : words)
        if (!ExpandVariables(word, unknown))
            return Fail("no variable named " + unknown);
    const Command* command = mCommands.Find(words[0]);
    const std::size_t count = words.size() - 1;
    // Unknown names and counts outside [min, max] get the same error; kAny as max accepts any
    // count.
    if (!command || count < command->minArguments || count > command->maxArguments)
        return Fail("unknown command or wrong arguments: " + words[0] + " (see help)");
    const bool ok = command->run(*this, Arguments(words.begin() + 1, words.end()));
    // Listener text, prompts and dialogs are reported even when the handler failed; prompts is
    // computed first and ReportDialogs is evaluated before the &&, so both reports always run.
    ShowListener();
    const bool prompts = ReportPrompts(*this);
    return ReportDialogs(*this) && prompts && ok;
}

void HostApplication::SetVariable(const std::string& name, const std::string& value)
{
    mVariables[name] = value;
}

bool HostApplication::ExpandVariables(std::string& word, std::string& unknown) const
{
    auto isNameChar = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    };
    std::string expanded;
    std::size_t at = 0;
    // Scans left to right from at, copying the text between variables: with x=7, "a${x}b" becomes
    // "a7b".
    for (std::size_t open; (open = word.find("${", at)) != std::string::npos;) {
        std::size_t close = open + 2;
        while (close < word.size() && isNameChar(word[close]))
            ++close;
        // "${" with no name, a character outside names or no closing "}" ends expansion: that "${"
        // and everything after it stay literal, later valid variables included.
        if (close == word.size() || word[close] != '}' || close == open + 2)
            break; // not a variable: the rest stays as it is
        const std::string name = word.substr(open + 2, close - open - 2);
        const auto found = mVariables.find(name);
        // An unknown name leaves word untouched, since it is only assigned at the end.
        if (found == mVariables.end()) {
            unknown = name;
            return false;
        }
        expanded += word.substr(at, open - at) + found->second;
        at = close + 1;
    }
    word = expanded + word.substr(at);
    return true;
}

void HostApplication::ShowListener()
{
    const std::string text = Win32::Utf8FromWide(HostCore::TakeListenerText());
    // Splits on newlines; a trailing newline adds no empty line, while blank lines in between
    // print as empty listener lines.
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        mOut << "listener: " << text.substr(start, end - start) << "\n";
        start = end + 1;
    }
}

bool HostApplication::RunScript(std::istream& script)
{
    std::vector<std::string> lines;
    // All lines are read first because foreach must look ahead for its end and run the block
    // again.
    for (std::string line; std::getline(script, line);)
        lines.push_back(line);
    return RunLines(lines, 0, lines.size());
}

bool HostApplication::RunLines(const std::vector<std::string>& lines, std::size_t first, std::size_t last)
{
    bool ok = true;
    for (std::size_t i = first; i < last; ++i) {
        const Arguments words = SplitCommand(lines[i]);
        // A comment is recognised only at the start of the first word; an empty first word from ""
        // is not one.
        if (words.empty() || words[0][0] == '#')
            continue;
        if (words[0] != "foreach") {
            // Execute is called before && ok so a failed command does not stop later ones.
            ok = Execute(words) && ok;
            continue;
        }
        // The block ends at the "end" that matches this foreach.
        std::size_t end = i + 1;
        // A nested foreach raises the depth; only a line that is exactly the single word end
        // lowers it.
        for (int depth = 1; end < last; ++end) {
            const Arguments inner = SplitCommand(lines[end]);
            if (!inner.empty() && inner[0] == "foreach")
                ++depth;
            else if (inner.size() == 1 && inner[0] == "end" && --depth == 0)
                break;
        }
        // Without its end, none of the remaining lines run and the script fails at once.
        if (end == last)
            return Fail("foreach without end: " + lines[i]);
        ok = RunForEach(words, lines, i + 1, end) && ok;
        // Resumes after the end line.
        i = end;
    }
    return ok;
}

bool HostApplication::RunScriptFile(const std::string& path, std::string& error)
{
    std::ifstream file(path);
    if (!file) {
        error = "cannot read " + path;
        return false;
    }
    if (!RunScript(file)) {
        error = "a command of " + path + " failed";
        return false;
    }
    return true;
}

// The header's first word is foreach itself; after expansion the next word is the loop variable
// and the rest is the call.
bool HostApplication::RunForEach(const Arguments& header, const std::vector<std::string>& lines,
                                 std::size_t first, std::size_t last)
{
    Arguments call(header.begin() + 1, header.end());
    std::string unknown;
    for (std::string& word : call)
        if (!ExpandVariables(word, unknown))
            return Fail("no variable named " + unknown);
    if (call.size() < 2)
        return Fail("foreach takes a variable name and a function: foreach NAME [OBJECT.]INTERFACE.FUNCTION");
    const std::string name = call[0];
    call.erase(call.begin());
    FPValue items;
    if (!CallFunction(*this, call, items))
        return false;
    // Only a non-null table of texts is accepted; each entry becomes the variable's value in turn,
    // a null entry an empty string.
    if (TypeKindOf(items.type) != TYPE_TSTR_TAB || !items.tstr_tab)
        return Fail("foreach needs a function that answers a table of texts: " + call[0]);
    // The variable's earlier value is restored afterwards, so an outer loop's or a -D value
    // survives; a variable that did not exist is removed.
    const auto previous = mVariables.find(name);
    const std::optional<std::string> kept =
        previous == mVariables.end() ? std::nullopt : std::optional<std::string>(previous->second);
    bool ok = true;
    for (const MSTR* item : *items.tstr_tab) {
        SetVariable(name, item ? Win32::Utf8FromWide(item->ToStdWString()) : std::string());
        // Every item runs even after a failure.
        ok = RunLines(lines, first, last) && ok;
    }
    if (kept)
        SetVariable(name, *kept);
    else
        mVariables.erase(name);
    return ok;
}

void HostApplication::Close()
{
    if (mClosed)
        return;
    mClosed = true;
    // Every widget a module made goes while its code is there and before it shuts down; the Qt application
    // goes after the tasks that may still use it, before the modules are unloaded.
    mUi->ClosePanels();
    mScene.Clear();
    for (GUP* utility : mUtilities) {
        utility->Stop();
        utility->DeleteThis();
    }
    mUtilities.clear();
    for (HWND window : mWindows)
        DestroyWindow(window);
    mWindows.clear();
    mUi->Qt().CloseWindows();
    for (auto& plugin : mPlugins)
        plugin->Shutdown();
    HostCore::RunMainThreadTasks();
    HostCore::DiscardMainThreadTasks();
    mUi.reset();
    // The modules are released newest first, after the Qt application is gone.
    while (!mPlugins.empty())
        mPlugins.pop_back();
}
} // namespace HostApp
