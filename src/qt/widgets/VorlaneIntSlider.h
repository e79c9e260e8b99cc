#pragma once
// The widget of an integer input: a spin box, a slider and a reset button, both controls carrying the
// description's range (the random seed "$randomseed" is labelled "Random Seed" and goes up to the largest
// int). Controls set from code do not run their slots. Main (Qt GUI) thread only.
#include "inputs/iInputController.h"

#include <QWidget>

#include <memory>

namespace Ui {
struct IntSlider;
}

class VorlaneIntSlider : public QWidget, public iInputController
{
    Q_OBJECT

public:
    // Parentless whatever parent is given (the rollup adopts it); the input, if any, is bound later.
    VorlaneIntSlider(QWidget* parent, Quendra::InputInstanceBase* input);
    ~VorlaneIntSlider() override;

    void IntializeWithInput(Quendra::InputInstanceBase* input) override;
    // TYPE_INT or TYPE_INT_BR; another type is reported on the script listener and changes nothing.
    void SetInputValue(FPValue* value) override;

protected slots:
    void SliderChanged(int value);
    void SpinnerChanged(int value);
    void ResetDefault();

private:
    // Stores a value that differs, then asks for the render.
    void Store(int value);

    std::unique_ptr<Ui::IntSlider> mForm;
};
