/*
 * Drives Qt widgets as a user would. FindWidget resolves a slash-separated selector,
 * SetWidgetValue sets a value by clicks, typed keys or emitted signals, WidgetValue reads it back
 * as text, and DescribeWidgets lists the named widget tree with those values. Failures answer
 * false or null and report a reason through an optional error string. SetWidgetValue and
 * WidgetValue test widget kinds in the same order, so both agree on what kind a widget counts as.
 */
#include <hostqt/WidgetDriver.h>
#include <hostsdk/qt/QMaxColorSwatch.h>

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextEdit>

namespace HostQt {
namespace {
const QString kDoubleClick = QStringLiteral("double-click ");
// Stores the message only when the caller passed a string, and answers false so callers can return
// it directly.
bool Fail(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return false;
}

// Resolves one step, written as '..' or 'name[:class][#index]'. A name of '*' matches any object
// name, the class part filters with QObject::inherits, and the index picks the n-th match (0 by
// default) among all descendants in findChildren order. For example, 'edit:QLineEdit#1' is the
// second descendant named edit that inherits QLineEdit.
QWidget* FindStep(QWidget* from, const QString& step, QString* error)
{
    if (step == "..")
        return from->parentWidget();
    QString name = step, className;
    int index = 0;
    if (const int hash = name.indexOf('#'); hash >= 0) {
        bool ok = false;
        index = name.mid(hash + 1).toInt(&ok);
        // A negative or non-numeric index sets the error here and yields null.
        if (!ok || index < 0) {
            Fail(error, "not an index in " + step);
            return nullptr;
        }
        name.truncate(hash);
    }
    if (const int colon = name.indexOf(':'); colon >= 0) {
        className = name.mid(colon + 1);
        name.truncate(colon);
    }
    const QByteArray classBytes = className.toLatin1();
    for (QWidget* widget : from->findChildren<QWidget*>()) {
        if (name != "*" && widget->objectName() != name)
            continue;
        if (!className.isEmpty() && !widget->inherits(classBytes.constData()))
            continue;
        // The post-decrement counts matches down, so index 2 skips two matches and returns the
        // third.
        if (index-- == 0)
            return widget;
    }
    Fail(error, "no widget " + step);
    return nullptr;
}

// Only these exact lower-case spellings count. Anything else leaves on untouched and answers
// false.
bool ParseBool(const QString& value, bool& on)
{
    if (value == "1" || value == "true" || value == "on")
        return on = true, true;
    if (value == "0" || value == "false" || value == "off")
        return on = false, true;
    return false;
}

// sendEvent delivers synchronously, so the widget has handled both press and release before this
// returns.
void SendKey(QWidget* widget, int key, const QString& text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

// Types over the selection; nothing typed deletes it.
void Type(QWidget* widget, const QString& text)
{
    // Empty text presses Delete, which removes what the callers selected with selectAll and leaves
    // the field empty.
    if (text.isEmpty())
        SendKey(widget, Qt::Key_Delete);
    // Qt's key codes of printable characters are their upper-case code points (Key_A is 'A'). A character
    // beyond U+FFFF comes as one key, as a keyboard or an input method gives it: its surrogate pair.
    for (int i = 0; i < text.size(); ++i) {
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const uint code = pair ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode();
        SendKey(widget, static_cast<int>(QChar::toUpper(code)), text.mid(i, pair ? 2 : 1));
        // Skips the low surrogate, which was already sent with its pair.
        i += pair ? 1 : 0;
    }
}

// Takes 'r,g,b' or 'r,g,b,a'. With three parts, alpha keeps the swatch's current value: '1,0.5,0'
// on a swatch with alpha 0.25 sets (1, 0.5, 0, 0.25). Nothing is set if any part fails to parse.
bool SetColor(MaxSDK::QMaxColorSwatch* swatch, const QString& value, QString* error)
{
    const QStringList parts = value.split(',');
    float channels[4] = {0, 0, 0, swatch->value().a};
    if (parts.size() != 3 && parts.size() != 4)
        return Fail(error, "not a colour r,g,b[,a]: " + value);
    for (int i = 0; i < parts.size(); ++i) {
        bool ok = false;
        channels[i] = parts[i].trimmed().toFloat(&ok);
        if (!ok)
            return Fail(error, "not a colour r,g,b[,a]: " + value);
    }
    swatch->setValue(AColor(channels[0], channels[1], channels[2], channels[3]));
    return true;
}
} // namespace

// Each step is resolved relative to the widget the previous step found. Empty steps from doubled
// or edge slashes are skipped, so '/a//b/' means 'a/b'.
QWidget* FindWidget(QWidget* root, const QString& selector, QString* error)
{
    QWidget* widget = root;
    for (const QString& step : selector.split('/', Qt::SkipEmptyParts)) {
        widget = widget ? FindStep(widget, step, error) : nullptr;
        if (!widget)
            return nullptr;
    }
    // The root itself is never returned. No steps at all gives an error, while steps that lead
    // back to the root, such as 'a/..', answer null.
    if (widget == root && selector.split('/', Qt::SkipEmptyParts).isEmpty())
        Fail(error, "an empty selector");
    return widget == root ? nullptr : widget;
}

bool SetWidgetValue(QWidget* widget, const QString& value, QString* error)
{
    if (!widget)
        return Fail(error, "no widget");
    if (!widget->isEnabled())
        return Fail(error, widget->objectName() + " is disabled");
    // Activates the window and focuses the widget as a mouse click would, so key events and
    // focus-dependent handlers run as they do for a user.
    QApplication::setActiveWindow(widget->window());
    widget->setFocus(Qt::MouseFocusReason);

    if (auto* swatch = qobject_cast<MaxSDK::QMaxColorSwatch*>(widget))
        return SetColor(swatch, value, error);
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        // A checkable button is clicked only when its state differs, so setting '1' on a checked
        // box emits nothing.
        if (button->isCheckable()) {
            bool on = false;
            if (!ParseBool(value, on))
                return Fail(error, "not 1 or 0: " + value);
            if (button->isChecked() != on)
                button->click();
            return true;
        }
        if (value != "click")
            return Fail(error, "a button takes \"click\"");
        button->click();
        return true;
    }
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        // An item's text first: lists of numbers ("32", "64", ...) are chosen as they read.
        int index = combo->findText(value);
        if (index < 0) {
            bool isIndex = false;
            // Falls back to an index only when no item has that text. '2' picks an item reading
            // '2' if one exists, else the third item.
            index = value.toInt(&isIndex);
            if (!isIndex)
                index = -1;
        }
        if (index < 0 || index >= combo->count())
            return Fail(error, "no item " + value);
        // A user's choice: the current item changes (when it differs), then the list tells of the choice,
        // also of the item it showed already.
        combo->setCurrentIndex(index);
        emit combo->activated(index);
        emit combo->textActivated(combo->itemText(index));
        return true;
    }
    if (auto* list = qobject_cast<QListWidget*>(widget)) {
        // 'double-click Name' also emits the double-click and activation signals. Matching is
        // exact, and the first of duplicate texts wins.
        const bool twice = value.startsWith(kDoubleClick);
        const QString name = twice ? value.mid(kDoubleClick.size()) : value;
        const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
        if (found.isEmpty())
            return Fail(error, "no item " + name);
        // A click makes the item current and the only one selected; a second one on it is a double click.
        QListWidgetItem* item = found.front();
        list->setCurrentItem(item, QItemSelectionModel::ClearAndSelect);
        emit list->itemClicked(item);
        if (twice) {
            emit list->itemDoubleClicked(item);
            emit list->itemActivated(item);
        }
        return true;
    }
    if (auto* slider = qobject_cast<QAbstractSlider*>(widget)) {
        bool ok = false;
        const int position = value.toInt(&ok);
        if (!ok)
            return Fail(error, "not a slider position: " + value);
        // Holding the slider down while moving it makes Qt treat the move as a drag (sliderMoved).
        // Releasing it commits the position as the value even when tracking is off.
        slider->setSliderDown(true);
        slider->setSliderPosition(position);
        slider->setSliderDown(false);
        return true;
    }
    if (auto* box = qobject_cast<QAbstractSpinBox*>(widget)) {
        // Selecting all makes the typed text replace the old contents, and Return then commits the
        // entry as a user's Enter would.
        box->selectAll();
        Type(box, value);
        SendKey(box, Qt::Key_Return);
        return true;
    }
    if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        line->selectAll();
        Type(line, value);
        SendKey(line, Qt::Key_Return);
        return true;
    }
    // Text edits get no Return, which would insert a newline. Clearing focus ends the edit
    // instead.
    if (qobject_cast<QTextEdit*>(widget) || qobject_cast<QPlainTextEdit*>(widget)) {
        if (auto* text = qobject_cast<QTextEdit*>(widget))
            text->selectAll();
        else
            qobject_cast<QPlainTextEdit*>(widget)->selectAll();
        Type(widget, value);
        widget->clearFocus();
        return true;
    }
    // Reports the widget's class name so the caller sees which kind took no value.
    return Fail(error, QString(widget->metaObject()->className()) + " takes no value");
}

QString WidgetValue(QWidget* widget)
{
    // Answers in the forms SetWidgetValue accepts: a colour as r,g,b,a, checkable buttons as 1 or
    // 0, and other kinds as their shown text. Plain buttons and unknown kinds give an empty
    // string, which DescribeWidgets omits.
    if (auto* swatch = qobject_cast<MaxSDK::QMaxColorSwatch*>(widget)) {
        const AColor c = swatch->value();
        return QString("%1,%2,%3,%4").arg(c.r).arg(c.g).arg(c.b).arg(c.a);
    }
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return button->isCheckable() ? QString(button->isChecked() ? "1" : "0") : QString();
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        return combo->currentText();
    if (auto* list = qobject_cast<QListWidget*>(widget))
        return list->currentItem() ? list->currentItem()->text() : QString();
    if (auto* slider = qobject_cast<QAbstractSlider*>(widget))
        return QString::number(slider->value());
    if (auto* box = qobject_cast<QAbstractSpinBox*>(widget))
        return box->text();
    if (auto* line = qobject_cast<QLineEdit*>(widget))
        return line->text();
    if (auto* text = qobject_cast<QTextEdit*>(widget))
        return text->toPlainText();
    if (auto* text = qobject_cast<QPlainTextEdit*>(widget))
        return text->toPlainText();
    return QString();
}

QString DescribeWidgets(QWidget* root)
{
    QString lines;
    // The generic lambda receives itself as self because a lambda cannot name itself. Only named
    // widgets are printed and indented. Unnamed ones are walked at the same depth, so their named
    // children appear under the nearest named ancestor: root, then an unnamed frame, then a button
    // 'ok' prints 'ok QPushButton' at depth 0.
    const auto walk = [&lines](const auto& self, QWidget* parent, int depth) -> void {
        // children() keeps creation order and direct children only. Non-widget objects such as
        // layouts are skipped, but their widgets are still reached through their parent widget.
        for (QObject* child : parent->children()) {
            auto* widget = qobject_cast<QWidget*>(child);
            if (!widget)
                continue;
            const bool named = !widget->objectName().isEmpty();
            if (named) {
                QString line =
                    QString(depth * 2, ' ') + widget->objectName() + ' ' + widget->metaObject()->className();
                const QString value = WidgetValue(widget);
                if (!value.isEmpty())
                    line += ' ' + value;
                lines += line + '\n';
            }
            self(self, widget, named ? depth + 1 : depth);
        }
    };
    // A null root gives empty text.
    if (root)
        walk(walk, root, 0);
    return lines;
}
} // namespace HostQt
