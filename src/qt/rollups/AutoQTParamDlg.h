#pragma once
// The parameter dialog of one group of a map's inputs: a host ParamDlg that owns nothing but two rollup
// pages, the dynamic rollup with one input widget per input of the group and, for the group that holds
// "$outputsize", the output-size rollup before it. The map keeps it through a shared pointer and drops it
// when the dialog is deleted (DeleteThis); the pages belong to the material editor once added.
//
// This header names no widget: the plug-in's core keeps and releases the dialogs, while the Qt UI makes
// them (Vorlane::QtRollups). Main thread only. Failures are host assertion reports; a dialog whose
// construction stopped has no page, and its DeleteThis only drops it.
#include <hostsdk/ParamDlg.h>

#include <memory>
#include <vector>

class DynamicParamRollup;
class IMtlParams;
class VorlaneTexMap;
namespace MaxSDK {
class QMaxParamBlockWidget;
}
namespace Quendra {
class InputInstanceBase;
}

class AutoQTParamDlg : public ParamDlg
{
public:
    // Builds the pages of the inputs (sorted already) and adds them to the editor, titled with the selected
    // graph's label and the group's name.
    AutoQTParamDlg(IMtlParams* mtlParams, const std::vector<Quendra::InputInstanceBase*>& inputs,
                   const MSTR& groupName, VorlaneTexMap* parent);
    ~AutoQTParamDlg() override;

    // The map's class id (reported without a map).
    Class_ID ClassID() override;
    // The three tell the map to update itself at the dialog's time.
    void SetThing(ReferenceTarget* thing) override;
    ReferenceTarget* GetThing() override { return nullptr; }
    void SetTime(TimeValue t) override;
    void ReloadDialog() override;
    // Removes the pages (the widgets go with them) and asks the map to drop the dialog, last.
    void DeleteThis() override;
    void ActivateDlg(BOOL) override {}

    // The pages while they exist (the editor may have deleted them first), else null.
    DynamicParamRollup* GetInputRollup() const;
    // The output-size rollup, shown by the dialog of the group that holds "$outputsize".
    MaxSDK::QMaxParamBlockWidget* GetOutputSettingsRollup() const;

private:
    void UpdateMap();

    // The two pages, watched: a page the editor deleted first reads as none.
    struct Pages;

    IMtlParams* mMtlParams;
    VorlaneTexMap* mParent;
    std::unique_ptr<Pages> mPages;
    TimeValue mTime;
};
