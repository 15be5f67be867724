#include "dialogs/BrimDialog.h"

#include <QMessageBox>

#include "dialogs/DialogFieldChecks.h"

using dialogfieldchecks::NumberKind;

BrimDialog::BrimDialog(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    ui.setupUi(this);
    dialogfieldchecks::connectToSetModified(
        this, {ui.Distance, ui.Perimeters, ui.Slices, ui.AdditionalSlices, ui.ExtrusionWidth, ui.Debug});
    error = false;
}

BrimDialog::~BrimDialog() = default;

void BrimDialog::checkValues()
{
    error = dialogfieldchecks::anyBadNumber({{ui.Distance, NumberKind::Decimal},
                                             {ui.Perimeters, NumberKind::Whole},
                                             {ui.Slices, NumberKind::Whole},
                                             {ui.AdditionalSlices, NumberKind::Whole},
                                             {ui.ExtrusionWidth, NumberKind::Decimal}});
    if (error)
        QMessageBox::critical(this, tr("Brim Dialog"),
                              tr("A number is expected, please correct  highlighted fields."));
}

void BrimDialog::setModified() {
    // an edit in the open dialog counts once OK takes it
    if (isVisible())
        shown_.noteEdit();
    else
        emit modified();
}

void BrimDialog::showEvent(QShowEvent* event)
{
    shown_.take(this);
    QDialog::showEvent(event);
}

void BrimDialog::accept()
{
    checkValues();
    if (error)
        return;
    QDialog::accept();
    if (shown_.takeEdit()) emit modified();
}

void BrimDialog::reject()
{
    shown_.restore();
    shown_.takeEdit();
    error = false;
    QDialog::reject();
}
