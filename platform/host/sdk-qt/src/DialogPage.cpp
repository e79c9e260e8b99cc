/*
 * Mirrors a Win32 dialog as a Qt page, making one positioned widget for each Button, Static and
 * ComboBox child, in a font sized to the dialog's base units. A click or a combo choice in Qt is
 * sent back to the Win32 control. As a window observer, the page copies a changed control's state
 * into its widget through Show. mWidgets maps child handles to widgets; a destroyed child leaves
 * its widget disabled and untracked, and a destroyed dialog clears mDialog.
 */
#include "DialogPage.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>
#include <string>

namespace HostQt {
namespace {
QString WindowText(HWND window)
{
    // The length excludes the terminator, so the buffer is sized to the text, and the call is
    // given one more slot for the terminator std::wstring keeps after its data.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)), L'\0');
    GetWindowTextW(window, text.data(), static_cast<int>(text.size()) + 1);
    return QString::fromStdWString(text);
}

std::wstring ClassName(HWND window)
{
    // A longer class name is cut to 31 characters, and such a name never equals the three classes
    // MakeWidget handles.
    wchar_t name[32] = L"";
    GetClassNameW(window, name, 32);
    return name;
}

QStringList Items(HWND combo)
{
    QStringList items;
    const LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        // The same sizing as WindowText: the item's length, plus the terminator slot that
        // std::wstring provides.
        std::wstring item(static_cast<std::size_t>(SendMessageW(combo, CB_GETLBTEXTLEN, i, 0)), L'\0');
        SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item.data()));
        items << QString::fromStdWString(item);
    }
    return items;
}
} // namespace

DialogPage::DialogPage(HWND dialog) : mDialog(dialog)
{
    setObjectName("dialogPage");
    // The dialog's font as Win32 measures it: a line as tall as the vertical base unit allows and an average
    // character no wider than the horizontal one, so that the texts fit the places the dialog gives them.
    RECT unit{0, 0, 4, 8};
    // A 4 by 8 dialog-unit rectangle maps to pixels: right becomes the average character width and
    // bottom the line height.
    MapDialogRect(dialog, &unit);
    QFont small = font();
    small.setStretch(QFont::SemiCondensed);
    // For example, with a mapped bottom of 13 the font starts at 11 pixels and shrinks one pixel
    // at a time while characters average wider than right, never below 6.
    int pixels = std::max(6, static_cast<int>(unit.bottom) - 2);
    small.setPixelSize(pixels);
    while (pixels > 6 && QFontMetrics(small).averageCharWidth() > unit.right)
        small.setPixelSize(--pixels);
    setFont(small);
    const RECT size = Win32::WindowPlacement(dialog);
    mSize = QSize(size.right - size.left, size.bottom - size.top);
    // Controls are placed at absolute dialog coordinates, so the page must never become smaller
    // than the dialog.
    setMinimumSize(mSize);
    // Children of any other class get no widget and no entry, so they are never shown or updated.
    for (HWND window : Win32::ChildWindows(dialog))
        if (QWidget* widget = MakeWidget(window)) {
            mWidgets[window] = widget;
            Show(window, widget);
        }
    Win32::AddWindowObserver(this);
}

DialogPage::~DialogPage()
{
    Win32::RemoveWindowObserver(this);
}

QWidget* DialogPage::MakeWidget(HWND window)
{
    const std::wstring className = ClassName(window);
    const DWORD style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
    QWidget* widget = nullptr;
    if (className == L"Button") {
        auto* button = new QPushButton(this);
        // A Qt click becomes BM_CLICK on the Win32 button, so the dialog handles it as a real
        // click.
        connect(button, &QPushButton::clicked, this, [window] { SendMessageW(window, BM_CLICK, 0, 0); });
        widget = button;
    } else if (className == L"Static") {
        auto* label = new QLabel(this);
        // The low two style bits choose the alignment: SS_CENTER centres, SS_RIGHT aligns right,
        // and any other value aligns left.
        label->setAlignment(((style & 3) == SS_CENTER  ? Qt::AlignHCenter
                             : (style & 3) == SS_RIGHT ? Qt::AlignRight
                                                       : Qt::AlignLeft) |
                            Qt::AlignVCenter);
        widget = label;
    } else if (className == L"ComboBox") {
        auto* combo = new QComboBox(this);
        connect(combo, qOverload<int>(&QComboBox::activated), this,
                [window](int index) { Win32::ChooseComboItem(window, index); });
        widget = combo;
    } else {
        return nullptr;
    }
    // The control ID becomes the object name, so a widget selector can find the control by its ID.
    widget->setObjectName(QString::number(GetDlgCtrlID(window)));
    const RECT place = Win32::WindowPlacement(window);
    // A combo box's height in the dialog holds its open list; closed, it is as tall as it draws itself.
    const int height = className == L"ComboBox" ? widget->sizeHint().height() : place.bottom - place.top;
    widget->setGeometry(place.left, place.top, place.right - place.left, height);
    widget->setVisible((style & WS_VISIBLE) != 0);
    return widget;
}

void DialogPage::Show(HWND window, QWidget* widget)
{
    // Copying the Win32 state into the widget is not a user action, so the widget's signals stay
    // silent and nothing is sent back to the dialog.
    const QSignalBlocker quiet(widget);
    widget->setEnabled(IsWindowEnabled(window));
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
        button->setText(WindowText(window));
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(WindowText(window));
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        const QStringList items = Items(window);
        QStringList shown;
        for (int i = 0; i < combo->count(); ++i)
            shown << combo->itemText(i);
        // The items are rebuilt only when the lists differ; if nothing is selected, CB_GETCURSEL
        // returns -1, which clears the combo's selection.
        if (shown != items) {
            combo->clear();
            combo->addItems(items);
        }
        combo->setCurrentIndex(static_cast<int>(SendMessageW(window, CB_GETCURSEL, 0, 0)));
    }
}

void DialogPage::WindowChanged(HWND window, Win32::WindowChange)
{
    if (auto found = mWidgets.find(window); found != mWidgets.end())
        Show(window, found->second);
}

void DialogPage::WindowDestroyed(HWND window)
{
    if (auto found = mWidgets.find(window); found != mWidgets.end()) {
        // The widget stays on the page but is disabled, since its control is gone; dropping the
        // entry stops later updates from reaching it.
        found->second->setEnabled(false);
        mWidgets.erase(found);
    }
    if (window == mDialog)
        mDialog = nullptr;
}
} // namespace HostQt
