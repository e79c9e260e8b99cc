// Commands about plug-ins, the classes the host can create and the core interfaces.
#include "HostApplication.h"

#include <hostcore/ClassDirectory.h>
#include <hostcore/Host.h>
#include <win32/Paths.h>

namespace HostApp {
namespace {
// A null pointer gives an empty string instead of being handed to the conversion.
std::string Utf8(const MCHAR* text)
{
    return text ? Win32::Utf8FromWide(text) : std::string();
}

bool ListPlugins(HostApplication& app, const Arguments&)
{
    // One line per loaded plug-in, in the order app.Plugins() yields them; the class count is the
    // number of descriptors that PluginModule::Load kept.
    for (const auto& plugin : app.Plugins())
        app.Out() << "plugin " << Win32::Utf8FromWide(plugin->Path()) << " version=" << Hex(plugin->Version())
                  << " description=\"" << Win32::Utf8FromWide(plugin->Description())
                  << "\" classes=" << plugin->Classes().size() << "\n";
    return true;
}

bool ListClasses(HostApplication& app, const Arguments&)
{
    // Every class in the directory is printed, built-in and plug-in alike; the trailing mark is
    // added only for classes HostCore reports as built-in.
    for (ClassDesc* desc : app.Classes())
        app.Out() << "class \"" << Utf8(desc->ClassName()) << "\" id=(" << Hex(desc->ClassID().PartA())
                  << ", " << Hex(desc->ClassID().PartB()) << ") super=" << Hex(desc->SuperClassID())
                  << " category=\"" << Utf8(desc->Category()) << "\" internal=\""
                  << Utf8(desc->InternalName()) << "\" public=" << desc->IsPublic()
                  << (HostCore::IsBuiltInClass(desc) ? " built-in" : "") << "\n";
    return true;
}

bool ListInterfaces(HostApplication& app, const Arguments&)
{
    // Each core interface is printed first, then its functions indented by two spaces, each with
    // its ID and argument count.
    for (FPInterfaceDesc* desc : HostCore::CoreInterfaces()) {
        app.Out() << "interface " << Utf8(desc->internal_name.data()) << " id=(" << Hex(desc->ID.PartA())
                  << ", " << Hex(desc->ID.PartB()) << ")\n";
        for (const FPFunctionDef& function : desc->functions)
            app.Out() << "  " << function.ID << " " << Utf8(function.internal_name.data()) << " ("
                      << function.params.size() << " arguments)\n";
    }
    return true;
}
} // namespace

void AddPluginCommands(CommandTable& table)
{
    // The plugin command takes exactly one argument, the path handed to LoadPlugin, and
    // LoadPlugin's result is the command's result.
    table.Add({"plugin", "PATH", "load a plug-in module and start its utility plug-ins", 1, 1,
               [](HostApplication& app, const Arguments& a) { return app.LoadPlugin(a[0]); }});
    table.Add({"plugins", "", "list the loaded plug-ins", 0, 0, ListPlugins});
    table.Add({"classes", "", "list the classes the host can create (built-in ones and the plug-ins')", 0, 0,
               ListClasses});
    table.Add({"interfaces", "", "list the core interfaces and their functions", 0, 0, ListInterfaces});
}
} // namespace HostApp
