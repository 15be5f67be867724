// The stores' lookups by owner key use an index, in a new file, in an upgraded old file and
// in a current file made without the indexes, whether it is the working file or an import.
#include <gtest/gtest.h>

#include "store/DAODbUpdate.h"
#include "store/DAOLog.h"
#include "store/DbVersionCheck.h"
#include "tests/store/StoreFixtures.h"
#include "tests/store/UpgradeFixtures.h"

#include <QRegularExpression>
#include <QSqlError>

#include <iterator>

using namespace storetest;

namespace {

// The lookups as the stores run them, the bound key replaced by a number.
const char* const kLookups[] = {
    "SELECT XIndex, YIndex, startZ, endZ, enabled, pillarIndex FROM gridsupportpillars WHERE FK_gridsupportconf = 1",
    "DELETE FROM gridsupportpillars WHERE FK_gridsupportconf = 1",
    "SELECT FK_gridsupportconf FROM mapmeshinstancetogridsupportconf WHERE FK_meshinstance = 1 ORDER BY PK ASC",
    "SELECT TranslationX, MaterialName, PK FROM meshinstance WHERE FK_meshconf = 1",
    "SELECT FK_meshconf FROM mapslicerprojectmeshconf WHERE FK_slicerproject = 1",
    "SELECT Name, positionX FROM projectcamera WHERE FK_slicerproject = 1",
    "SELECT name, PK FROM mapslicerprojectgroup WHERE fk_parent = 2 AND FK_slicerproject = 1 ORDER BY PK ASC",
    "SELECT FK_meshinstance from mapgroupmeshinstance WHERE FK_group = 1 ORDER BY PK ASC",
    "SELECT PK FROM projectconfmapslicerconftomeshinstances WHERE FK_slicerproject = 1 ORDER BY PK ASC",
    "SELECT PK, FK_meshinstance FROM projectmapslicerconftomeshinstances WHERE FK_conf = 1 ORDER BY PK ASC",
    "SELECT width, length, PK FROM wipetower WHERE FK_project = 1",
    "SELECT FK_gcodeconf FROM mapwipetowerextruder WHERE FK_wipetower = 1",
    "SELECT FK_infill FROM mapwipetowerinfill WHERE FK_wipetower = 1",
    "SELECT TranslationX, MaterialName FROM wipetowermeshinstance WHERE FK_wipetower = 1",
    "SELECT layerIncrement, lastInsetPrintSpeed FROM quickslicerfirstlayer WHERE PK_quickslicerprofile = 1",
    "SELECT fk_slicerconf FROM mapQuickSlicerToSlicer WHERE fk_quickslicerprofile = 1",
    "SELECT FK_printermodeconf FROM quickslicerprintermodeconf WHERE FK_quickslicerprofile = 1",
    "SELECT FK_printermodeconf FROM detailedslicerprintermodeconf WHERE FK_detailedslicerprofile = 1",
    "SELECT FK_slicer  FROM mapdetailedslicertoslicer WHERE FK_detailedslicerprofile = 1",
    "SELECT FK_gcodeconf FROM mapdefaultextruder WHERE FK_detailedprofile = 1 ORDER BY PK ASC",
    "SELECT _From, _To, LayerHeight FROM adaptativesliceprofilerange WHERE FK_adaptativeslicerprofile = 1 AND "
    "Type = 0 ORDER BY _From ASC",
};

// Every lookup whose plan reads its table without an index, with that plan.
QStringList lookupScans(QSqlDatabase* db)
{
    // An empty result means that every lookup searches by an index.
    QStringList out;
    for (const char* lookup : kLookups) {
        QSqlQuery q(*db);
        // EXPLAIN QUERY PLAN only describes a statement and does not run it, so the DELETE among
        // the lookups removes no rows. A statement that SQLite rejects, for instance because its
        // table is missing, is listed with the error text and counts as a failure like a scan.
        if (!q.exec(QStringLiteral("EXPLAIN QUERY PLAN ") + QLatin1String(lookup))) {
            out << QStringLiteral("%1: %2").arg(lookup, q.lastError().text());
            continue;
        }
        // A plan can have several rows, for example one more for sorting the result. Column 3
        // holds the readable step, and the steps are joined into one text for matching and for the
        // failure message.
        QString plan;
        while (q.next())
            plan += q.value(3).toString() + QLatin1Char(';');
        // Accepts "SEARCH wipetower USING INDEX ..." and the COVERING form. A SCAN does not match
        // even when it walks an index, nor does a search by the integer primary key or by an
        // automatic index that SQLite builds for a single query.
        if (!plan.contains(QRegularExpression(QStringLiteral("SEARCH \\w+ USING (COVERING )?INDEX"))))
            out << QStringLiteral("%1: %2").arg(lookup, plan);
    }
    return out;
}

// A current file from which the indexes of the looked-up tables are gone, as an older
// program wrote it.
bool dropLookupIndexes(QSqlDatabase* db)
{
    // Takes the table name out of the lookup itself, so a new lookup needs no second list. Case is
    // ignored because one lookup writes "from" in small letters. The column _From is not mistaken
    // for the keyword, since a comma follows it and not a space.
    const QRegularExpression table(QStringLiteral("FROM (\\w+)"), QRegularExpression::CaseInsensitiveOption);
    for (const char* lookup : kLookups) {
        const QString name = table.match(QLatin1String(lookup)).captured(1);
        // The names are read to the end before the first DROP, because SQLite refuses to drop an
        // index while a SELECT is still being read.
        QStringList indexes;
        QSqlQuery q(*db);
        // Indexes that SQLite makes itself for UNIQUE or PRIMARY KEY have no SQL text and cannot
        // be dropped, so they are left out. The name comparison is case-sensitive: a lookup has to
        // spell its table as the schema does, or its indexes stay.
        if (!q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL "
                                   "AND tbl_name = '%1'").arg(name)))
            return false;
        while (q.next())
            indexes << q.value(0).toString();
        // Several lookups can share a table, as the first two share gridsupportpillars. The second
        // pass then finds no names left and does nothing.
        for (const QString& index : indexes)
            if (!exec(db, QStringLiteral("DROP INDEX %1").arg(index)))
                return false;
    }
    return true;
}

} // namespace

// Each case brings a file into one starting state and runs the code that should leave the indexes
// in place. The same scan check after the switch then judges all of them.
TEST(LookupIndexes, EveryOwnerLookupSearchesByIndex)
{
    enum class File { New, UpgradedBeta0, CurrentWithoutIndexesWorking, CurrentWithoutIndexesImport };
    struct Case {
        const char* what;
        File file;
    };
    const Case cases[] = {
        {"a new file from the schema", File::New},
        {"a \"BETA_0\" file upgraded", File::UpgradedBeta0},
        {"a current file without the indexes opened as the working file", File::CurrentWithoutIndexesWorking},
        {"a current file without the indexes opened as an import source", File::CurrentWithoutIndexesImport},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestDatabase t("lookup-indexes");
        ASSERT_TRUE(t.ok) << t.error.toStdString();
        DAOLog::Capture quiet;
        switch (c.file) {
        case File::New: break;
        case File::UpgradedBeta0: {
            // The fixture returns an error text, and an empty one means success.
            ASSERT_EQ(makeBeta0(t.db()), QString());
            ASSERT_FALSE(lookupScans(t.db()).isEmpty()); // the old file really scans
            bool error = false;
            QString text;
            DAODbUpdate::updateToLast(t.db(), error, text);
            ASSERT_FALSE(error) << text.toStdString();
            break;
        }
        case File::CurrentWithoutIndexesWorking:
        case File::CurrentWithoutIndexesImport: {
            // One row goes in before the indexes are dropped, so that the later read can show that
            // the check kept the data.
            ASSERT_TRUE(exec(t.db(), "INSERT INTO gridsupportpillars (FK_gridsupportconf, XIndex) VALUES (1, 2)"));
            ASSERT_TRUE(dropLookupIndexes(t.db()));
            // Every single lookup must scan at this point. If one still found an index, the final
            // check would prove nothing for it.
            ASSERT_EQ(lookupScans(t.db()).size(), int(std::size(kLookups)));
            // Both ways of opening a file get the same state. Each must report it as Current,
            // since only indexes are missing, and still create them, or the scan check after the
            // switch fails.
            const DbVersionCheckResult r = c.file == File::CurrentWithoutIndexesWorking
                                               ? DbVersionCheck::checkWorkingDatabase(t.db(), nullptr)
                                               : DbVersionCheck::openForImport(t.db(), nullptr);
            EXPECT_EQ(r.outcome, DbVersionCheckResult::Current);
            EXPECT_EQ(scalar(t.db(), "SELECT XIndex FROM gridsupportpillars").toInt(), 2); // rows untouched
            break;
        }
        }
        // Joined by line breaks, so a failure names each scanning lookup with its plan.
        const QStringList scans = lookupScans(t.db());
        EXPECT_TRUE(scans.isEmpty()) << scans.join('\n').toStdString();
    }
}
