/*
 * Runs a modal choice of bake image format and reports it as an uppercase extension. The form is
 * built first, and OK and Cancel end the dialog. Each format button's toggled signal sets
 * mExtension when the button turns on, so the field follows the checked button. ChooseBakeFormat
 * builds the dialog on the stack, runs it and reads the field after an accept.
 */
#include "qt/dialogs/VorlaneBakeFormatDlg.h"

#include "qt/forms/BakeFormatForm.h"

#include <QDialogButtonBox>
#include <QRadioButton>

VorlaneBakeFormatDlg::VorlaneBakeFormatDlg() : QDialog(nullptr), mForm(std::make_unique<Ui::bakeFormatDlg>())
{
    Ui::bakeFormatDlg& form = *mForm;
    form.setupUi(this);
    connect(form.buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(form.buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(form.radioButton, &QRadioButton::toggled, this, &VorlaneBakeFormatDlg::PngSelected);
    connect(form.radioButton_2, &QRadioButton::toggled, this, &VorlaneBakeFormatDlg::JpgSelected);
    connect(form.radioButton_3, &QRadioButton::toggled, this, &VorlaneBakeFormatDlg::BmpSelected);
    QMetaObject::connectSlotsByName(this);
}

VorlaneBakeFormatDlg::~VorlaneBakeFormatDlg() = default;

bool VorlaneBakeFormatDlg::ChooseBakeFormat(QString& extension)
{
    VorlaneBakeFormatDlg dialog;
    switch (dialog.exec()) {
    case QDialog::Accepted: extension = dialog.GetSelectedFormat(); return true;
    // A cancel reports BMP, the form's default choice.
    case QDialog::Rejected: extension = ".BMP"; return false;
    default: return false;
    }
}

void VorlaneBakeFormatDlg::PngSelected(bool on)
{
    if (on)
        mExtension = ".PNG";
}

void VorlaneBakeFormatDlg::JpgSelected(bool on)
{
    if (on)
        mExtension = ".JPG";
}

void VorlaneBakeFormatDlg::BmpSelected(bool on)
{
    if (on)
        mExtension = ".BMP";
}
