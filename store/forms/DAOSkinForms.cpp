// The skin saves that read a slicer form.
#include "store/DAOInfill.h"

#include "ui_quickSlice.h"
#include "ui_slice.h"

namespace {

// Texts go on as typed, with no conversion here. The 0 stands where detailedRecord passes the
// state of InfillDebug, and equals Qt::Unchecked.
DAOSkinConfData quickRecord(Ui_quickSlice* form)
{
    return DAOInfill::skinRecord(QStringLiteral("QuickSlice"), form->BottomLayers->text(), form->TopLayers->text(),
                                 form->InfillOverlap->text(), 0, form->VaseMode->checkState());
}

// The overlap comes from InfillInfillOverlap here, not from InfillOverlap as in the quick record.
// Both check states are passed raw, so a partially checked box arrives as 1 and a checked one as
// 2.
DAOSkinConfData detailedRecord(Ui_slice* form)
{
    return DAOInfill::skinRecord(QStringLiteral("DetailedSlice"), form->BottomLayers->text(),
                                 form->TopLayers->text(), form->InfillInfillOverlap->text(),
                                 form->InfillDebug->checkState(), form->VaseMode->checkState());
}

// Common path of the four saves below. The null pointers tell which layout is meant: either shared
// is set and top and bottom are null, or the other way round. The pointers refer to the callers'
// by-value parameters, so they are valid only during the call.
int saveAndHash(QSqlDatabase* db, qlonglong fkPrinterConf, qlonglong fkInfill, const qlonglong* shared,
                const qlonglong* top, const qlonglong* bottom, const DAOSkinConfData& record, qlonglong& outPK,
                QCryptographicHash* sha1)
{
    const int r = DAOInfill::SaveProfile_Infill(db, fkPrinterConf, fkInfill, shared, top, bottom, record, outPK);
    // A failed save adds nothing to the digest. The skin hash covers the record alone, not the
    // printer, infill or top and bottom keys.
    if (r == 0)
        DAOInfill::Sha1_Skin(record, sha1);
    return r;
}

} // namespace

// One key serves top and bottom alike, so it goes in as shared and the separate pair stays null.
int DAOInfill::SaveProfile_InfillQuickSliceTopBottom(QSqlDatabase* db, qlonglong fkPrinterConf, qlonglong fkInfill,
                                                     qlonglong fkTopBottom, Ui_quickSlice* form, qlonglong& outPK,
                                                     QCryptographicHash* sha1)
{
    return saveAndHash(db, fkPrinterConf, fkInfill, &fkTopBottom, nullptr, nullptr, quickRecord(form), outPK, sha1);
}

// Top and bottom have a key each, so shared is null. Top comes before bottom; both are qlonglong,
// so the compiler would not notice a swap.
int DAOInfill::SaveProfile_InfillQuickSliceTopAndBottom(QSqlDatabase* db, qlonglong fkPrinterConf,
                                                        qlonglong fkInfill, qlonglong fkTop, qlonglong fkBottom,
                                                        Ui_quickSlice* form, qlonglong& outPK,
                                                        QCryptographicHash* sha1)
{
    return saveAndHash(db, fkPrinterConf, fkInfill, nullptr, &fkTop, &fkBottom, quickRecord(form), outPK, sha1);
}

// Same key layout as the quick variant with one shared key; only the source form and the record's
// name differ.
int DAOInfill::SaveProfile_InfillDetailedSliceTopBottom(QSqlDatabase* db, qlonglong fkPrinterConf,
                                                        qlonglong fkInfill, qlonglong fkTopBottom, Ui_slice* form,
                                                        qlonglong& outPK, QCryptographicHash* sha1)
{
    return saveAndHash(db, fkPrinterConf, fkInfill, &fkTopBottom, nullptr, nullptr, detailedRecord(form), outPK,
                       sha1);
}

// Same key layout as the quick variant with two keys, read from the detailed form.
int DAOInfill::SaveProfile_InfillDetailedSliceTopAndBottom(QSqlDatabase* db, qlonglong fkPrinterConf,
                                                           qlonglong fkInfill, qlonglong fkTop, qlonglong fkBottom,
                                                           Ui_slice* form, qlonglong& outPK,
                                                           QCryptographicHash* sha1)
{
    return saveAndHash(db, fkPrinterConf, fkInfill, nullptr, &fkTop, &fkBottom, detailedRecord(form), outPK, sha1);
}
