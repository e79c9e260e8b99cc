#include "HostApplication.h"

#include <hostcore/ClassDirectory.h>
#include <hostcore/Host.h>
#include <win32/Paths.h>

#include <climits>
#include <cstdlib>
#include <utility>

namespace HostApp {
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
    mCommands.Add({"help", "", "list the commands", 0, 0, [](HostApplication& app, const Arguments&) {
                       app.Commands().PrintHelp(app.Out());
                       return true;
                   }});
    AddPluginCommands(mCommands);
    AddObjectCommands(mCommands);
    AddParameterCommands(mCommands);
    AddCallCommands(mCommands);
    AddSceneFileCommands(mCommands);
    AddHostServiceCommands(mCommands);
    AddPanelCommands(mCommands);
    AddPromptCommands(mCommands);
    AddRollupCommands(mCommands);
    AddDialogCommands(mCommands);
}

bool HostApplication::Fail(const std::string& message)
{
    mOut << "error: " << message << "\n";
    return false;
}

bool HostApplication::LoadPlugin(const std::string& path)
{
    char resolved[PATH_MAX];
    const std::string absolute = ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
    std::string error;
    auto plugin = PluginModule::Load(Win32::WindowsPathFromLinux(absolute), error);
    if (!plugin)
        return Fail(error);
    mOut << "loaded plug-in " << absolute << " version=" << Hex(plugin->Version()) << "\n";
    mPlugins.push_back(std::move(plugin));
    bool ok = true;
    for (ClassDesc* desc : mPlugins.back()->Classes())
        if (desc->SuperClassID() == GUP_CLASS_ID)
            ok = CreateUtility(desc) && ok;
    return ok;
}

bool HostApplication::CreateUtility(ClassDesc* desc)
{
    auto* utility = static_cast<GUP*>(desc->Create(FALSE));
    const std::string name = Win32::Utf8FromWide(desc->ClassName() ? desc->ClassName() : L"");
    if (!utility) {
        mOut << "utility " << name << " was not created\n";
        return true; // the class offers no object yet: nothing failed in the host
    }
    if (utility->Start() != GUPRESULT_KEEP) {
        utility->DeleteThis();
        mOut << "utility " << name << " declined to stay\n";
        return true;
    }
    mUtilities.push_back(utility);
    mOut << "utility " << name << " started\n";
    return true;
}

std::vector<ClassDesc*> HostApplication::Classes() const
{
    return HostCore::Classes();
}

std::wstring HostApplication::DefaultObjectName(ClassDesc* desc)
{
    const SClass_ID superClass = desc->SuperClassID();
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

bool HostApplication::Execute(const Arguments& words)
{
    if (words.empty())
        return true;
    const Command* command = mCommands.Find(words[0]);
    const std::size_t count = words.size() - 1;
    if (!command || count < command->minArguments || count > command->maxArguments)
        return Fail("unknown command or wrong arguments: " + words[0] + " (see help)");
    const bool ok = command->run(*this, Arguments(words.begin() + 1, words.end()));
    const bool prompts = ReportPrompts(*this);
    return ReportDialogs(*this) && prompts && ok;
}

bool HostApplication::RunScript(std::istream& script)
{
    bool ok = true;
    for (std::string line; std::getline(script, line);) {
        const Arguments words = SplitCommand(line);
        if (!words.empty() && words[0][0] != '#')
            ok = Execute(words) && ok;
    }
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
    mUi->Qt().CloseWindows();
    for (auto& plugin : mPlugins)
        plugin->Shutdown();
    HostCore::RunMainThreadTasks();
    HostCore::DiscardMainThreadTasks();
    mUi.reset();
    while (!mPlugins.empty())
        mPlugins.pop_back();
}
} // namespace HostApp
