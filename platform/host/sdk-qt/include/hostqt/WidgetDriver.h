#pragma once
// Finding a widget of a panel by object name and changing its value as a user would, for tests and the host
// application's scripts. Main thread only.
//
// A selector is steps separated by "/", each searching the descendants of the widget found so far (depth
// first, in child order): NAME[:CLASS][#N] is the N-th (from 0) widget whose object name is NAME ("*" for
// any) and whose class is or derives from CLASS; ".." goes to the parent. For example "Width:QSlider#1"
// is the second slider named "Width", and "Width:QSlider/../toolButton" the reset button beside it.
#include <QString>

class QWidget;

namespace HostQt {
// The widget the selector names under root, or null with the reason in error.
QWidget* FindWidget(QWidget* root, const QString& selector, QString* error = nullptr);

// What the user would do to give the widget that value; false with the reason in error when the widget takes
// no such value. The window is activated and the widget takes the focus first, as a click would give it.
//   check box, radio button, other checkable button: "1"/"0" (or "true"/"false"): clicked when it differs
//   push or tool button: "click" (pressed, released, clicked)
//   slider: a position, dragged to
//   spin box, line edit: the text typed over the old one, then Return
//   text edit: the text typed over the old one, then the focus moves on
//   combo box: an item's text, or its index, chosen
//   list widget: an item's text, clicked; "double-click " and the text, double-clicked
//   colour swatch: "r,g,b" or "r,g,b,a" (floats) picked
bool SetWidgetValue(QWidget* widget, const QString& value, QString* error = nullptr);

// The widget's value as text in the forms above ("" for a widget without one).
QString WidgetValue(QWidget* widget);

// One line per widget under root that has an object name, depth first, indented by depth:
// "name class value".
QString DescribeWidgets(QWidget* root);
} // namespace HostQt
