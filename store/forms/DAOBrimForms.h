/*
 * Moves the brim settings between the dialog's widgets and the database, leaving the SQL to the
 * value-based methods of DAOBrim. Saving checks the fields, converts their text and passes the
 * numbers on; loading reads the row into locals, adds it to the checksum and only then fills the
 * widgets. Both return 0 on success, which includes a profile without a brim.
 */
#pragma once

// The brim section between the brim dialog's form and the file. DialogForm is the brim
// dialog's form class, with the widgets Distance, ExtrusionWidth, Perimeters, Slices,
// AdditionalSlices (line edits) and Debug (check box).
#include "store/DAOBrim.h"
#include "store/DAOSectionValues.h"
#include "store/forms/DAOFormNumbers.h"
#include "ui_quickSlice.h"
#include "ui_slice.h"

// The width is taken from the extrusionWidth argument; the dialog's own ExtrusionWidth field is
// not read, although loading fills it.
template <typename DialogForm>
int DAOBrim::SaveProfile_InsertBrim(QSqlDatabase* db, qlonglong fkPrinterConf, double extrusionWidth,
                                    QCheckBox* brimBox, DialogForm* d, qlonglong** outKey, QCryptographicHash* sha1)
{
    // No brim is a valid choice: no row is written and outKey and the checksum stay untouched. A
    // partially checked box counts as on.
    if (brimBox->checkState() == Qt::Unchecked)
        return 0;
    if (daoformnumbers::refuseNonFinite("SaveProfile_InsertBrim",
                                        {d->Distance, d->Perimeters, d->Slices, d->AdditionalSlices}))
        return -1;
    return SaveProfile_InsertBrimValues(db, fkPrinterConf, d->Distance->text().toDouble(), extrusionWidth,
                                        d->Perimeters->text().toDouble(), d->Slices->text().toDouble(),
                                        d->AdditionalSlices->text().toDouble(), d->Debug->checkState() != Qt::Unchecked,
                                        outKey, sha1);
}

template <typename DialogForm>
int DAOBrim::LoadProfile_Brim(QSqlDatabase* db, bool present, qlonglong key, Ui_quickSlice* quickForm,
                              Ui_slice* detailedForm, DialogForm* d, QCryptographicHash* sha1)
{
    auto setBoxes = [&](Qt::CheckState state) {
        if (quickForm)
            quickForm->Brim->setCheckState(state);
        if (detailedForm)
            detailedForm->Brim->setCheckState(state);
    };
    // A profile without a brim only clears the boxes; the dialog keeps its values and the checksum
    // gets nothing.
    if (!present) {
        setBoxes(Qt::Unchecked);
        return 0;
    }
    QString name, description;
    double distance = 0, width = 0;
    int perimeters = 0, slices = 0, additionalSlices = 0;
    bool debug = false, found = false;
    if (const int r = LoadProfile_Brim(db, true, key, &name, &description, &distance, &width, &perimeters, &slices,
                                       &additionalSlices, &debug, &found))
        return r;
    // Here the profile claims a brim, so a missing row is an error. The widgets have not been
    // touched yet.
    if (!found) {
        sectionvalues::reportMissingRow(selectStatement());
        return -1;
    }
    Sha1_Brim(name, description, distance, width, perimeters, slices, additionalSlices, debug, sha1);
    setBoxes(Qt::Checked);
    // Six significant digits are shown, so 1234.5678 appears as 1234.57, while the checksum above
    // took the full value.
    d->Distance->setText(QString::number(distance, 'g', 6));
    d->ExtrusionWidth->setText(QString::number(width, 'g', 6));
    d->Perimeters->setText(QString::number(perimeters));
    d->Slices->setText(QString::number(slices));
    d->AdditionalSlices->setText(QString::number(additionalSlices));
    d->Debug->setCheckState(debug ? Qt::Checked : Qt::Unchecked);
    return 0;
}
