#include "HostApplication.h"

#include "SceneFile.h"

#include <hostcore/Host.h>
#include <hostsdk/CoreInterface.h>
#include <hostsdk/MaxException.h>
#include <win32/Paths.h>

#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace HostApp {
namespace {
std::string Utf8(const MCHAR* text)
{
    return text ? Win32::Utf8FromWide(text) : std::string();
}

std::string ClassIdText(Class_ID id)
{
    return "(" + Hex(id.PartA()) + ", " + Hex(id.PartB()) + ")";
}

bool ParseInt(const std::string& word, int& value)
{
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    return ec == std::errc() && end == word.data() + word.size();
}

// A script argument of the parameter's type; false when the word is not one.
bool ParseArgument(const std::string& word, ParamType2 type, FPValue& value)
{
    switch (type & ~TYPE_BR) {
    case TYPE_INT: {
        int i = 0;
        if (!ParseInt(word, i))
            return false;
        value.Load(type, i);
        return true;
    }
    case TYPE_BOOL:
        if (word != "true" && word != "false")
            return false;
        value.Load(type, word == "true" ? 1 : 0);
        return true;
    case TYPE_FLOAT: {
        float f = 0;
        const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), f);
        if (ec != std::errc() || end != word.data() + word.size())
            return false;
        value.Load(type, f);
        return true;
    }
    default: return false;
    }
}

std::string ResultText(const FPValue& value, ParamType2 type)
{
    switch (type & ~TYPE_BR) {
    case TYPE_VOID: return "OK";
    case TYPE_INT: return std::to_string(value.i);
    case TYPE_BOOL: return value.i ? "true" : "false";
    case TYPE_FLOAT: {
        char text[32];
        const auto [end, ec] = std::to_chars(text, text + sizeof text, value.f);
        return ec == std::errc() ? std::string(text, end) : std::string("?");
    }
    default: return "(a value of type " + std::to_string(type) + ")";
    }
}

const char* const kHelp = R"(commands:
  plugin PATH                  load a plug-in module
  plugins | classes | interfaces
  call INTERFACE.FUNCTION ARG...  call a function of a core interface
  create CLASSNAME             create an object through its class descriptor
  save PATH | load PATH        write or read a scene file
  notify CODE                  broadcast a notification
  pump                         run the queued main-thread tasks
)";
} // namespace

std::vector<std::string> SplitCommand(const std::string& line)
{
    std::vector<std::string> words;
    std::string word;
    bool quoted = false, inWord = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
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

bool HostApplication::LoadPlugin(const std::string& path)
{
    char resolved[PATH_MAX];
    const std::string absolute = ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
    std::string error;
    auto plugin = PluginModule::Load(Win32::WindowsPathFromLinux(absolute), error);
    if (!plugin) {
        mOut << "error: " << error << "\n";
        return false;
    }
    mOut << "loaded plug-in " << absolute << " version=" << Hex(plugin->Version()) << "\n";
    mPlugins.push_back(std::move(plugin));
    for (ClassDesc* desc : mPlugins.back()->Classes())
        if (desc->SuperClassID() == GUP_CLASS_ID)
            CreateUtility(desc);
    return true;
}

void HostApplication::CreateUtility(ClassDesc* desc)
{
    // A class that makes no object and a utility that declines to stay are both the plug-in's choice.
    auto* utility = static_cast<GUP*>(desc->Create(FALSE));
    if (!utility) {
        mOut << "utility " << Utf8(desc->ClassName()) << " was not created\n";
        return;
    }
    if (utility->Start() != GUPRESULT_KEEP) {
        utility->DeleteThis();
        mOut << "utility " << Utf8(desc->ClassName()) << " declined to stay\n";
        return;
    }
    mUtilities.push_back(utility);
    mOut << "utility " << Utf8(desc->ClassName()) << " started\n";
}

std::vector<ClassDesc*> HostApplication::Classes() const
{
    std::vector<ClassDesc*> all;
    for (const auto& plugin : mPlugins)
        all.insert(all.end(), plugin->Classes().begin(), plugin->Classes().end());
    return all;
}

bool HostApplication::Execute(const std::vector<std::string>& words)
{
    if (words.empty())
        return true;
    const std::string& command = words[0];
    const std::size_t arguments = words.size() - 1;
    std::string error;
    if (command == "help") {
        mOut << kHelp;
        return true;
    } else if (command == "plugin" && arguments == 1) {
        return LoadPlugin(words[1]);
    } else if (command == "plugins" && arguments == 0) {
        ListPlugins();
        return true;
    } else if (command == "classes" && arguments == 0) {
        ListClasses();
        return true;
    } else if (command == "interfaces" && arguments == 0) {
        ListInterfaces();
        return true;
    } else if (command == "call" && arguments >= 1) {
        return CallFunction(words[1], std::vector<std::string>(words.begin() + 2, words.end()));
    } else if (command == "create" && arguments == 1) {
        return Create(words[1]);
    } else if (command == "save" && arguments == 1) {
        if (!SaveScene(words[1], Classes(), error)) {
            mOut << "error: " << error << "\n";
            return false;
        }
        mOut << "saved scene " << words[1] << "\n";
        return true;
    } else if (command == "load" && arguments == 1) {
        DeleteObjects();
        std::vector<std::string> warnings;
        const bool ok = LoadScene(words[1], Classes(), warnings, error);
        for (const std::string& warning : warnings)
            mOut << "warning: " << warning << "\n";
        if (!ok) {
            mOut << "error: " << error << "\n";
            return false;
        }
        mOut << "loaded scene " << words[1] << "\n";
        return true;
    } else if (command == "notify" && arguments == 1) {
        int code = 0;
        if (!ParseInt(words[1], code)) {
            mOut << "error: not a notification code: " << words[1] << "\n";
            return false;
        }
        BroadcastNotification(code);
        mOut << "notified " << code << "\n";
        return true;
    } else if (command == "pump" && arguments == 0) {
        mOut << "ran " << HostCore::RunMainThreadTasks() << " tasks\n";
        return true;
    }
    mOut << "error: unknown command or wrong arguments: " << command << " (see help)\n";
    return false;
}

bool HostApplication::CallFunction(const std::string& target, const std::vector<std::string>& arguments)
{
    const std::size_t dot = target.find('.');
    FPInterfaceDesc* desc = dot == std::string::npos
                                ? nullptr
                                : HostCore::FindCoreInterface(Win32::WideFromUtf8(target.substr(0, dot)));
    const FPFunctionDef* function =
        desc ? desc->GetFnDef(Win32::WideFromUtf8(target.substr(dot + 1)).c_str()) : nullptr;
    if (!function) {
        mOut << "error: no core interface function " << target << "\n";
        return false;
    }
    FPParams params;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        FPValue value;
        if (i >= function->params.size() || !ParseArgument(arguments[i], function->params[i].type, value)) {
            mOut << "error: " << target << ": argument " << i + 1 << " is not accepted: " << arguments[i]
                 << "\n";
            return false;
        }
        params.params.append(value);
    }
    try {
        FPValue result;
        if (desc->Invoke(function->ID, result, &params) == FPS_NO_SUCH_FUNCTION) {
            mOut << "error: " << target << " is published but not answered\n";
            return false;
        }
        mOut << target << " = " << ResultText(result, function->result_type) << "\n";
        return true;
    } catch (const MAXException& e) {
        mOut << target << ": runtime error: " << Utf8(e.message.data()) << "\n";
    } catch (const MaxSDK::Util::Exception& e) {
        mOut << target << ": runtime error: " << Utf8(e.CurrentMessage()) << "\n";
    }
    return false;
}

bool HostApplication::Create(const std::string& className)
{
    for (ClassDesc* desc : Classes()) {
        if (Utf8(desc->ClassName()) != className)
            continue;
        if (desc->SuperClassID() == GUP_CLASS_ID) {
            CreateUtility(desc);
            return true;
        }
        if (!desc->OkToCreate(GetCOREInterface())) {
            mOut << "error: " << className << " may not be created now\n";
            return false;
        }
        auto* object = static_cast<Animatable*>(desc->Create(FALSE));
        if (!object) {
            mOut << className << " was not created\n";
            return true;
        }
        mObjects.push_back(object);
        mOut << "created " << className << " handle=" << Animatable::GetHandleByAnim(object) << "\n";
        return true;
    }
    mOut << "error: no class named " << className << "\n";
    return false;
}

void HostApplication::ListPlugins()
{
    for (const auto& plugin : mPlugins)
        mOut << "plugin " << Win32::Utf8FromWide(plugin->Path()) << " version=" << Hex(plugin->Version())
             << " description=\"" << Win32::Utf8FromWide(plugin->Description())
             << "\" classes=" << plugin->Classes().size() << "\n";
}

void HostApplication::ListClasses()
{
    for (ClassDesc* desc : Classes())
        mOut << "class \"" << Utf8(desc->ClassName()) << "\" id=" << ClassIdText(desc->ClassID())
             << " super=" << Hex(desc->SuperClassID()) << " category=\"" << Utf8(desc->Category())
             << "\" internal=\"" << Utf8(desc->InternalName()) << "\" public=" << desc->IsPublic() << "\n";
}

void HostApplication::ListInterfaces()
{
    for (FPInterfaceDesc* desc : HostCore::CoreInterfaces()) {
        mOut << "interface " << Utf8(desc->internal_name.data()) << " id=(" << Hex(desc->ID.PartA()) << ", "
             << Hex(desc->ID.PartB()) << ")\n";
        for (const FPFunctionDef& function : desc->functions)
            mOut << "  " << function.ID << " " << Utf8(function.internal_name.data()) << " ("
                 << function.params.size() << " arguments)\n";
    }
}

void HostApplication::DeleteObjects()
{
    for (Animatable* object : mObjects)
        object->DeleteThis();
    mObjects.clear();
}

void HostApplication::Close()
{
    if (mClosed)
        return;
    mClosed = true;
    DeleteObjects();
    for (GUP* utility : mUtilities) {
        utility->Stop();
        utility->DeleteThis();
    }
    mUtilities.clear();
    for (auto& plugin : mPlugins)
        plugin->Shutdown();
    HostCore::RunMainThreadTasks();
    HostCore::DiscardMainThreadTasks();
    while (!mPlugins.empty())
        mPlugins.pop_back();
}
} // namespace HostApp
