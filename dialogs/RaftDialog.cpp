/*
 * Runs the raft settings dialog: it checks the numbers on OK and reports changes through
 * modified(). Edits made while the dialog is visible are held in shown_ and reported once by
 * accept(), while reject() puts the fields back and drops them. The `error` flag carries the
 * result of the last check.
 */
#include "dialogs/RaftDialog.h"

#include <QMessageBox>

#include "dialogs/DialogFieldChecks.h"

using dialogfieldchecks::NumberKind;

RaftDialog::RaftDialog(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    ui.setupUi(this);
    // Has to follow setupUi(), because the field pointers are null until then.
    dialogfieldchecks::connectToSetModified(
        this, {ui.Distance, ui.Perimeters, ui.ThickSliceLayerHeight, ui.ThickSlices,
               ui.ThinSliceLayerHeight, ui.ThinSlices, ui.Slices, ui.AdditionalSlices, ui.Separation,
               ui.Debug, ui.PerimeterMinimumLength, ui.PerimeterMinimumArea});
    error = false;
}

RaftDialog::~RaftDialog() = default;

void RaftDialog::checkValues()
{
    // Debug is left out because it is a check box and holds no number.
    error = dialogfieldchecks::anyBadNumber({{ui.Distance, NumberKind::Decimal},
                                             {ui.Perimeters, NumberKind::Whole},
                                             {ui.ThickSliceLayerHeight, NumberKind::Decimal},
                                             {ui.ThickSlices, NumberKind::Whole},
                                             {ui.ThinSliceLayerHeight, NumberKind::Decimal},
                                             {ui.ThinSlices, NumberKind::Whole},
                                             {ui.Slices, NumberKind::Whole},
                                             {ui.AdditionalSlices, NumberKind::Whole},
                                             {ui.Separation, NumberKind::Decimal},
                                             {ui.PerimeterMinimumLength, NumberKind::Decimal},
                                             {ui.PerimeterMinimumArea, NumberKind::Decimal}});
    if (error)
        QMessageBox::critical(this, tr("Raft Dialog"),
                              tr("A number is expected, please correct  highlighted fields."));
}

// Changes made while the dialog is hidden are reported at once, since no OK will follow.
void RaftDialog::setModified() {
    // an edit in the open dialog counts once OK takes it
    if (isVisible())
        shown_.noteEdit();
    else
        emit modified();
}

void RaftDialog::showEvent(QShowEvent* event)
{
    shown_.take(this);
    QDialog::showEvent(event);
}

void RaftDialog::accept()
{
    // A failed check returns before QDialog::accept(), so the dialog stays open with its edits
    // still noted.
    checkValues();
    if (error)
        return;
    QDialog::accept();
    if (shown_.takeEdit()) emit modified();
}

void RaftDialog::reject()
{
    // Restoring comes first, while the dialog is still visible, so field changes that reach
    // setModified() are noted and not emitted. The takeEdit() after it discards that note.
    shown_.restore();
    shown_.takeEdit();
    error = false;
    QDialog::reject();
}
