#pragma once
// Room for the forms' texts in whatever font and style the host gives its user interface. A form's sizes
// are pixel numbers chosen for one font; these raise them where a text needs more, and never lower them.
// Main (Qt GUI) thread only.
class QWidget;

namespace Ui {
// Raises the widget's minimum size to the size its text needs (its size hint), so that no layout squeezes
// the text.
void KeepTextWhole(QWidget& widget);
// Raises a window's minimum size to what its layout needs and makes it at least that large: a window's own
// minimum size overrides its layout's, which then squeezes its widgets below what their texts need.
void FitWindowToLayout(QWidget& window);
} // namespace Ui
