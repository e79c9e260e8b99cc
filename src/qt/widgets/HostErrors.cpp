/*
 * Runs the work inside a try block and returns true if it finishes; on a MAXException it converts
 * the exception's wide-character message to Qt text for the warning box and returns false.
 */
#include "qt/widgets/HostErrors.h"

#include <hostsdk/MaxException.h>

#include <QMessageBox>

namespace Vorlane {
bool ShowHostErrors(QWidget* parent, const QString& title, const std::function<void()>& work)
{
    try {
        work();
        return true;
    } catch (const MAXException& failure) {
        QMessageBox::warning(parent, title, QString::fromWCharArray(failure.message.data()));
        return false;
    }
}
} // namespace Vorlane
