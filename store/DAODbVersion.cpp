#include "store/DAODbVersion.h"

#include "store/DAOKey.h"
#include "store/DAOLog.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

namespace {
const char* const selectVersion = "SELECT Version, PK FROM DbVersion";
}

void DAODbVersion::Load(DAODbVersionData& record, QSqlDatabase* db, bool& error)
{
    QSqlQuery query(*db);
    query.prepare(QLatin1String(selectVersion));
    if (!query.exec()) {
        DAOLog::statementReport(query);
        error = true;
        return;
    }
    if (!query.next()) {
        error = true;
        return;
    }
    record.version = query.value(0).toString();
    error = false;
}

bool DAODbVersion::Equals(const DAODbVersionData& record, const QString& text)
{
    return record.version == text;
}

void DAODbVersion::UpdateVersion(DAODbVersionData& record, QSqlDatabase* db,
                                 const QString& version, bool& error)
{
    qlonglong key = -1;
    {
        QSqlQuery query(*db);
        query.prepare(QLatin1String(selectVersion));
        if (!query.exec()) {
            DAOLog::statementReport(query);
            error = true;
            return;
        }
        record.version = version;
        if (query.next()) {
            key = query.value(1).toLongLong();
            error = false;
        }
    } // the select is finished before the update, so a later commit meets no open read

    QSqlQuery update(*db);
    update.prepare(QStringLiteral("UPDATE DbVersion SET Version = :Version WHERE PK = :PK"));
    update.bindValue(QStringLiteral(":Version"), record.version);
    update.bindValue(QStringLiteral(":PK"), DAOKey::bind(key));
    if (!update.exec()) {
        DAOLog::statementReport(update);
        DAOLog::line(QStringLiteral("UpdateVersion") + QStringLiteral("Error"), LogLevel::Error);
        error = true;
        return;
    }
    error = false;
}
