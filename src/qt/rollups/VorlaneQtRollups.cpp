// The plug-in's Qt UI as its core asks for it, installed when the module is loaded (the module links this
// library whole, so this object is built with it).
#include "inputs/VorlaneQtRollups.h"
#include "qt/rollups/AutoQTParamDlg.h"
#include "qt/rollups/DynamicParamRollup.h"
#include "qt/rollups/VorlanePresets.h"
#include "texmap/VorlaneTexMap.h"

#include <hostsdk/IParamBlock2.h>
#include <hostsdk/IParamMap2.h>
#include <hostsdk/ParamDlg.h>

#include <QCoreApplication>

namespace {
class QtRollups final : public Vorlane::QtRollups
{
public:
    // The instance registers itself when constructed. The destructor unregisters it only if it is
    // still the installed one, so a later installation stays in place.
    QtRollups() { Vorlane::InstallQtRollups(this); }
    ~QtRollups()
    {
        if (Vorlane::GetQtRollups() == this)
            Vorlane::InstallQtRollups(nullptr);
    }

    std::shared_ptr<AutoQTParamDlg> CreateInputDialog(IMtlParams* mtlParams,
                                                      const std::vector<Quendra::InputInstanceBase*>& inputs,
                                                      const MSTR& groupName, VorlaneTexMap* map) override
    {
        return std::make_shared<AutoQTParamDlg>(mtlParams, inputs, groupName, map);
    }

    MaxSDK::QMaxParamBlockWidget* CreateBlockRollup(ReferenceMaker& owner, IParamBlock2& block,
                                                    MSTR& rollupTitle, int& rollupFlags) override
    {
        // Only the dynamic and presets blocks get a Qt rollup; any other block gets null.
        switch (block.ID()) {
        case VorlaneTexMap::kDynamicBlockId:
            rollupTitle =
                MSTR(QCoreApplication::translate("DynamicParamRollup", "Vorlane Tweaks (Qt)").toStdWString());
            // The dynamic block's rollup is returned empty and unbound, since its param-block
            // overrides do nothing.
            return new DynamicParamRollup;
        case VorlaneTexMap::kPresetsBlockId: {
            rollupTitle =
                MSTR(QCoreApplication::translate("VorlaneOutputSettings", "Vorlane Presets").toStdWString());
            auto* presets = new VorlanePresets;
            // The presets rollup is appended closed and bound at once, so its list is filled
            // before the editor shows it.
            rollupFlags = APPENDROLL_CLOSED;
            presets->SetParamBlock(&owner, &block);
            return presets;
        }
        default: return nullptr;
        }
    }

    PresetListControl* FindPresetList(IParamBlock2& presetsBlock) override
    {
        // The panel is found through the block's first parameter map. With no map, or with a
        // widget that is not a VorlanePresets, the result is null.
        IParamMap2* map = presetsBlock.GetMap(0);
        return map ? dynamic_cast<VorlanePresets*>(map->GetQtWidget()) : nullptr;
    }
};

// This object is built during the module's static initialization, which installs it.
QtRollups gQtRollups;
} // namespace
