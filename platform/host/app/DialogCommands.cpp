// Commands of the Qt windows a plug-in opens outside the panels (its modeless dialogs): list them, list and
// set their widgets as a user would, save a screenshot; and the answers to a plug-in's own modal dialogs,
// queued before the command that runs one (see <hostqt/ModalPrompts.h>).
#include "HostApplication.h"

#include <hostqt/ModalPrompts.h>
#include <hostqt/WidgetDriver.h>

#include <QApplication>
#include <QImage>
#include <QWidget>

namespace HostApp {
namespace {
// Takes the first visible top-level widget in Qt's list whose title matches exactly; when none
// matches it has already printed the error, so callers only return false.
QWidget* Window(HostApplication& app, const std::string& title)
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->windowTitle() == QString::fromStdString(title))
            return window;
    app.Fail("no open window titled \"" + title + "\"");
    return nullptr;
}

// Hidden top-level widgets are skipped; the command succeeds even when no window is open.
bool Windows(HostApplication& app, const Arguments&)
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible())
            app.Out() << "window \"" << window->windowTitle().toStdString() << "\" "
                      << window->metaObject()->className() << "\n";
    return true;
}

bool WindowWidgets(HostApplication& app, const Arguments& a)
{
    QWidget* window = Window(app, a[0]);
    if (!window)
        return false;
    app.Out() << HostQt::DescribeWidgets(window).toStdString();
    return true;
}

// Serves both dialog-get (two words) and dialog-set (three): a third word sets the value first,
// and either way the value the widget shows afterwards is printed. FindWidget and SetWidgetValue
// fill error when they fail, and Fail prints it.
bool WindowValue(HostApplication& app, const Arguments& a)
{
    QWidget* window = Window(app, a[0]);
    if (!window)
        return false;
    QString error;
    QWidget* widget = HostQt::FindWidget(window, QString::fromStdString(a[1]), &error);
    if (!widget || (a.size() > 2 && !HostQt::SetWidgetValue(widget, QString::fromStdString(a[2]), &error)))
        return app.Fail(error.toStdString());
    app.Out() << "\"" << a[0] << "\" " << a[1] << " = " << HostQt::WidgetValue(widget).toStdString() << "\n";
    return true;
}

bool WindowShot(HostApplication& app, const Arguments& a)
{
    QWidget* window = Window(app, a[0]);
    if (!window)
        return false;
    // Posted events are delivered first so the grab reflects changes still waiting in the event
    // queue.
    QApplication::sendPostedEvents();
    const QImage shot = window->grab().toImage();
    // A null image and a failed PNG write end in the same error naming the file.
    if (shot.isNull() || !shot.save(QString::fromStdString(a[1]), "PNG"))
        return app.Fail("cannot write " + a[1]);
    app.Out() << "saved the window \"" << a[0] << "\" (" << shot.width() << " x " << shot.height() << ") to "
              << a[1] << "\n";
    return true;
}

bool DialogAnswer(HostApplication& app, const Arguments& given)
{
    // Works on a copy so a trailing "shot FILE" can be cut off before the rest is checked.
    Arguments a = given;
    HostQt::DialogAnswer answer;
    // shot is only taken as the option with at least three words, so "ok shot a.png" splits into
    // ok and a.png; a lone "shot x" is left whole and fails the check below.
    if (a.size() >= 3 && a[a.size() - 2] == "shot") {
        answer.shot = QString::fromStdString(a.back());
        a.resize(a.size() - 2);
    }
    const std::string& close = a.back();
    // After the cut the words must be pairs followed by ok or cancel, so their count is odd: "name
    // Bob ok" is one pair, while "name ok" has two words and fails.
    if ((close != "ok" && close != "cancel") || a.size() % 2 == 0)
        return app.Fail("not a dialog answer: dialog-answer [SELECTOR VALUE]... ok|cancel [shot FILE]");
    answer.accept = close == "ok";
    for (std::size_t i = 0; i + 1 < a.size(); i += 2)
        answer.values.emplace_back(QString::fromStdString(a[i]), QString::fromStdString(a[i + 1]));
    app.Out() << "queued for the next dialog:";
    for (const auto& [selector, value] : answer.values)
        app.Out() << " " << selector.toStdString() << "=" << value.toStdString();
    app.Out() << " " << close;
    if (!answer.shot.isEmpty())
        app.Out() << ", a screenshot to " << answer.shot.toStdString();
    app.Out() << "\n";
    HostQt::QueueDialogAnswer(std::move(answer));
    return true;
}
} // namespace

// Execute calls this after each command: it drains the dialogs answered since the last call,
// prints each with its values and ok or cancel, and fails once per dialog that found no queued
// answer while still reporting the rest.
bool ReportDialogs(HostApplication& app)
{
    bool ok = true;
    for (const HostQt::AnsweredDialog& dialog : HostQt::TakeAnsweredDialogs()) {
        app.Out() << "dialog \"" << dialog.title.toStdString() << "\":";
        for (const auto& [selector, value] : dialog.answer.values)
            app.Out() << " " << selector.toStdString() << "=" << value.toStdString();
        // A dialog that was not answered prints cancel, whatever its answer holds.
        app.Out() << " " << (dialog.answered && dialog.answer.accept ? "ok" : "cancel") << "\n";
        if (!dialog.answered)
            ok = app.Fail("the dialog had no answer (" + dialog.problem.toStdString() +
                          "); queue one with dialog-answer");
    }
    return ok;
}

bool ReportUnusedDialogAnswers(HostApplication& app)
{
    const std::size_t left = HostQt::QueuedDialogAnswers();
    if (left == 0)
        return true;
    // The leftovers are cleared so a later check does not count them again.
    HostQt::ClearDialogAnswers();
    return app.Fail(std::to_string(left) + " queued dialog answer(s) were left that no dialog took");
}

void AddDialogCommands(CommandTable& table)
{
    table.Add({"dialogs", "",
               "list the open top-level Qt windows (a plug-in's dialogs, the panels): title and class", 0, 0,
               Windows});
    table.Add({"dialog-widgets", "TITLE", "list the named widgets of the window with that title", 1, 1,
               WindowWidgets});
    table.Add({"dialog-set", "TITLE SELECTOR VALUE",
               "give a widget of the window a value as a user would and print the value it then shows", 3, 3,
               WindowValue});
    // dialog-set and dialog-get share WindowValue; the argument counts 3 and 2 decide whether it
    // sets a value.
    table.Add({"dialog-get", "TITLE SELECTOR", "print a widget's value", 2, 2, WindowValue});
    table.Add({"dialog-shot", "TITLE FILE", "save a PNG screenshot of the window", 2, 2, WindowShot});
    table.Add(
        {"dialog-answer", "[SELECTOR VALUE]... ok|cancel [shot FILE]",
         "queue what the user does in the next modal dialog of a plug-in: widgets given values, then OK "
         "or Escape; with shot, a PNG screenshot of the dialog is saved before it closes",
         1, Command::kAny, DialogAnswer});
}
} // namespace HostApp
