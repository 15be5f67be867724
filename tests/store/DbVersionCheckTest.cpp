// The version check of a freshly opened file: the main window's road for its working
// database and the import road that upgrades a copy only.
#include <gtest/gtest.h>

#include <QFile>

#include "store/DAOLog.h"
#include "store/DbVersionCheck.h"
#include "store/DbVersionDialogs.h"
#include "tests/store/UpgradeFixtures.h"

using namespace storetest;

namespace {

// Answers the question as told and records every call, in order.
class RecordingDialogs : public DbVersionDialogs
{
public:
    // Drives checkWorkingDatabase and openForImport over a database that the fixture turns into a
    // BETA_0 file and that a test may stamp with another version. RecordingDialogs plays the user:
    // it gives one fixed answer and keeps the calls as texts, so a test can check which questions
    // and messages came and in what order. Beside the outcome, tests look at the file's dump or
    // bytes and at numbered copies next to it. The working road backs up and then upgrades the
    // open file itself, while the import road moves the connection to the copy and upgrades that.
    explicit RecordingDialogs(bool yes) : answer(yes) {}
    void versionUnreadable() override { calls << "unreadable"; }
    bool askUpgrade(const QString& version) override
    {
        calls << "ask " + version;
        return answer;
    }
    void backupFailed(const QString& name) override { calls << "backupFailed " + name; }
    void copyNotOpened(const QString&) override { calls << "copyNotOpened"; }
    void upgradeFailed(const QString& details) override
    {
        // The details are kept apart from the calls, so that the expected lists need not contain
        // an error text.
        calls << "upgradeFailed";
        this->details = details;
    }
    void notSupported(const QString& version) override { calls << "notSupported " + version; }
    void newerRefused(const QString& version) override { calls << "newer " + version; }

    bool answer;
    QStringList calls;
    QString details;
};

// Every test starts from a fresh database at BETA_0. setVersion changes only the stored text, so
// after it the tables are still those of BETA_0.
class VersionRoad : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(file.ok) << file.error.toStdString();
        // makeBeta0 hands back a text, and an empty one means that it worked.
        ASSERT_TRUE(makeBeta0(file.db()).isEmpty());
    }
    void setVersion(const char* version)
    {
        ASSERT_TRUE(exec(file.db(), QString("UPDATE DbVersion SET Version = '%1'").arg(version)));
    }
    // The name a backup of the fixture's file gets: the number n follows the base name, counted
    // from 0.
    QString copyName(int n) const { return file.dir + QString("/test_%1.db").arg(n); }

    TestDatabase file{"road"};
};

} // namespace

TEST_F(VersionRoad, ACurrentFileAsksNothing)
{
    setVersion("R1_1_0");
    // The answer would be yes, so the absence of a copy shows that the question was never put, not
    // that it was declined.
    RecordingDialogs dialogs(true);
    const DbVersionCheckResult r = DbVersionCheck::checkWorkingDatabase(file.db(), &dialogs);
    EXPECT_EQ(r.outcome, DbVersionCheckResult::Current);
    EXPECT_TRUE(r.isCurrent());
    EXPECT_TRUE(dialogs.calls.isEmpty());
    EXPECT_FALSE(QFile::exists(copyName(0)));
}

TEST_F(VersionRoad, NoCopiesAndChangesNothing)
{
    const QString before = dump(file.db());
    for (bool withDialogs : {true, false}) {
        RecordingDialogs dialogs(false);
        // With no dialogs there is nobody to ask, and the result is the same as for a No. The
        // second round relies on the first having left the file at BETA_0.
        const DbVersionCheckResult r =
            DbVersionCheck::checkWorkingDatabase(file.db(), withDialogs ? &dialogs : nullptr);
        EXPECT_EQ(r.outcome, DbVersionCheckResult::Declined);
        if (withDialogs) {
            EXPECT_EQ(dialogs.calls, QStringList({"ask BETA_0", "notSupported BETA_0"}));
        }
    }
    EXPECT_FALSE(QFile::exists(copyName(0)));
    EXPECT_EQ(dump(file.db()).toStdString(), before.toStdString());
}

TEST_F(VersionRoad, YesBacksUpTheOpenFileAndUpgradesIt)
{
    // Read before the check, because the upgrade rewrites this file; the backup has to match the
    // state before it.
    const std::string original = readFileBytes(file.path.toStdString());
    RecordingDialogs dialogs(true);
    DAOLog::Capture quiet;
    const DbVersionCheckResult r = DbVersionCheck::checkWorkingDatabase(file.db(), &dialogs);
    EXPECT_EQ(r.outcome, DbVersionCheckResult::Upgraded);
    EXPECT_EQ(r.version, "R1_1_0");
    EXPECT_EQ(r.backupName, copyName(0));
    EXPECT_EQ(dialogs.calls, QStringList({"ask BETA_0"}));
    EXPECT_EQ(readFileBytes(copyName(0).toStdString()), original);
    EXPECT_EQ(versionOf(file.db()), "R1_1_0");
}

TEST_F(VersionRoad, AnUnwritableFolderStopsBeforeAnyStep)
{
    const QString before = dump(file.db());
    UnwritableFolder lock(file.dir);
    // Permissions do not bind every user, root for instance, and then the failure cannot be
    // provoked.
    if (!lock.effective())
        GTEST_SKIP() << "this folder cannot be made unwritable here";
    RecordingDialogs dialogs(true);
    DAOLog::Capture capture;
    const DbVersionCheckResult r = DbVersionCheck::checkWorkingDatabase(file.db(), &dialogs);
    EXPECT_EQ(r.outcome, DbVersionCheckResult::BackupFailed);
    // The message names the copy that could not be made. notSupported follows because the working
    // file stays at its old version.
    EXPECT_EQ(dialogs.calls,
              QStringList({"ask BETA_0", "backupFailed " + copyName(0), "notSupported BETA_0"}));
    EXPECT_FALSE(capture.text().contains("updateToLast")) << capture.text().toStdString();
    EXPECT_FALSE(QFile::exists(copyName(0)));
    EXPECT_EQ(dump(file.db()).toStdString(), before.toStdString());
}

TEST_F(VersionRoad, AFailedUpgradeLeavesTheFileBesideAWholeBackup)
{
    const std::string original = readFileBytes(file.path.toStdString());
    const QString before = dump(file.db());
    // Only the stamp of BETA_05 is refused, so the upgrade breaks off on its way and the dump
    // below shows whether any of its work stayed. As a TEMP trigger it lives in the connection and
    // not in the file, so the backup does not contain it.
    ASSERT_TRUE(exec(file.db(), "CREATE TEMP TRIGGER refuse BEFORE UPDATE ON main.DbVersion "
                                "WHEN NEW.Version = 'BETA_05' BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    RecordingDialogs dialogs(true);
    DAOLog::Capture quiet;
    const DbVersionCheckResult r = DbVersionCheck::checkWorkingDatabase(file.db(), &dialogs);
    EXPECT_EQ(r.outcome, DbVersionCheckResult::UpgradeFailed);
    EXPECT_EQ(dialogs.calls, QStringList({"ask BETA_0", "upgradeFailed", "notSupported BETA_0"}));
    EXPECT_EQ(dump(file.db()).toStdString(), before.toStdString());
    EXPECT_EQ(readFileBytes(copyName(0).toStdString()), original);
}

TEST_F(VersionRoad, AVersionNoStepKnowsIsNeitherStampedNorUpgraded)
{
    // BETA_14 counts as older than R1_1_0, so the question is asked, but no upgrade step starts
    // from it. The outcome is therefore NotSupported and not UpgradeFailed, and no upgradeFailed
    // message comes.
    setVersion("BETA_14");
    RecordingDialogs dialogs(true);
    DAOLog::Capture quiet;
    const DbVersionCheckResult r = DbVersionCheck::checkWorkingDatabase(file.db(), &dialogs);
    EXPECT_EQ(r.outcome, DbVersionCheckResult::NotSupported);
    EXPECT_EQ(dialogs.calls, QStringList({"ask BETA_14", "notSupported BETA_14"}));
    EXPECT_EQ(versionOf(file.db()), "BETA_14");
}

TEST_F(VersionRoad, ANewerVersionIsOnlyReported)
{
    setVersion("Zeta");
    RecordingDialogs dialogs(true);
    const DbVersionCheckResult r = DbVersionCheck::checkWorkingDatabase(file.db(), &dialogs);
    EXPECT_EQ(r.outcome, DbVersionCheckResult::Newer);
    // The working road reports a newer file through notSupported and asks nothing; newerRefused
    // belongs to the import road.
    EXPECT_EQ(dialogs.calls, QStringList({"notSupported Zeta"}));
    EXPECT_FALSE(QFile::exists(copyName(0)));
}

TEST_F(VersionRoad, AnUnreadableVersionCountsAsOlder)
{
    ASSERT_TRUE(exec(file.db(), "DELETE FROM DbVersion"));
    RecordingDialogs dialogs(false);
    const DbVersionCheckResult r = DbVersionCheck::checkWorkingDatabase(file.db(), &dialogs);
    EXPECT_EQ(r.outcome, DbVersionCheckResult::Declined);
    // With no row the version is an empty text, which is why the last two entries end in a space.
    EXPECT_EQ(dialogs.calls, QStringList({"unreadable", "ask ", "notSupported "}));
}

TEST_F(VersionRoad, AnImportUpgradesACopyAndNeverTheImportedFile)
{
    ASSERT_TRUE(QFile::copy(file.path, copyName(0))); // an earlier copy: the next number is used
    const std::string original = readFileBytes(file.path.toStdString());
    RecordingDialogs dialogs(true);
    DAOLog::Capture quiet;
    const DbVersionCheckResult r = DbVersionCheck::openForImport(file.db(), &dialogs);
    EXPECT_EQ(r.outcome, DbVersionCheckResult::Upgraded);
    EXPECT_TRUE(r.canImport());
    EXPECT_EQ(r.backupName, copyName(1));
    // The caller's connection now points to the copy, so what is read through it afterwards comes
    // from the upgraded tables.
    EXPECT_EQ(file.db()->databaseName(), copyName(1));
    EXPECT_TRUE(file.db()->isOpen());
    EXPECT_EQ(versionOf(file.db()), "R1_1_0");
    EXPECT_EQ(dialogs.calls, QStringList({"ask BETA_0"}));
    EXPECT_EQ(readFileBytes(file.path.toStdString()), original);
}

TEST_F(VersionRoad, AnImportReadsCurrentFilesAsTheyAreAndRefusesNewerOnes)
{
    struct Case {
        const char* version;
        bool imported;  // read as it is, with no question
        const char* call;  // the one call to the dialogs, empty: none
    };
    const Case cases[] = {
        {"R1_1_0", true, ""},
        // numbers, not text: "R1_10_0" comes after "R1_2_0", both after the current one
        {"R1_2_0", false, "newer R1_2_0"},
        {"R1_10_0", false, "newer R1_10_0"},
        {"R2_0_0", false, "newer R2_0_0"},
        // a text of neither form is an unknown, later schema
        {"Zeta", false, "newer Zeta"},
        {"R1_1", false, "newer R1_1"},
        // older ones are asked about (and declined here)
        {"R1_0_9", false, "ask R1_0_9"},
        {"R0_99_99", false, "ask R0_99_99"},
        {"BETA_3", false, "ask BETA_3"},
        {"BETA_123", false, "ask BETA_123"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        setVersion(c.version);
        RecordingDialogs dialogs(false);
        const DbVersionCheckResult r = DbVersionCheck::openForImport(file.db(), &dialogs);
        EXPECT_EQ(r.canImport(), c.imported);
        // The empty case needs its own branch: a list built from an empty text would hold one
        // element and differ from an empty list.
        EXPECT_EQ(dialogs.calls, QString(c.call).isEmpty() ? QStringList() : QStringList{c.call});
        // A declined or refused import leaves the connection on the original file, which the next
        // case needs for its setVersion.
        EXPECT_EQ(file.db()->databaseName(), file.path);
    }
    EXPECT_FALSE(QFile::exists(copyName(0)));
}

TEST_F(VersionRoad, TheWorkingDatabaseComparesVersionsByTheirNumbers)
{
    struct Case {
        const char* version;
        DbVersionCheckResult::Outcome outcome;
        const char* calls;
    };
    // Compared as text, R1_10_0 would sort before R1_1_0, because the character 0 comes before the
    // underscore; by number, 10 is above 1 and the file is newer. R1_0_10 stays older, since its
    // middle 0 is below 1 and decides before the last number counts.
    const Case cases[] = {
        {"R1_10_0", DbVersionCheckResult::Newer, "notSupported R1_10_0"},
        {"R1_2_0", DbVersionCheckResult::Newer, "notSupported R1_2_0"},
        {"BETA_99", DbVersionCheckResult::Declined, "ask BETA_99|notSupported BETA_99"},
        {"R1_0_10", DbVersionCheckResult::Declined, "ask R1_0_10|notSupported R1_0_10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        setVersion(c.version);
        RecordingDialogs dialogs(false);
        const DbVersionCheckResult r = DbVersionCheck::checkWorkingDatabase(file.db(), &dialogs);
        EXPECT_EQ(r.outcome, c.outcome);
        // The calls are joined with a bar so that one string in the table can state both their
        // number and their order.
        EXPECT_EQ(dialogs.calls.join("|"), c.calls);
    }
    EXPECT_FALSE(QFile::exists(copyName(0)));
}

TEST_F(VersionRoad, AnImportThatCannotCopyOrUpgradeImportsNothing)
{
    {
        RecordingDialogs no(false);
        const DbVersionCheckResult r = DbVersionCheck::openForImport(file.db(), &no);
        EXPECT_EQ(r.outcome, DbVersionCheckResult::Declined);
        EXPECT_FALSE(r.canImport());
        EXPECT_FALSE(QFile::exists(copyName(0)));
    }
    {
        // The declined import above left the connection on the original file, so this stamps that
        // file and not a copy.
        setVersion("BETA_14");
        RecordingDialogs yes(true);
        DAOLog::Capture quiet;
        const DbVersionCheckResult r = DbVersionCheck::openForImport(file.db(), &yes);
        EXPECT_EQ(r.outcome, DbVersionCheckResult::NotSupported);
        EXPECT_FALSE(r.canImport());
        // An import ends with notSupported when the user agreed but no step fits; after a plain No
        // the question is the only call.
        EXPECT_EQ(yes.calls, QStringList({"ask BETA_14", "notSupported BETA_14"}));
    }
}

TEST_F(VersionRoad, AnImportWhoseCopyFailsHasNoCopy)
{
    const std::string original = readFileBytes(file.path.toStdString());
    UnwritableFolder lock(file.dir);
    if (!lock.effective())
        GTEST_SKIP() << "this folder cannot be made unwritable here";
    RecordingDialogs dialogs(true);
    const DbVersionCheckResult r = DbVersionCheck::openForImport(file.db(), &dialogs);
    EXPECT_EQ(r.outcome, DbVersionCheckResult::BackupFailed);
    EXPECT_FALSE(r.canImport());
    // Here backupFailed is the last message, whereas the working road adds notSupported after it.
    EXPECT_EQ(dialogs.calls, QStringList({"ask BETA_0", "backupFailed " + copyName(0)}));
    EXPECT_FALSE(QFile::exists(copyName(0)));
    EXPECT_EQ(readFileBytes(file.path.toStdString()), original);
}
