// The map's side of its Qt panel: the parameter dialogs of its input groups, and which inputs it holds.
#include "texmap/VorlaneTexMap.h"

#include "qt/rollups/AutoQTParamDlg.h"

#include <vorlane/framework/graphinstance.h>
#include <vorlane/framework/inputinstance.h>

#include <hostsdk/Assert.h>
#include <hostsdk/ParamDlg.h>

#include <algorithm>

void VorlaneTexMap::AutoQTParameterDialogAdded(std::shared_ptr<AutoQTParamDlg> param)
{
    DbgAssert(param);
    if (param)
        mQtParamDlgs.push_back(std::move(param));
}

void VorlaneTexMap::AutoQTParameterDialogRemoved(AutoQTParamDlg* dialog)
{
    const auto found =
        std::find_if(mQtParamDlgs.begin(), mQtParamDlgs.end(),
                     [dialog](const std::shared_ptr<AutoQTParamDlg>& kept) { return kept.get() == dialog; });
    if (found != mQtParamDlgs.end())
        mQtParamDlgs.erase(found); // last: the dialog may be going with it
}

void VorlaneTexMap::ClearQtParameterDialogs()
{
    if (IAutoMParamDlg* master = mInput.GetMasterParamDlg())
        for (const std::shared_ptr<AutoQTParamDlg>& dialog : mQtParamDlgs)
            master->DeleteDlg(dialog.get());
    mQtParamDlgs.clear();
}

bool VorlaneTexMap::HoldsInput(const Quendra::InputInstanceBase* input) const
{
    for (const auto& graph : mGraphInstances)
        for (const auto& held : graph->getInputs())
            if (held.get() == input)
                return true;
    return false;
}
