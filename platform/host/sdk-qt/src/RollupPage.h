#pragma once
// One page of the material editor: a title bar that opens and closes it, and the widget it holds.
#include <QFrame>

class QToolButton;

namespace HostQt {
class RollupPage final : public QFrame
{
    Q_OBJECT

public:
    // The page takes the widget as its child.
    RollupPage(QWidget& content, const QString& title, int category, bool open);

    QWidget* Content() const { return mContent; }
    QString Title() const;
    int Category() const { return mCategory; }
    bool IsOpen() const;
    void SetOpen(bool open);

private:
    QToolButton* mTitle;
    QWidget* mContent;
    int mCategory;
};
} // namespace HostQt
