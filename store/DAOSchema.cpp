#include "store/DAOSchema.h"

#include <QAtomicInt>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

QString uniqueConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("DAOSchema_%1").arg(counter.fetchAndAddRelaxed(1));
}

// Runs the statements inside a transaction that the caller has opened.
bool runAll(QSqlDatabase& db, const QStringList& statements, QString& error)
{
    for (const QString& statement : statements) {
        QSqlQuery query(db);
        if (!query.exec(statement)) {
            error = QStringLiteral("Schema statement failed: %1\n%2")
                        .arg(statement, query.lastError().text());
            return false;
        }
    }
    return true;
}

} // namespace

QStringList DAOSchema::statements(const QString& sqlText)
{
    QStringList result;
    QString current;
    bool inSingle = false;
    bool inDouble = false;
    const int n = sqlText.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = sqlText.at(i);
        if (!inSingle && !inDouble && c == QLatin1Char('-') && i + 1 < n
            && sqlText.at(i + 1) == QLatin1Char('-')) {
            while (i < n && sqlText.at(i) != QLatin1Char('\n'))
                ++i;
            current += QLatin1Char('\n');
            continue;
        }
        if (c == QLatin1Char('\'') && !inDouble)
            inSingle = !inSingle;
        else if (c == QLatin1Char('"') && !inSingle)
            inDouble = !inDouble;
        if (c == QLatin1Char(';') && !inSingle && !inDouble) {
            const QString statement = current.trimmed();
            if (!statement.isEmpty())
                result << statement;
            current.clear();
            continue;
        }
        current += c;
    }
    const QString rest = current.trimmed();
    if (!rest.isEmpty())
        result << rest;
    return result;
}

bool DAOSchema::readStatements(const QString& schemaPath, QStringList& out, QString& error)
{
    QFile file(schemaPath);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Cannot read the schema file %1: %2")
                    .arg(schemaPath, file.errorString());
        return false;
    }
    out = statements(QString::fromUtf8(file.readAll()));
    if (out.isEmpty()) {
        error = QStringLiteral("The schema file %1 holds no statement").arg(schemaPath);
        return false;
    }
    return true;
}

bool DAOSchema::create(QSqlDatabase* db, const QString& schemaPath, QString& error)
{
    QStringList list;
    if (!readStatements(schemaPath, list, error))
        return false;
    if (!db->transaction()) {
        error = QStringLiteral("Cannot open a transaction: %1").arg(db->lastError().text());
        return false;
    }
    if (!runAll(*db, list, error)) {
        db->rollback();
        return false;
    }
    if (!db->commit()) {
        error = QStringLiteral("Cannot commit the schema: %1").arg(db->lastError().text());
        db->rollback();
        return false;
    }
    return true;
}

bool DAOSchema::writeDatabaseFile(const QString& schemaPath, const QString& fileName,
                                  QString& error)
{
    QStringList list;
    if (!readStatements(schemaPath, list, error))
        return false;

    const QString partName = fileName + QStringLiteral(".part");
    QFile::remove(partName);
    QFile::remove(partName + QStringLiteral("-journal"));

    const QString connection = uniqueConnectionName();
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(partName);
        if (!db.open()) {
            error = QStringLiteral("Cannot create %1: %2").arg(partName, db.lastError().text());
        } else {
            {
                QSqlQuery journal(db);
                journal.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
            }
            ok = create(&db, schemaPath, error);
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);

    if (ok) {
        QFile::remove(fileName);
        if (!QFile::rename(partName, fileName)) {
            error = QStringLiteral("Cannot move %1 to %2").arg(partName, fileName);
            ok = false;
        }
    }
    if (!ok)
        QFile::remove(partName);
    return ok;
}
