#include "store/DAODefaultProfile.h"

#include "geometry/Log.h"
#include "store/DAOKey.h"
#include "store/DAOLog.h"
#include "store/DAOSchema.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

namespace {

const QString PrinterTable = QStringLiteral("PrinterTable");
const QString PrinterConfTable = QStringLiteral("PrinterConfTable");

struct Kind
{
    QString name;
    QString profileTable;
};

const Kind QuickKind{QStringLiteral("QuickSlice_DefaultPrinter"), QStringLiteral("QuickProfileTable")};
const Kind DetailedKind{QStringLiteral("Slice_DefaultPrinter"), QStringLiteral("DetailedProfileTable")};
const Kind AdaptiveKind{QStringLiteral("AdaptativeSlice_DefaultPrinter"), QStringLiteral("AdaptativeProfileTable")};

bool complete(DefaultSelectionView* a, DefaultSelectionView* b, DefaultSelectionView* c)
{
    return a && b && c;
}

void selectAll(DefaultSelectionView* printers, DefaultSelectionView* configurations, DefaultSelectionView* profiles,
               qlonglong printer, qlonglong configuration, qlonglong profile)
{
    // master to detail: each selection refilters the next view
    printers->selectRecord(printer);
    configurations->selectRecord(configuration);
    profiles->selectRecord(profile);
}

int load(const Kind& kind, DefaultSelectionView* printers, DefaultSelectionView* configurations,
         DefaultSelectionView* profiles, QSqlDatabase* db)
{
    if (!complete(printers, configurations, profiles))
        return 0;
    qlonglong printer = 0, configuration = 0, profile = 0;
    int r = DAODefaultProfile::LoadDefaultProfile(db, kind.name, PrinterTable, &printer);
    if (r == 0)
        r = DAODefaultProfile::LoadDefaultProfile(db, kind.name, PrinterConfTable, &configuration);
    if (r == 0)
        r = DAODefaultProfile::LoadDefaultProfile(db, kind.name, kind.profileTable, &profile);
    if (r != 0)
        return r;
    selectAll(printers, configurations, profiles, printer, configuration, profile);
    return 0;
}

qlonglong selectedKey(DefaultSelectionView* view)
{
    const QSqlRecord record = view->getSelectedRecord();
    return record.isEmpty() ? 0 : record.value(0).toLongLong();
}

int save(const Kind& kind, DefaultSelectionView* printers, DefaultSelectionView* configurations,
         DefaultSelectionView* profiles, QSqlDatabase* db)
{
    if (!complete(printers, configurations, profiles))
        return 0;
    int r = DAODefaultProfile::DeleteDefaultProfile(db, kind.name);
    if (r != 0)
        return r;
    const qlonglong printer = selectedKey(printers);
    const qlonglong configuration = selectedKey(configurations);
    const qlonglong profile = selectedKey(profiles);
    r = DAODefaultProfile::SaveDefaultProfile(db, kind.name, PrinterTable, printer);
    if (r == 0)
        r = DAODefaultProfile::SaveDefaultProfile(db, kind.name, PrinterConfTable, configuration);
    if (r == 0)
        r = DAODefaultProfile::SaveDefaultProfile(db, kind.name, kind.profileTable, profile);
    if (r != 0)
        return r;
    selectAll(printers, configurations, profiles, printer, configuration, profile);
    return 0;
}

} // namespace

int DAODefaultProfile::LoadDefaultProfile(QSqlDatabase* db, const QString& name, const QString& tableName,
                                          qlonglong* key)
{
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("SELECT FK_tablename FROM defaultprofile WHERE name = :name AND tablename = :tablename"));
    q.bindValue(QStringLiteral(":name"), name);
    q.bindValue(QStringLiteral(":tablename"), tableName);
    const bool ran = q.exec();
    if (!ran || !q.next()) {
        // no default stored yet is no failure
        DAOLog::statementReport(q, ran ? LogLevel::Debug : LogLevel::Error);
        return -1;
    }
    *key = q.value(0).toLongLong();
    return 0;
}

int DAODefaultProfile::SaveDefaultProfile(QSqlDatabase* db, const QString& name, const QString& tableName,
                                          const qlonglong& key)
{
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("INSERT INTO defaultprofile(name, tablename, FK_tablename) "
                             "VALUES (:name, :tablename, :pk_tablename)"));
    q.bindValue(QStringLiteral(":name"), name);
    q.bindValue(QStringLiteral(":tablename"), tableName);
    q.bindValue(QStringLiteral(":pk_tablename"), DAOKey::bind(key));
    if (!q.exec()) {
        DAOLog::statementReport(q);
        DAOLog::line(QStringLiteral("SaveDefaultProfileError"), LogLevel::Error);
        return -1;
    }
    return 0;
}

int DAODefaultProfile::DeleteDefaultProfile(QSqlDatabase* db, const QString& name)
{
    QSqlQuery q(*db);
    q.prepare(QStringLiteral("DELETE FROM defaultprofile WHERE name = :name"));
    q.bindValue(QStringLiteral(":name"), name);
    if (!q.exec()) {
        DAOLog::statementReport(q);
        DAOLog::line(QStringLiteral("DeleteDefaultProfileError"), LogLevel::Error);
        return -1;
    }
    return 0;
}

int DAODefaultProfile::LoadDefaultProfile_PrinterQuickSlice(DefaultSelectionView* p, DefaultSelectionView* c,
                                                            DefaultSelectionView* f, QSqlDatabase* db)
{
    return load(QuickKind, p, c, f, db);
}

int DAODefaultProfile::LoadDefaultProfile_Printer(DefaultSelectionView* p, DefaultSelectionView* c,
                                                  DefaultSelectionView* f, QSqlDatabase* db)
{
    return load(DetailedKind, p, c, f, db);
}

int DAODefaultProfile::LoadDefaultProfile_PrinterAdaptativeSlice(DefaultSelectionView* p, DefaultSelectionView* c,
                                                                 DefaultSelectionView* f, QSqlDatabase* db)
{
    return load(AdaptiveKind, p, c, f, db);
}

int DAODefaultProfile::SaveDefaultProfile_PrinterQuickSlice(DefaultSelectionView* p, DefaultSelectionView* c,
                                                            DefaultSelectionView* f, QSqlDatabase* db)
{
    return save(QuickKind, p, c, f, db);
}

int DAODefaultProfile::SaveDefaultProfile_Printer(DefaultSelectionView* p, DefaultSelectionView* c,
                                                  DefaultSelectionView* f, QSqlDatabase* db)
{
    return save(DetailedKind, p, c, f, db);
}

int DAODefaultProfile::SaveDefaultProfile_PrinterAdaptativeSlice(DefaultSelectionView* p, DefaultSelectionView* c,
                                                                 DefaultSelectionView* f, QSqlDatabase* db)
{
    return save(AdaptiveKind, p, c, f, db);
}

bool DAODefaultProfile::KeepChoice(SaveChoice save, DefaultSelectionView* p,
                                   DefaultSelectionView* c, DefaultSelectionView* f,
                                   QSqlDatabase* db, const char* caller) {
    if (db == nullptr || save == nullptr) return false;
    if (db->connectOptions().contains(QLatin1String("QSQLITE_OPEN_READONLY"))) {
        SLOG_INFO(Store) << caller << " : a read-only database, the default choice is not kept";
        return false;
    }
    QString cause;
    const DAOSchema::WriteStart start = DAOSchema::beginWrite(*db, &cause);
    if (start == DAOSchema::WriteStart::Failed) {
        SLOG_WARNING(Store) << caller << " : the default choice is not kept, "
                            << cause.toStdString() << ". Ignored.";
        return false;
    }
    const bool saved = save(p, c, f, db) == 0;
    if (start == DAOSchema::WriteStart::Own) {
        if (saved && db->commit()) return true;
        db->rollback();
    } else if (saved) {
        return true;
    }
    SLOG_WARNING(Store) << caller << " : the default choice is not kept, "
                        << DAOSchema::failureCause(DAOLog::lastFailure()).toStdString()
                        << ". Ignored.";
    return false;
}
