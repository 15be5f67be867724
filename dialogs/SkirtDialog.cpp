/*
 * Keeps the skirt form consistent between showing it and closing it: showing takes a snapshot of
 * the fields, OK checks them and then reports a pending edit, and Cancel puts the snapshot back.
 * An edit made while the form is hidden is reported at once through modified(); one made while it
 * is visible waits in `shown_` until accept() collects it.
 */
#include "dialogs/SkirtDialog.h"

#include <QMessageBox>

#include "dialogs/DialogFieldChecks.h"

using dialogfieldchecks::NumberKind;

SkirtDialog::SkirtDialog(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    ui.setupUi(this);
    dialogfieldchecks::connectToSetModified(
        this, {ui.Distance, ui.Perimeters, ui.Slices, ui.AdditionalSlices, ui.Simplification,
               ui.SimplificationDistance, ui.PolygonMinimumLength, ui.ExtrusionWidth, ui.Debug});
    error = false;
}

SkirtDialog::~SkirtDialog() = default;

void SkirtDialog::checkValues()
{
    error = dialogfieldchecks::anyBadNumber({{ui.Distance, NumberKind::Decimal},
                                             {ui.Perimeters, NumberKind::Whole},
                                             {ui.Slices, NumberKind::Whole},
                                             {ui.AdditionalSlices, NumberKind::Whole},
                                             {ui.SimplificationDistance, NumberKind::Decimal},
                                             {ui.PolygonMinimumLength, NumberKind::Decimal},
                                             {ui.ExtrusionWidth, NumberKind::Decimal}});
    if (error)
        QMessageBox::critical(this, tr("Skirt Dialog"),
                              tr("A number is expected, please correct  highlighted fields."));
}

void SkirtDialog::setModified() {
    // an edit in the open dialog counts once OK takes it
    if (isVisible())
        shown_.noteEdit();
    else
        emit modified();
}

void SkirtDialog::showEvent(QShowEvent* event)
{
    shown_.take(this);
    QDialog::showEvent(event);
}

void SkirtDialog::accept()
{
    checkValues();
    if (error)
        return;
    QDialog::accept();
    // Reached only after the check has passed, so modified() is not emitted for a form that was
    // refused.
    if (shown_.takeEdit()) emit modified();
}

void SkirtDialog::reject()
{
    shown_.restore();
    // Comes after restore(), because putting the fields back while the dialog is still visible can
    // itself be noted as an edit.
    shown_.takeEdit();
    error = false;
    QDialog::reject();
}
