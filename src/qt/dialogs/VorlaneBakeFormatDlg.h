#pragma once
// The small modal dialog in which the user picks the image format of a bake: BMP, JPEG or PNG, as the
// extension the bake takes (".BMP", ".JPG", ".PNG"). Main (Qt GUI) thread only.
#include <QDialog>
#include <QString>

#include <memory>

namespace Ui {
struct bakeFormatDlg;
}

class VorlaneBakeFormatDlg : public QDialog
{
    Q_OBJECT

public:
    // Without a parent, BMP chosen.
    VorlaneBakeFormatDlg();
    ~VorlaneBakeFormatDlg() override;

    // Runs the dialog modally and deletes it. Accepted: true, with the chosen extension in extension.
    // Rejected: false, with ".BMP" in extension. Any other result: false, extension unchanged.
    static bool ChooseBakeFormat(QString& extension);

    const QString& GetSelectedFormat() const { return mExtension; }

protected slots:
    void PngSelected(bool on);
    void JpgSelected(bool on);
    void BmpSelected(bool on);

private:
    QString mExtension = ".BMP";
    std::unique_ptr<Ui::bakeFormatDlg> mForm;
};
