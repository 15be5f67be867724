// The polygon store's quick slicer form variants.
#include "store/DAOPolygon.h"

#include "ui_quickSlice.h"

#include <QCryptographicHash>

// Passes the raw text and check states on, leaving their conversion to quickSliceRecord. The form
// must not be null here, unlike in the load.
int DAOPolygon::SaveProfile_InsertPolygonQuickSlice(QSqlDatabase* db, qlonglong fkPrinterConf,
                                                    Ui_quickSlice* form, qlonglong& outPK,
                                                    QCryptographicHash* sha1)
{
    const DAOPolygonConfData record =
        quickSliceRecord(form->polygonCleanDistance->text(), form->PerformPolygonsUnion->checkState(),
                         form->KeepOnlyPolygonShells->checkState());
    return SaveProfile_InsertPolygon(db, fkPrinterConf, record, outPK, sha1);
}

// The record is read, with sha1 passed along, before the form is looked at, so a call with a null
// form still checks or hashes a profile without showing it. On a failed read the widgets keep
// their contents.
int DAOPolygon::LoadProfile_PolygonQuickSlice(QSqlDatabase* db, qlonglong pk, Ui_quickSlice* form,
                                              QCryptographicHash* sha1)
{
    DAOPolygonConfData record;
    const int r = LoadProfile_Polygon(db, pk, record, sha1);
    if (r != 0 || !form)
        return r;
    form->polygonCleanDistance->setText(QString::number(record.cleanDistance, 'g', 6));
    // Only values above zero check the box; zero and negative ones clear it.
    form->PerformPolygonsUnion->setCheckState(record.performPolygonsUnion > 0 ? Qt::Checked : Qt::Unchecked);
    form->KeepOnlyPolygonShells->setCheckState(record.keepShellOnly > 0 ? Qt::Checked : Qt::Unchecked);
    return r;
}
