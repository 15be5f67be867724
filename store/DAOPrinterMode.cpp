#include "store/DAOPrinterMode.h"

#include "store/DAOChecksum.h"
#include "store/DAOKey.h"
#include "store/DAOLog.h"

#include <QSqlQuery>
#include <QVariant>

int DAOPrinterMode::SaveProfile_PrinterModeConf(QSqlDatabase db, qlonglong printerConfKey,
                                                const DAOPrinterModeConfData& record,
                                                qlonglong& newKey, QCryptographicHash* hash)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("INSERT INTO printermodeconf(mode, clearanceHeight, clearance, "
                                 "FK_printerconf) VALUES (:mode, :clearanceHeight, :clearance, "
                                 ":FK_printerconf)"));
    query.bindValue(QStringLiteral(":mode"), record.mode);
    DAOChecksum::addInt(hash, record.mode);
    query.bindValue(QStringLiteral(":clearanceHeight"), record.clearanceHeight);
    DAOChecksum::addDouble(hash, record.clearanceHeight);
    query.bindValue(QStringLiteral(":clearance"), record.clearance);
    DAOChecksum::addDouble(hash, record.clearance);
    query.bindValue(QStringLiteral(":FK_printerconf"), DAOKey::bind(printerConfKey));
    if (!query.exec()) {
        DAOLog::statementReport(query);
        DAOLog::line(QStringLiteral("SaveProfile_PrinterModeConf") + QStringLiteral("Error"));
        return -1;
    }
    newKey = query.lastInsertId().toLongLong();
    return 0;
}

int DAOPrinterMode::SaveProfile_DetailedSlicerPrinterModeConf(QSqlDatabase db,
                                                              qlonglong detailedProfileKey,
                                                              qlonglong printerModeKey,
                                                              qlonglong& newKey)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("INSERT INTO detailedslicerprintermodeconf(FK_printermodeconf, "
                                 "FK_detailedslicerprofile) VALUES (:FK_printermodeconf, "
                                 ":FK_detailedslicerprofile)"));
    query.bindValue(QStringLiteral(":FK_printermodeconf"), DAOKey::bind(printerModeKey));
    query.bindValue(QStringLiteral(":FK_detailedslicerprofile"), DAOKey::bind(detailedProfileKey));
    if (!query.exec()) {
        DAOLog::statementReport(query);
        DAOLog::line(QStringLiteral("SaveProfile_DetailedSlicerPrinterModeConf")
                     + QStringLiteral("Error"));
        return -1;
    }
    newKey = query.lastInsertId().toLongLong();
    return 0;
}
