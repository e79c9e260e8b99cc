/*
 * Builds and tears down the editor pages for a texture map's inputs. The constructor walks the
 * inputs once. The "$outputsize" input gets its own output-settings page, registered with the
 * map's input manager. Every other input that has a parameter in block 2 gets a widget chosen by
 * its parameter type, filled with combo items where it is a list, bound to the input and added to
 * one DynamicParamRollup page, titled with the graph's label and the group name. Pages holds
 * QPointers to both pages, so they read as null once Qt deletes them. DeleteThis undoes this in
 * order: it unregisters the output settings, deletes both pages, then tells the map.
 */
#include "qt/rollups/AutoQTParamDlg.h"

#include "inputs/OutputSizeControl.h"
#include "inputs/VorlaneInput.h"
#include "inputs/iInputController.h"
#include "module/VorlaneText.h"
#include "qt/rollups/DynamicParamRollup.h"
#include "qt/rollups/VorlaneOutputSettings.h"
#include "qt/widgets/VorlaneBoolInput.h"
#include "qt/widgets/VorlaneColorInput.h"
#include "qt/widgets/VorlaneComboInput.h"
#include "qt/widgets/VorlaneFloatSlider.h"
#include "qt/widgets/VorlaneInt2Input.h"
#include "qt/widgets/VorlaneIntSlider.h"
#include "qt/widgets/VorlaneStringInput.h"
#include "qt/widgets/VorlaneVec2Input.h"
#include "qt/widgets/VorlaneVec3Input.h"
#include "qt/widgets/VorlaneVec4Input.h"
#include "texmap/VorlaneTexMap.h"

#include <vorlane/framework/graphdesc.h>
#include <vorlane/framework/graphinstance.h>
#include <vorlane/framework/inputinstance.h>

#include <hostsdk/Assert.h>
#include <hostsdk/CoreInterface.h>
#include <hostsdk/IParamBlock2.h>

#include <QPointer>

#include <utility>

namespace {
// Rollup flags and category of both pages: the flags are the category's number, as they always were.
constexpr DWORD kRollupFlags = 4000;
constexpr int kRollupCategory = ROLLUP_CAT_STANDARD;

// The page is made without a Qt parent.
MaxSDK::QMaxParamBlockWidget* CreateOutputSettingsRollup(Quendra::InputInstanceBase* input)
{
    return new VorlaneOutputSettings(nullptr, input);
}

// The widget for one input, from its parameter's type, its widget kind and, for points of two, its type;
// null for a parameter no widget shows (image inputs).
QWidget* CreateInputWidget(QWidget* rollup, ParamType2 type, const Quendra::InputDescBase& desc)
{
    switch (type) {
    case TYPE_FLOAT: return new VorlaneFloatSlider(rollup, nullptr);
    case TYPE_INT:
        // An integer whose description asks for a combo box becomes a list; every other integer
        // becomes a slider.
        if (desc.mWidget == Quendra::InputGuiWidget_Combobox)
            return new VorlaneComboInput(rollup, nullptr);
        return new VorlaneIntSlider(rollup, nullptr);
    case TYPE_FRGBA: return new VorlaneColorInput(rollup, nullptr);
    case TYPE_BOOL: return new VorlaneBoolInput(rollup, nullptr);
    case TYPE_STRING: return new VorlaneStringInput(rollup, nullptr);
    case TYPE_POINT3: return new VorlaneVec3Input(rollup, nullptr);
    case TYPE_POINT4: return new VorlaneVec4Input(rollup, nullptr);
    case TYPE_POINT2:
        // A two-component point uses the integer form only for Integer2 inputs; any other
        // two-component input is shown as floats.
        if (desc.mType == Quendra::InputType_Integer2)
            return new VorlaneInt2Input(rollup, nullptr);
        return new VorlaneVec2Input(rollup, nullptr);
    default: return nullptr;
    }
}
} // namespace

struct AutoQTParamDlg::Pages
{
    QPointer<DynamicParamRollup> input;
    QPointer<MaxSDK::QMaxParamBlockWidget> outputSettings;
    bool outputSettingsRegistered = false; // with the input manager, which must forget it with the dialog
};

AutoQTParamDlg::AutoQTParamDlg(IMtlParams* mtlParams, const std::vector<Quendra::InputInstanceBase*>& inputs,
                               const MSTR& groupName, VorlaneTexMap* parent)
    : mMtlParams(mtlParams), mParent(parent), mPages(std::make_unique<Pages>()),
      mTime(GetCOREInterface()->GetTime())
{
    // The dynamic inputs' parameters live in block 2 of the map. Without that block, or with a
    // description that defines no parameter, no page is built and the debug assertion reports it.
    IParamBlock2* dynamicParamBlock = parent ? parent->GetParamBlock(2) : nullptr;
    if (!dynamicParamBlock) {
        DbgAssert(dynamicParamBlock);
        return;
    }
    ParamBlockDesc2* desc = dynamicParamBlock->GetDesc();
    const int paramCount = desc ? desc->Count() : 0;
    if (!paramCount) {
        DbgAssert(paramCount);
        return;
    }
    VorlaneInput& manager = parent->GetVorlaneInput();
    auto* rollup = new DynamicParamRollup;
    for (Quendra::InputInstanceBase* input : inputs) {
        // The output size gets a page of its own rather than a row in the input rollup, and needs
        // no parameter id.
        if (input->getDesc().mIdentifier == "$outputsize") {
            if (MaxSDK::QMaxParamBlockWidget* settings = CreateOutputSettingsRollup(input)) {
                if (mMtlParams)
                    mMtlParams->AddRollupPage(*settings, L"Vorlane Output Settings", kRollupFlags,
                                              kRollupCategory);
                mPages->outputSettings = settings;
                // The flag is set even when mMtlParams is null, so DeleteThis still clears the
                // registration.
                mPages->outputSettingsRegistered = true;
                // The cast yields null if the page does not derive from OutputSizeControl.
                manager.SetOutputSettings(dynamic_cast<OutputSizeControl*>(settings));
            }
            continue;
        }
        const ParamID id = manager.GetParamIdForInput(input);
        // The id must be non-negative and defined in this block's description; for example, an id
        // of -1, or an id the block does not list, skips the input.
        if (id < 0 || desc->IDtoIndex(id) < 0)
            continue; // an input without a parameter, as "$pixelsize"
        // The widget kind comes from the parameter's type in the block; the input's description is
        // consulted only for integers and two-component points.
        QWidget* widget = CreateInputWidget(rollup, desc->GetParamDef(id).type, input->getDesc());
        if (!widget)
            continue;
        if (auto* combo = dynamic_cast<VorlaneComboInput*>(widget)) {
            // Combo items come from the manager by parameter id; a missing list leaves the combo
            // unfilled and trips the debug assertion.
            const std::vector<VorlaneInput::ComboItem>* content = manager.GetComboBoxItems(id);
            DbgAssert(content);
            if (content)
                combo->SetComboItems(*content);
        }
        // Only widgets that implement iInputController are bound to their input and registered
        // with the manager.
        if (auto* controller = dynamic_cast<iInputController*>(widget)) {
            controller->IntializeWithInput(input);
            manager.AddInputController(controller);
        }
        rollup->AddInputWidget(widget);
    }

    const Quendra::GraphInstance* graph = parent->GetSelectedGraphInstance();
    // The title starts with the graph's label, decoded from UTF-8, or is empty when no graph is
    // selected. A group name adds ": " and the name; for example, label "Noise" and group "Color"
    // give "Noise: Color".
    std::wstring title = graph ? DecodeUtf8(graph->getDesc().mLabel) : std::wstring();
    if (!groupName.isNull())
        title += L": " + groupName.ToStdWString();
    // With no inputs, or nowhere to add pages, the rollup is deleted here and mPages->input stays
    // null.
    if (inputs.empty() || !mMtlParams) {
        delete rollup;
        return;
    }
    // The parameter block is bound to the rollup before the page is added to the editor.
    rollup->SetParamBlock(parent, dynamicParamBlock);
    mMtlParams->AddRollupPage(*rollup, title.c_str(), kRollupFlags, kRollupCategory);
    mPages->input = rollup;
}

// The QPointers in Pages do not own the pages, so destruction deletes no page; the pages are
// removed in DeleteThis.
AutoQTParamDlg::~AutoQTParamDlg() = default;

// Returns null when no input page was added or when Qt has already deleted it.
DynamicParamRollup* AutoQTParamDlg::GetInputRollup() const
{
    return mPages->input.data();
}

MaxSDK::QMaxParamBlockWidget* AutoQTParamDlg::GetOutputSettingsRollup() const
{
    return mPages->outputSettings.data();
}

Class_ID AutoQTParamDlg::ClassID()
{
    DbgAssert(mParent);
    // Without a parent, a default Class_ID is returned after the debug assertion.
    return mParent ? mParent->ClassID() : Class_ID();
}

void AutoQTParamDlg::SetThing(ReferenceTarget*)
{
    // Changing the edited object, changing the time and reloading all do the same thing:
    // re-evaluate the map.
    UpdateMap();
}

void AutoQTParamDlg::SetTime(TimeValue)
{
    UpdateMap();
}

void AutoQTParamDlg::ReloadDialog()
{
    UpdateMap();
}

void AutoQTParamDlg::UpdateMap()
{
    if (!mParent)
        return;
    Interval valid = NEVER;
    // The map is evaluated at mTime, captured at construction, not at any time passed to SetTime;
    // the validity interval it fills is discarded.
    mParent->Update(mTime, valid);
}

void AutoQTParamDlg::DeleteThis()
{
    // std::exchange reads and clears the flag in one step, so a second DeleteThis does not clear
    // the manager's output settings again.
    if (std::exchange(mPages->outputSettingsRegistered, false) && mParent)
        mParent->GetVorlaneInput().ClearOutputSettings();
    if (mPages->outputSettings) {
        // The page is removed from the editor, and the QPointer is then set to null so the getter
        // returns null.
        if (mMtlParams)
            mMtlParams->DeleteRollupPage(*mPages->outputSettings);
        mPages->outputSettings = nullptr;
    }
    if (mPages->input) {
        if (mMtlParams)
            mMtlParams->DeleteRollupPage(*mPages->input);
        mPages->input = nullptr;
    }
    // Clearing mMtlParams keeps any later call from touching the editor's pages.
    mMtlParams = nullptr;
    if (mParent)
        mParent->AutoQTParameterDialogRemoved(this); // last: the map may hold the last reference
}
