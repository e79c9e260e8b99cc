#pragma once
// Modal Qt dialogs answered without a user: the file and folder dialogs, the text entry and the message
// boxes that plug-ins run through Qt's static functions become the host's prompts (<hostcore/Prompts.h>),
// and a plug-in's own modal dialog takes the next queued dialog answer. A dialog is answered from the event
// loop it runs, so the code that runs it carries on as after a user's choice, and nothing waits.
//
// With a display, a dialog shows for the user to answer unless an answer is queued. Main thread only.
#include <QString>

#include <cstddef>
#include <utility>
#include <vector>

namespace HostQt {
// What a user does in a plug-in's modal dialog: widgets given values as <hostqt/WidgetDriver.h> gives them
// (selector, value), then OK (accept) or Escape (reject). With a shot file, a PNG screenshot of the dialog is
// saved once the values are given.
struct DialogAnswer
{
    std::vector<std::pair<QString, QString>> values;
    bool accept = true;
    QString shot;
};

void QueueDialogAnswer(DialogAnswer answer);
std::size_t QueuedDialogAnswers();
void ClearDialogAnswers();

struct AnsweredDialog
{
    QString title;
    DialogAnswer answer;
    // Whether a queued answer answered it (false: it was rejected for want of one, or its answer failed).
    bool answered = false;
    QString problem;
};
// The plug-in dialogs answered since the last call, oldest first; they are forgotten.
std::vector<AnsweredDialog> TakeAnsweredDialogs();

// Made and removed by QtHost.
void InstallModalPrompts(bool hasDisplay);
void RemoveModalPrompts();
} // namespace HostQt
