/*
 * Builds a collapsible page with a checkable title button above the content widget. The button's
 * checked state is the page's open state. Toggling it calls SetOpen, which sets the arrow and
 * shows or hides the content.
 */
#include "RollupPage.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace HostQt {
RollupPage::RollupPage(QWidget& content, const QString& title, int category, bool open)
    : mTitle(new QToolButton(this)), mContent(&content), mCategory(category)
{
    setObjectName("rollupPage");
    setFrameShape(QFrame::StyledPanel);
    mTitle->setObjectName("rollupTitle");
    mTitle->setText(title);
    mTitle->setCheckable(true);
    mTitle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    mTitle->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(mTitle);
    layout->addWidget(mContent);
    connect(mTitle, &QToolButton::toggled, this, &RollupPage::SetOpen);
    // Called directly because setChecked emits toggled only on a change, and the button starts
    // unchecked. A page made closed would otherwise get no arrow and keep its content visible.
    SetOpen(open);
}

QString RollupPage::Title() const
{
    return mTitle->text();
}

bool RollupPage::IsOpen() const
{
    return mTitle->isChecked();
}

void RollupPage::SetOpen(bool open)
{
    // Inside a toggle this emits toggled again only if the state differs, so the nested SetOpen
    // call stops after one level.
    mTitle->setChecked(open);
    mTitle->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    mContent->setVisible(open);
}
} // namespace HostQt
