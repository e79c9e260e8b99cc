/*
 * Builds Qt style sheet text for the plug-in's widgets from the colours of the host's colour
 * manager. Each builder fetches its colours when called, formats them with BuildRgbText and
 * concatenates the sheet line by line. The two slider builders share one template and differ only
 * in the horizontal handle's width.
 */
#include "qt/style/VorlaneStyleSheets.h"

#include <hostsdk/ColorManager.h>

namespace {
std::string Rgb(ColorId id)
{
    // The colour is read on every call, so each sheet reflects the colours at the time it is
    // built.
    return BuildRgbText(GetColorManager()->GetColor(id, 0));
}

// The two slider sheets differ in the width of the handle alone. Their quirks stand as the widgets were
// always styled: the colours' ");" ends the background lines without a line's own ";", and "32x" is no
// length.
QString SliderStyleSheet(const char* handleWidth)
{
    const std::string background = Rgb(113), border = Rgb(112), handle = Rgb(116);
    std::string sheet;
    sheet += "\n";
    sheet += "QSlider {\n";
    sheet += " background-color: " + background + "\n";
    sheet += " border-width: 0.5px;\n";
    sheet += " border-color: " + border + ";\n";
    sheet += " border-style: solid;\n";
    sheet += " border-radius: 2;\n";
    sheet += " color: #a0a0a0;\n";
    sheet += "}\n";
    sheet += "\n";
    sheet += "QSlider:enabled:focus {\n";
    sheet += "}\n";
    sheet += "QSlider:horizontal {\n";
    sheet += " min-width: 32px;\n";
    sheet += "}\n";
    sheet += "\n";
    sheet += "QSlider:vertical {\n";
    sheet += " min-height: 32x;\n";
    sheet += "}\n";
    sheet += "\n";
    sheet += "QSlider::groove {\n";
    sheet += " background: transparent; \n";
    sheet += "}\n";
    sheet += "\n";
    sheet += "QSlider::handle {\n";
    sheet += " background: " + handle + "\n";
    sheet += "/*background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #b4b4b4, stop:1 #8f8f8f);*/\n";
    sheet += " border-style: none;\n";
    sheet += " border-width: 0px; \n";
    sheet += " border-radius: 2;\n";
    sheet += " margin: 0;\n";
    sheet += "}\n";
    sheet += "\n";
    sheet += "QSlider::handle:horizontal {\n";
    // The caller's text becomes the whole body of the horizontal handle block, so it must carry
    // its own ";" and line end.
    sheet += handleWidth;
    sheet += "}\n";
    sheet += "\n";
    sheet += "QSlider::handle:vertical {\n";
    sheet += " height: 8px;\n";
    sheet += "}\n";
    sheet += "\n";
    return QString::fromStdString(sheet);
}
} // namespace

std::string BuildRgbText(COLORREF colour)
{
    // Each channel is written in decimal, with the semicolon included. For example, channels 40,
    // 40, 40 give "rgb(40,40,40);".
    return "rgb(" + std::to_string(GetRValue(colour)) + "," + std::to_string(GetGValue(colour)) + "," +
           std::to_string(GetBValue(colour)) + ");";
}

QString BuildWidgetStyleSheet()
{
    const std::string background = Rgb(113), border = Rgb(32);
    std::string sheet;
    sheet += "\n";
    sheet += "QWidget {\n";
    sheet += " background-color: " + background + "\n";
    sheet += " border-width: 1px;\n";
    sheet += " border-color: " + border + ";\n";
    sheet += " border-style: solid;\n";
    sheet += " border-radius: 2;\n";
    sheet += " color: #a0a0a0;\n";
    sheet += "}\n";
    return QString::fromStdString(sheet);
}

QString BuildListViewStyleSheet()
{
    const std::string border = Rgb(32);
    std::string sheet;
    sheet += "\n";
    sheet += "QListView {\n";
    // The list background is a fixed white, not a colour from the host.
    sheet += " background-color: white ";
    sheet += "\n";
    sheet += " border-width: 1px;\n";
    sheet += " border-color: " + border + ";\n";
    sheet += " border-style: solid;\n";
    sheet += " border-radius: 6;\n";
    sheet += "}\n";
    return QString::fromStdString(sheet);
}

QString BuildLabelStyleSheet()
{
    // The label sheet sets only the text colour.
    const std::string text = Rgb(113);
    std::string sheet;
    sheet += "\n";
    sheet += "QLabel {\n";
    sheet += " color: " + text + "\n";
    sheet += "}\n";
    return QString::fromStdString(sheet);
}

QString BuildSettingsSliderStyleSheet()
{
    // The settings sliders get a 60px handle, against 8px for the others. The vertical handle's
    // height is 8px in both.
    return SliderStyleSheet(" width: 60px;\n");
}

QString BuildSliderStyleSheet()
{
    return SliderStyleSheet(" width: 8px;\n");
}
