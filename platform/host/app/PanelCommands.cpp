// Commands of the material editor's panels: open an object's panel (in a window when there is a display),
// list its pages and widgets, set a widget's value as a user would, save a screenshot of the whole panel,
// close it, and run the user interface until its windows are closed.
#include "HostApplication.h"

#include <hostqt/WidgetDriver.h>
#include <hostsdk/MtlBase.h>
#include <win32/Paths.h>

#include <QImage>

namespace HostApp {
namespace {
// Reports the failure itself when the name is missing or is not an MtlBase, then returns null for
// callers to stop on.
MtlBase* MapOrMaterial(HostApplication& app, const std::string& name)
{
    auto* object = dynamic_cast<MtlBase*>(app.Scene().Find(Win32::WideFromUtf8(name)));
    if (!object)
        app.Fail("no material or map named " + name);
    return object;
}

// The panel of the object that has the name now: a panel left open on an object that lost the name (deleted,
// or replaced by a scene load) makes way for it.
HostQt::MaterialEditor* OpenPanel(HostApplication& app, const std::string& name)
{
    // An open panel is reused only while it still shows the object that holds the name now. The
    // Object() check stops an empty panel from matching the null returned for a missing name.
    HostQt::MaterialEditor* panel = app.Ui().Panel(Win32::WideFromUtf8(name));
    auto* named = dynamic_cast<MtlBase*>(app.Scene().Find(Win32::WideFromUtf8(name)));
    if (panel && panel->Object() && panel->Object() == named)
        return panel;
    // Missing names and names that are not materials fail here. HostUi::OpenPanel then moves or
    // replaces the panel kept under that name.
    MtlBase* object = MapOrMaterial(app, name);
    if (!object)
        return nullptr;
    panel = app.Ui().OpenPanel(Win32::WideFromUtf8(name), object);
    // Null here means the object shows no panel. The failure is printed once, and callers return
    // false without another message.
    if (!panel)
        app.Fail(name + " shows no panel");
    return panel;
}

// A page that is not open is marked " closed"; open pages print only their index and title.
void PrintPages(HostApplication& app, const std::string& name, HostQt::MaterialEditor& panel)
{
    app.Out() << "panel \"" << name << "\": " << panel.GetNumPanels() << " pages\n";
    for (int i = 0; i < panel.GetNumPanels(); ++i)
        app.Out() << "  page " << i << " \"" << Win32::Utf8FromWide(panel.GetPanelTitle(i).data()) << "\""
                  << (panel.IsPanelOpen(i) ? "" : " closed") << "\n";
}

bool Panel(HostApplication& app, const Arguments& a)
{
    HostQt::MaterialEditor* panel = OpenPanel(app, a[0]);
    if (!panel)
        return false;
    PrintPages(app, a[0], *panel);
    // The note is printed only when there is a display, the one case where the panel sits in a
    // window.
    if (app.Ui().Qt().HasDisplay())
        app.Out() << "shown in a window (ui-run waits until it is closed)\n";
    return true;
}

bool PanelWidgets(HostApplication& app, const Arguments& a)
{
    HostQt::MaterialEditor* panel = OpenPanel(app, a[0]);
    if (!panel)
        return false;
    // DescribeWidgets supplies its own lines for each page, and they are printed as they come.
    for (int i = 0; i < panel->GetNumPanels(); ++i) {
        app.Out() << "page \"" << Win32::Utf8FromWide(panel->GetPanelTitle(i).data()) << "\"\n";
        app.Out() << HostQt::DescribeWidgets(panel->PanelWidget(i)).toStdString();
    }
    return true;
}

bool UiSet(HostApplication& app, const Arguments& a)
{
    HostQt::MaterialEditor* panel = OpenPanel(app, a[0]);
    if (!panel)
        return false;
    QString error;
    // FindWidget and SetWidgetValue both fill the same error text, so either failure reports
    // through one Fail.
    QWidget* widget = HostQt::FindWidget(panel, QString::fromStdString(a[1]), &error);
    if (!widget || !HostQt::SetWidgetValue(widget, QString::fromStdString(a[2]), &error))
        return app.Fail(error.toStdString());
    // The value is read back from the widget, so it shows what the widget holds after the set, not
    // the text that was given.
    app.Out() << a[0] << " " << a[1] << " = " << HostQt::WidgetValue(widget).toStdString() << "\n";
    return true;
}

bool UiGet(HostApplication& app, const Arguments& a)
{
    HostQt::MaterialEditor* panel = OpenPanel(app, a[0]);
    if (!panel)
        return false;
    QString error;
    QWidget* widget = HostQt::FindWidget(panel, QString::fromStdString(a[1]), &error);
    if (!widget)
        return app.Fail(error.toStdString());
    app.Out() << a[0] << " " << a[1] << " = " << HostQt::WidgetValue(widget).toStdString() << "\n";
    return true;
}

bool PanelShot(HostApplication& app, const Arguments& a)
{
    HostQt::MaterialEditor* panel = OpenPanel(app, a[0]);
    if (!panel)
        return false;
    // A null image and a failed save both give the same "cannot write" message.
    const QImage shot = panel->Screenshot();
    if (shot.isNull() || !shot.save(QString::fromStdString(a[1]), "PNG"))
        return app.Fail("cannot write " + a[1]);
    app.Out() << "saved the panel of " << a[0] << " (" << shot.width() << " x " << shot.height() << ") to "
              << a[1] << "\n";
    return true;
}

bool PanelClose(HostApplication& app, const Arguments& a)
{
    // False means nothing was kept under that name, so there was no panel to close.
    if (!app.Ui().ClosePanel(Win32::WideFromUtf8(a[0])))
        return app.Fail("no panel of " + a[0] + " is open");
    app.Out() << "closed the panel of " << a[0] << "\n";
    return true;
}

bool UiRun(HostApplication& app, const Arguments&)
{
    // Without a display there are no windows, and so nothing that could end the run.
    if (!app.Ui().Qt().HasDisplay())
        return app.Fail("no display: the panels are drawn offscreen (see panel-shot)");
    app.Out() << "running until the last window is closed\n";
    // Flushed first so the line appears before Run blocks in the event loop.
    app.Out().flush();
    app.Ui().Qt().Run();
    return true;
}
} // namespace

void AddPanelCommands(CommandTable& table)
{
    table.Add({"panel", "NAME",
               "open the material editor's panel of a map or material (in a window when there is a display) "
               "and list its pages",
               1, 1, Panel});
    table.Add({"panel-widgets", "NAME", "list the named widgets of each page of the panel, with their values",
               1, 1, PanelWidgets});
    table.Add({"ui-set", "NAME SELECTOR VALUE",
               "give a widget of the panel a value as a user would (see the selectors in platform/README.md)",
               3, 3, UiSet});
    table.Add({"ui-get", "NAME SELECTOR", "print a widget's value", 2, 2, UiGet});
    table.Add({"panel-shot", "NAME FILE", "save a PNG screenshot of the whole panel, every page opened", 2, 2,
               PanelShot});
    table.Add({"panel-close", "NAME", "close the panel (its dialogs and pages go)", 1, 1, PanelClose});
    table.Add({"ui-run", "", "with a display: run the user interface until its last window is closed", 0, 0,
               UiRun});
}
} // namespace HostApp
