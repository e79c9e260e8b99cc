/*
 * Shows one material or map's parameter pages stacked in a scroll area. Open holds the object
 * through Holder's single reference and asks it for a parameter dialog, with the editor as the
 * host of its pages. That dialog then adds and removes pages through AddRollupPage and
 * DeleteRollupPage. Close deletes the dialog first, then any pages still left, then drops the
 * reference. Deleting the shown object closes the panel through Holder.
 */
#include "RollupPage.h"

#include <hostqt/MaterialEditor.h>
#include <hostsdk/ColorManager.h>
#include <hostsdk/MtlBase.h>

#include <QApplication>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace HostQt {
namespace {
QColor FromColorRef(COLORREF c)
{
    // COLORREF keeps red in the low byte, then green, then blue: 0x00FF8000 gives red 0x00, green
    // 0x80, blue 0xFF.
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}
} // namespace

// The panel's reference to the object it shows.
class MaterialEditor::Holder final : public ReferenceMaker
{
public:
    explicit Holder(MaterialEditor& editor) : mEditor(editor) {}
    ~Holder() override { DeleteAllRefsFromMe(); }

    SClass_ID SuperClassID() override { return 0; }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int i) override { return i == 0 ? mTarget : nullptr; }
    RefResult NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, RefMessage message, BOOL) override
    {
        // The panel's dialog and pages go with the object, before they can reach it.
        if (message == REFMSG_TARGET_DELETED)
            mEditor.Close();
        return REF_SUCCEED;
    }

protected:
    void SetReference(int i, RefTargetHandle target) override
    {
        // Slot 0 is the only reference, and ReplaceReference and DeleteReference store through
        // here.
        if (i == 0)
            mTarget = target;
    }

private:
    MaterialEditor& mEditor;
    ReferenceTarget* mTarget = nullptr;
};

MaterialEditor::MaterialEditor()
    : mHolder(std::make_unique<Holder>(*this)), mScroll(new QScrollArea(this)), mPagesWidget(new QWidget),
      mPagesLayout(new QVBoxLayout(mPagesWidget))
{
    setObjectName("materialEditor");
    setWindowTitle("Material Editor");
    // The host's dark scheme.
    IColorManager* colors = GetColorManager();
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, FromColorRef(colors->GetColor(32)).lighter(150));
    palette.setColor(QPalette::Button, FromColorRef(colors->GetColor(113)));
    palette.setColor(QPalette::Base, FromColorRef(colors->GetColor(113)).darker(130));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, QColor(220, 220, 220));
    setPalette(palette);
    setAutoFillBackground(true);

    mPagesLayout->setContentsMargins(4, 4, 4, 4);
    mPagesLayout->setSpacing(4);
    // The stretch stays last and pages are inserted before it, so a page's index in mPages is also
    // its index in the layout.
    mPagesLayout->addStretch(1);
    mScroll->setWidget(mPagesWidget);
    mScroll->setWidgetResizable(true);
    mScroll->setFrameShape(QFrame::NoFrame);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mScroll);
    resize(420, 720);
}

MaterialEditor::~MaterialEditor()
{
    Close();
}

bool MaterialEditor::Open(MtlBase* object)
{
    // Any earlier object's dialog and pages go first. A null object, or one that makes no dialog,
    // leaves the panel closed and returns false.
    Close();
    if (!object)
        return false;
    // Referenced before CreateParamDlg, so a deletion while the dialog is being built still closes
    // the panel.
    mHolder->ReplaceReference(0, object);
    mObject = object;
    MSTR name = object->GetName();
    if (name.isNull())
        object->GetClassName(name);
    setWindowTitle(QString("Material Editor - %1").arg(QString::fromStdWString(name.ToStdWString())));
    mDialog = object->CreateParamDlg(WindowHandle(), this);
    if (!mDialog) {
        Close();
        return false;
    }
    return true;
}

void MaterialEditor::Close()
{
    // The dialog goes first, while the object it shows is still there; it removes its pages.
    if (ParamDlg* dialog = std::exchange(mDialog, nullptr))
        dialog->DeleteThis();
    // Pages the dialog did not remove, taken from the end.
    while (!mPages.empty())
        RemovePage(mPages.size() - 1);
    mObject = nullptr;
    mHolder->DeleteReference(0);
    setWindowTitle("Material Editor");
}

void MaterialEditor::ExpandAll()
{
    for (RollupPage* page : mPages)
        page->SetOpen(true);
}

QImage MaterialEditor::Screenshot()
{
    ExpandAll();
    // Lay out at the window's width, then make the window as tall as its pages.
    QApplication::sendPostedEvents();
    mPagesLayout->activate();
    const int height = mPagesWidget->sizeHint().height() + mScroll->frameWidth() * 2;
    resize(width(), std::max(height, 1));
    QApplication::sendPostedEvents();
    mPagesLayout->activate();
    return grab().toImage();
}

QWidget* MaterialEditor::PanelWidget(int index) const
{
    RollupPage* page = Page(index);
    return page ? page->Content() : nullptr;
}

void MaterialEditor::AddRollupPage(QWidget& widget, const MCHAR* title, DWORD rollupFlags, int category)
{
    // A page starts open unless APPENDROLL_CLOSED is set, and a null title shows as empty.
    auto* page = new RollupPage(widget, QString::fromWCharArray(title ? title : L""), category,
                                !(rollupFlags & APPENDROLL_CLOSED));
    // After every page of its category or a lower one.
    const auto at = std::find_if(mPages.begin(), mPages.end(),
                                 [category](const RollupPage* p) { return p->Category() > category; });
    const int index = static_cast<int>(at - mPages.begin());
    mPages.insert(at, page);
    mPagesLayout->insertWidget(index, page);
    page->show();
}

void MaterialEditor::DeleteRollupPage(QWidget& widget)
{
    const auto found = std::find_if(mPages.begin(), mPages.end(),
                                    [&widget](const RollupPage* p) { return p->Content() == &widget; });
    // A widget that is on no page is ignored.
    if (found != mPages.end())
        RemovePage(static_cast<std::size_t>(found - mPages.begin()));
}

MSTR MaterialEditor::GetPanelTitle(int index)
{
    RollupPage* page = Page(index);
    return page ? MSTR(page->Title().toStdWString()) : MSTR();
}

void MaterialEditor::DeleteRollup(int index, int count)
{
    if (index < 0)
        return;
    // With 5 pages, index 3 and count 4, only the 2 pages at indexes 3 and 4 are removed.
    for (int n = 0; n < count && index < GetNumPanels(); ++n)
        RemovePage(static_cast<std::size_t>(index));
}

BOOL MaterialEditor::IsPanelOpen(int index)
{
    RollupPage* page = Page(index);
    return page && page->IsOpen() ? TRUE : FALSE;
}

void MaterialEditor::SetPanelOpen(int index, BOOL isOpen)
{
    if (RollupPage* page = Page(index))
        page->SetOpen(isOpen != FALSE);
}

RollupPage* MaterialEditor::Page(int index) const
{
    // Null for any index outside the pages, so callers can pass any int.
    return index >= 0 && index < static_cast<int>(mPages.size()) ? mPages[static_cast<std::size_t>(index)]
                                                                 : nullptr;
}

void MaterialEditor::RemovePage(std::size_t index)
{
    // The index must be below mPages.size(), since it is not checked.
    RollupPage* page = mPages[index];
    mPages.erase(mPages.begin() + static_cast<std::ptrdiff_t>(index));
    mPagesLayout->removeWidget(page);
    delete page; // and the widget it holds, at once: its destructor may have work to do in the object
}
} // namespace HostQt
