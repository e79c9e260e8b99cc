#include <hostcore/Prompts.h>
#include <hostqt/ModalPrompts.h>
#include <hostqt/WidgetDriver.h>
#include <win32/Paths.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>

#include <deque>
#include <memory>

namespace HostQt {
namespace {
std::wstring Wide(const QString& text)
{
    return text.toStdWString();
}

// "Vorlane Preset (*.vrlprs)": the whole text is what the user reads, the parenthesised part the patterns.
HostCore::FileFilter FilterOf(const QString& nameFilter)
{
    static const QRegularExpression patterns(R"(\(([^()]*)\)\s*$)");
    const QRegularExpressionMatch match = patterns.match(nameFilter);
    const QString list = match.hasMatch() ? match.captured(1) : nameFilter;
    return {Wide(nameFilter), Wide(list.split(' ', Qt::SkipEmptyParts).join(';'))};
}

void AnswerFile(QFileDialog& dialog)
{
    HostCore::Prompt prompt;
    // Qt 5's getExistingDirectory still sets the deprecated DirectoryOnly mode for ShowDirsOnly.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    const bool folder =
        dialog.fileMode() == QFileDialog::Directory || dialog.fileMode() == QFileDialog::DirectoryOnly;
    QT_WARNING_POP
    prompt.kind = folder ? HostCore::PromptKind::Folder : HostCore::PromptKind::File;
    prompt.save = dialog.acceptMode() == QFileDialog::AcceptSave;
    prompt.title = Wide(dialog.windowTitle());
    for (const QString& filter : dialog.nameFilters())
        prompt.filters.push_back(FilterOf(filter));
    const HostCore::PromptAnswer answer = HostCore::Ask(prompt);
    if (!answer.accepted) {
        dialog.reject();
        return;
    }
    // A relative answer names a path under the host's working folder, not under the folder the dialog
    // happens to show.
    const QString path = QString::fromStdString(Win32::LinuxPathFromWindows(answer.value));
    dialog.selectFile(QFileInfo(path).absoluteFilePath());
    // As the user's Open or Save: a file that must exist and does not, or one that would be replaced,
    // is told or asked about in a message box first (a prompt too). The file dialog's own accept, which
    // QDialog's public one dispatches to.
    static_cast<QDialog&>(dialog).accept();
    if (dialog.isVisible())
        dialog.reject(); // the choice was refused: the user gives up
}

void AnswerText(QInputDialog& dialog)
{
    HostCore::Prompt prompt;
    prompt.kind = HostCore::PromptKind::Text;
    prompt.title = Wide(dialog.windowTitle());
    prompt.message = Wide(dialog.labelText());
    prompt.initial = Wide(dialog.textValue());
    const HostCore::PromptAnswer answer = HostCore::Ask(prompt);
    if (!answer.accepted) {
        dialog.reject();
        return;
    }
    dialog.setTextValue(QString::fromStdWString(answer.value));
    dialog.accept();
}

void AnswerBox(QMessageBox& box)
{
    const bool question =
        box.button(QMessageBox::Yes) || box.button(QMessageBox::No) || box.buttons().size() > 1;
    HostCore::Prompt prompt;
    prompt.kind = question ? HostCore::PromptKind::Question : HostCore::PromptKind::Information;
    prompt.title = Wide(box.windowTitle());
    prompt.message = Wide(box.text());
    const HostCore::PromptAnswer answer = HostCore::Ask(prompt);
    QAbstractButton* button = nullptr;
    if (answer.accepted)
        button = box.button(QMessageBox::Yes) ? box.button(QMessageBox::Yes) : box.button(QMessageBox::Ok);
    else if (question)
        button = box.button(QMessageBox::No) ? box.button(QMessageBox::No) : box.escapeButton();
    if (!button)
        button = box.escapeButton() ? box.escapeButton() : box.buttons().value(0);
    if (button)
        button->click();
    else
        box.reject();
}

struct DialogState
{
    std::deque<DialogAnswer> answers;
    std::vector<AnsweredDialog> answered;
};

DialogState& Dialogs()
{
    static DialogState state;
    return state;
}

void AnswerPluginDialog(QDialog& dialog)
{
    DialogState& state = Dialogs();
    AnsweredDialog record;
    record.title = dialog.windowTitle();
    if (state.answers.empty()) {
        record.problem = "none queued";
    } else {
        record.answer = std::move(state.answers.front());
        state.answers.pop_front();
        record.answered = true;
        for (const auto& [selector, value] : record.answer.values) {
            QString error;
            QWidget* widget = FindWidget(&dialog, selector, &error);
            if (!widget || !SetWidgetValue(widget, value, &error)) {
                record.answered = false;
                record.problem = selector + ": " + error;
                break;
            }
        }
    }
    if (record.answered && !record.answer.shot.isEmpty() &&
        !dialog.grab().toImage().save(record.answer.shot, "PNG")) {
        record.answered = false;
        record.problem = "cannot write " + record.answer.shot;
    }
    const bool accept = record.answered && record.answer.accept;
    state.answered.push_back(std::move(record));
    if (accept)
        dialog.accept();
    else
        dialog.reject();
}

class ModalFilter final : public QObject
{
public:
    explicit ModalFilter(bool hasDisplay) : mHasDisplay(hasDisplay) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (!dialog || !dialog->isModal())
            return false;
        // Answered once its own event loop runs; a dialog that ends before then is left alone.
        QTimer::singleShot(0, dialog, [this, dialog] { Answer(*dialog); });
        return false;
    }

private:
    void Answer(QDialog& dialog) const
    {
        if (!dialog.isVisible())
            return;
        if (mHasDisplay && HostCore::QueuedAnswers() == 0 && Dialogs().answers.empty())
            return; // the user answers
        if (auto* files = qobject_cast<QFileDialog*>(&dialog))
            AnswerFile(*files);
        else if (auto* input = qobject_cast<QInputDialog*>(&dialog))
            AnswerText(*input);
        else if (auto* box = qobject_cast<QMessageBox*>(&dialog))
            AnswerBox(*box);
        else
            AnswerPluginDialog(dialog);
    }

    bool mHasDisplay;
};

std::unique_ptr<ModalFilter> gFilter;
} // namespace

void QueueDialogAnswer(DialogAnswer answer)
{
    Dialogs().answers.push_back(std::move(answer));
}

std::size_t QueuedDialogAnswers()
{
    return Dialogs().answers.size();
}

void ClearDialogAnswers()
{
    Dialogs().answers.clear();
}

std::vector<AnsweredDialog> TakeAnsweredDialogs()
{
    return std::exchange(Dialogs().answered, {});
}

void InstallModalPrompts(bool hasDisplay)
{
    // Qt's own file dialog, whose choice can be given; a native one would wait on the desktop.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    gFilter = std::make_unique<ModalFilter>(hasDisplay);
    QCoreApplication::instance()->installEventFilter(gFilter.get());
}

void RemoveModalPrompts()
{
    if (!gFilter)
        return;
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(gFilter.get());
    gFilter.reset();
}
} // namespace HostQt
