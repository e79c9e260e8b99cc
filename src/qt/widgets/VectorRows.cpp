/*
 * Translates between a vector input and its rows of controls in both directions. Reading goes
 * through View, which tries each vector kind in turn and copies value, range and default into
 * four-slot float arrays. Writing goes through Store, which tries the same kinds with a whole
 * array. Each user handler rebuilds the view, changes one component, stores the whole array and
 * then updates the row's other control quietly. The per-row edited flags connect SpinEdited, which
 * sets them, to SpinFinished, which consumes them; showing a value or moving a slider clears them.
 */
#include "qt/widgets/VectorRows.h"

#include "inputs/VorlaneInput.h"
#include "qt/widgets/InputWidgetSupport.h"
#include "qt/widgets/SliderArithmetic.h"
#include "qt/widgets/VorlaneSliderInput.h"

#include <vorlane/framework/mathvector.h>

#include <hostsdk/FPValue.h>

#include <QDoubleSpinBox>
#include <QSpinBox>

#include <limits>
#include <type_traits>
#include <utility>

namespace Vorlane {
namespace {
using Components = std::array<float, 4>;

// The value, minimum, maximum and default of a vector input, as floats, by the input's kind.
struct VectorView
{
    // The number of components read; it stays 0 when the input is of none of the six vector kinds,
    // which puts every row out of range.
    int count = 0;
    Components value{}, minimum{}, maximum{}, fallback{};
};

// Fills the view only if the input is exactly this vector kind; the slots past V::Size are left as
// they were.
template <class V> bool Read(const Quendra::InputInstanceBase* input, VectorView& view)
{
    const auto* numerical = dynamic_cast<const Quendra::InputInstanceNumerical<V>*>(input);
    if (!numerical)
        return false;
    const auto& desc = numerical->getTypedDesc();
    view.count = static_cast<int>(V::Size);
    for (int i = 0; i < static_cast<int>(V::Size); ++i) {
        view.value[i] = static_cast<float>(numerical->mValue[i]);
        view.minimum[i] = static_cast<float>(desc.mMinValue[i]);
        view.maximum[i] = static_cast<float>(desc.mMaxValue[i]);
        view.fallback[i] = static_cast<float>(desc.mDefaultValue[i]);
    }
    return true;
}

// The chain short-circuits, so the first kind that matches fills the view and the remaining casts
// are skipped.
VectorView View(const Quendra::InputInstanceBase* input)
{
    using namespace Quendra::Math;
    VectorView view;
    Read<Vector2<float>>(input, view) || Read<Vector3<float>>(input, view) ||
        Read<Vector4<float>>(input, view) || Read<Vector2<int>>(input, view) ||
        Read<Vector3<int>>(input, view) || Read<Vector4<int>>(input, view);
    return view;
}

// Starts from the current value so that only the first V::Size slots of the array are used.
// Integer components are truncated toward zero, so 2.9 gives 2 and -2.9 gives -2. The whole vector
// is written, and outputs are dirtied, only when at least one component differs.
template <class V> bool Write(Quendra::InputInstanceBase* input, const Components& components)
{
    auto* numerical = dynamic_cast<Quendra::InputInstanceNumerical<V>*>(input);
    if (!numerical)
        return false;
    V next = numerical->mValue;
    bool differs = false;
    for (int i = 0; i < static_cast<int>(V::Size); ++i) {
        if constexpr (std::is_integral_v<typename V::value_type>) {
            const int component = TruncateToInt(components[i]);
            differs = differs || component != next[i];
            next[i] = component;
        } else {
            differs = differs || Differs(components[i], next[i]);
            next[i] = components[i];
        }
    }
    if (differs) {
        numerical->mValue = next;
        numerical->markAlteredOutputsDirty();
    }
    return true;
}

// Tries the same kinds in the same order as View, so the array goes back to the kind it was read
// from.
void Store(Quendra::InputInstanceBase* input, const Components& components)
{
    using namespace Quendra::Math;
    Write<Vector2<float>>(input, components) || Write<Vector3<float>>(input, components) ||
        Write<Vector4<float>>(input, components) || Write<Vector2<int>>(input, components) ||
        Write<Vector3<int>>(input, components) || Write<Vector4<int>>(input, components);
}

// Guards every handler, because row numbers come from signals and the view's count may be 0.
bool InRange(int row, const VectorView& view)
{
    return row >= 0 && row < view.count;
}

// The spin box does not limit a float component: its slot clamps it.
constexpr double kUnbounded = std::numeric_limits<double>::max();
} // namespace

// Holds references, not copies, so the lists that BindRows assigns later are the ones used here;
// both vectors must outlive this object.
VectorRows::VectorRows(std::vector<VorlaneSliderInput*>& sliders, std::vector<QAbstractSpinBox*>& spinners)
    : mSliders(sliders), mSpinners(spinners)
{
}

// Walks only the rows present in both lists. Rows past the input's component count still get their
// steps, but their ranges and values are left unchanged.
void VectorRows::Show(const Quendra::InputInstanceBase* input)
{
    const VectorView view = View(input);
    for (std::size_t r = 0; r < mSliders.size() && r < mSpinners.size(); ++r) {
        VorlaneSliderInput* slider = mSliders[r];
        QAbstractSpinBox* spinner = mSpinners[r];
        const bool known = static_cast<int>(r) < view.count;
        // Integer spin boxes only for integer2 rows; integer3/4 rows are float controls over ints.
        if (auto* ints = qobject_cast<QSpinBox*>(spinner)) {
            SetQuietly(slider, [&](VorlaneSliderInput* s) {
                s->setSingleStep(1);
                if (known) {
                    // On integer rows the slider and the spin box share units, so a range of -5 to
                    // 5 gives positions -5 to 5.
                    s->setMaximum(TruncateToInt(view.maximum[r]));
                    s->setMinimum(TruncateToInt(view.minimum[r]));
                }
            });
            SetQuietly(ints, [&](QSpinBox* s) {
                s->setSingleStep(1);
                if (known) {
                    s->setMaximum(TruncateToInt(view.maximum[r]));
                    s->setMinimum(TruncateToInt(view.minimum[r]));
                }
            });
        } else if (auto* floats = qobject_cast<QDoubleSpinBox*>(spinner)) {
            SetQuietly(slider, [&](VorlaneSliderInput* s) {
                s->setSingleStep(1);
                if (known) {
                    // Float rows keep the slider in hundredths: a maximum of 1.5 gives position
                    // 150 and a minimum of -1 gives -100.
                    s->setMaximum(SliderPosition(view.maximum[r]));
                    s->setMinimum(SliderPosition(view.minimum[r]));
                }
            });
            // The float spin box is given no range from the input; SpinFinished clamps its value
            // instead, so out-of-range text can be typed before it is clamped.
            SetQuietly(floats, [](QDoubleSpinBox* s) {
                s->setSingleStep(0.01);
                s->setMaximum(kUnbounded);
                s->setMinimum(-kUnbounded);
            });
        }
        if (known)
            ShowRow(static_cast<int>(r), view.value[r]);
    }
}

// Integer rows truncate for both controls, so 3.7 shows as 3. Float rows put 0.25 at slider
// position 25 and show the float itself in the spin box.
void VectorRows::ShowRow(int row, float value)
{
    const auto r = static_cast<std::size_t>(row);
    if (r >= mSliders.size() || r >= mSpinners.size())
        return;
    if (auto* ints = qobject_cast<QSpinBox*>(mSpinners[r])) {
        const int v = TruncateToInt(value);
        SetQuietly(mSliders[r], [v](VorlaneSliderInput* s) { s->setValue(v); });
        SetQuietly(ints, [v](QSpinBox* s) { s->setValue(v); });
    } else if (auto* floats = qobject_cast<QDoubleSpinBox*>(mSpinners[r])) {
        SetQuietly(mSliders[r], [value](VorlaneSliderInput* s) { s->setValue(SliderPosition(value)); });
        SetQuietly(floats, [value](QDoubleSpinBox* s) { s->setValue(value); });
    }
    // Clears the flag so that a later editingFinished with untouched text does not store the value
    // again.
    mEdited[r] = false;
}

// On integer rows the position is the value itself; on float rows it is in hundredths, so position
// 37 gives 0.37f.
void VectorRows::SliderChanged(Quendra::InputInstanceBase* input, int row, int position)
{
    VectorView view = View(input);
    if (!InRange(row, view))
        return;
    const bool intRows = qobject_cast<QSpinBox*>(mSpinners[static_cast<std::size_t>(row)]) != nullptr;
    const float x = intRows ? static_cast<float>(position) : SliderValue(position);
    view.value[row] = x;
    Store(input, view.value);
    // The spin box follows; the slider stays where the user put it.
    if (auto* ints = qobject_cast<QSpinBox*>(mSpinners[static_cast<std::size_t>(row)]))
        SetQuietly(ints, [position](QSpinBox* s) { s->setValue(position); });
    else if (auto* floats = qobject_cast<QDoubleSpinBox*>(mSpinners[static_cast<std::size_t>(row)]))
        SetQuietly(floats, [x](QDoubleSpinBox* s) { s->setValue(x); });
    // The spin box was set from code, so any earlier typing no longer counts as an edit.
    mEdited[static_cast<std::size_t>(row)] = false;
}

// std::exchange both reads and clears the flag, so a single edit is stored at most once. Integer
// rows leave here because they have no QDoubleSpinBox.
void VectorRows::SpinFinished(Quendra::InputInstanceBase* input, int row)
{
    VectorView view = View(input);
    if (!InRange(row, view) || !std::exchange(mEdited[static_cast<std::size_t>(row)], false))
        return;
    auto* spin = qobject_cast<QDoubleSpinBox*>(mSpinners[static_cast<std::size_t>(row)]);
    if (!spin)
        return;
    // Clamps to the component's range. With a range of -1 to 1, a typed 2.5 gives t = 1 and r = 1,
    // and a typed -3 gives r = -1.
    const float v = ToFloat(spin->value());
    const float t = v > view.maximum[row] ? view.maximum[row] : v;
    const float r = view.minimum[row] >= t ? view.minimum[row] : t;
    view.value[row] = r;
    Store(input, view.value);
    // Writes the clamped value back, so the box shows 1 rather than 2.5 and the slider moves to
    // match.
    ShowRow(row, r);
}

// Integer rows only: the value goes to the slider unscaled, because both controls count in whole
// units.
void VectorRows::SpinChanged(Quendra::InputInstanceBase* input, int row, int value)
{
    VectorView view = View(input);
    if (!InRange(row, view))
        return;
    view.value[row] = static_cast<float>(value);
    Store(input, view.value);
    SetQuietly(mSliders[static_cast<std::size_t>(row)],
               [value](VorlaneSliderInput* s) { s->setValue(value); });
}

// The other components keep their current values, because the view was just read from the input.
void VectorRows::Reset(Quendra::InputInstanceBase* input, int row)
{
    VectorView view = View(input);
    if (!InRange(row, view))
        return;
    view.value[row] = view.fallback[row];
    // The controls are set quietly, so showing the default before storing it does not trigger a
    // second store from a slot.
    ShowRow(row, view.fallback[row]);
    Store(input, view.value);
}

void VectorRows::SetFromScript(Quendra::InputInstanceBase* input, const FPValue& value)
{
    // The input takes the script value first; the rows then show the point's components as the
    // script gave them, and ShowRow truncates them only on integer rows.
    VorlaneInput::SetInputFromFPValue(input, &value);
    Components point{};
    int count = 0;
    // A non-point type or a null point pointer leaves count at 0, so the value is stored but no
    // row is redrawn.
    switch (TypeKindOf(value.type)) {
    case TYPE_POINT2:
        if (value.p2)
            point = {value.p2->x, value.p2->y}, count = 2;
        break;
    case TYPE_POINT3:
        if (value.p)
            point = {value.p->x, value.p->y, value.p->z}, count = 3;
        break;
    case TYPE_POINT4:
        if (value.p4)
            point = {value.p4->x, value.p4->y, value.p4->z, value.p4->w}, count = 4;
        break;
    default: break;
    }
    for (int r = 0; r < count && r < static_cast<int>(mSliders.size()); ++r)
        ShowRow(r, point[r]);
}
} // namespace Vorlane
