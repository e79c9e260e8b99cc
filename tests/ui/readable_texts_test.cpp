// The check that every text of a window is readable whole, on small windows: each kind of widget with a
// text squeezed, cut off by its parent or covered by a sibling is named with what is wrong; the same
// widgets given room pass.
#include "readable_texts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

namespace {
// Creates a widget owned by parent, so Qt deletes it with the window. The object name is what a
// fault uses to name the widget, joined by "/" to the names of its named ancestors. An example is
// "slider/value" below.
template <class W> W* Make(QWidget& parent, const char* name, const QString& text)
{
    auto* widget = new W(&parent);
    widget->setObjectName(name);
    widget->setText(text);
    return widget;
}

// One small window per case. The build function places the widgets, and the expected fault is
// matched only as the start of the single reported fault, so the measured pixels it ends with can
// differ between styles and fonts.
struct TextCase
{
    const char* name;
    std::function<void(QWidget& window)> build; // in a window of 300 x 200
    const char* fault;                          // the start of the one fault reported, or null for none
};

void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << c.name;
}

// The first case gives each widget its size hint through a layout and expects nothing. Each later
// case squeezes, cuts off or covers exactly one text.
const TextCase kTextCases[] = {
    {"ButtonsLabelsAndBoxesAtTheirSizeFit",
     [](QWidget& window) {
         auto* layout = new QVBoxLayout(&window);
         layout->addWidget(Make<QPushButton>(window, "button", "Export Selected Preset"));
         layout->addWidget(Make<QLabel>(window, "label", "Default Import Resolution X:"));
         layout->addWidget(Make<QRadioButton>(window, "radio", "PNG Image File (.png)"));
         layout->addWidget(Make<QCheckBox>(window, "check", "Lock Ratio"));
         layout->addWidget(Make<QToolButton>(window, "tool", "Vorlane Output Settings"));
         auto* combo = new QComboBox(&window);
         combo->addItems({"32", "8192"});
         layout->addWidget(combo);
         auto* box = new QGroupBox("Export Formats", &window);
         layout->addWidget(box);
     },
     nullptr},
    {"NarrowButton",
     [](QWidget& window) {
         // Sixty pixels is narrower than the text's advance, so the button cannot show its text
         // whole.
         Make<QPushButton>(window, "button", "Export Selected Preset")->setGeometry(0, 0, 60, 30);
     },
     "button (QPushButton) \"Export Selected Preset\": needs "},
    {"ShortButton",
     [](QWidget& window) { Make<QPushButton>(window, "button", "Apply")->setGeometry(0, 0, 100, 8); },
     "button (QPushButton) \"Apply\": needs "},
    {"NarrowLabel",
     [](QWidget& window) { Make<QLabel>(window, "label", "Memory Budget:")->setGeometry(0, 0, 40, 30); },
     "label (QLabel) \"Memory Budget:\": needs "},
    {"NarrowRadioButtonLeavesNoRoomBesideItsIndicator",
     [](QWidget& window) {
         auto* radio = Make<QRadioButton>(window, "radio", "JPEG File (.jpg)");
         // The width is the text's advance plus two pixels, so the text alone would fit, but the
         // round indicator still takes room from it.
         radio->setGeometry(0, 0, radio->fontMetrics().horizontalAdvance(radio->text()) + 2, 30);
     },
     "radio (QRadioButton) \"JPEG File (.jpg)\": needs "},
    {"NarrowCheckBox",
     [](QWidget& window) { Make<QCheckBox>(window, "check", "Lock Ratio")->setGeometry(0, 0, 30, 30); },
     "check (QCheckBox) \"Lock Ratio\": needs "},
    {"NarrowToolButtonBesideItsArrow",
     [](QWidget& window) {
         auto* tool = Make<QToolButton>(window, "tool", "Vorlane Output Settings");
         tool->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
         tool->setArrowType(Qt::DownArrow);
         // The width is exactly the text's advance, and the down arrow drawn beside the text takes
         // part of it.
         tool->setGeometry(0, 0, tool->fontMetrics().horizontalAdvance(tool->text()), 30);
     },
     "tool (QToolButton) \"Vorlane Output Settings\": needs "},
    {"IconOnlyToolButtonShowsNoText",
     [](QWidget& window) {
         // A tool button with an icon shows only the icon by default, so its "..." text is never
         // drawn and is not checked.
         auto* tool = Make<QToolButton>(window, "tool", "...");
         tool->setIcon(window.style()->standardIcon(QStyle::SP_BrowserReload));
         tool->setGeometry(0, 0, 24, 24);
     },
     nullptr},
    {"ComboBoxItemWiderThanItsField",
     [](QWidget& window) {
         auto* combo = new QComboBox(&window);
         combo->setObjectName("combo");
         combo->addItems({"CPU", "A graph with a long label"});
         // The current item "CPU" fits, but the expected fault names the longer item. Every item
         // of the list is held to the field's width, not only the one shown.
         combo->setGeometry(0, 0, 90, 30);
     },
     "combo (QComboBox) \"A graph with a long label\": needs "},
    {"GroupBoxTitleWiderThanTheBox",
     [](QWidget& window) {
         auto* box = new QGroupBox("Export Formats", &window);
         box->setObjectName("box");
         // The title is wider than the 50-pixel box, so the box itself is named as the edge that
         // cuts it.
         box->setGeometry(0, 0, 50, 80);
     },
     "box (QGroupBox) \"Export Formats\": is cut off by the edges of box"},
    {"LabelCutByItsParent",
     [](QWidget& window) {
         auto* slider = new QWidget(&window);
         slider->setObjectName("slider");
         slider->setGeometry(0, 0, 200, 12);
         // The label reaches from y 4 to y 44 in a parent only 12 pixels tall. Its text is cut by
         // the parent, not by the label's own size.
         Make<QLabel>(*slider, "value", "512 MB")->setGeometry(0, 4, 100, 40);
     },
     "slider/value (QLabel) \"512 MB\": is cut off by the edges of slider"},
    {"LabelTextCentredInsideItsParentAlthoughTheLabelIsWider",
     [](QWidget& window) {
         auto* slider = new QWidget(&window);
         slider->setObjectName("slider");
         slider->setGeometry(0, 0, 250, 40);
         auto* label = Make<QLabel>(*slider, "value", "256 MB");
         label->setAlignment(Qt::AlignCenter);
         // The label runs from -40 to 120 inside a 250-pixel parent. Its centred text still lies
         // inside the parent, and the case expects no fault, so only the area where the text is
         // drawn counts, not the label's full rectangle.
         label->setGeometry(-40, 0, 160, 40);
     },
     nullptr},
    {"LabelCoveredByALaterSibling",
     [](QWidget& window) {
         Make<QLabel>(window, "caption", "Memory Budget:")->setGeometry(0, 0, 150, 30);
         // The button is created later, so it stacks above the label, and it starts at x 40,
         // inside the label's text.
         Make<QPushButton>(window, "over", "OK")->setGeometry(40, 0, 100, 30);
     },
     "caption (QLabel) \"Memory Budget:\": is covered by over"},
    {"GroupBoxTitleCoveredByAChild",
     [](QWidget& window) {
         auto* box = new QGroupBox("Export Formats", &window);
         box->setObjectName("box");
         box->setGeometry(0, 0, 200, 100);
         // The radio button sits at the box's top-left corner, over the title, and is named with
         // its path "box/radio".
         Make<QRadioButton>(*box, "radio", "BMP")->setGeometry(0, 0, 80, 30);
     },
     "box (QGroupBox) \"Export Formats\": is covered by box/radio"},
};

class ReadableTextsTest : public testing::TestWithParam<TextCase>
{
};

TEST_P(ReadableTextsTest, NamesTheWidgetWhoseTextDoesNotFit)
{
    const TextCase& c = GetParam();
    auto window = std::make_unique<QWidget>();
    window->setObjectName("window");
    c.build(*window);
    // The resize comes after build, so a layout set by build stretches its widgets over 300 x 200.
    window->resize(300, 200);
    // Showing is needed because hidden widgets are not checked.
    window->show();
    const std::vector<std::string> faults = UnreadableTexts(*window);
    if (!c.fault) {
        // Google Test streams this message only when the expectation fails, so front() is reached
        // only when the list is not empty.
        EXPECT_TRUE(faults.empty()) << faults.front();
        return;
    }
    ASSERT_EQ(faults.size(), 1u);
    // rfind with position 0 returns 0 only when the fault starts with the expected text.
    EXPECT_EQ(faults[0].rfind(c.fault, 0), 0u) << faults[0];
}

INSTANTIATE_TEST_SUITE_P(ReadableTexts, ReadableTextsTest, testing::ValuesIn(kTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A hidden child is skipped. A dialog parented to the window is a window of its own, so it is
// checked only when passed in itself.
TEST(ReadableTexts, OnlyTheVisibleWidgetsOfTheWindowCount)
{
    QWidget window;
    Make<QPushButton>(window, "hidden", "Export Selected Preset")->setGeometry(0, 0, 20, 20);
    window.findChild<QPushButton*>("hidden")->hide();
    auto* dialog = new QDialog(&window); // a window of its own
    Make<QPushButton>(*dialog, "button", "Export Selected Preset")->setGeometry(0, 0, 20, 20);
    window.show();
    dialog->show();
    EXPECT_TRUE(UnreadableTexts(window).empty());
    EXPECT_EQ(UnreadableTexts(*dialog).size(), 1u);
}
} // namespace
