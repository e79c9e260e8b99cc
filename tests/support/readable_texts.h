#pragma once
// Texts a window shows that a user cannot read whole. Every visible label, push button, tool button showing
// its text, radio button, check box, group box title and combo box (each of its items, as it shows when
// chosen) is measured with the widget's own font and style: the size the style needs for the text with its
// frame, margins and indicator against the widget's size, or the text's place against the room the style
// draws it in. Then the text's place must be left whole by the widget's ancestors (not cut at their edges)
// and by the widgets drawn over it (later siblings, a group box's children).
//
// Each fault is one line naming the widget by the object names from the window down, its class and text.
// Lay the window out first (show it; a material editor's Screenshot opens and sizes every page). Main thread.
#include <string>
#include <vector>

class QWidget;

std::vector<std::string> UnreadableTexts(QWidget& window);
