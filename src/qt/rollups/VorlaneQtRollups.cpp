// The plug-in's Qt UI as its core asks for it, installed when the module is loaded (the module links this
// library whole, so this object is built with it).
#include "inputs/VorlaneQtRollups.h"
#include "qt/rollups/AutoQTParamDlg.h"
#include "qt/rollups/DynamicParamRollup.h"
#include "texmap/VorlaneTexMap.h"

#include <hostsdk/IParamBlock2.h>

#include <QCoreApplication>

namespace {
class QtRollups final : public Vorlane::QtRollups
{
public:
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

    MaxSDK::QMaxParamBlockWidget* CreateBlockRollup(ReferenceMaker&, IParamBlock2& block, MSTR& rollupTitle,
                                                    int&) override
    {
        switch (block.ID()) {
        case VorlaneTexMap::kDynamicBlockId:
            rollupTitle =
                MSTR(QCoreApplication::translate("DynamicParamRollup", "Vorlane Tweaks (Qt)").toStdWString());
            return new DynamicParamRollup;
        // The presets block's panel ("Vorlane Presets", starting closed) has its place here.
        default: return nullptr;
        }
    }
};

QtRollups gQtRollups;
} // namespace
