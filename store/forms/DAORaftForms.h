/*
 * Reads the raft dialog into a value record for storing, and fills the dialog and the slicer forms
 * from a stored raft. Both directions are templates that bind to the dialog's widgets by member
 * name at compile time. A save checks the numbers first, then hands one record and the two infill
 * models to SaveProfile_InsertRaftValues. A load fetches the row, shows it, loads the thin and
 * then the thick infill, and hashes the raft's own values last. Having no raft counts as success
 * in both directions.
 */
#pragma once

// The raft section between the raft dialog's form, the slicer forms' raft infill widgets
// and the file. DialogForm is the raft dialog's form class, with the line edits Distance,
// Perimeters, ThickSliceLayerHeight, ThickSlices, ThinSliceLayerHeight, ThinSlices, Slices,
// AdditionalSlices, Separation, PerimeterMinimumLength, PerimeterMinimumArea and the check
// box Debug.
#include "store/DAOInfill.h"
#include "store/DAORaft.h"
#include "store/DAOSectionValues.h"
#include "store/forms/DAOFormNumbers.h"
#include "ui_quickSlice.h"
#include "ui_slice.h"

template <typename DialogForm>
int DAORaft::SaveProfile_InsertRaft(QSqlDatabase* db, qlonglong fkPrinterConf, QCheckBox* raftBox, DialogForm* d,
                                    DAOInfillModel& thinModel, DAOInfillModel& thickModel, qlonglong** outKey,
                                    QCryptographicHash* sha1)
{
    // Nothing is stored or hashed for an unchecked box, and outKey stays as the caller set it, so
    // a 0 result alone does not prove that a key was written.
    if (raftBox->checkState() == Qt::Unchecked)
        return 0;
    if (daoformnumbers::refuseNonFinite("SaveProfile_InsertRaft",
                                        {d->Distance, d->Perimeters, d->PerimeterMinimumLength,
                                         d->PerimeterMinimumArea, d->Separation, d->ThinSliceLayerHeight,
                                         d->ThickSliceLayerHeight}))
        return -1;
    DAORaftValues v;
    v.distance = d->Distance->text().toDouble();
    v.perimeters = d->Perimeters->text().toDouble();
    // toInt gives 0 for a text that is not a whole decimal number: "3" gives 3, "2.5" and an empty
    // text give 0.
    v.slices = d->Slices->text().toInt(nullptr, 10);
    v.additionalSlices = d->AdditionalSlices->text().toInt(nullptr, 10);
    v.minimumLength = d->PerimeterMinimumLength->text().toDouble();
    v.minimumArea = d->PerimeterMinimumArea->text().toDouble();
    v.separation = d->Separation->text().toDouble();
    v.thinSlices = d->ThinSlices->text().toInt(nullptr, 10);
    v.thickSlices = d->ThickSlices->text().toInt(nullptr, 10);
    v.thinSliceHeight = d->ThinSliceLayerHeight->text().toDouble();
    v.thickSliceHeight = d->ThickSliceLayerHeight->text().toDouble();
    v.debug = d->Debug->checkState() != Qt::Unchecked;
    return SaveProfile_InsertRaftValues(db, fkPrinterConf, v, thinModel, thickModel, outKey, sha1);
}

// When a raft is present, at least one of the two forms must be given, because the infill widgets
// are taken from it. With both given, both Raft boxes are set but only the quick form's infill
// widgets are filled.
template <typename DialogForm>
int DAORaft::LoadProfile_Raft(QSqlDatabase* db, bool present, qlonglong key, Ui_quickSlice* quickForm,
                              Ui_slice* detailedForm, DialogForm* d, DAOInfillModel& thinModel,
                              DAOInfillModel& thickModel, QCryptographicHash* sha1)
{
    auto setBoxes = [&](Qt::CheckState state) {
        if (quickForm)
            quickForm->Raft->setCheckState(state);
        if (detailedForm)
            detailedForm->Raft->setCheckState(state);
    };
    if (!present) {
        setBoxes(Qt::Unchecked);
        return 0;
    }
    // Name and description have no widget in the dialog; they are loaded because the hash covers
    // them.
    QString name, description;
    double distance = 0, minimumLength = 0, minimumArea = 0, separation = 0, thinHeight = 0, thickHeight = 0;
    int perimeters = 0, slices = 0, additionalSlices = 0, thinSlices = 0, thickSlices = 0;
    bool debug = false, found = false;
    // -1 stands for "no infill base" in the two checks further down.
    qlonglong thickKey = -1, thinKey = -1;
    if (const int r = LoadRaft(db, true, key, &name, &description, &distance, &perimeters, &slices, &additionalSlices,
                               &minimumLength, &minimumArea, &separation, &thinSlices, &thickSlices, &thinHeight,
                               &thickHeight, &debug, &thickKey, &thinKey, &found))
        return r;
    // The boxes, the dialog and the hash are still untouched here, so a missing row changes
    // nothing on screen.
    if (!found) {
        sectionvalues::reportMissingRow(selectStatement());
        return -1;
    }
    // From here on the form changes step by step: if an infill load fails below, the box is
    // already checked and the dialog already filled.
    setBoxes(Qt::Checked);
    d->Distance->setText(QString::number(distance, 'g', 6));
    d->Perimeters->setText(QString::number(perimeters));
    d->Slices->setText(QString::number(slices));
    d->AdditionalSlices->setText(QString::number(additionalSlices));
    d->PerimeterMinimumLength->setText(QString::number(minimumLength, 'g', 6));
    d->PerimeterMinimumArea->setText(QString::number(minimumArea, 'g', 6));
    d->Separation->setText(QString::number(separation, 'g', 6));
    d->ThinSlices->setText(QString::number(thinSlices));
    d->ThickSlices->setText(QString::number(thickSlices));
    d->ThinSliceLayerHeight->setText(QString::number(thinHeight, 'g', 6));
    d->ThickSliceLayerHeight->setText(QString::number(thickHeight, 'g', 6));

    QComboBox* thinType = quickForm ? quickForm->RaftThinInfillType : detailedForm->RaftThinInfillType;
    QLineEdit* thinOverlap = quickForm ? quickForm->RaftThinInfillOverlap : detailedForm->RaftThinInfillOverlap;
    QComboBox* thickType = quickForm ? quickForm->RaftThickInfillType : detailedForm->RaftThickInfillType;
    QLineEdit* thickOverlap = quickForm ? quickForm->RaftThickInfillOverlap : detailedForm->RaftThickInfillOverlap;
    // a base the save could not store has a NULL key: nothing to load, nothing hashed
    if (thinKey != -1) {
        if (const int r = DAOInfill::LoadProfile_InfillBase(db, thinKey, thinModel, thinType, thinOverlap, sha1))
            return r;
    }
    if (thickKey != -1) {
        if (const int r = DAOInfill::LoadProfile_InfillBase(db, thickKey, thickModel, thickType, thickOverlap, sha1))
            return r;
    }
    d->Debug->setCheckState(debug ? Qt::Checked : Qt::Unchecked);
    // The hash takes the loaded numbers, not the six-digit texts shown: 0.1234567 is shown as
    // 0.123457 but hashed in full. It comes after both infill loads, which receive the same sha1,
    // and moving it would change the digest.
    Sha1_Raft(true, name, description, distance, perimeters, slices, additionalSlices, minimumLength, minimumArea,
              separation, thinSlices, thickSlices, thinHeight, thickHeight, debug, sha1);
    return 0;
}
