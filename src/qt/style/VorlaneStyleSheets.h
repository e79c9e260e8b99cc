#pragma once
// The style sheets of the plug-in's widgets, in the host's interface colours. Each builder asks the host's
// colour manager for its colours when it is called, so a sheet carries the colours of the moment the widget
// is built. Main (Qt GUI) thread only.
#include <windows.h>

#include <QString>

#include <string>

// "rgb(r,g,b);" of a colour value, each channel in decimal; the top byte is not a channel.
std::string BuildRgbText(COLORREF colour);

// The colour swatch's frame.
QString BuildWidgetStyleSheet();
// A list view's frame (no widget uses it).
QString BuildListViewStyleSheet();
// The settings dialog's value labels.
QString BuildLabelStyleSheet();
// The settings dialog's sliders: handles 60 pixels wide.
QString BuildSettingsSliderStyleSheet();
// The input widgets' sliders: handles 8 pixels wide.
QString BuildSliderStyleSheet();
