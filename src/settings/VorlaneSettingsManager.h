#pragma once
// Owner of the current settings record, from the first use of the settings (in practice LibInitialize)
// to LibShutdown, which writes the ini file "Vorlane2.ini" in the host's plug-in configuration folder.
// Main thread only.
#include "settings/VorlaneSettings.h"

#include <memory>

namespace Vorlane {
class VorlaneSettingsManager
{
public:
    VorlaneSettingsManager(const VorlaneSettingsManager&) = delete;
    VorlaneSettingsManager& operator=(const VorlaneSettingsManager&) = delete;

    // The manager, created with its record from the ini file on first use; null, after a host assertion
    // report, once LibShutdown ran.
    static VorlaneSettingsManager* GetInstance();
    // When the manager exists: writes the ini file, then deletes the record and the manager.
    static void Destroy();

    VorlaneSettings& GetSettings() { return *mSettings; }
    // A copy of the current record (made on first use like GetInstance); a default record once LibShutdown
    // ran.
    static VorlaneSettings CurrentSettings();
    // Assigns a whole record, with the record's rule for the start-up engine.
    void AssignSettings(const VorlaneSettings& settings);

    // A new record from the ini file; missing keys take their defaults, values are taken as they are.
    static std::unique_ptr<VorlaneSettings> LoadSettings();
    // Writes the six keys in order; a failed write goes unnoticed. Nothing without a record.
    void SaveSettings() const;

private:
    VorlaneSettingsManager() = default;

    std::unique_ptr<VorlaneSettings> mSettings;
    static std::unique_ptr<VorlaneSettingsManager> mInstance;
};
} // namespace Vorlane
