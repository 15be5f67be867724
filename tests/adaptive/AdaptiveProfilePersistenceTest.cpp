/*
 * Drives the adaptive slicing dialog against a real database to pin down how a profile is saved,
 * loaded back, copied to a second dialog and chosen as the default. A typical test fills the range
 * tables, saves through the dialog's own slot while a ModalAnswerer replies to the modal windows,
 * then compares the stored rows with what a later load puts back into the widgets. Tests change
 * rows by SQL behind the dialog's back, or add temporary triggers that refuse a write, to reach
 * the checksum question and the failure paths. The dialog, its first-layer keys and the database
 * are shared by the steps of a test, so the order of saves, loads and updates matters throughout.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCryptographicHash>
#include <QDateTime>
#include <QInputDialog>
#include <QStatusBar>
#include <QLineEdit>
#include <QSqlError>

#include "adaptive/AdaptiveProfileTable.h"
#include "adaptive/AdaptiveTestFixture.h"
#include "tables/ProfileTables.h"
#include "support/LogCapture.h"

using namespace adaptivetest;

namespace {

// Quick profiles 1 and 2 get first layers of 0.3 and 0.25 mm; printer 1 and bundle 1 are
// selected, quick profile 1 is the first layer.
class AdaptiveProfilePersistenceTest : public AdaptiveWindowTest {
protected:
    AdaptiveProfilePersistenceTest() : AdaptiveWindowTest("adaptive-persistence") {}

    void SetUp() override
    {
        // A fatal assertion returns just from the function it stands in, so without this wrapper a
        // failed base setup would carry on here and use a dialog that may not exist.
        ASSERT_NO_FATAL_FAILURE(AdaptiveWindowTest::SetUp());
        // The two heights differ so that a test can tell which quick profile a shown height
        // belongs to.
        ASSERT_TRUE(exec("INSERT INTO quickslicerfirstlayer(layerIncrement, PK_quickslicerprofile) VALUES (0.3, 1)"));
        ASSERT_TRUE(exec("INSERT INTO quickslicerfirstlayer(layerIncrement, PK_quickslicerprofile) VALUES (0.25, 2)"));
        dialog->printerTable->selectRecord(1);
        dialog->printerConfTable->selectRecord(1);
        setFirstLayer(1);
    }

    // Writes the dialog's first-layer state directly instead of going through its chooser. The
    // printer and bundle keys stay 1, and the height text must agree with the rows inserted in
    // SetUp, so 1 and 2 are the meaningful arguments: another key would still show 0.25.
    void setFirstLayer(qulonglong quickProfile)
    {
        dialog->firstLayerProfileSet = true;
        dialog->firstLayerPrinterPk = 1;
        dialog->firstLayerPrinterConfPk = 1;
        dialog->firstLayerQuickProfilePk = quickProfile;
        // the chooser shows the profile's first-layer height, as the user picked it
        dialog->ui.firstLayerHeight->setText(quickProfile == 1 ? "0.3" : "0.25");
    }

    // Answers the name dialog with `name` (null: Cancel); message boxes as queued.
    void answerName(ModalAnswerer& answerer, const char* name)
    {
        // The callback holds a copy of the pointer, not of the text, so the name must outlive the
        // answerer; the callers pass string literals. Returning false marks a modal window as not
        // handled here.
        answerer.otherModal = [name](QWidget* modal) {
            auto* input = qobject_cast<QInputDialog*>(modal);
            if (input == nullptr)
                return false;
            EXPECT_EQ(input->windowTitle(), "Please set the name of the Profile");
            EXPECT_EQ(input->labelText(), "Name");
            if (name == nullptr) {
                input->reject();
            } else {
                input->setTextValue(name);
                input->accept();
            }
            return true;
        };
    }

    // Saves the dialog under `name`; the new key, -1 when none was stored.
    qlonglong save(const char* name, std::vector<ModalAnswerer::Box>* boxes = nullptr)
    {
        // The new key is found by comparing the highest key before and after the save, because the
        // slot's outcome isn't read here. On an empty table max(PK) is NULL, which converts to 0,
        // so a first profile with key 1 still counts as new.
        const qlonglong before = scalar("SELECT max(PK) FROM adaptativesliceprofile").toLongLong();
        ModalAnswerer answerer;
        answerName(answerer, name);
        captureLog();
        dialog->onSaveProfile();
        // Read straight after the slot returns, so that the text holds the output of this save and
        // not that of the queries below.
        lastOutput = capturedLog();
        if (boxes != nullptr)
            *boxes = answerer.boxes;
        const qlonglong after = scalar("SELECT max(PK) FROM adaptativesliceprofile").toLongLong();
        return after > before ? after : -1;
    }

    // Gives the first column of the first row. A failed statement and an empty result both yield
    // an invalid QVariant, which reads as 0 or as an empty string after conversion.
    QVariant scalar(const QString& sql)
    {
        QSqlQuery q(*viewer->database);
        return q.exec(sql) && q.next() ? q.value(0) : QVariant();
    }

    // Flattens a table row by row, seven cells to a row, so the cell at (row, column) lands at
    // index 7 * row + column. The height of the second row, for example, is at 7 + 2 = 9.
    QStringList texts(QTableWidget* table)
    {
        QStringList out;
        for (int row = 0; row < table->rowCount(); ++row)
            for (int column = 0; column < 7; ++column)
                out << cellText(table, row, column);
        return out;
    }

    // Loads with a fresh hash, as the checksum is accumulated in the object passed in. A result of
    // 0 means success. The tests that expect the checksum question pass false for checkSumChange.
    // The answers are queued for the message boxes, and the boxes vector is overwritten on every
    // call, so one vector can serve several loads.
    int load(qlonglong key, bool checkSumChange, std::vector<ModalAnswerer::Box>* boxes = nullptr,
             std::vector<QMessageBox::StandardButton> answers = {})
    {
        ModalAnswerer answerer(std::move(answers));
        QCryptographicHash hash(QCryptographicHash::Sha1);
        const int result = dialog->Profile_Load(*viewer->database, qulonglong(key), hash, checkSumChange);
        if (boxes != nullptr)
            *boxes = answerer.boxes;
        return result;
    }

    // The second top height has more digits than survive a round trip: it comes back as 0.123457,
    // six significant digits, which the tests that reload it have to allow for.
    void twoRanges()
    {
        appendRow(dialog->ui.topRanges, "0", "45", "0.2");
        appendRow(dialog->ui.topRanges, "45", "90", "0.123456789");
        appendRow(dialog->ui.bottomRanges, "0", "90", "0.1");
    }

    // Log output of the latest save, kept so that a test can look for the checksum line after
    // save() has returned.
    std::string lastOutput;
};

TEST_F(AdaptiveProfilePersistenceTest, TheChecksumCoversTheRangesOnly)
{
    appendRow(dialog->ui.topRanges, "0", "45", "0.2");
    appendRow(dialog->ui.topRanges, "45", "90", "0.2");
    appendRow(dialog->ui.bottomRanges, "0", "90", "0.1");
    std::vector<ModalAnswerer::Box> boxes;
    const qlonglong key = save("checked", &boxes);
    ASSERT_GT(key, 0);
    // success goes to the status bar, not into a box
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(window.statusBar()->currentMessage(), "Profile saved");
    // the top and bottom ranges; the first-layer row stays out, as the first-layer keys do
    const QByteArray fed = QByteArray("0") + "0" + "45" + "0.2" + "0" + "45" + "90" + "0.2" + "1" + "0" + "90" + "0.1";
    const QString expected = QString::fromLatin1(QCryptographicHash::hash(fed, QCryptographicHash::Sha1).toHex());
    EXPECT_EQ(scalar(QString("SELECT Sha1 FROM adaptativesliceprofile WHERE PK = %1").arg(key)).toString(), expected);
    EXPECT_NE(lastOutput.find("SaveProfile_Insert Saved SHA1 = " + expected.toStdString() + "\n"), std::string::npos)
        << lastOutput;
    // Joining the columns checks four values with one query. In SQL a NULL operand makes the whole
    // concatenation NULL, so a missing key shows up as an empty string and fails the comparison.
    EXPECT_EQ(scalar(QString("SELECT Name || '|' || FK_printer || '|' || FK_printerconf || '|' || "
                             "PK_firstlayer_quickprofile FROM adaptativesliceprofile WHERE PK = %1")
                         .arg(key))
                  .toString(),
              "checked|1|1|1");
    // stored in UTC
    const QDateTime stored = QDateTime::fromString(
        scalar(QString("SELECT Date FROM adaptativesliceprofile WHERE PK = %1").arg(key)).toString(),
        "dd.MM.yyyy hh:mm:ss.zzz");
    ASSERT_TRUE(stored.isValid());
    QDateTime asUtc = stored;
    // The parsed value is taken as local time at first. setTimeSpec relabels it as UTC without
    // shifting the clock reading, so a date stored in local time would be off by the zone offset,
    // far beyond the 120 seconds allowed, wherever that offset isn't zero.
    asUtc.setTimeSpec(Qt::UTC);
    EXPECT_LT(std::abs(asUtc.secsTo(QDateTime::currentDateTimeUtc())), 120);
    // the profile saved is selected and stored as the default
    EXPECT_EQ(dialog->adaptiveProfileTable->getCurrentPk(), qulonglong(key));
    EXPECT_EQ(scalar("SELECT FK_tablename FROM defaultprofile WHERE name = 'AdaptativeSlice_DefaultPrinter' AND "
                     "tablename = 'AdaptativeProfileTable'")
                  .toLongLong(),
              key);
    EXPECT_FALSE(dialog->modified);
    // The [*] is Qt's placeholder for the modified mark. windowTitle() returns it literally, so it
    // appears here even though the dialog is unmodified.
    EXPECT_EQ(dialog->windowTitle(), "Adaptive Slicer : B1 N1/C1/checked[*]");
}

TEST_F(AdaptiveProfilePersistenceTest, SavedProfilesLoadBackUnchanged)
{
    twoRanges();
    appendRow(dialog->ui.bottomRanges, "90", "90", "0.1", false);  // no key cells
    // two rows of the bottom table: make it valid first
    dialog->ui.bottomRanges->setRowCount(1);
    appendRow(dialog->ui.bottomRanges, "90", "90", "0.1", false);
    // the rules would refuse the keyless row: save through the insertion itself
    QCryptographicHash hash(QCryptographicHash::Sha1);
    qulonglong key = 0;
    {
        ModalAnswerer answerer;
        ASSERT_EQ(dialog->SaveProfile_Insert(*viewer->database, "direct", "", key, hash), 0);
    }
    // The keyless row is the one row of this profile that starts at 90, the others starting at 0
    // or 45, so _From picks it out. Its three absent keys are stored as -1 each, which joined give
    // -1-1-1.
    EXPECT_EQ(scalar(QString("SELECT FK_printer || FK_printerconf || FK_quicksliceprofile FROM "
                             "adaptativesliceprofilerange WHERE FK_adaptativeslicerprofile = %1 AND _From = 90")
                         .arg(key))
                  .toString(),
              "-1-1-1");
    const QStringList top = texts(dialog->ui.topRanges);
    // Emptying the tables and the height and setting the modified flag makes sure that what is
    // checked below comes from the load and not from leftovers.
    dialog->ui.topRanges->setRowCount(0);
    dialog->ui.bottomRanges->setRowCount(0);
    dialog->ui.firstLayerHeight->clear();
    dialog->setModified(true);
    std::vector<ModalAnswerer::Box> boxes;
    // No box may appear even though the second height returns shortened: the checksum worked out
    // while loading has to match the one written by the insertion.
    ASSERT_EQ(load(qlonglong(key), false, &boxes), 0);
    EXPECT_TRUE(boxes.empty());
    QStringList expectedTop = top;
    // Row 1, column 2 is the height entered as 0.123456789; the other cells have to come back
    // exactly as typed.
    expectedTop[7 + 2] = "0.123457";
    EXPECT_EQ(texts(dialog->ui.topRanges), expectedTop);
    ASSERT_EQ(dialog->ui.bottomRanges->rowCount(), 2);
    EXPECT_EQ(cellText(dialog->ui.bottomRanges, 0, 2), "0.1");
    // A stored key of -1 is shown as an empty cell, not as the number, which is what lets the
    // second insertion below treat the row as keyless again.
    EXPECT_EQ(cellText(dialog->ui.bottomRanges, 1, 3), "");
    EXPECT_EQ(dialog->ui.firstLayerHeight->text(), "0.3");
    EXPECT_EQ(dialog->ui.firstLayerProfile->text(), "B1 N1/C1/Q1");
    EXPECT_FALSE(dialog->modified);

    // a reloaded keyless row saves its -1 keys again
    qulonglong again = 0;
    {
        ModalAnswerer answerer;
        ASSERT_EQ(dialog->SaveProfile_Insert(*viewer->database, "again", "", again, hash), 0);
    }
    EXPECT_EQ(scalar(QString("SELECT FK_printer FROM adaptativesliceprofilerange WHERE FK_adaptativeslicerprofile = "
                             "%1 AND _From = 90")
                         .arg(again))
                  .toLongLong(),
              -1);
}

TEST_F(AdaptiveProfilePersistenceTest, NamesAndFirstLayerDecideWhetherAnythingIsStored)
{
    twoRanges();
    const int before = scalar("SELECT count(*) FROM adaptativesliceprofile").toInt();
    // An empty name and a cancelled name dialog must both leave the table untouched, which the row
    // count confirms independently of the key comparison in save().
    EXPECT_EQ(save(""), -1);
    EXPECT_EQ(save(nullptr), -1);
    EXPECT_EQ(scalar("SELECT count(*) FROM adaptativesliceprofile").toInt(), before);
    const qlonglong first = save("twice");
    // a name the bundle has already is refused in one box, nothing stored
    std::vector<ModalAnswerer::Box> refused;
    const qlonglong second = save("twice", &refused);
    EXPECT_GT(first, 0);
    EXPECT_EQ(second, -1);
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].text,
              "A profile named twice is in this bundle already: nothing is saved. Choose another "
              "name, or select that profile and save over it.");
    // Counts the rows by name, since a -1 from save() tells that the highest key didn't grow but
    // not how many rows carry the name.
    EXPECT_EQ(scalar("SELECT count(*) FROM adaptativesliceprofile WHERE Name = 'twice'").toInt(),
              1);

    // Without a first layer the save stops silently: no profile is stored and no message box is
    // shown.
    dialog->firstLayerProfileSet = false;
    std::vector<ModalAnswerer::Box> boxes;
    EXPECT_EQ(save("no first layer", &boxes), -1);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(AdaptiveProfilePersistenceTest, OnlyAChangedRangeAsksAboutTheChecksum)
{
    twoRanges();
    const qlonglong key = save("asked");
    ASSERT_GT(key, 0);
    const QString stored = scalar(QString("SELECT Sha1 FROM adaptativesliceprofile WHERE PK = %1").arg(key)).toString();
    // name, description and keys are not in the checksum; the saved first-layer height is
    // shown whatever the first-layer profile holds
    ASSERT_TRUE(exec(QString("UPDATE adaptativesliceprofile SET Name = 'x', Description = 'y', FK_printer = 2, "
                             "PK_firstlayer_quickprofile = 2 WHERE PK = %1")
                         .arg(key)));
    ASSERT_TRUE(exec(QString("UPDATE adaptativesliceprofilerange SET FK_quicksliceprofile = 3 WHERE "
                             "FK_adaptativeslicerprofile = %1")
                         .arg(key)));
    std::vector<ModalAnswerer::Box> boxes;
    ASSERT_EQ(load(key, false, &boxes), 0);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(dialog->ui.firstLayerHeight->text(), "0.3");

    // Type 1 is the bottom range, whose height goes from 0.1 to 0.15. Height is part of the hashed
    // text, so the stored checksum no longer matches.
    ASSERT_TRUE(exec(QString("UPDATE adaptativesliceprofilerange SET LayerHeight = 0.15 WHERE "
                             "FK_adaptativeslicerprofile = %1 AND Type = 1")
                         .arg(key)));
    // Answering No isn't a failure: the load returns 0 and shows the changed range, but the old
    // checksum stays. The mismatch therefore persists and is still there for the loads that
    // follow.
    ASSERT_EQ(load(key, false, &boxes, {QMessageBox::No}), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Checksum change");
    EXPECT_EQ(boxes[0].text, "The checksum of the profile changed, do you want to update it ?");
    EXPECT_EQ(scalar(QString("SELECT Sha1 FROM adaptativesliceprofile WHERE PK = %1").arg(key)).toString(), stored);
    EXPECT_EQ(cellText(dialog->ui.bottomRanges, 0, 2), "0.15");

    // the Load button never asks
    dialog->adaptiveProfileTable->updateModel();
    dialog->adaptiveProfileTable->selectRecord(key);
    {
        ModalAnswerer answerer;
        dialog->onLoadProfile();
        EXPECT_TRUE(answerer.boxes.empty());
    }

    // Yes writes the new checksum. The silent load afterwards proves that the stored value now
    // agrees with the ranges.
    ASSERT_EQ(load(key, false, &boxes, {QMessageBox::Yes}), 0);
    ASSERT_EQ(boxes.size(), 1u);
    const QString updated = scalar(QString("SELECT Sha1 FROM adaptativesliceprofile WHERE PK = %1").arg(key)).toString();
    EXPECT_NE(updated, stored);
    ASSERT_EQ(load(key, false, &boxes), 0);
    EXPECT_TRUE(boxes.empty());

    // the checksum update refused: the load fails with a box, the stored checksum, the
    // first layer and the tables stay as they were
    ASSERT_TRUE(exec(QString("UPDATE adaptativesliceprofilerange SET LayerHeight = 0.35 WHERE "
                             "FK_adaptativeslicerprofile = %1 AND Type = 1")
                         .arg(key)));
    // The stored link now points to quick profile 1 while the dialog still holds 2 from the
    // earlier loads. A failing load that touched the first layer too early would be caught by this
    // difference.
    ASSERT_TRUE(exec(QString("UPDATE adaptativesliceprofile SET PK_firstlayer_quickprofile = 1 WHERE PK = %1")
                         .arg(key)));
    ASSERT_EQ(dialog->firstLayerQuickProfilePk, 2u);
    const QString firstLayerShown = dialog->ui.firstLayerProfile->text();
    // A temporary trigger belongs to this database connection and leaves the permanent schema
    // alone. It aborts updates of the profile table while reads still work, so the load gets as
    // far as the question and fails on writing the answer.
    ASSERT_TRUE(exec("CREATE TEMP TRIGGER refuseSha1 BEFORE UPDATE ON adaptativesliceprofile "
                     "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    dialog->setModified(true);
    EXPECT_NE(load(key, false, &boxes, {QMessageBox::Yes}), 0);
    // The question comes first and the database error second. The table below must still show
    // 0.15, not the 0.35 already in the database, so the widgets are filled after the checksum
    // update has succeeded.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].title, "Checksum change");
    EXPECT_EQ(boxes[1].title, "DB Issue");
    EXPECT_EQ(boxes[1].text, "UpdateProfile_QuickSlice: refused.");
    EXPECT_EQ(scalar(QString("SELECT Sha1 FROM adaptativesliceprofile WHERE PK = %1").arg(key)).toString(), updated);
    EXPECT_EQ(cellText(dialog->ui.bottomRanges, 0, 2), "0.15");
    EXPECT_EQ(dialog->firstLayerQuickProfilePk, 2u);
    EXPECT_EQ(dialog->ui.firstLayerHeight->text(), "0.3");
    EXPECT_EQ(dialog->ui.firstLayerProfile->text(), firstLayerShown);
    EXPECT_TRUE(dialog->modified);
    // Removing the trigger and repeating the identical load shows that the failed attempt left
    // nothing behind that blocks a later one.
    ASSERT_TRUE(exec("DROP TRIGGER refuseSha1"));
    // the same load once the update goes through
    ASSERT_EQ(load(key, false, &boxes, {QMessageBox::Yes}), 0);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_NE(scalar(QString("SELECT Sha1 FROM adaptativesliceprofile WHERE PK = %1").arg(key)).toString(), updated);
    EXPECT_EQ(cellText(dialog->ui.bottomRanges, 0, 2), "0.35");
    EXPECT_EQ(dialog->firstLayerQuickProfilePk, 1u);
    EXPECT_EQ(dialog->ui.firstLayerHeight->text(), "0.3");
    EXPECT_FALSE(dialog->modified);
}

TEST_F(AdaptiveProfilePersistenceTest, RefusedWritesStoreNothingAndSayWhy)
{
    twoRanges();
    const int before = scalar("SELECT count(*) FROM adaptativesliceprofile").toInt();
    std::vector<ModalAnswerer::Box> boxes;
    // RAISE(ABORT) undoes the failing statement but keeps an open transaction and its earlier
    // statements. The unchanged profile count thus shows that the save itself takes back a profile
    // row it wrote before the ranges.
    ASSERT_TRUE(exec("CREATE TEMP TRIGGER refuseRange BEFORE INSERT ON adaptativesliceprofilerange "
                     "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_EQ(save("refused range", &boxes), -1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Cannot save the profile: refused.");
    EXPECT_EQ(scalar("SELECT count(*) FROM adaptativesliceprofile").toInt(), before);
    ASSERT_TRUE(exec("DROP TRIGGER refuseRange"));

    // the first checksum write goes through the same UPDATE: only the second is refused
    ASSERT_TRUE(exec("CREATE TEMP TRIGGER refuseSecondSha1 BEFORE UPDATE ON adaptativesliceprofile "
                     "WHEN OLD.SHA1 IS NOT NULL BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_EQ(save("refused checksum", &boxes), -1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Cannot save the profile: refused.");
    EXPECT_EQ(scalar("SELECT count(*) FROM adaptativesliceprofile").toInt(), before);
    // This test has stored no profile so far, so the range table must be completely empty once
    // both failed saves are undone.
    EXPECT_EQ(scalar("SELECT count(*) FROM adaptativesliceprofilerange").toInt(), 0);
    ASSERT_TRUE(exec("DROP TRIGGER refuseSecondSha1"));

    // Storing the default is a separate step after the profile itself. When it is refused the
    // profile stays, hence a key above 0, but the dialog reports the error and remains modified.
    ASSERT_TRUE(exec("CREATE TEMP TRIGGER refuseDefault BEFORE INSERT ON defaultprofile "
                     "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    dialog->setModified(true);
    const qlonglong key = save("default refused", &boxes);
    EXPECT_GT(key, 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "DB Issue");
    EXPECT_EQ(boxes[0].text, "Cannot SaveDefaultProfile_Printer: refused.");
    EXPECT_TRUE(dialog->modified);
    ASSERT_TRUE(exec("DROP TRIGGER refuseDefault"));

    // a caller's transaction around the insertion, rolled back: no row
    ASSERT_TRUE(viewer->database->transaction());
    QCryptographicHash hash(QCryptographicHash::Sha1);
    qulonglong inner = 0;
    {
        ModalAnswerer answerer;
        EXPECT_EQ(dialog->SaveProfile_Insert(*viewer->database, "inside", "", inner, hash), 0);
    }
    ASSERT_TRUE(viewer->database->rollback());
    EXPECT_EQ(scalar("SELECT count(*) FROM adaptativesliceprofile WHERE Name = 'inside'").toInt(), 0);
}

TEST_F(AdaptiveProfilePersistenceTest, AMissingFirstLayerProfileLeavesTheFirstLayer)
{
    twoRanges();
    const qlonglong onFirst = save("on first");
    setFirstLayer(2);
    const qlonglong onSecond = save("on second");
    // Covers the second save as well: a failed one gives -1, which can't be greater than the first
    // result.
    ASSERT_GT(onSecond, onFirst);
    // Brings the dialog back to quick profile 1, so the failing load below has a known first layer
    // to leave in place.
    ASSERT_EQ(load(onFirst, true), 0);
    ASSERT_TRUE(exec("DELETE FROM quickslicerprofile WHERE PK = 2"));
    // Both saved profiles have two top rows. Cutting the table to one row makes a load that
    // refills it before failing visible in the row count.
    dialog->ui.topRanges->setRowCount(1);
    std::vector<ModalAnswerer::Box> boxes;
    EXPECT_EQ(load(onSecond, true, &boxes), -1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.startsWith("Cannot load the profile: ")) << boxes[0].text.toStdString();
    EXPECT_TRUE(dialog->firstLayerProfileSet);
    EXPECT_EQ(dialog->firstLayerQuickProfilePk, 1u);
    EXPECT_EQ(dialog->ui.firstLayerProfile->text(), "B1 N1/C1/Q1");
    EXPECT_EQ(dialog->ui.firstLayerHeight->text(), "0.3");
    EXPECT_EQ(dialog->ui.topRanges->rowCount(), 1);

    // a quick profile overwritten under a new key, the link re-pointed to it: the load succeeds
    ASSERT_TRUE(exec("INSERT INTO quickslicerprofile(PK, name, description, FK_printerconf) VALUES (7, 'Q7', 'd', 1)"));
    ASSERT_TRUE(exec("INSERT INTO quickslicerfirstlayer(layerIncrement, PK_quickslicerprofile) VALUES (0.2, 7)"));
    ASSERT_TRUE(exec(QString("UPDATE adaptativesliceprofile SET PK_firstlayer_quickprofile = 7 WHERE PK = %1").arg(onSecond)));
    EXPECT_EQ(load(onSecond, true, &boxes), 0);
    EXPECT_EQ(dialog->firstLayerQuickProfilePk, 7u);
    EXPECT_EQ(dialog->ui.firstLayerHeight->text(), "0.25");  // the height it was saved with

    // an unknown profile
    EXPECT_EQ(load(99999, true, &boxes), -1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Cannot load the profile.");
}

TEST_F(AdaptiveProfilePersistenceTest, CopyFromTakesTheListedFieldsOnly)
{
    twoRanges();
    dialog->ui.firstLayerHeight->setText("0.3");
    dialog->ui.firstLayerProfile->setText("B1 N1/C1/Q1");
    // The options are set to opposite states, one on and one off, so that a copy that merely
    // switched both the same way would fail.
    dialog->ui.DebugBottomRanges->setChecked(true);
    dialog->ui.applyCfgAllMeshes->setChecked(false);
    AdaptiveSliceDialog* copy = makeDialog(true);
    // The target gets its own modified flag, printer selection and title before the copy. They
    // must come through unchanged, because copyFrom takes over the ranges, the first layer and the
    // options but not the target's own state.
    copy->setModified(true);
    copy->printerTable->selectRecord(2);
    const QString title = copy->windowTitle();
    copy->copyFrom(dialog);
    EXPECT_EQ(texts(copy->ui.topRanges), texts(dialog->ui.topRanges));
    EXPECT_EQ(texts(copy->ui.bottomRanges), texts(dialog->ui.bottomRanges));
    EXPECT_TRUE(copy->firstLayerProfileSet);
    EXPECT_EQ(copy->firstLayerQuickProfilePk, 1u);
    EXPECT_EQ(copy->firstLayerPrinterConfPk, 1u);
    EXPECT_EQ(copy->ui.firstLayerHeight->text(), "0.3");
    EXPECT_EQ(copy->ui.firstLayerProfile->text(), "B1 N1/C1/Q1");
    EXPECT_TRUE(copy->ui.DebugBottomRanges->isChecked());
    EXPECT_FALSE(copy->ui.DebugTopFaces->isChecked());
    EXPECT_FALSE(copy->ui.applyCfgAllMeshes->isChecked());
    EXPECT_TRUE(copy->modified);
    EXPECT_EQ(copy->windowTitle(), title);
    EXPECT_EQ(copy->printerTable->getCurrentPk(), 2);
    EXPECT_EQ(copy->faceMapping, nullptr);
    copy->setModified(false);
    delete copy;
}

TEST_F(AdaptiveProfilePersistenceTest, ASecondDialogStartsWithTheProfileSavedLast)
{
    twoRanges();
    const qlonglong key = save("last");
    ASSERT_GT(key, 0);
    // The new dialog is built after the save, so it finds the default stored by that save and
    // loads the profile without any call from the test.
    AdaptiveSliceDialog* next = makeDialog();
    EXPECT_EQ(next->adaptiveProfileTable->getCurrentPk(), qulonglong(key));
    QStringList expected = texts(dialog->ui.topRanges);
    // The source table still holds the height as typed, while the new dialog reads it from the
    // database, so this one cell is expected in its shortened form.
    expected[7 + 2] = "0.123457";
    // Comparing joined standard strings makes a mismatch readable, as GoogleTest prints their text
    // in the failure message.
    EXPECT_EQ(texts(next->ui.topRanges).join("|").toStdString(), expected.join("|").toStdString());
    EXPECT_EQ(next->ui.firstLayerHeight->text(), "0.3");
    EXPECT_FALSE(next->modified);
    EXPECT_EQ(next->windowTitle(), "Adaptive Slicer : B1 N1/C1/last[*]");
    delete next;
}

}  // namespace
