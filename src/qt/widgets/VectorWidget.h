#pragma once
// The steps the four vector widgets share: the reset buttons mapped to their rows, the row sliders' style,
// and the binding of every row to the input.
#include "inputs/iInputController.h"
#include "qt/style/VorlaneStyleSheets.h"
#include "qt/widgets/InputWidgetSupport.h"
#include "qt/widgets/VectorRows.h"
#include "qt/widgets/VorlaneSliderInput.h"

#include <hostsdk/Assert.h>

#include <QLabel>
#include <QSignalMapper>
#include <QToolButton>

#include <vector>

namespace Vorlane {
// A mapper, child of the widget, that turns a press of row r's reset button into r; the caller connects its
// mappedInt to the widget's reset. Then each row slider gets the input sliders' style sheet.
template <class Form> QSignalMapper* SetUpRows(QWidget* widget, Form& form)
{
    auto* mapper = new QSignalMapper(widget);
    for (int r = 0; r < Form::kRows; ++r) {
        QObject::connect(form.resets[r], &QToolButton::pressed, mapper, qOverload<>(&QSignalMapper::map));
        mapper->setMapping(form.resets[r], r);
    }
    for (VorlaneSliderInput* slider : form.sliders)
        slider->setStyleSheet(BuildSliderStyleSheet());
    return mapper;
}

// Binds the widget and fills its rows: names, label, the row lists, ranges and values, tool tips, icons.
template <class Form>
void BindRows(QWidget* widget, iInputController& controller, Form& form, Quendra::InputInstanceBase* input,
              std::vector<VorlaneSliderInput*>& Sliders, std::vector<QAbstractSpinBox*>& Spinners,
              VectorRows& rows)
{
    if (!controller.SetInput(input))
        return;
    widget->setObjectName("DynamicParamRollup");
    if (input)
        form.label->setText(Text(input->getDesc().mLabel));
    Sliders.assign(form.sliders.begin(), form.sliders.end());
    Spinners.assign(form.spins.begin(), form.spins.end());
    const std::size_t SliderSpinnerCount = Form::kRows;
    DbgAssert(Sliders.size() == SliderSpinnerCount);
    DbgAssert(Spinners.size() == SliderSpinnerCount);
    const QIcon icon = ResetIcon();
    const QString identifier = input ? Text(input->getDesc().mIdentifier) : QString();
    const QString tip = input ? Text(input->getDesc().mDescription) : QString();
    for (int r = 0; r < Form::kRows; ++r) {
        form.sliders[r]->setObjectName(identifier);
        form.spins[r]->setObjectName(identifier);
        form.sliders[r]->setToolTip(tip);
        form.spins[r]->setToolTip(tip);
        form.resets[r]->setIcon(icon);
    }
    rows.Show(input);
}
} // namespace Vorlane
