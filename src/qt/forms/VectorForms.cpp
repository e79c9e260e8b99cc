/*
 * Builds the four vector forms from one template. Traits picks each form's name, height and icon
 * path at compile time. setupUi lays the label across row 0 and one row per component below it,
 * and keeps each row's controls in spins, sliders and resets in component order. The explicit
 * instantiations at the end are the only forms this file builds, so any new VectorInput
 * combination must be listed there to link.
 */
#include "qt/forms/VectorForms.h"

#include "qt/widgets/VorlaneSliderInput.h"

#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>
#include <QToolButton>

#include <type_traits>

namespace Ui {
namespace {
// What tells the four forms apart besides their controls.
struct FormTraits
{
    const char* name;
    int height;
    const char* iconFile;
};

// Chosen by compile-time branches: any QSpinBox form gets the SliderInt2 traits whatever N is.
// Otherwise N picks the float form, and any N other than 2 or 3 gets the SliderVec4 traits. The
// heights grow by 24 pixels per row: 79, 103, 127.
template <class SpinBox, int N> constexpr FormTraits Traits()
{
    if constexpr (std::is_same_v<SpinBox, QSpinBox>)
        return {"SliderInt2", 79, "resources/ResetIcon.png"};
    else if constexpr (N == 2)
        return {"SliderVec2", 79, "../resources/ResetIcon.png"};
    else if constexpr (N == 3)
        return {"SliderVec3", 103, "../resources/ResetIcon.png"};
    else
        return {"SliderVec4", 127, "../resources/ResetIcon.png"};
}

// These are the component letters by row index. With N at most 4 in the instantiations below, r
// stays inside the four letters.
constexpr char kRowLetters[] = "XYZW";
} // namespace

template <class SpinBox, int N> void VectorInput<SpinBox, N>::setupUi(QWidget* widget)
{
    constexpr FormTraits traits = Traits<SpinBox, N>();
    constexpr bool integer = std::is_same_v<SpinBox, QSpinBox>;
    if (widget->objectName().isEmpty())
        widget->setObjectName(traits.name);
    widget->resize(370, traits.height);
    gridLayout = new QGridLayout(widget);
    gridLayout->setObjectName("gridLayout");
    gridLayout->setVerticalSpacing(2);
    label = new QLabel(widget);
    label->setObjectName("label");
    QSizePolicy fixed(QSizePolicy::Fixed, QSizePolicy::Fixed);
    label->setSizePolicy(fixed);
    label->setMinimumSize(QSize(90, 0));
    label->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignVCenter);
    // The label spans columns 0 and 1, above the spin boxes and sliders.
    gridLayout->addWidget(label, 0, 0, 1, 2);

    // One icon is built once and shared by every reset button.
    QIcon icon;
    icon.addFile(QString::fromUtf8(traits.iconFile), QSize(), QIcon::Normal, QIcon::Off);
    for (int r = 0; r < N; ++r) {
        // Gives each row's controls their names; for example row 2 gives "SpinZ", "SliderZ" and
        // "ResetZ", the names connectSlotsByName matches slot names against.
        const QString letter(QChar(kRowLetters[r]));
        SpinBox* spin = new SpinBox(widget);
        spin->setObjectName("Spin" + letter);
        spin->setMinimumSize(QSize(70, 0));
        if constexpr (!integer)
            spin->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
        // Rows start at 1 because row 0 holds the label; for example component Y (r = 1) goes in
        // grid row 2.
        gridLayout->addWidget(spin, r + 1, 0, 1, 1);
        spins[r] = spin;

        // The slider is made without a parent; addWidget reparents it to widget through the grid.
        auto* slider = new VorlaneSliderInput;
        slider->setObjectName("Slider" + letter);
        slider->setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred));
        slider->setMinimumSize(QSize(32, 0));
        slider->setAutoFillBackground(false);
        slider->setOrientation(Qt::Horizontal);
        slider->setValue(20);
        if constexpr (integer) {
            slider->setPageStep(1);
            // Only the first integer slider, X, blocks the context menu; the others keep the
            // default policy.
            if (r == 0)
                slider->setContextMenuPolicy(Qt::PreventContextMenu);
        }
        gridLayout->addWidget(slider, r + 1, 1, 1, 1);
        sliders[r] = slider;

        auto* reset = new QToolButton(widget);
        reset->setObjectName("Reset" + letter);
        reset->setIcon(icon);
        gridLayout->addWidget(reset, r + 1, 2, 1, 1);
        resets[r] = reset;
    }
    retranslateUi(widget);
    QMetaObject::connectSlotsByName(widget);
}

template <class SpinBox, int N> void VectorInput<SpinBox, N>::retranslateUi(QWidget* widget)
{
    // The translation context is the same name that Traits gives as the object name, so texts are
    // looked up under, for example, "SliderVec3".
    constexpr const char* context = Traits<SpinBox, N>().name;
    widget->setWindowTitle(QCoreApplication::translate(context, "Form", nullptr));
    label->setText(QCoreApplication::translate(context, "TextLabel", nullptr));
    // Every row's reset button gets the same "..." text.
    for (QToolButton* reset : resets)
        reset->setText(QCoreApplication::translate(context, "...", nullptr));
}

template struct VectorInput<QSpinBox, 2>;
template struct VectorInput<QDoubleSpinBox, 2>;
template struct VectorInput<QDoubleSpinBox, 3>;
template struct VectorInput<QDoubleSpinBox, 4>;
} // namespace Ui
