#pragma once
// A host exception (MAXException) never leaves a Qt slot or a task the panels post: the work runs here and
// a failure is shown to the user in a warning box with the exception's text. Main (Qt GUI) thread only.
#include <QString>

#include <functional>

class QWidget;

namespace Vorlane {
// Runs work; a MAXException it throws is shown with the title over parent (null: no parent). False then.
bool ShowHostErrors(QWidget* parent, const QString& title, const std::function<void()>& work);
} // namespace Vorlane
