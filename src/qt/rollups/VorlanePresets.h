#pragma once
// The presets panel: the Qt rollup of a map's presets block, listing the selected graph's preset names
// beside six buttons (create, import, save, export the selected, remove all, remove the selected); a double
// click applies a preset. The list's selection is the map's selected preset: the user's selection makes it
// so (without applying it), and the map shows its own there (ShowSelectedPreset); save, export and remove
// act on it. The panel never changes presets itself: the buttons that do post a task to the host's main
// thread, which finds the map again by its handle (it may be gone by then) and runs the input manager's
// preset operation; export and import set the presets block's file parameters, whose accessor writes or
// reads the file. The input manager and the map keep the list in step (AddPresetItem, ClearPresetItems).
// Main (Qt GUI) thread only.
#include "inputs/PresetListControl.h"

#include <hostsdk/HostText.h>
#include <hostsdk/qt/QMaxParamBlockWidget.h>

#include <functional>
#include <memory>

class QListWidgetItem;
class VorlaneInput;
class VorlaneTexMap;
namespace Ui {
struct Presets;
}

class VorlanePresets : public MaxSDK::QMaxParamBlockWidget, public PresetListControl
{
    Q_OBJECT

public:
    VorlanePresets();
    ~VorlanePresets() override;

    // Binds the owner map's input manager; when its selected graph has presets, remembers the block and
    // appends every preset name in name order (the list is not emptied first). A null owner binds nothing.
    void SetParamBlock(ReferenceMaker* owner, IParamBlock2* const paramBlock) override;
    void UpdateUI(const TimeValue) override {}
    void UpdateParameterUI(const TimeValue, const ParamID, const int) override {}

    // The store's changes to the list, not the user's choice: the list's signals are held while they are
    // made. A name as the preset store keeps it.
    void AddPresetItem(const MSTR& name) override;
    void ClearPresetItems() override;
    void ShowSelectedPreset(const MSTR& name) override;
    void SetStore(VorlaneTexMap* map);

protected slots:
    void on_ExportPresetsButton_clicked();
    void on_ImportPresetsButton_clicked();
    void RemoveSelectedPresetPressed();
    void RemoveAllPresetPressed();
    void CreatePresetPressed();
    void ApplySelectedPresetPressed();
    void SelectionDoubleClicked(QListWidgetItem* item);
    void SelectionChanged();

private:
    // Posts the preset operation for the map that owns the selected graph; without one nothing is posted.
    void Post(std::function<void(VorlaneInput&)> operation) const;
    // Sets a file parameter of the presets block (the map's, else the remembered one) to the path.
    void SetPresetFile(ParamID param, const QString& path);
    // The item the list shows as selected, or null.
    QListWidgetItem* SelectedItem() const;

    VorlaneInput* mStore = nullptr;
    std::unique_ptr<Ui::Presets> mForm;
    IParamBlock2* mPresetBlock = nullptr;
};
