#pragma once
// The plug-in settings dialog: the engine for the next start of the host, the default output size given to
// newly loaded packages and its ratio lock, the engine's memory budget and its CPU core limit. It edits a
// working copy of the settings record and copies it into the settings manager on "Apply"; "Cancel" leaves
// the record alone. Both close the dialog, which is then deleted (it is modeless and parentless, built anew
// by each activation of its menu action, so nothing else would delete it).
//
// Every value the copy holds is one its controls show: a default size the lists do not offer is shown as an
// item of its own, and a budget or core limit outside its slider's range (or a core limit of 0) is shown and
// applied as the slider shows it. "Apply" refuses a default size that a map's output size refuses, with
// that size's message, and changes nothing. Main (Qt GUI) thread only.
#include "settings/VorlaneSettings.h"

#include <QDialog>
#include <QLabel>

#include <memory>

class QSlider;
namespace Ui {
struct VorlaneSettings;
}

class VorlaneSettingsDlg : public QDialog
{
    Q_OBJECT

public:
    // Built without a parent (the argument is not used) from the current settings; the caller shows it.
    explicit VorlaneSettingsDlg(QWidget* parent = nullptr);
    ~VorlaneSettingsDlg() override;

    // The notice shows exactly while the copy names another engine than the one this host runs.
    void UpdateFeedbackVisibility();

protected:
    void resizeEvent(QResizeEvent* event) override;

protected slots:
    void EngineSelectionChanged(int index);
    void ApplySettingsChanges();
    void CancelSettingsChanges();
    void XResolutionChanged(int index);
    void YResolutionChanged(int index);
    void MemoryBudgetChanged(int value);
    void CPUBudgetChanged(int value);
    void LockRatioToggled(bool on);

private:
    // Puts the value label, sized to its text, on the slider's handle at value.
    static void PlaceValueLabel(QLabel& label, const QSlider& slider, int value);

    QLabel mCpuValueLabel;
    QLabel mMemoryValueLabel;
    std::unique_ptr<Ui::VorlaneSettings> mForm;
    Vorlane::VorlaneSettings mSettings;
};
