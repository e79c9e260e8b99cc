// Widgets set by name as a user would, and the host's shortcuts, which take their keys unless a control has
// switched accelerators off.
#include <hostqt/QtHost.h>
#include <hostqt/WidgetDriver.h>
#include <hostsdk/Accelerators.h>
#include <hostsdk/qt/QMaxColorSwatch.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QSlider>
#include <QTextEdit>
#include <QToolButton>
#include <gtest/gtest.h>

extern HostQt::QtHost* gQtHost;

namespace {
// A small form: controls named as the plug-in's widgets name them (two sliders share a name).
struct Form
{
    Form()
    {
        auto* grid = new QGridLayout(&window);
        // Each widget goes into the next grid row, because count() is the number of widgets added
        // so far, giving rows 0 to 9 in the order of the calls below.
        auto add = [&](QWidget* w, const char* name) {
            w->setObjectName(name);
            grid->addWidget(w, grid->count(), 0);
        };
        add(slider, "Width");
        // Two sliders share the name "Width", so a selector tells them apart by index:
        // "Width:QSlider#1" is this second one and "#2" finds nothing.
        add(second, "Width");
        add(spin, "Width");
        add(check, "tiled");
        add(reset, "toolButton");
        add(combo, "shape");
        add(text, "label");
        add(swatch, "tint");
        add(sizes, "sizes");
        add(list, "presets");
        combo->addItems({"square", "disc", "star"});
        // The text "1" is both an item and an index, and an item's text wins: "1" selects the
        // third item "1", not "128".
        sizes->addItems({"64", "128", "1"});
        list->addItems({"Mossy", "Grimy"});
        slider->setRange(0, 100);
        second->setRange(0, 100);
        spin->setRange(-10, 10);
        window.show();
    }
    QWidget window;
    QSlider* slider = new QSlider(Qt::Horizontal);
    QSlider* second = new QSlider(Qt::Horizontal);
    QDoubleSpinBox* spin = new QDoubleSpinBox;
    QCheckBox* check = new QCheckBox;
    QToolButton* reset = new QToolButton;
    QComboBox* combo = new QComboBox;
    QTextEdit* text = new QTextEdit;
    MaxSDK::QMaxColorSwatch* swatch = new MaxSDK::QMaxColorSwatch;
    QComboBox* sizes = new QComboBox;
    QListWidget* list = new QListWidget;
};

TEST(WidgetDriver, SetsEachKindOfControlAsAUserWould)
{
    Form form;
    // The spies count signals that Qt emits for a user's actions, showing that the driver acts as
    // a user would rather than just setting values.
    QSignalSpy dragged(form.second, &QSlider::sliderMoved);
    QSignalSpy finished(form.spin, &QDoubleSpinBox::editingFinished);
    QSignalSpy pressed(form.reset, &QToolButton::pressed);
    QSignalSpy chosen(form.combo, qOverload<int>(&QComboBox::activated));
    QStringList doubleClicked;
    QObject::connect(form.list, &QListWidget::itemDoubleClicked,
                     [&](QListWidgetItem* item) { doubleClicked << item->text(); });
    struct Case
    {
        const char* selector;
        const char* value;
        const char* shown;
    } cases[] = {
        {"Width:QSlider#1", "42", "42"},
        {"Width:QDoubleSpinBox", "-3.5", "-3.50"},
        {"Width:QDoubleSpinBox", "25", "2.00"}, // the box refuses a key that leaves its range, as typed
        {"tiled", "1", "1"},
        {"tiled", "1", "1"}, // already ticked: no click
        {"shape", "2", "star"},
        {"shape", "disc", "disc"},
        {"sizes", "1", "1"}, // an item's text before an index
        {"sizes", "0", "64"},
        {"presets", "Grimy", "Grimy"},
        {"presets", "double-click Mossy", "Mossy"},
        {"label", "a b", "a b"},
        {"label", "J\xC3\xBCrgen \xE9\x87\x91 \xF0\x9F\x94\xA9",
         "J\xC3\xBCrgen \xE9\x87\x91 \xF0\x9F\x94\xA9"}, // one key a character
        {"tint", "0.5,0.25,1", "0.5,0.25,1,1"},
        {"Width:QSlider/../toolButton", "click", ""},
    };
    for (const Case& c : cases) {
        QString error;
        QWidget* widget = HostQt::FindWidget(&form.window, c.selector, &error);
        ASSERT_NE(widget, nullptr) << c.selector << ": " << error.toStdString();
        ASSERT_TRUE(HostQt::SetWidgetValue(widget, c.value, &error))
            << c.selector << ": " << error.toStdString();
        EXPECT_EQ(HostQt::WidgetValue(widget).toStdString(), c.shown) << c.selector;
    }
    EXPECT_EQ(form.slider->value(), 0) << "the first slider of the name was not touched";
    EXPECT_EQ(dragged.count(), 1);
    // Three: Return after "-3.5", Return after the partly refused "25", and once more when focus
    // moves on.
    EXPECT_EQ(finished.count(), 3) << "Return after each typed value, and once more as the focus moves on";
    EXPECT_EQ(pressed.count(), 1);
    EXPECT_EQ(chosen.count(), 2) << "each choice, as a user's";
    EXPECT_TRUE(form.check->isChecked());
    EXPECT_EQ(doubleClicked, QStringList{"Mossy"});
    // Double-clicking Mossy leaves it as the only selected item, replacing the earlier Grimy
    // selection.
    EXPECT_EQ(form.list->selectedItems(), QList<QListWidgetItem*>{form.list->item(0)})
        << "the only one selected";
}

TEST(WidgetDriver, NamesWhatItCannotFindOrSet)
{
    Form form;
    const struct
    {
        const char* selector;
        const char* value;
        const char* error;
    } cases[] = {
        {"nothing", "1", "no widget nothing"},
        {"Width:QSlider#2", "1", "no widget Width:QSlider#2"},
        {"Width:QSlider", "wide", "not a slider position: wide"},
        {"tiled", "yes", "not 1 or 0: yes"},
        {"shape", "hexagon", "no item hexagon"},
        {"presets", "double-click Dusty", "no item Dusty"},
        {"tint", "1,2", "not a colour r,g,b[,a]: 1,2"},
        {"toolButton", "1", "a button takes \"click\""},
    };
    for (const auto& c : cases) {
        QString error;
        QWidget* widget = HostQt::FindWidget(&form.window, c.selector, &error);
        // The value is set only when the widget was found, so a failed lookup keeps the lookup's
        // own error text.
        if (widget)
            HostQt::SetWidgetValue(widget, c.value, &error);
        EXPECT_EQ(error.toStdString(), c.error) << c.selector;
    }
}

TEST(HostShortcuts, TakeTheirKeysUnlessAControlSwitchedAcceleratorsOff)
{
    int fired = 0;
    // The host shortcut on M is also used by the next test steps, which type into a line edit.
    gQtHost->AddShortcut(QKeySequence(Qt::Key_M), [&fired] { ++fired; });
    QLineEdit line;
    line.setObjectName("name");
    line.show();
    // Typing "gem" sends the m to the shortcut, which consumes it, so the line edit keeps only
    // "ge".
    HostQt::SetWidgetValue(&line, "gem");
    EXPECT_EQ(line.text(), "ge") << "the shortcut took the m";
    EXPECT_EQ(fired, 1);
    DisableAccelerators();
    HostQt::SetWidgetValue(&line, "gem");
    // Accelerators are switched back on at once so the shortcut keeps working for later tests.
    EnableAccelerators();
    EXPECT_EQ(line.text(), "gem");
    EXPECT_EQ(fired, 1);
}
} // namespace
