/*
 * Stores the skirt dialog's values through SaveProfile_InsertSkirtValues, and fills the dialog and
 * the slicer forms' Skirt boxes from a stored row. A save validates every number it reads before
 * storing. A load fetches the row, hashes it and only then touches the widgets, so a failed or
 * empty load leaves the screen as it was. A profile without a skirt gives 0 both ways, with
 * nothing stored or hashed.
 */
#pragma once

// The skirt section between the skirt dialog's form and the file. DialogForm is the skirt
// dialog's form class, with the widgets Distance, ExtrusionWidth, Perimeters, Slices,
// AdditionalSlices, SimplificationDistance, PolygonMinimumLength (line edits) and
// Simplification, Debug (check boxes).
#include "store/DAOSectionValues.h"
#include "store/DAOSkirt.h"
#include "store/forms/DAOFormNumbers.h"
#include "ui_quickSlice.h"
#include "ui_slice.h"

// The extrusion width is the caller's argument and is not read from the dialog's ExtrusionWidth
// field, although a load shows the stored width there.
template <typename DialogForm>
int DAOSkirt::SaveProfile_InsertSkirt(QSqlDatabase* db, qlonglong fkPrinterConf, double extrusionWidth,
                                      QCheckBox* skirtBox, DialogForm* d, qlonglong** outKey, QCryptographicHash* sha1)
{
    if (skirtBox->checkState() == Qt::Unchecked)
        return 0;
    if (daoformnumbers::refuseNonFinite("SaveProfile_InsertSkirt",
                                        {d->Distance, d->Perimeters, d->Slices, d->AdditionalSlices,
                                         d->SimplificationDistance, d->PolygonMinimumLength}))
        return -1;
    // A text that is not a number reads as 0, and a partially checked box counts as on.
    return SaveProfile_InsertSkirtValues(db, fkPrinterConf, d->Distance->text().toDouble(), extrusionWidth,
                                         d->Perimeters->text().toDouble(), d->Slices->text().toDouble(),
                                         d->AdditionalSlices->text().toDouble(),
                                         d->Simplification->checkState() != Qt::Unchecked,
                                         d->SimplificationDistance->text().toDouble(),
                                         d->PolygonMinimumLength->text().toDouble(),
                                         d->Debug->checkState() != Qt::Unchecked, outKey, sha1);
}

// Either slicer form may be null, even both, since they supply nothing but their Skirt box. The
// dialog must be there once a row is found.
template <typename DialogForm>
int DAOSkirt::LoadProfile_Skirt(QSqlDatabase* db, bool present, qlonglong key, Ui_quickSlice* quickForm,
                                Ui_slice* detailedForm, DialogForm* d, QCryptographicHash* sha1)
{
    auto setBoxes = [&](Qt::CheckState state) {
        if (quickForm)
            quickForm->Skirt->setCheckState(state);
        if (detailedForm)
            detailedForm->Skirt->setCheckState(state);
    };
    // Without a skirt the boxes are cleared but the dialog keeps its earlier values, and key is
    // not looked at.
    if (!present) {
        setBoxes(Qt::Unchecked);
        return 0;
    }
    QString name, description;
    double distance = 0, width = 0, simplificationDistance = 0, minimumLength = 0;
    int perimeters = 0, slices = 0, additionalSlices = 0;
    bool simplification = false, debug = false, found = false;
    // This is the overload that takes single value pointers and no form, so the call does not
    // recurse into the template.
    if (const int r = LoadProfile_Skirt(db, true, key, &name, &description, &distance, &width, &perimeters, &slices,
                                        &additionalSlices, &simplification, &simplificationDistance, &minimumLength,
                                        &debug, &found))
        return r;
    if (!found) {
        // a section without its row: show nothing rather than values no row supplied
        sectionvalues::reportMissingRow(selectStatement());
        return -1;
    }
    // Hashes the loaded values before they are rounded to six significant digits for display. Name
    // and description are loaded for this call alone.
    Sha1_Skirt(name, description, distance, width, perimeters, slices, additionalSlices, simplification,
               simplificationDistance, minimumLength, debug, sha1);
    setBoxes(Qt::Checked);
    d->Distance->setText(QString::number(distance, 'g', 6));
    d->ExtrusionWidth->setText(QString::number(width, 'g', 6));
    d->Perimeters->setText(QString::number(perimeters));
    d->Slices->setText(QString::number(slices));
    d->AdditionalSlices->setText(QString::number(additionalSlices));
    d->Simplification->setCheckState(simplification ? Qt::Checked : Qt::Unchecked);
    d->SimplificationDistance->setText(QString::number(simplificationDistance, 'g', 6));
    d->PolygonMinimumLength->setText(QString::number(minimumLength, 'g', 6));
    d->Debug->setCheckState(debug ? Qt::Checked : Qt::Unchecked);
    return 0;
}
