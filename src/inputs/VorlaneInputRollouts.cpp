// The map's panel in the material editor: the master dialog, and the rollups of the dynamic block rebuilt
// from the selected graph's inputs, one parameter dialog per group of inputs, then the UV generator's
// coordinates.
#include "inputs/VorlaneInput.h"

#include "browser/PackageBrowserParamDlg.h"
#include "inputs/VorlaneQtRollups.h"
#include "module/VorlaneTexMapClassDesc.h"
#include "module/VorlaneText.h"
#include "qt/rollups/AutoQTParamDlg.h"
#include "texmap/VorlaneTexMap.h"
#include "texmap/VorlaneTexMapBlocks.h"

#include <vorlane/framework/graphinstance.h>
#include <vorlane/framework/inputinstance.h>

#include <hostsdk/Assert.h>
#include <hostsdk/ParamDlg.h>

#include <algorithm>
#include <map>

using Quendra::InputInstanceBase;

namespace {
// The coordinates dialog made last by any map: the map takes it back from the host (SetDlgThing).
ParamDlg* gLastCoordinatesDialog = nullptr;

// Tells the input manager when the host deletes the panel's master dialog, which deletes every dialog it
// holds: from then on the panel's references are gone.
class PanelWatcher final : public ParamDlg
{
public:
    PanelWatcher(VorlaneInput& input, IAutoMParamDlg* master) : mInput(input), mMaster(master) {}

    Class_ID ClassID() override { return VORLANE_TEXMAP_CLASS_ID; }
    void SetThing(ReferenceTarget*) override {}
    ReferenceTarget* GetThing() override { return mInput.GetParentVorlane(); }
    void SetTime(TimeValue) override {}
    void ReloadDialog() override {}
    void ActivateDlg(BOOL) override {}
    void DeleteThis() override
    {
        mInput.PanelClosed(mMaster);
        delete this;
    }

private:
    VorlaneInput& mInput;
    IAutoMParamDlg* mMaster;
};

bool IsCoordinatesTitle(const MSTR& title)
{
    return title == MSTR(L"Noise") || title == MSTR(L"Coordinates");
}
} // namespace

void VorlaneInput::CreateInputPanel(HWND mtlEditorWindow, IMtlParams* mtlParams)
{
    DbgAssert(mParentVorlane);
    if (!mParentVorlane)
        return;
    mMtlEditorWindow = mtlEditorWindow;
    mMtlParams = mtlParams;
    // The package-and-graph rollup is the package-file block's; installing its procedure on a rollup that
    // is up initialises it at once.
    PackageBrowserParamDlg* browser = PackageBrowserParamDlg::GetInstance();
    browser->SetParentTexMap(mParentVorlane);
    GetVorlaneTexMapClassDesc()->SetUserDlgProc(&VorlaneTexMapBlocks::ParamsBlockDesc(), browser);
    mMasterParamDlg =
        GetVorlaneTexMapClassDesc()->CreateParamDlgs(mtlEditorWindow, mtlParams, mParentVorlane);
    if (mMasterParamDlg)
        mMasterParamDlg->AddDlg(new PanelWatcher(*this, mMasterParamDlg));
}

void VorlaneInput::PanelClosed(IAutoMParamDlg* master)
{
    if (master != mMasterParamDlg)
        return; // a panel opened before the one shown now
    mMasterParamDlg = nullptr;
    mMtlParams = nullptr;
    mMtlEditorWindow = nullptr;
}

ParamDlg* VorlaneInput::LastCoordinatesDialog()
{
    return gLastCoordinatesDialog;
}

void VorlaneInput::UpdateRollouts()
{
    DbgAssert(mParentVorlane);
    if (!mParentVorlane || !mMtlParams || !mParentVorlane->GetParamBlockByID(VorlaneTexMap::kDynamicBlockId))
        return;
    Quendra::GraphInstance* graph = mParentVorlane->GetSelectedGraphInstance();
    if (!graph)
        return;

    // 1. The dialogs of the previous rollouts go; each takes itself off the map's list.
    while (!mParentVorlane->GetQtParameterDialogs().empty()) {
        const std::shared_ptr<AutoQTParamDlg> dialog = mParentVorlane->GetQtParameterDialogs().front();
        if (mMasterParamDlg)
            mMasterParamDlg->DeleteDlg(dialog.get());
        // Called as a ParamDlg: the dialog's class lives in the Qt UI, which this library does not link.
        static_cast<ParamDlg*>(dialog.get())->DeleteThis();
        mParentVorlane->AutoQTParameterDialogRemoved(dialog.get()); // gone already, unless it failed to
    }
    mInputControllers.clear();

    // 2. The inputs by group name, in the graph's order within a group.
    std::map<MSTR, std::vector<InputInstanceBase*>> groups;
    for (const auto& input : graph->getInputs())
        groups[MSTR(DecodeUtf8(input->getDesc().mGroup))].push_back(input.get());

    // 3. One dialog per group, its inputs by widget kind, higher codes first. The sort is stable: inputs
    // of one kind keep the graph's order however many there are.
    Vorlane::QtRollups* rollups = Vorlane::GetQtRollups();
    for (auto& [groupName, inputs] : groups) {
        std::stable_sort(inputs.begin(), inputs.end(),
                         [](const InputInstanceBase* a, const InputInstanceBase* b) {
                             return a->getDesc().mWidget > b->getDesc().mWidget;
                         });
        if (!rollups)
            continue;
        std::shared_ptr<AutoQTParamDlg> dialog =
            rollups->CreateInputDialog(mMtlParams, inputs, groupName, mParentVorlane);
        if (!dialog)
            continue;
        mParentVorlane->AutoQTParameterDialogAdded(dialog);
        if (mMasterParamDlg)
            mMasterParamDlg->AddDlg(dialog.get());
    }

    // 4. The coordinates rollouts of an earlier rebuild go, so that the new ones come last.
    if (gLastCoordinatesDialog) {
        if (IRollupWindow* pages = mMtlParams->GetMtlEditorRollup()) {
            for (int i = 0; i < pages->GetNumPanels();) {
                if (IsCoordinatesTitle(pages->GetPanelTitle(i)))
                    pages->DeleteRollup(i, 1);
                else
                    ++i;
            }
        }
    }
    if (UVGen* uvGen = mParentVorlane->GetTheUVGen()) {
        if (ParamDlg* coordinates = uvGen->CreateParamDlg(mMtlEditorWindow, mMtlParams)) {
            gLastCoordinatesDialog = coordinates;
            if (mMasterParamDlg)
                mMasterParamDlg->AddDlg(coordinates);
            else
                coordinates->DeleteThis();
        }
    }
}
