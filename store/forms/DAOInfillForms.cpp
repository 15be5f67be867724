// The infill store's variants that show what they load in a slicer form's type box and
// overlap edit.
#include "store/DAOInfill.h"
#include "slicing/infill/InfillKind.h"

#include <QComboBox>
#include <QLineEdit>

int DAOInfill::SetInfillTypeFromDB(qlonglong kind, QComboBox* typeBox)
{
    const int index = typeBox != nullptr ? typeBoxIndex(kind, typeBox->count()) : typeBoxIndex(kind);
    if (index >= 0 && typeBox)
        typeBox->setCurrentIndex(index);
    return 0;
}

int DAOInfill::LoadProfile_InfillBase(QSqlDatabase* db, qlonglong fkInfillBase, DAOInfillModel& model,
                                      QComboBox* typeBox, QLineEdit* overlapEdit, QCryptographicHash* sha1)
{
    DAOInfillShown shown;
    const int r = LoadProfile_InfillBase(db, fkInfillBase, model, sha1, &shown);
    if (shown.baseRead && overlapEdit)
        overlapEdit->setText(QString::number(shown.overlap, 'g', 6));
    // "None" has no infilltype row but still shows its entry, so a later save keeps it
    if (typeBox && (shown.typeFound || (shown.baseRead && shown.kind == InfillKindNone)))
        SetInfillTypeFromDB(shown.kind, typeBox);
    return r;
}

int DAOInfill::LoadProfile_SimpleInfill(QSqlDatabase* db, qlonglong fkInfillBase, qlonglong kind,
                                        QComboBox* typeBox, QCryptographicHash* sha1)
{
    if (typeBox)
        SetInfillTypeFromDB(kind, typeBox);
    return LoadProfile_SimpleInfill(db, fkInfillBase, kind, sha1);
}
