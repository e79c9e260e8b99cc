#pragma once
// The rows of the vector widgets: component r of the input's value on row r, a spin box and a slider per
// row. Float inputs are shown as they are (sliders in hundredths); integer3 and integer4 inputs, which the
// float widgets also show, are read as floats and stored truncated (the ints never receive float bits);
// integer2 rows hold ints. A change is stored only when a component differs (a NaN is no difference), and
// then the input's altered outputs are marked dirty. Controls are set from code without running their slots,
// and a spin-box edit that finishes without the text having been touched stores nothing. Main (Qt GUI)
// thread only.
#include <QAbstractSpinBox>

#include <array>
#include <vector>

class FPValue;
class VorlaneSliderInput;
namespace Quendra {
class InputInstanceBase;
}

namespace Vorlane {
class VectorRows
{
public:
    // The widget's lists of row controls, filled when the widget is bound.
    VectorRows(std::vector<VorlaneSliderInput*>& sliders, std::vector<QAbstractSpinBox*>& spinners);

    // Ranges, steps and values of every row from the input (which may be null: ranges only stay unset).
    void Show(const Quendra::InputInstanceBase* input);
    // A slider moved: its component takes the slider's value.
    void SliderChanged(Quendra::InputInstanceBase* input, int row, int position);
    // Float rows: the spin box's edit finished; its value, clamped to the component's range, is stored.
    void SpinFinished(Quendra::InputInstanceBase* input, int row);
    // Integer rows: the spin box's value changed (both controls carry the range).
    void SpinChanged(Quendra::InputInstanceBase* input, int row, int value);
    // The component of that row back to its default; the other components keep their values.
    void Reset(Quendra::InputInstanceBase* input, int row);
    // A script's point: stored (integer inputs truncated) and shown on every row.
    void SetFromScript(Quendra::InputInstanceBase* input, const FPValue& value);
    // The user touched the row's spin-box text.
    void SpinEdited(int row) { mEdited[static_cast<std::size_t>(row)] = true; }

private:
    void ShowRow(int row, float value);

    std::vector<VorlaneSliderInput*>& mSliders;
    std::vector<QAbstractSpinBox*>& mSpinners;
    std::array<bool, 4> mEdited{};
};
} // namespace Vorlane
