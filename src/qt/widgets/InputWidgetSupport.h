#pragma once
// What the input widgets share: typed access to their input's value and description, the description's
// texts as Qt text, a control set from code without running its slot, the host's reset icon, and the
// report of a script value of the wrong kind. Main (Qt GUI) thread only.
#include <vorlane/framework/inputdesc.h>
#include <vorlane/framework/inputinstance.h>

#include <hostsdk/HostText.h>

#include <QIcon>
#include <QSignalBlocker>
#include <QString>

namespace Vorlane {
// The input as a numerical value of element type T, or null for another kind (or none).
template <class T> Quendra::InputInstanceNumerical<T>* Numerical(Quendra::InputInstanceBase* input)
{
    return dynamic_cast<Quendra::InputInstanceNumerical<T>*>(input);
}

// A description's text (UTF-8) as Qt text.
inline QString Text(const Quendra::string& utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<int>(utf8.size()));
}

// Sets a control from code: its change signals stay quiet, so that showing a value never runs the slot that
// stores what the user chose (a control rounds or clamps what it shows; the input keeps the value given).
template <class Control, class Setter> void SetQuietly(Control* control, Setter set)
{
    const QSignalBlocker quiet(control);
    set(control);
}

// The icon of the reset buttons, asked of the host's icon loader.
QIcon ResetIcon();

// Prints the message on the script listener as it stands (no line end).
void PrintMismatch(const MCHAR* message);
} // namespace Vorlane
