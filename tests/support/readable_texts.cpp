/*
 * Finds the texts a window's visible widgets cannot show whole. UnreadableTexts walks the window
 * and its descendants, and MeasureText hands each one by its class to a measurer that, through the
 * widget's own style option and style, yields a Measure: the size the text needs, the size it has
 * and its place. Each measure then meets three checks in turn: size, then cutting by an ancestor's
 * edges, then covering by a later sibling or a group box's child. Only the first failing check is
 * reported. The checks read geometry only, so the window must already be laid out.
 */
#include "readable_texts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>
#include <QToolButton>

#include <algorithm>
#include <optional>

namespace {
// Qt fills a widget's style option through a protected member; a pointer to it, taken through a subclass
// that makes it visible, may be called on any widget of the class.
template <class W, class Option> Option StyleOption(const W& widget)
{
    // Access is never instantiated; only the member pointer &Access::initStyleOption is used, and
    // because the function is declared in W, the pointer applies to the const widget itself.
    struct Access : W
    {
        using W::initStyleOption;
    };
    // initStyleOption fills it from the widget's current state, so the style later sees what it
    // would see when painting.
    Option option;
    (widget.*(&Access::initStyleOption))(&option);
    return option;
}

// What a widget shows of its text: the size it needs against the size it has, and the place that must stay
// visible (in the widget's coordinates).
struct Measure
{
    QString text;
    // What the style or font metrics ask for, including frame and margins where the measurer adds
    // them.
    QSize need;
    // The widget's whole size, or for a label and a combo box the inner room the text is drawn in.
    QSize have;
    // The text's rectangle in the widget's coordinates, checked against ancestors and covering
    // widgets.
    QRect place;
};

QSize TextSize(const QWidget& widget, const QString& text)
{
    // TextShowMnemonic measures the text as a button draws it, so an '&' marking a shortcut takes
    // no width.
    return widget.fontMetrics().size(Qt::TextShowMnemonic, text);
}

// A button's content: its icon, when it has one, before the text.
QSize WithIcon(QSize content, const QStyleOptionButton& option)
{
    // With an icon, the content grows by the icon's width plus a 4-pixel gap and takes the taller
    // height; e.g. text 60x16 with a 16x16 icon gives 80x16.
    if (option.icon.isNull())
        return content;
    return QSize(content.width() + option.iconSize.width() + 4,
                 std::max(content.height(), option.iconSize.height()));
}

std::optional<Measure> MeasureLabel(const QLabel& label)
{
    // A wrapped label, a picture or rich text is not one line of text.
    if (label.text().isEmpty() || label.wordWrap() || label.textFormat() == Qt::RichText ||
        (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(label.text())))
        return std::nullopt;
    const int margin = label.margin();
    // The room is the contents rectangle shrunk by the margin on every side; e.g. a 100x20
    // contents rect with margin 2 leaves 96x16.
    const QRect room = label.contentsRect().adjusted(margin, margin, -margin, -margin);
    // Flags 0 apply no mnemonic processing, so every character, an '&' too, is measured.
    const QSize text = label.fontMetrics().size(0, label.text());
    // visualAlignment turns a leading or trailing alignment into left or right for the layout
    // direction, so the place lands where the label paints it.
    const Qt::Alignment alignment = QStyle::visualAlignment(label.layoutDirection(), label.alignment());
    return Measure{label.text(), text, room.size(),
                   QStyle::alignedRect(label.layoutDirection(), alignment, text, room)};
}

std::optional<Measure> MeasurePushButton(const QPushButton& button)
{
    if (button.text().isEmpty())
        return std::nullopt;
    auto option = StyleOption<QPushButton, QStyleOptionButton>(button);
    QSize content = WithIcon(TextSize(button, button.text()), option);
    // A button with a menu also draws the style's menu indicator, so its width is added.
    if (button.menu())
        content.rwidth() += button.style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, &button);
    // Without its text the style adds its frame and margins but not the least width it gives text buttons.
    option.text.clear();
    // The result is compared with the whole button's size, so it includes the frame the style adds
    // around the content.
    const QSize need = button.style()->sizeFromContents(QStyle::CT_PushButton, &option, content, &button);
    return Measure{button.text(), need, button.size(), button.rect()};
}

// Shared by check boxes and radio buttons; type selects the style's indicator metrics that
// sizeFromContents adds to the content.
template <class W> std::optional<Measure> MeasureIndicatorButton(const W& button, QStyle::ContentsType type)
{
    const auto option = StyleOption<W, QStyleOptionButton>(button);
    // Without a text, the indicator alone.
    const QSize content =
        WithIcon(button.text().isEmpty() ? QSize(0, 0) : TextSize(button, button.text()), option);
    const QSize need = button.style()->sizeFromContents(type, &option, content, &button);
    return Measure{button.text(), need, button.size(), button.rect()};
}

std::optional<Measure> MeasureToolButton(const QToolButton& button)
{
    const auto option = StyleOption<QToolButton, QStyleOptionToolButton>(button);
    // A tool button with neither icon nor arrow shows only its text whatever its style says; one
    // that shows only its picture has no text to measure.
    const bool picture = !option.icon.isNull() || option.arrowType != Qt::NoArrow;
    const Qt::ToolButtonStyle style = picture ? option.toolButtonStyle : Qt::ToolButtonTextOnly;
    if (style == Qt::ToolButtonIconOnly || button.text().isEmpty())
        return std::nullopt;
    const QSize text = TextSize(button, button.text());
    QSize content = text;
    // E.g. text 50x14 beside a 16x16 icon gives 70x16; under it, 50x34.
    if (style == Qt::ToolButtonTextBesideIcon)
        content = QSize(option.iconSize.width() + 4 + text.width(),
                        std::max(option.iconSize.height(), text.height()));
    else if (style == Qt::ToolButtonTextUnderIcon)
        content = QSize(std::max(option.iconSize.width(), text.width()),
                        option.iconSize.height() + 4 + text.height());
    const QSize need = button.style()->sizeFromContents(QStyle::CT_ToolButton, &option, content, &button);
    return Measure{button.text(), need, button.size(), button.rect()};
}

std::optional<Measure> MeasureGroupBox(const QGroupBox& box)
{
    if (box.title().isEmpty())
        return std::nullopt;
    const auto option = StyleOption<QGroupBox, QStyleOptionGroupBox>(box);
    // The style sizes the title's place to its text; the box must hold that place.
    QRect place = box.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &box);
    // A checkable box draws its check box beside the title, so the place is the union of both
    // rectangles.
    if (box.isCheckable())
        place |= box.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxCheckBox, &box);
    // need and have are both the place's size, so the size check never fails here; the title is
    // judged only by the cut and cover checks.
    return Measure{box.title(), place.size(), place.size(), place};
}

// A combo box shows the chosen item in its edit field: the widest item must fit it.
std::optional<Measure> MeasureComboBox(const QComboBox& combo)
{
    if (combo.count() == 0)
        return std::nullopt;
    const auto option = StyleOption<QComboBox, QStyleOptionComboBox>(combo);
    const QRect field =
        combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo);
    // Width -1 makes the first item always win, so after the loop the text is an item's text.
    Measure widest{QString(), QSize(-1, 0), field.size(), field};
    for (int i = 0; i < combo.count(); ++i) {
        QSize need = combo.fontMetrics().size(0, combo.itemText(i)) + QSize(2, 0); // the label's inset
        // An item's icon adds the combo's icon size and a 4-pixel gap.
        if (!combo.itemIcon(i).isNull())
            need.rwidth() += combo.iconSize().width() + 4;
        // Strict comparison keeps the first of equally wide items; heights are not compared.
        if (need.width() > widest.need.width()) {
            widest.text = combo.itemText(i);
            widest.need = need;
        }
    }
    return widest;
}

// A widget of any other class gives nothing and is never reported.
std::optional<Measure> MeasureText(const QWidget& widget)
{
    if (auto* label = qobject_cast<const QLabel*>(&widget))
        return MeasureLabel(*label);
    if (auto* button = qobject_cast<const QPushButton*>(&widget))
        return MeasurePushButton(*button);
    if (auto* check = qobject_cast<const QCheckBox*>(&widget))
        return MeasureIndicatorButton(*check, QStyle::CT_CheckBox);
    if (auto* radio = qobject_cast<const QRadioButton*>(&widget))
        return MeasureIndicatorButton(*radio, QStyle::CT_RadioButton);
    if (auto* tool = qobject_cast<const QToolButton*>(&widget))
        return MeasureToolButton(*tool);
    if (auto* box = qobject_cast<const QGroupBox*>(&widget))
        return MeasureGroupBox(*box);
    if (auto* combo = qobject_cast<const QComboBox*>(&widget))
        return MeasureComboBox(*combo);
    return std::nullopt;
}

// Walks from the widget up to the window, excluding it, prepending each object name, or the class
// in angle brackets when unnamed; e.g. an unnamed QLabel in a frame named "page" gives
// "page/<QLabel>". The window itself gives its own object name.
QString PathOf(const QWidget& widget, const QWidget& window)
{
    QStringList names;
    for (const QWidget* w = &widget; w && w != &window; w = w->parentWidget())
        names.prepend(w->objectName().isEmpty() ? QString("<%1>").arg(w->metaObject()->className())
                                                : w->objectName());
    return names.isEmpty() ? window.objectName() : names.join('/');
}

QString SizeText(const QSize& size)
{
    return QString("%1 x %2").arg(size.width()).arg(size.height());
}

// The first ancestor (the widget itself included) that cuts the place off at its edges, or null.
const QWidget* CuttingAncestor(const QWidget& widget, const QRect& place, const QWidget& window)
{
    // The place is mapped into window coordinates once, so every ancestor's bounds are compared in
    // the same space.
    const QRect inWindow(widget.mapTo(&window, place.topLeft()), place.size());
    // The step ends after the window is checked, so ancestors above it are ignored; the widget
    // itself comes first, so a place sticking out of the widget counts.
    for (const QWidget* a = &widget; a; a = a == &window ? nullptr : a->parentWidget()) {
        const QRect bounds(a->mapTo(&window, QPoint(0, 0)), a->size());
        // A place lying exactly along the bounds' edges still counts as inside.
        if (!bounds.contains(inWindow))
            return a;
    }
    return nullptr;
}

// A visible widget drawn over the place: a later sibling, or a child of a group box.
const QWidget* CoveringWidget(const QWidget& widget, const QRect& place)
{
    // Hidden widgets and separate windows are skipped; rectangles that merely touch do not
    // intersect, so neighbours laid out edge to edge pass.
    const auto covers = [](const QObject* object, const QRect& area) -> const QWidget* {
        auto* other = qobject_cast<const QWidget*>(object);
        return other && other->isVisible() && !other->isWindow() && other->geometry().intersects(area)
                   ? other
                   : nullptr;
    };
    // The place is already in the box's coordinates, the same space as its children's geometry, so
    // any visible child over the title covers it.
    if (qobject_cast<const QGroupBox*>(&widget))
        for (const QObject* child : widget.children())
            if (const QWidget* other = covers(child, place))
                return other;
    const QWidget* parent = widget.parentWidget();
    // A window or a parentless widget has no siblings drawn over it.
    if (!parent || widget.isWindow())
        return nullptr;
    const QObjectList& siblings = parent->children();
    // Siblings' geometry is in the parent's coordinates, so the place is shifted by the widget's
    // position.
    const QRect inParent = place.translated(widget.pos());
    // Only children after the widget in the parent's list are checked, since they are painted
    // later and lie on top.
    for (int i = siblings.indexOf(const_cast<QWidget*>(&widget)) + 1; i < siblings.size(); ++i)
        if (const QWidget* other = covers(siblings[i], inParent))
            return other;
    return nullptr;
}
} // namespace

std::vector<std::string> UnreadableTexts(QWidget& window)
{
    std::vector<std::string> faults;
    // findChildren returns all descendants, not only direct children; the window is prepended so
    // its own text is checked too.
    QList<QWidget*> widgets = window.findChildren<QWidget*>();
    widgets.prepend(&window);
    for (const QWidget* widget : widgets) {
        // isVisible is false also under a hidden ancestor; widgets belonging to another top-level
        // window are skipped.
        if (!widget->isVisible() || (widget != &window && widget->window() != &window))
            continue;
        const std::optional<Measure> measure = MeasureText(*widget);
        if (!measure)
            continue;
        const QString name =
            QString("%1 (%2) \"%3\"")
                .arg(PathOf(*widget, window), widget->metaObject()->className(), measure->text);
        QString fault;
        // Either dimension too small is a fault; e.g. need 120x24 against have 100x30 reports
        // "needs 120 x 24, has 100 x 30".
        if (measure->need.width() > measure->have.width() || measure->need.height() > measure->have.height())
            fault = QString("needs %1, has %2").arg(SizeText(measure->need), SizeText(measure->have));
        else if (const QWidget* cut = CuttingAncestor(*widget, measure->place, window))
            fault = QString("is cut off by the edges of %1").arg(PathOf(*cut, window));
        else if (const QWidget* cover = CoveringWidget(*widget, measure->place))
            fault = QString("is covered by %1").arg(PathOf(*cover, window));
        // A widget with no fault adds no line, so an empty result means every measured text is
        // whole.
        if (!fault.isEmpty())
            faults.push_back((name + ": " + fault).toStdString());
    }
    return faults;
}
