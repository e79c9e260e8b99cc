#pragma once
// What the plug-in's core asks of its Qt UI: the parameter dialog of a group of inputs and the Qt rollups of
// the map's blocks. The core includes no widget and links no Qt: the UI library installs its
// implementation when the module is loaded. Without one (the core's own tests), maps make no Qt rollup.
// Main thread only.
#include <hostsdk/HostText.h>
#include <hostsdk/MaxTypes.h>

#include <memory>
#include <vector>

class AutoQTParamDlg;
class IMtlParams;
class IParamBlock2;
class PresetListControl;
class ReferenceMaker;
class VorlaneTexMap;
namespace MaxSDK {
class QMaxParamBlockWidget;
}
namespace Quendra {
class InputInstanceBase;
}

namespace Vorlane {
class QtRollups
{
public:
    // The dialog of one group of inputs, already sorted, with its pages added to the editor.
    virtual std::shared_ptr<AutoQTParamDlg>
    CreateInputDialog(IMtlParams* mtlParams, const std::vector<Quendra::InputInstanceBase*>& inputs,
                      const MSTR& groupName, VorlaneTexMap* map) = 0;
    // The Qt rollup of one of the map's blocks (the class descriptor's CreateQtWidget); null for a block
    // that has none.
    virtual MaxSDK::QMaxParamBlockWidget* CreateBlockRollup(ReferenceMaker& owner, IParamBlock2& block,
                                                            MSTR& rollupTitle, int& rollupFlags) = 0;
    // The presets panel shown for the presets block (its parameter map 0), or null while none is shown.
    virtual PresetListControl* FindPresetList(IParamBlock2& presetsBlock) = 0;

protected:
    ~QtRollups() = default;
};

// The installed UI, or null. Installing replaces the one before.
void InstallQtRollups(QtRollups* rollups);
QtRollups* GetQtRollups();
} // namespace Vorlane
