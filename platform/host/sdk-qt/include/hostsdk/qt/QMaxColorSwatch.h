#pragma once
// The host's colour swatch: a button that shows a colour and lets the user pick another in the host's
// colour picker. It tells of a change (valueChanged) only when the colour it shows really changes, whether
// the user picked it or code set it, so that a control and a model that mirror each other never loop. As the
// host compares colours, a channel that is NaN on either side counts as unchanged. Main thread only.
#include <hostsdk/Color.h>

#include <QAbstractButton>
#include <QMetaType>
#include <QPointer>

class QColorDialog;

Q_DECLARE_METATYPE(AColor)

namespace MaxSDK {
class QMaxColorSwatch : public QAbstractButton
{
    Q_OBJECT

public:
    explicit QMaxColorSwatch(QWidget* parent = nullptr);
    ~QMaxColorSwatch() override;

    AColor value() const { return mColor; }
    // Shows the colour; emits valueChanged when it differs from the colour shown.
    void setValue(const AColor& color);

    QSize sizeHint() const override;

signals:
    void valueChanged(const AColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Opens the picker; its colour shows at once, and cancelling puts the colour back.
    void pick();

    AColor mColor;
    QPointer<QColorDialog> mPicker;
};
} // namespace MaxSDK
