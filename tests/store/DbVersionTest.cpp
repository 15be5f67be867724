// The schema version record and the numbered backup copy of a database file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSqlQuery>

#include "store/DAODbUpdate.h"
#include "store/DAODbVersion.h"
#include "store/DAOLog.h"
#include "tests/store/StoreFixtures.h"

using namespace storetest;

// Checks the version table through Load and UpdateVersion, and the copy that BackupDatabaseFile
// puts beside a file. The version calls answer through a record and an error flag; the tests
// refuse the update, empty the table and drop it, then compare flag, record, captured text and
// row. The backup tests go through the local helper backup and compare names and bytes, for which
// plain files serve as well as databases.
TEST(DbVersion, LoadsTheCurrentVersionAndComparesExactly)
{
    TestDatabase t("version-load");
    ASSERT_TRUE(t.ok) << t.error.toStdString();
    DAODbVersionData record;
    bool error = true;
    DAODbVersion::Load(record, t.db(), error);
    EXPECT_FALSE(error);
    EXPECT_EQ(record.version, "R1_1_0");
    EXPECT_TRUE(DAODbVersion::Equals(record, "R1_1_0"));
    EXPECT_FALSE(DAODbVersion::Equals(record, "r1_1_0"));
    EXPECT_FALSE(DAODbVersion::Equals(record, "R1_1_0 "));
    EXPECT_FALSE(DAODbVersion::Equals(record, ""));
}

TEST(DbVersion, UpdateWritesTheFirstRowAndKeepsItsKey)
{
    TestDatabase t("version-update");
    ASSERT_TRUE(t.ok) << t.error.toStdString();
    DAODbVersionData record;
    // UpdateVersion must leave the flag false on success, and the record takes the new version
    // without a Load.
    bool error = false;
    DAODbVersion::UpdateVersion(record, t.db(), "BETA_05", error);
    EXPECT_FALSE(error);
    EXPECT_EQ(record.version, "BETA_05");

    // A second record makes sure that the version comes from the table and not from what
    // UpdateVersion left in the first.
    DAODbVersionData again;
    DAODbVersion::Load(again, t.db(), error);
    EXPECT_FALSE(error);
    EXPECT_EQ(again.version, "BETA_05");
    // Key 1 and a count of one show that the row was changed in place, not deleted and inserted
    // again.
    EXPECT_EQ(scalar(t.db(), "SELECT PK FROM DbVersion").toLongLong(), 1);
    EXPECT_EQ(scalar(t.db(), "SELECT COUNT(*) FROM DbVersion").toInt(), 1);
}

TEST(DbVersion, AFailedUpdateStillSetsTheRecordAndReports)
{
    TestDatabase t("version-update-fails");
    ASSERT_TRUE(t.ok) << t.error.toStdString();
    ASSERT_TRUE(exec(t.db(), "CREATE TEMP TRIGGER refuse BEFORE UPDATE ON DbVersion "
                             "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    DAODbVersionData record;
    bool error = false;
    DAOLog::Capture capture;
    DAODbVersion::UpdateVersion(record, t.db(), "BETA_07", error);
    EXPECT_TRUE(error);
    // After a failed update the record no longer matches the table: it says BETA_07 while the row
    // still holds R1_1_0. The flag is what tells a caller not to rely on it.
    EXPECT_EQ(record.version, "BETA_07");
    const QStringList lines = capture.text().split('\n');
    // The statement, two error texts, the tag line and the empty piece after the last newline make
    // five.
    ASSERT_EQ(lines.size(), 5) << capture.text().toStdString();
    EXPECT_EQ(lines[0], "UPDATE DbVersion SET Version = :Version WHERE PK = :PK");
    EXPECT_TRUE(lines[1].contains("refused"));
    EXPECT_EQ(lines[3], "UpdateVersionError");
    EXPECT_EQ(scalar(t.db(), "SELECT Version FROM DbVersion").toString(), "R1_1_0");
}

TEST(DbVersion, EmptyTableLoadsSilentlyAsAnErrorAndUpdatesNothing)
{
    TestDatabase t("version-empty");
    ASSERT_TRUE(t.ok) << t.error.toStdString();
    ASSERT_TRUE(exec(t.db(), "DELETE FROM DbVersion"));
    DAODbVersionData record;
    // A marker that shows whether Load writes to the record when there is no row.
    record.version = "kept";
    bool error = false;
    DAOLog::Capture capture;
    DAODbVersion::Load(record, t.db(), error);
    EXPECT_TRUE(error);
    EXPECT_EQ(record.version, "kept");
    // A missing row sets the flag but is not a failed statement, so there is nothing to report.
    EXPECT_EQ(capture.text(), "");

    // Load left the flag true, so it is cleared before the next call is judged.
    error = false;
    DAODbVersion::UpdateVersion(record, t.db(), "R1_1_0", error);
    // Having no row to change is no error for UpdateVersion, and it does not insert one. A false
    // flag therefore does not prove that a version is stored.
    EXPECT_FALSE(error);
    EXPECT_EQ(scalar(t.db(), "SELECT COUNT(*) FROM DbVersion").toInt(), 0);
}

TEST(DbVersion, MissingTableReportsTheStatement)
{
    TestDatabase t("version-missing");
    ASSERT_TRUE(t.ok) << t.error.toStdString();
    ASSERT_TRUE(exec(t.db(), "DROP TABLE DbVersion"));
    // Round 0 tests Load and round 1 UpdateVersion.
    for (int op = 0; op < 2; ++op) {
        DAODbVersionData record;
        bool error = false;
        DAOLog::Capture capture;
        if (op == 0)
            DAODbVersion::Load(record, t.db(), error);
        else
            DAODbVersion::UpdateVersion(record, t.db(), "R1_1_0", error);
        EXPECT_TRUE(error) << op;
        // Unlike the refused update above, UpdateVersion leaves the record empty here, because it
        // already fails at the select that looks for the row.
        EXPECT_EQ(record.version, "") << op;
        const QStringList lines = capture.text().split('\n');
        ASSERT_EQ(lines.size(), 4) << capture.text().toStdString(); // no tag line
        EXPECT_EQ(lines[0], "SELECT Version, PK FROM DbVersion");
        EXPECT_FALSE(lines[1].isEmpty() && lines[2].isEmpty());
    }
}

namespace {

// The name comes back even when the copy fails, so callers judge success by the flag and never by
// the name.
QString backup(const QString& file, bool& error)
{
    QString name;
    DAODbUpdate::BackupDatabaseFile(file, error, name);
    return name;
}

} // namespace

TEST(DatabaseBackup, NumbersCopiesFromZeroAndReusesAFreedNumber)
{
    const QString dir = QString::fromStdString(scratchDir("backup-numbers"));
    const QString file = dir + "/Core.db";
    // The length must be given, or the string would end at the zero byte inside. The text has 15 +
    // 1 + 11 = 27 characters, and the literal's closing zero makes 28.
    writeFileBytes(file.toStdString(), std::string("SQLite format 3\0 some bytes", 28));
    bool error = false;
    EXPECT_EQ(backup(file, error), dir + "/Core_0.db");
    EXPECT_EQ(backup(file, error), dir + "/Core_1.db");
    EXPECT_EQ(backup(file, error), dir + "/Core_2.db");
    ASSERT_TRUE(QFile::remove(dir + "/Core_1.db"));
    // The lowest free number is taken: with 0 and 2 in use, the next copy is 1 and not 3.
    EXPECT_EQ(backup(file, error), dir + "/Core_1.db");
    EXPECT_FALSE(error);
    for (const char* copy : {"Core_0.db", "Core_1.db", "Core_2.db"})
        EXPECT_EQ(readFileBytes((dir + "/" + copy).toStdString()), readFileBytes(file.toStdString()))
            << copy;
}

TEST(DatabaseBackup, NamesComeFromTheFirstDotAndTheAbsoluteFolder)
{
    const QString dir = QString::fromStdString(scratchDir("backup-names"));
    struct Case {
        const char* file;
        const char* copy;
    };
    // The number goes before the first dot, so "my" is numbered and "profiles.db" stays whole. A
    // name with no dot still gets one at its end.
    const Case cases[] = {
        {"my.profiles.db", "my_0.profiles.db"},
        {"Core", "Core_0."},
    };
    for (const Case& c : cases) {
        writeFileBytes((dir + "/" + c.file).toStdString(), "x");
        bool error = false;
        EXPECT_EQ(backup(dir + "/" + c.file, error), dir + "/" + c.copy) << c.file;
        EXPECT_FALSE(error) << c.file;
        EXPECT_TRUE(QFile::exists(dir + "/" + c.copy)) << c.file;
    }
    // a relative name is placed in its absolute folder
    const QString cwd = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir));
    bool error = false;
    const QString name = backup("my.profiles.db", error);
    // The old folder is restored before the checks, so that a failing one cannot leave later tests
    // in the wrong place.
    QDir::setCurrent(cwd);
    // The number is 1 because the loop above already made my_0.profiles.db.
    EXPECT_EQ(name, dir + "/my_1.profiles.db");
    EXPECT_FALSE(error);
}

TEST(DatabaseBackup, ASeedDatabaseCopyIsByteEqual)
{
    TestDatabase t("backup-bytes");
    ASSERT_TRUE(t.ok) << t.error.toStdString();
    // The write makes the file differ from a fresh one, and the copy is taken while the connection
    // is still open.
    ASSERT_TRUE(exec(t.db(), "INSERT INTO PrinterCore (Brand, Name) VALUES ('B', 'N')"));
    bool error = false;
    const QString copy = backup(t.path, error);
    EXPECT_FALSE(error);
    EXPECT_EQ(copy, t.dir + "/test_0.db");
    EXPECT_EQ(readFileBytes(copy.toStdString()), readFileBytes(t.path.toStdString()));
}

TEST(DatabaseBackup, AnUnwritableFolderSetsTheFlagAndLeavesNoCopy)
{
    const QString dir = QString::fromStdString(scratchDir("backup-unwritable"));
    writeFileBytes((dir + "/Core.db").toStdString(), "bytes");
    // Locked only after the source is written, since the same folder holds both.
    UnwritableFolder lock(dir);
    if (!lock.effective())
        GTEST_SKIP() << "this folder cannot be made unwritable here";
    bool error = false;
    DAOLog::Capture capture;
    const QString name = backup(dir + "/Core.db", error);
    EXPECT_TRUE(error);
    EXPECT_EQ(name, dir + "/Core_0.db");
    EXPECT_FALSE(QFile::exists(name));
    // The backup itself writes no report; the flag is the only sign of the failure.
    EXPECT_EQ(capture.text(), "");
}

TEST(DatabaseBackup, AMissingSourceSetsTheFlagOnly)
{
    const QString dir = QString::fromStdString(scratchDir("backup-missing"));
    bool error = false;
    const QString name = backup(dir + "/absent.db", error);
    EXPECT_TRUE(error);
    EXPECT_EQ(name, dir + "/absent_0.db");
    EXPECT_FALSE(QFile::exists(name));
}
