#include "dialogs/BrimDialog.h"

#include <QMessageBox>

#include "dialogs/DialogFieldChecks.h"

using dialogfieldchecks::NumberKind;

BrimDialog::BrimDialog(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    ui.setupUi(this);
    // after the form's accept() and reject(): hidden before a message shows, `error` set
    // before an owner's own handler of the same buttons reads it
    connect(ui.buttonBox, SIGNAL(accepted()), this, SLOT(checkValues()));
    connect(ui.buttonBox, SIGNAL(rejected()), this, SLOT(checkValues()));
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

void BrimDialog::setModified()
{
    emit modified();
}
