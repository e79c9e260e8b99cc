/*
 * Connects the presets list and its buttons to the map's input manager (mStore), which
 * SetParamBlock or SetStore binds. Changes the store makes to the list arrive through
 * AddPresetItem, ClearPresetItems and ShowSelectedPreset with the list's signals blocked, so they
 * do not come back as user selections. User actions that change presets go through Post, which
 * defers them to the main-thread queue keyed by the map's animation handle. Only a selection
 * change writes to the store at once.
 */
#include "qt/rollups/VorlanePresets.h"

#include "inputs/VorlaneInput.h"
#include "qt/forms/PresetsForm.h"
#include "qt/widgets/HostErrors.h"
#include "render/MainThreadTask.h"
#include "texmap/VorlaneTexMap.h"

#include <hostsdk/Animatable.h>
#include <hostsdk/IParamBlock2.h>

#include <QFileDialog>
#include <QInputDialog>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>

namespace {
const char* const kPresetFilter = QT_TRANSLATE_NOOP("Presets", "Vorlane Preset (*.vrlprs)");

// A name or a path from the panel in host text. (One character per UTF-8 byte would name no file outside
// ASCII, and the preset store keeps its names in one form for every caller.)
MSTR PanelText(const QString& text)
{
    return MSTR(text.toStdWString().c_str());
}

// A name as the list shows it.
QString ListText(const MSTR& name)
{
    return QString::fromWCharArray(name.data());
}
} // namespace

VorlanePresets::VorlanePresets()
    : MaxSDK::QMaxParamBlockWidget(nullptr), mForm(std::make_unique<Ui::Presets>())
{
    Ui::Presets& form = *mForm;
    form.setupUi(this);
    // These four buttons are wired by pointer. The export and import buttons rely instead on
    // connectSlotsByName matching their on_..._clicked slots.
    connect(form.pushButton_2, &QPushButton::pressed, this, &VorlanePresets::ApplySelectedPresetPressed);
    connect(form.pushButton_3, &QPushButton::pressed, this, &VorlanePresets::CreatePresetPressed);
    connect(form.pushButton_4, &QPushButton::pressed, this, &VorlanePresets::RemoveAllPresetPressed);
    connect(form.pushButton_5, &QPushButton::pressed, this, &VorlanePresets::RemoveSelectedPresetPressed);
    connect(form.listWidget, &QListWidget::itemDoubleClicked, this, &VorlanePresets::SelectionDoubleClicked);
    connect(form.listWidget, &QListWidget::itemSelectionChanged, this, &VorlanePresets::SelectionChanged);
    QMetaObject::connectSlotsByName(this);
    form.listWidget->setCursor(Qt::ArrowCursor);
    // Renamed once connected by name: the connections stay.
    form.ExportPresetsButton->setObjectName("Export Presets Button");
    form.ImportPresetsButton->setObjectName("Import Presets Button");
}

VorlanePresets::~VorlanePresets() = default;

void VorlanePresets::SetParamBlock(ReferenceMaker* owner, IParamBlock2* const paramBlock)
{
    // The owner must be a VorlaneTexMap. Any other owner leaves mStore null, and every slot then
    // returns early.
    auto* map = dynamic_cast<VorlaneTexMap*>(owner);
    if (!map)
        return;
    SetStore(map);
    const VorlaneInput::PresetMap* presets = mStore->GetSelectedGraphPresets();
    if (!presets)
        return;
    // The block is remembered only when the selected graph has presets. SetPresetFile can still
    // reach the map's own block without it.
    mPresetBlock = paramBlock;
    for (const auto& [name, preset] : *presets)
        AddPresetItem(name);
    // A null selected-preset name, or one the list does not hold, clears the selection.
    ShowSelectedPreset(mStore->GetSelection().mSelectedPreset);
}

void VorlanePresets::SetStore(VorlaneTexMap* map)
{
    mStore = map ? &map->GetVorlaneInput() : nullptr;
}

void VorlanePresets::AddPresetItem(const MSTR& name)
{
    // The blocker keeps signals from this change away from SelectionChanged, so filling the list
    // never writes a selection back to the store.
    const QSignalBlocker held(mForm->listWidget);
    mForm->listWidget->addItem(ListText(name));
}

void VorlanePresets::ClearPresetItems()
{
    const QSignalBlocker held(mForm->listWidget);
    mForm->listWidget->clear();
}

void VorlanePresets::ShowSelectedPreset(const MSTR& name)
{
    QListWidget& list = *mForm->listWidget;
    const QList<QListWidgetItem*> found =
        name.isNull() ? QList<QListWidgetItem*>() : list.findItems(ListText(name), Qt::MatchExactly);
    const QSignalBlocker held(&list);
    if (found.isEmpty())
        list.selectionModel()->clear(); // no current item either: nothing looks chosen
    else
        list.setCurrentItem(found.front(), QItemSelectionModel::ClearAndSelect);
}

QListWidgetItem* VorlanePresets::SelectedItem() const
{
    const QList<QListWidgetItem*> selected = mForm->listWidget->selectedItems();
    // When more than one item is selected, the first is taken.
    return selected.isEmpty() ? nullptr : selected.front();
}

void VorlanePresets::Post(std::function<void(VorlaneInput&)> operation) const
{
    // mStore must be bound, and each caller checks it. The target is looked up from the selected
    // graph instance of the store's map, not taken as that map directly.
    VorlaneTexMap* owner = mStore->GetParentVorlane();
    VorlaneTexMap* map =
        owner ? VorlaneTexMap::GetTexMapFromGraph(owner->GetSelectedGraphInstance()) : nullptr;
    if (!map)
        return;
    // The handle, not the pointer, crosses into the task. A map deleted before the task runs then
    // fails the lookup instead of being dereferenced.
    const AnimHandle handle = Animatable::GetHandleByAnim(map);
    Vorlane::PostToMainThread([handle, operation = std::move(operation)] {
        auto* found = dynamic_cast<VorlaneTexMap*>(Animatable::GetAnimByHandle(handle));
        if (!found)
            return; // deleted meanwhile
        // The task captures nothing of the panel, so errors are shown without a parent widget.
        Vorlane::ShowHostErrors(nullptr, "Vorlane Presets", [&] { operation(found->GetVorlaneInput()); });
    });
}

void VorlanePresets::SetPresetFile(ParamID param, const QString& path)
{
    VorlaneTexMap* map = mStore->GetParentVorlane();
    // The map's own presets block is preferred. The block remembered by SetParamBlock is the
    // fallback when there is no map or the map has no such block.
    IParamBlock2* block = map ? map->GetParamBlockByID(VorlaneTexMap::kPresetsBlockId) : nullptr;
    if (!block)
        block = mPresetBlock;
    if (!block)
        return;
    const MSTR file = PanelText(path);
    // The value is set at time 0. A failure is reported to the user instead of being thrown
    // through Qt's event loop.
    Vorlane::ShowHostErrors(this, "Vorlane Presets", [&] { block->SetValue(param, 0, file.data()); });
}

void VorlanePresets::on_ExportPresetsButton_clicked()
{
    if (!mStore)
        return;
    // Told before a file is asked for: without a selected preset there is nothing to write.
    const VorlaneInput::PresetMap* presets = mStore->GetSelectedGraphPresets();
    const char* nothing =
        !presets || presets->empty() ? "There are currently no available presets to export."
        : !mStore->FindSelectedPreset()
            ? "There is currently no selected preset to export. Select one in the list first."
            : nullptr;
    if (nothing) {
        QMessageBox::information(this, "Vorlane Export Preset", nothing, QMessageBox::Ok,
                                 QMessageBox::NoButton);
        return;
    }
    QString filter = tr(kPresetFilter);
    const QString path =
        QFileDialog::getSaveFileName(this, "Save Vorlane Preset File", QString(), tr(kPresetFilter), &filter);
    // An empty path means the dialog was cancelled, and nothing is set.
    if (!path.isEmpty())
        SetPresetFile(VorlaneTexMap::kExportPresetParam, path);
}

void VorlanePresets::on_ImportPresetsButton_clicked()
{
    if (!mStore)
        return;
    QString filter = tr(kPresetFilter);
    const QString path =
        QFileDialog::getOpenFileName(this, "Load Vorlane Preset File", QString(), tr(kPresetFilter), &filter);
    if (!path.isEmpty())
        SetPresetFile(VorlaneTexMap::kImportPresetParam, path);
}

void VorlanePresets::RemoveSelectedPresetPressed()
{
    QListWidgetItem* selected = SelectedItem();
    if (!mStore || !selected)
        return;
    const MSTR name = PanelText(selected->text());
    // The name is copied into the task by value, because the item is deleted below before the task
    // runs.
    Post([name](VorlaneInput& store) { store.RemovePreset(name.data()); });
    // The store gives up its selected preset when the task removes it.
    const QSignalBlocker held(mForm->listWidget);
    // Deleting the item removes it from the list at once. The held signals keep the removal from
    // writing a new selection to the store.
    delete selected;
}

void VorlanePresets::RemoveAllPresetPressed()
{
    if (!mStore)
        return;
    // The list is emptied at once, before the store's own clear runs in the queued task.
    ClearPresetItems();
    Post([](VorlaneInput& store) { store.ClearPresets(); });
}

void VorlanePresets::CreatePresetPressed()
{
    if (!mStore)
        return;
    bool accepted = false;
    const QString name = QInputDialog::getText(this, tr("Select Preset Name"), tr("New Preset Name:"),
                                               QLineEdit::Normal, "Preset", &accepted);
    // A cancelled dialog or an empty name creates nothing. The name is not checked against
    // existing presets here.
    if (!accepted || name.isEmpty())
        return;
    Post([name = PanelText(name)](VorlaneInput& store) { store.CreateNewPreset(name.data()); });
}

void VorlanePresets::ApplySelectedPresetPressed()
{
    if (!mStore)
        return;
    // The preset the list shows now, whichever a task queued before this one selects.
    const QListWidgetItem* selected = SelectedItem();
    // With nothing selected, an empty name is posted, so the task still runs SelectPreset and then
    // UpdateSelectedPreset.
    Post([name = selected ? PanelText(selected->text()) : MSTR()](VorlaneInput& store) {
        store.SelectPreset(name.data());
        store.UpdateSelectedPreset();
    });
}

void VorlanePresets::SelectionDoubleClicked(QListWidgetItem* item)
{
    if (!mStore || !item)
        return;
    // The double-clicked item's text names the preset, whatever the current selection is.
    Post([name = PanelText(item->text())](VorlaneInput& store) { store.SelectedPresetChanged(name.data()); });
}

void VorlanePresets::SelectionChanged()
{
    if (!mStore)
        return;
    const QListWidgetItem* selected = SelectedItem();
    // The selection is written to the store directly, not posted, so the store follows the list at
    // once. No selection writes an empty name.
    mStore->SelectPreset(selected ? PanelText(selected->text()).data() : L"");
}
