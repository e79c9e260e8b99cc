#include <hostsdk/qt/QMaxColorSwatch.h>

#include <QColorDialog>
#include <QPainter>
#include <QStyleOption>

#include <algorithm>

namespace {
QColor ToQColor(const AColor& c)
{
    auto channel = [](float v) { return v > 0.0f ? std::min(v, 1.0f) : 0.0f; }; // a NaN shows as 0
    QColor color;
    color.setRgbF(channel(c.r), channel(c.g), channel(c.b));
    return color;
}

// As the host compares colours: a channel involving a NaN on either side counts as equal, so that setting a
// colour that holds a NaN again is no change (and cannot start a loop through valueChanged).
bool Differs(const AColor& x, const AColor& y)
{
    auto differs = [](float a, float b) { return a < b || a > b; };
    return differs(x.r, y.r) || differs(x.g, y.g) || differs(x.b, y.b) || differs(x.a, y.a);
}
} // namespace

namespace MaxSDK {
QMaxColorSwatch::QMaxColorSwatch(QWidget* parent) : QAbstractButton(parent)
{
    qRegisterMetaType<AColor>();
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QAbstractButton::clicked, this, &QMaxColorSwatch::pick);
}

QMaxColorSwatch::~QMaxColorSwatch()
{
    delete mPicker;
}

void QMaxColorSwatch::setValue(const AColor& color)
{
    if (!Differs(color, mColor))
        return;
    mColor = color;
    update();
    emit valueChanged(mColor);
}

QSize QMaxColorSwatch::sizeHint() const
{
    return QSize(60, 22);
}

void QMaxColorSwatch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The frame as the style (and a style sheet) draws a widget, the colour inside it.
    QStyleOption option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    painter.fillRect(rect().adjusted(3, 3, -3, -3), ToQColor(mColor));
    if (hasFocus())
        painter.drawRect(rect().adjusted(1, 1, -2, -2));
}

void QMaxColorSwatch::pick()
{
    if (mPicker) {
        mPicker->raise();
        return;
    }
    const AColor original = mColor;
    mPicker = new QColorDialog(ToQColor(mColor), this);
    mPicker->setAttribute(Qt::WA_DeleteOnClose);
    connect(mPicker, &QColorDialog::currentColorChanged, this, [this](const QColor& c) {
        setValue(AColor(static_cast<float>(c.redF()), static_cast<float>(c.greenF()),
                        static_cast<float>(c.blueF()), mColor.a));
    });
    connect(mPicker, &QDialog::rejected, this, [this, original] { setValue(original); });
    mPicker->open();
}
} // namespace MaxSDK
