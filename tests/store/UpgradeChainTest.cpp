// The upgrade from "BETA_0" to "R1_1_0": every start version, the migrated rows, and
// failures that leave the file exactly as it was.
#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>

#include "store/DAODbUpdate.h"
#include "store/DAOLog.h"
#include "tests/store/UpgradeFixtures.h"

using namespace storetest;

namespace {

// A database at "BETA_0" with the fixture rows, or at a later version when advanced.
class UpgradeChain : public ::testing::Test
{
protected:
    // GoogleTest makes a new fixture object for each test, so every test starts with two new
    // databases. A failed ASSERT here keeps the test body from running. makeBeta0 returns an empty
    // text on success and the error otherwise.
    void SetUp() override
    {
        ASSERT_TRUE(fresh.ok) << fresh.error.toStdString();
        ASSERT_TRUE(old.ok) << old.error.toStdString();
        const QString failed = makeBeta0(old.db());
        ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
    }

    // Upgrades the old database and hands back what it logged, which has to be read while capture
    // still exists. The callers set error to the opposite of what they expect, so a run that does
    // not write it fails the test.
    void run(bool& error, QString& text, QString* output = nullptr)
    {
        DAOLog::Capture capture;
        DAODbUpdate::updateToLast(old.db(), error, text);
        if (output)
            *output = capture.text();
    }

    // This one is not upgraded: it supplies the schema that an upgraded file has to match.
    TestDatabase fresh{"chain-fresh"};
    TestDatabase old{"chain-old"};
};

// Picks the versions out of the log, one for each step that was reached:
// "updateToLastversion.version = BETA_0" gives "BETA_0". Lines without that start are dropped, so
// error texts in between do not shift the list.
QStringList progressLines(const QString& output)
{
    QStringList lines;
    for (const QString& line : output.split('\n'))
        if (line.startsWith("updateToLastversion.version = "))
            lines << line.mid(QString("updateToLastversion.version = ").size());
    return lines;
}

} // namespace

TEST_F(UpgradeChain, Beta0ReachesTheFreshSchemaWithItsRowsMigrated)
{
    bool error = true;
    QString text, output;
    run(error, text, &output);
    ASSERT_FALSE(error) << text.toStdString();
    EXPECT_EQ(text, "");
    EXPECT_EQ(versionOf(old.db()), "R1_1_0");
    EXPECT_EQ(schemaSignature(old.db()).toStdString(), schemaSignature(fresh.db()).toStdString());

    const QStringList progress = progressLines(output);
    // Each line is printed before its step, so it shows the version that the step starts from and
    // not the one it leads to.
    ASSERT_EQ(progress.size(), 14);
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(progress[i], upgradeVersions()[i]);

    // one continuous-mode row per detailed profile, on that profile's configuration, linked
    QSqlQuery q(*old.db());
    // The query starts from the link table, so it fails to give a row when a link, its mode row or
    // its profile is missing.
    ASSERT_TRUE(q.exec("SELECT m.mode, m.clearanceHeight, m.clearance, m.FK_printerconf, p.Name "
                       "FROM detailedslicerprintermodeconf l "
                       "JOIN printermodeconf m ON m.PK = l.FK_printermodeconf "
                       "JOIN detailedslicerprofile p ON p.PK = l.FK_detailedslicerprofile ORDER BY l.PK"));
    const struct {
        qlonglong conf;
        const char* profile;
    } expected[] = {{5, "first"}, {9, "second"}};
    for (const auto& e : expected) {
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 0);
        EXPECT_EQ(q.value(1).toDouble(), 1.0);
        EXPECT_EQ(q.value(2).toDouble(), 0.0);
        EXPECT_EQ(q.value(3).toLongLong(), e.conf);
        EXPECT_EQ(q.value(4).toString(), e.profile);
    }
    EXPECT_FALSE(q.next());
    // A mode row without a link would not appear in the join above; the plain count shows that
    // there is none.
    EXPECT_EQ(scalar(old.db(), "SELECT COUNT(*) FROM printermodeconf").toInt(), 2);

    // The restart speed is a copy of the row's retraction speed, 30 and 45, while the flag that
    // enables it starts at 0 in both rows.
    EXPECT_EQ(scalar(old.db(), "SELECT group_concat(retractionRestartSpeed || '/' || "
                               "enableRetractionRestartSpeed, ' ') FROM gcodeextruderretractionconf")
                  .toString(), "30/0 45/0");
    // The inset row named DetailedSlice is the one that gets advancedInset = 1; the rows with
    // other names stay at 0.
    EXPECT_EQ(scalar(old.db(), "SELECT group_concat(Name || '=' || advancedInset, ' ') FROM insetConf")
                  .toString(), "QuickSlice=0 DetailedSlice=1 Other=0");
    // An integer 0 also equals 0.0 in SQLite, so the value alone would not tell in which form it
    // was stored; typeof does.
    EXPECT_EQ(scalar(old.db(), "SELECT COUNT(*) FROM insetextrusionwidthconf WHERE extrusionOverlap = 0.0 "
                               "AND typeof(extrusionOverlap) = 'real'").toInt(), 3);
    EXPECT_EQ(scalar(old.db(), "SELECT typeof(homeOffsetX) FROM detailedslicerprofile").toString(), "real");
}

TEST_F(UpgradeChain, WithoutDetailedProfilesOnlyTheLinkTableIsNew)
{
    // The mode rows are made per detailed profile, so without profiles there must be none, not
    // even a default one, and the upgrade still has to succeed.
    ASSERT_TRUE(exec(old.db(), "DELETE FROM detailedslicerprofile"));
    bool error = true;
    QString text;
    run(error, text);
    ASSERT_FALSE(error) << text.toStdString();
    EXPECT_EQ(scalar(old.db(), "SELECT COUNT(*) FROM printermodeconf").toInt(), 0);
    EXPECT_EQ(scalar(old.db(), "SELECT COUNT(*) FROM detailedslicerprintermodeconf").toInt(), 0);
}

TEST_F(UpgradeChain, EveryStartVersionRunsExactlyItsRemainingSteps)
{
    // start is an index into upgradeVersions(): 0 leaves all 14 steps to run and 13 leaves one.
    // Each round uses a file of its own, as an upgraded one cannot serve as a start again.
    for (int start = 0; start <= 13; ++start) {
        SCOPED_TRACE(upgradeVersions()[start].toStdString());
        TestDatabase file("chain-start");
        ASSERT_TRUE(file.ok);
        ASSERT_TRUE(makeBeta0(file.db()).isEmpty());
        ASSERT_TRUE(advanceTo(file.db(), start));
        ASSERT_EQ(versionOf(file.db()), upgradeVersions()[start]);

        bool error = true;
        QString text;
        DAOLog::Capture capture;
        DAODbUpdate::updateToLast(file.db(), error, text);
        ASSERT_FALSE(error) << text.toStdString();
        EXPECT_EQ(versionOf(file.db()), "R1_1_0");
        EXPECT_EQ(schemaSignature(file.db()).toStdString(), schemaSignature(fresh.db()).toStdString());

        // the text stays at the file's own version until the first step that applies
        const QStringList progress = progressLines(capture.text());
        ASSERT_EQ(progress.size(), 14);
        for (int line = 0; line < 14; ++line)
            EXPECT_EQ(progress[line], upgradeVersions()[std::max(line, start)]) << "line " << line;
        // the migrations ran once, at their own step only
        EXPECT_EQ(scalar(file.db(), "SELECT COUNT(*) FROM printermodeconf").toInt(), 2);
    }
}

TEST_F(UpgradeChain, VersionsThatNameNoStepCommitUnchanged)
{
    // The final version, a number past the last step and a word that is no version are treated
    // alike. Success without an error therefore means that no step applied, not that the file is
    // at R1_1_0.
    for (const char* version : {"R1_1_0", "BETA_14", "Zeta"}) {
        SCOPED_TRACE(version);
        TestDatabase file("chain-nostep");
        ASSERT_TRUE(file.ok);
        ASSERT_TRUE(exec(file.db(), QString("UPDATE DbVersion SET Version = '%1'").arg(version)));
        const QString before = dump(file.db());
        bool error = true;
        QString text;
        DAOLog::Capture capture;
        DAODbUpdate::updateToLast(file.db(), error, text);
        EXPECT_FALSE(error);
        EXPECT_EQ(text, "");
        EXPECT_EQ(dump(file.db()).toStdString(), before.toStdString());
        EXPECT_EQ(progressLines(capture.text()), QStringList(QVector<QString>(14, version).toList()));
        // SQLite does not nest transactions: a second BEGIN fails while one is open. If this one
        // succeeds, the run has ended its own, and the rollback then ends the probe.
        EXPECT_TRUE(file.db()->transaction()) << "the run left a transaction open";
        file.db()->rollback();
    }
}

TEST_F(UpgradeChain, AnExistingIndexFailsStep12AndRollsEverythingBack)
{
    ASSERT_TRUE(advanceTo(old.db(), 11));
    // Step 12 creates an index of this name itself, so the one made here in advance turns its
    // CREATE INDEX into an error in the middle of the step.
    ASSERT_TRUE(exec(old.db(), "CREATE INDEX fk_infill_hex ON hexinfillconf (FK_infillbaseconf)"));
    const QString before = dump(old.db());
    bool error = false;
    // The text goes in filled because errors are added to it: what a caller has collected before
    // must still stand in front.
    QString text = "earlier text\n";
    QString output;
    run(error, text, &output);
    EXPECT_TRUE(error);

    const QString statement = "CREATE INDEX fk_infill_hex ON hexinfillconf (FK_infillbaseconf)";
    ASSERT_TRUE(text.startsWith("earlier text\n" + statement + "\n")) << text.toStdString();
    // split gives an empty string after the last newline, so three pieces make four entries: the
    // statement, two error texts and the empty rest.
    const QStringList pieces = text.mid(QString("earlier text\n").size()).split('\n');
    ASSERT_EQ(pieces.size(), 4); // three pieces, each ended by a newline
    EXPECT_TRUE(pieces[1].contains("already exists")) << pieces[1].toStdString();
    EXPECT_FALSE(pieces[2].isEmpty());
    EXPECT_TRUE(output.contains("updateTo_BETA12 Error = " + text + "\n")) << output.toStdString();

    EXPECT_EQ(dump(old.db()).toStdString(), before.toStdString());
    EXPECT_EQ(versionOf(old.db()), "BETA_11");
    // None of these names may be left in the schema. Undoing the failed statement alone would keep
    // the indexes that had been created before it.
    for (const char* index : {"fk_gcodeconf_gcodeextruderconf", "fk_gcodeextruderretractionconf",
                              "fk_printerconf_coolingconf", "fk_extruder_gcodeextruderretraction",
                              "fk_infill_concentric"})
        EXPECT_EQ(scalar(old.db(), QString("SELECT COUNT(*) FROM sqlite_master WHERE name = '%1'").arg(index))
                      .toInt(), 0) << index;
}

TEST_F(UpgradeChain, AFailedVersionWriteRollsBackTheStepsBeforeIt)
{
    const QString before = dump(old.db());
    // A temporary trigger belongs to the connection and not to the file, so it does not alter what
    // is compared. RAISE(ABORT) undoes the one statement and leaves the transaction open, so
    // taking back the four finished steps is up to updateToLast.
    ASSERT_TRUE(exec(old.db(), "CREATE TEMP TRIGGER refuse BEFORE UPDATE ON main.DbVersion "
                               "WHEN NEW.Version = 'BETA_05' BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    bool error = false;
    QString text, output;
    run(error, text, &output);
    EXPECT_TRUE(error);
    EXPECT_EQ(text, ""); // the version write reports on standard output only
    EXPECT_TRUE(output.contains("UpdateVersionError")) << output.toStdString();
    EXPECT_EQ(progressLines(output).size(), 5); // steps 1 to 4 done, the fifth failed
    EXPECT_EQ(dump(old.db()).toStdString(), before.toStdString());
}

TEST_F(UpgradeChain, AFailedPrinterModeInsertRollsBack)
{
    const QString before = dump(old.db());
    // The trigger lets the first mode row in and refuses the second. When the insert fails, one
    // migrated row is already in the open transaction, and it has to go as well.
    ASSERT_TRUE(exec(old.db(), "CREATE TEMP TRIGGER second BEFORE INSERT ON main.printermodeconf "
                               "WHEN (SELECT COUNT(*) FROM main.printermodeconf) >= 1 "
                               "BEGIN SELECT RAISE(ABORT, 'second insert'); END"));
    bool error = false;
    QString text, output;
    run(error, text, &output);
    EXPECT_TRUE(error);
    EXPECT_EQ(text, "");
    EXPECT_TRUE(output.contains("SaveProfile_PrinterModeConfError")) << output.toStdString();
    // One line means that the rows are migrated within the first step, so no later step has been
    // reached.
    EXPECT_EQ(progressLines(output).size(), 1);
    EXPECT_EQ(dump(old.db()).toStdString(), before.toStdString());
}

TEST_F(UpgradeChain, ARefusedCommitRollsBackAndIsReported)
{
    const QString before = dump(old.db());
    bool error = false;
    QString text;
    {
        // the same file on a connection that gives up at once on a lock
        Connection writer(old.path);
        {
            QSqlDatabase* db = writer.db();
            db->close();
            // Connect options take effect when the connection is opened, hence the close before
            // and the open after. Without this the driver would wait for the lock for a while
            // before it reported the failure.
            db->setConnectOptions("QSQLITE_BUSY_TIMEOUT=0");
            ASSERT_TRUE(db->open());
        }
        Connection reader(old.path);
        // With a rollback journal, a writer can work beside a reader until COMMIT, which needs the
        // file for itself. The read held open here therefore lets the steps pass and stops the
        // commit alone.
        QSqlQuery hold(*reader.db());
        ASSERT_TRUE(hold.exec("SELECT PK FROM infilltype"));
        ASSERT_TRUE(hold.next()); // an unfinished read keeps the shared lock

        DAOLog::Capture capture;
        DAODbUpdate::updateToLast(writer.db(), error, text);
        // SQLite keeps the transaction open when a lock refuses its COMMIT, so this can succeed
        // only if updateToLast has rolled back by itself.
        EXPECT_TRUE(writer.db()->transaction()) << "the run left a transaction open";
        writer.db()->rollback();
        // Ends the read and with it the shared lock, so that nothing holds the file when it is
        // dumped through the first connection.
        hold.finish();
    }
    EXPECT_TRUE(error);
    EXPECT_TRUE(text.startsWith("COMMIT\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("locked")) << text.toStdString();
    EXPECT_EQ(dump(old.db()).toStdString(), before.toStdString());
}

TEST_F(UpgradeChain, AMissingOrEmptyVersionTableStopsBeforeAnyStep)
{
    // Without the table the version query fails; with an empty table it succeeds but gives no row.
    // Both have to be errors, unlike a version that is present but unknown, which passes as a run
    // without steps.
    for (const char* damage : {"DROP TABLE DbVersion", "DELETE FROM DbVersion"}) {
        SCOPED_TRACE(damage);
        TestDatabase file("chain-noversion");
        ASSERT_TRUE(file.ok);
        ASSERT_TRUE(makeBeta0(file.db()).isEmpty());
        ASSERT_TRUE(exec(file.db(), damage));
        // Taken after the damage, so the comparison at the end shows whether the run itself
        // changed anything.
        const QString before = dump(file.db());
        bool error = false;
        QString text;
        DAOLog::Capture capture;
        DAODbUpdate::updateToLast(file.db(), error, text);
        EXPECT_TRUE(error);
        // The flag alone reports this failure; the text stays empty, so a caller cannot rely on it
        // to tell whether the run went well.
        EXPECT_EQ(text, "");
        EXPECT_TRUE(progressLines(capture.text()).isEmpty());
        EXPECT_TRUE(file.db()->transaction()) << "the run left a transaction open";
        file.db()->rollback();
        EXPECT_EQ(dump(file.db()).toStdString(), before.toStdString());
    }
}

TEST_F(UpgradeChain, ATransactionAlreadyOpenIsAFailureNotASilentRun)
{
    // The run needs a transaction of its own to be able to undo its steps. Its BEGIN fails inside
    // this one, and the text starts with that statement just as it starts with COMMIT when the
    // commit is refused.
    ASSERT_TRUE(old.db()->transaction());
    bool error = false;
    QString text;
    run(error, text);
    EXPECT_TRUE(error);
    EXPECT_TRUE(text.startsWith("BEGIN\n")) << text.toStdString();
    // The transaction was begun by the test, so it is ended here and not by the run.
    old.db()->rollback();
    EXPECT_EQ(versionOf(old.db()), "BETA_0");
}

TEST_F(UpgradeChain, RetractionRowsWithoutASpeedGetTheRestartDefault)
{
    struct Case {
        const char* what;
        const char* speed;    // retractionSpeed of the added row, as SQL
        int restart;          // its retractionRestartSpeed after the upgrade
        bool noted;           // the upgrade log names the rows left at the default
    };
    // A row with a speed has it copied, 1800 to 1800. A NULL speed leaves the restart speed at 0
    // and is no failure: the upgrade goes on to the last version and notes the row in its log.
    const Case cases[] = {
        {"a row without a speed", "NULL", 0, true},
        {"a row with a speed", "1800", 1800, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestDatabase file("chain-null-speed");
        ASSERT_TRUE(file.ok);
        ASSERT_TRUE(makeBeta0(file.db()).isEmpty());
        // Key 3 sets the added row apart from the fixture rows under keys 1 and 2, so each group
        // can be checked by itself below.
        ASSERT_TRUE(exec(file.db(), QString("INSERT INTO gcodeextruderretractionconf (enabled, retractionSpeed, "
                                            "FK_gcodeextruderconf) VALUES (1, %1, 3)")
                                        .arg(c.speed)));
        bool error = false;
        QString text;
        DAOLog::Capture capture;
        DAODbUpdate::updateToLast(file.db(), error, text);
        ASSERT_FALSE(error) << text.toStdString();
        EXPECT_EQ(versionOf(file.db()), "R1_1_0");
        EXPECT_EQ(scalar(file.db(), "SELECT retractionRestartSpeed FROM gcodeextruderretractionconf "
                                    "WHERE FK_gcodeextruderconf = 3")
                      .toInt(),
                  c.restart);
        EXPECT_EQ(scalar(file.db(), "SELECT group_concat(retractionRestartSpeed) FROM gcodeextruderretractionconf "
                                    "WHERE FK_gcodeextruderconf IN (1, 2)")
                      .toString(),
                  "30,45"); // the other rows copy their speed as before
        // The note starts its count at the rows without a speed, here 1. Comparing contains() with
        // noted checks both directions: the line has to appear for the NULL row and must be absent
        // when every row has a speed.
        EXPECT_EQ(capture.text().contains("updateTo_BETA02 1 retraction rows without retractionSpeed: "
                                          "retractionRestartSpeed left at its default 0\n"),
                  c.noted)
            << capture.text().toStdString();
    }
}
