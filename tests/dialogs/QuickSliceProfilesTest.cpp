// Quick profiles through the dialog: save, load, overwrite and the checksum on both sides.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QInputDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlTableModel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <iostream>
#include <map>
#include <sstream>

#include "app/GCodePPDialog.h"
#include "support/LogCapture.h"
#include "dialogs/AdvancedInfillDialog.h"
#include "dialogs/ExtruderDialog.h"
#include "dialogs/InfillDialog.h"
#include "dialogs/QuickSliceDialog.h"
#include "slicing/AdvancedInfillConfiguration.h"
#include "slicing/gcode/GCodeExtruder.h"
#include "store/DAODefaultProfile.h"
#include "support/GuiTestEnv.h"
#include "support/PopupMenus.h"
#include "tables/ProfileTables.h"
#include "tables/SlicerProfileTables.h"
#include "tests/dialogs/InfillPatternFields.h"
#include "dialogs/DialogTestTools.h"
#include "tests/dialogs/QuickSliceTestTools.h"
#include "tests/store/StoreFixtures.h"
#include "ui_quickSlice.h"

namespace {

using storetest::exec;
using storetest::scalar;

// The digests an operation printed, by section label ("Polygon", "SlicerConf", ...).
std::map<QString, std::string> digests(const std::string& output, const QString& operation)
{
    // Keyed by the label alone, so a caller asking count() == 1 learns that a section was printed,
    // not that it was printed once.
    std::map<QString, std::string> found;
    // A line such as "Profile_Load Computed SHA1 Polygon = " followed by 40 lower-case hex digits
    // matches. The first group takes the label and the second the digest. The operation name is
    // escaped so that it stands for itself in the pattern.
    const QRegularExpression line(QRegularExpression::escape(operation)
                                  + QStringLiteral(" (?:Computed|Saved) SHA1 (\\w+) = ([0-9a-f]{40})"));
    auto it = line.globalMatch(QString::fromStdString(output));
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // When a label is printed more than once, the last digest replaces the earlier ones.
        found[m.captured(1)] = m.captured(2).toStdString();
    }
    return found;
}

// Every value widget of the form's pages by object name, as text.
std::map<QString, std::string> formValues(Ui_quickSlice* ui)
{
    // The four loops share one map, so a widget is found again in another dialog by its object
    // name. Two forms can be compared entry by entry without holding on to their widgets.
    std::map<QString, std::string> values;
    // A line edit whose parent is a combo box is that box's own editor. It is left out here
    // because the combo box is recorded by its index below.
    for (QLineEdit* w : ui->tabWidget->findChildren<QLineEdit*>())
        if (qobject_cast<QComboBox*>(w->parentWidget()) == nullptr)
            values[w->objectName()] = w->text().toStdString();
    // The check state is 0, 1 or 2, so a partly checked box is told apart from a checked one.
    for (QCheckBox* w : ui->tabWidget->findChildren<QCheckBox*>())
        values[w->objectName()] = std::to_string(int(w->checkState()));
    for (QRadioButton* w : ui->tabWidget->findChildren<QRadioButton*>())
        values[w->objectName()] = w->isChecked() ? "on" : "off";
    // The index and not the text is kept; a combo box without a choice gives -1.
    for (QComboBox* w : ui->tabWidget->findChildren<QComboBox*>())
        values[w->objectName()] = std::to_string(w->currentIndex());
    return values;
}

// Tells leftover inset dialogs from those in use: the count goes by type and window title, not by
// the form's own list, so a dialog that a reload dropped from the list but did not delete still
// shows up here.
int insetDialogsAlive()
{
    int n = 0;
    // allWidgets() also returns hidden widgets and those without a parent, which a search from the
    // dialog's window could miss.
    for (QWidget* w : QApplication::allWidgets())
        if (qobject_cast<ExtruderDialog*>(w) != nullptr
            && w->windowTitle().startsWith("Extruder Configuration: Inset @ "))
            ++n;
    return n;
}

// Each test gets its own store with printer 1 and bundle 1 and a filled dialog on the same
// connection. save() and load() call the dialog's inner operations directly, while the tests of
// LoadProfile() and SaveProfile() go through the slots and need choose() first. A second dialog
// from makeDialog() reads what the first one saved, as both share the store.
class QuickSliceProfilesTest : public testing::Test {
protected:
    // Widgets can only be made once a QApplication exists, so this runs before the first fixture
    // is constructed and filled.
    static void SetUpTestSuite() { ensureGuiApp(); }
    void SetUp() override
    {
        // A failed ASSERT leaves SetUp at once and the test body is skipped. The dialog is then
        // still null, which is why TearDown checks it.
        ASSERT_TRUE(store.ok) << store.error.toStdString();
        // These names come back in the window title that later tests expect: "Acme
        // P1/Bundle/First" is brand, printer name, bundle and profile.
        ASSERT_TRUE(exec(store.db(), "INSERT INTO PrinterCore(PK, Brand, Name) VALUES (1, 'Acme', 'P1')"));
        ASSERT_TRUE(exec(store.db(), "INSERT INTO PrinterConf(PK, Name, Description, FK_PRINTERCORE) "
                                     "VALUES (1, 'Bundle', '', 1)"));
        dialog = makeDialog();
    }
    void TearDown() override
    {
        if (dialog != nullptr)
            dialog->setModified(false);
    }

    // Builds a dialog ready to save from. The connection is set before the window and the
    // sub-dialogs are made, and the form is filled only when all of them exist. The caller owns
    // the result and has to clear its modified flag itself if it is not the fixture's dialog.
    std::unique_ptr<QuickSliceDialog> makeDialog()
    {
        auto d = std::make_unique<QuickSliceDialog>(nullptr, Qt::WindowFlags());
        d->db = store.db();
        d->createWindow(nullptr);
        d->createDialogs();
        d->SetCore(true);
        fillAsFirstOpening(*d);
        Ui_quickSlice* ui = d->globalEntry.ui;
        // every optional section on, so that each one is stored
        ui->Skirt->setChecked(true);
        ui->Brim->setChecked(true);
        ui->Raft->setChecked(true);
        return d;
    }

    // The dialog's configuration as a new profile of bundle 1, committed.
    qulonglong save(QuickSliceDialog& d, QString* digest = nullptr, std::string* output = nullptr)
    {
        // The capture has to be in place before the insert, because the section digests are read
        // from what the insert prints.
        LogCapture capture;
        // The insert feeds this hash section by section, so once it returns the result is the
        // checksum of the whole profile.
        QCryptographicHash hash(QCryptographicHash::Sha1);
        qulonglong key = 0;
        // The insert runs inside a transaction opened here and ended by the commit below; the
        // caller of SaveProfile_Insert holds the transaction, not the insert itself.
        store.db()->transaction();
        const int r = d.SaveProfile_Insert(*store.db(), "First", "", 1, key, hash);
        EXPECT_EQ(r, 0);
        store.db()->commit();
        if (digest != nullptr)
            *digest = QString::fromLatin1(hash.result().toHex());
        if (output != nullptr)
            *output = capture.text();
        // Each profile saved this way is called "First", so after several saves only this key
        // tells them apart.
        return key;
    }
    // Profile_Load as the export and the project dialogs call it; the boxes it showed.
    std::vector<ModalAnswerer::Box> load(QuickSliceDialog& d, qulonglong key,
                                         std::vector<QMessageBox::StandardButton> answers = {}, int* result = nullptr,
                                         std::string* output = nullptr)
    {
        // The answers are meant for the boxes in the order they appear. With the default empty
        // list a test states that it expects no question.
        ModalAnswerer answerer(answers);
        LogCapture capture;
        QCryptographicHash hash(QCryptographicHash::Sha1);
        const int r = d.Profile_Load(*store.db(), key, hash, false);
        // A caller that passes `result` judges the return code itself, which the failure tests
        // need. Without it, a code other than 0 fails the test here.
        if (result != nullptr)
            *result = r;
        else
            EXPECT_EQ(r, 0);
        if (output != nullptr)
            *output = capture.text();
        // The boxes are copied out, since the answerer ends with this function.
        return answerer.boxes;
    }
    // Printer 1 and its bundle chosen, as a user or the stored default does.
    static void choose(QuickSliceDialog& d)
    {
        // The printer comes first because the bundle belongs to it through FK_PRINTERCORE; a
        // profile is then selected on top of both.
        d.printerTable->selectRecord(1);
        d.printerConfTable->selectRecord(1);
    }
    static bool asksChecksum(const std::vector<ModalAnswerer::Box>& boxes)
    {
        // Exactly one box is required, so a checksum question followed by an error box does not
        // count as a plain question.
        return boxes.size() == 1 && boxes[0].title == "Checksum change"
               && boxes[0].text == "The checksum of the profile changed, do you want to update it ?";
    }
    int rows(const char* table)
    {
        // A table name cannot be bound as a query parameter, so it is joined into the text.
        // Callers pass literals or names read from the schema.
        return scalar(store.db(), QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
    }

    // Declared before the dialog, hence destroyed after it: the dialog holds a pointer to this
    // store's connection for its whole life.
    storetest::TestDatabase store{"quick-profiles"};
    std::unique_ptr<QuickSliceDialog> dialog;
};

// The same digests are followed along three ways: from the save's hash to the stored column, from
// there to the loaded dialog, and section by section through the log of both operations. The form
// values are compared last, since equal digests say nothing about what the widgets show.
TEST_F(QuickSliceProfilesTest, ASavedProfileLoadsBackIntoAFreshDialogWithTheSameDigests)
{
    Ui_quickSlice* ui = dialog->globalEntry.ui;
    ui->SliceTo->setChecked(true);
    ui->sliceTo->setText("12.5");
    ui->MergeTopAndBottomSurfaces->setChecked(false);
    QString saved;
    std::string saveOutput;
    const qulonglong key = save(*dialog, &saved, &saveOutput);
    const std::map<QString, std::string> before = formValues(ui);

    std::unique_ptr<QuickSliceDialog> fresh = makeDialog();
    // makeDialog() switched the skirt on, so it is switched off here. Only the load can bring it
    // back for the check at the end of the test.
    fresh->globalEntry.ui->Skirt->setChecked(false);
    std::string loadOutput;
    EXPECT_TRUE(load(*fresh, key, {}, nullptr, &loadOutput).empty());  // no question

    EXPECT_EQ(saved.size(), 40);
    // SHA1 gives 20 bytes, written as 40 hex digits; the letters have to be lower case.
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{40}$").match(saved).hasMatch());
    // No WHERE is needed: the store holds a single profile at this point.
    EXPECT_EQ(scalar(store.db(), "SELECT sha1 FROM quickslicerprofile").toString(), saved);
    EXPECT_EQ(fresh->loadedProfileSha1, saved);
    EXPECT_TRUE(fresh->profileLoaded);
    EXPECT_EQ(fresh->loadedProfilePk, key);
    EXPECT_EQ(fresh->globalEntry.profilePk, key);
    EXPECT_TRUE(fresh->globalEntry.profileStored);

    const std::map<QString, std::string> onSave = digests(saveOutput, "SaveProfile_Insert");
    const std::map<QString, std::string> onLoad = digests(loadOutput, "Profile_Load");
    // The sections are checked one at a time so that a difference names the section whose save and
    // load disagree, which the total checksum alone could not tell.
    for (const char* section :
         {"Polygon", "Inset", "Infill", "TravelComputation", "GCode", "Cooling", "Optional", "SlicerConf"}) {
        // ASSERT and not EXPECT, because at() on a missing label would throw.
        ASSERT_EQ(onSave.count(section), 1u) << section;
        ASSERT_EQ(onLoad.count(section), 1u) << section;
        EXPECT_EQ(onSave.at(section), onLoad.at(section)) << section;
    }
    // The load prints its total under the label QuickConf. It has to equal the hash result of the
    // save, and not just agree with the stored column.
    EXPECT_EQ(onLoad.at("QuickConf"), saved.toStdString());

    const std::map<QString, std::string> after = formValues(fresh->globalEntry.ui);
    // numbers by value: the load writes its own text of a number ("0" for "0.0")
    for (const auto& [name, value] : before) {
        if (name == "FirstLayerFanSpeedPercentage")
            continue;  // follows FirstLayerFanSpeed, refreshed by the load only
        // Both texts are compared as numbers only if both parse completely: "0" and "0.0" agree,
        // while "T0" or "on" is no number and has to match letter by letter.
        bool a = false, b = false;
        const double x = QString::fromStdString(after.at(name)).toDouble(&a);
        const double y = QString::fromStdString(value).toDouble(&b);
        if (a && b)
            EXPECT_DOUBLE_EQ(x, y) << name.toStdString();
        else
            EXPECT_EQ(after.at(name), value) << name.toStdString();
    }
    EXPECT_TRUE(fresh->globalEntry.ui->Skirt->isChecked());
}

// One stored column changed behind the program's back, section by section.
TEST_F(QuickSliceProfilesTest, AChangedRowIsDetectedAndYesStoresTheNewChecksum)
{
    // A section here is a table that takes part in the checksum. The statements add to the stored
    // value instead of setting one, so the row differs from what was saved whatever the form held.
    struct Case {
        const char* section;
        const char* statement;
    };
    // The cases build on each other. A load puts the changed value into the form, so the next save
    // starts from it, and the statements also touch rows of profiles saved earlier. Each case is
    // still sound, because it saves a new profile first and loads only that key.
    const Case cases[] = {
        {"polygon", "UPDATE polygonConf SET cleanDistance = cleanDistance + 1"},
        {"inset", "UPDATE insetConf SET count = count + 1"},
        {"width row", "UPDATE insetextrusionwidthconf SET extrusionWidth = extrusionWidth + 0.1"},
        {"base", "UPDATE infillbaseconf SET overlap = overlap + 1"},
        {"pattern", "UPDATE lineinfillconf SET distance = distance + 1"},
        {"template", "UPDATE infillbaseconf SET overlap = overlap + 1 WHERE PK IN "
                     "(SELECT FK_overrideinfillbaseconf FROM mapinfilltemplateconf)"},
        {"skin", "UPDATE skinconf SET upCount = upCount + 1"},
        {"travel", "UPDATE travelconf SET bucketSize = bucketSize + 1"},
        {"order node", "UPDATE travelorderconf SET debug = 1"},
        {"G-code", "UPDATE gcodeconf SET platerTemperature = platerTemperature + 1"},
        {"extruder", "UPDATE gcodeextruderconf SET flow = flow + 1"},
        {"GPX", "UPDATE gcodegpx SET xaxisoffset = xaxisoffset + 1"},
        {"post-processor", "UPDATE gcodepostprocess SET CmdLine = CmdLine || ' -v'"},
        {"cooling", "UPDATE coolingconf SET thresholdSpeedLayerTime = thresholdSpeedLayerTime + 1"},
        {"skirt", "UPDATE skirtconf SET distance = distance + 1"},
        {"brim", "UPDATE brimconf SET distance = distance + 1"},
        {"raft", "UPDATE raftconf SET distance = distance + 1"},
        {"support", "UPDATE supportconf SET OverhangAngle = OverhangAngle + 1"},
        {"slicerconf", "UPDATE slicerconf SET sliceInc = sliceInc + 1"},
        // (a nozzle wider than the two inset widths would stop the load at the shell check)
        {"profile", "UPDATE quickslicerprofile SET nozzleDiameter = nozzleDiameter + 0.05"},
        {"first layer", "UPDATE quickslicerfirstlayer SET bedTemperature = bedTemperature + 1"},
        {"printer mode", "UPDATE printermodeconf SET clearance = clearance + 1"},
    };
    // the rows only some forms write: inset widths, an infill template, GPX, a post-processor
    Ui_quickSlice* ui = dialog->globalEntry.ui;
    // The width rows are stored for the advanced insets only. Without this the "width row" case
    // would change no row and stop at the row count check.
    ui->UseAdvancedInsets->setChecked(true);
    ui->InsetsCount->setText("2");
    QTableWidget* widths = ui->InsetsExtrusionWidths;
    widths->setRowCount(2);
    widths->setColumnCount(2);
    for (int r = 0; r < 2; ++r) {
        // setRowCount() only makes room; a cell has no item until one is set, so both columns are
        // filled by hand.
        widths->setItem(r, 0, new QTableWidgetItem("0.4"));
        widths->setItem(r, 1, new QTableWidgetItem("0"));
    }
    // Chosen so that the line pattern is the one stored, which gives the "pattern" case its row in
    // lineinfillconf.
    ui->InfillType->setCurrentIndex(1);
    ui->UseAdvancedInfill->setChecked(true);
    // Adds one entry to the advanced infill list; it is the template that the "template" case
    // reaches through mapinfilltemplateconf.
    dialog->globalEntry.advancedInfillDialog->menuNew();
    ui->UseGPX->setChecked(true);
    QTableWidget* post = dialog->globalEntry.gcodePPDialog->ui.tableWidget;
    post->setRowCount(1);
    for (int column = 0; column < post->columnCount(); ++column)
        post->setItem(0, column, new QTableWidgetItem(column == 3 ? "pp" : "x"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        const qulonglong key = save(*dialog);
        QSqlQuery change(*store.db());
        ASSERT_TRUE(change.exec(c.statement));
        // An UPDATE that matches no row still succeeds. This check keeps a case from passing its
        // statement without having changed anything.
        ASSERT_GT(change.numRowsAffected(), 0);
        // Read after the change and before the first load, so it is the checksum of the save that
        // the changed rows no longer match.
        const QString before = scalar(store.db(), "SELECT sha1 FROM quickslicerprofile WHERE PK = "
                                                      + QString::number(key)).toString();

        EXPECT_TRUE(asksChecksum(load(*dialog, key, {QMessageBox::No})));
        EXPECT_TRUE(asksChecksum(load(*dialog, key, {QMessageBox::No})));  // No keeps asking
        EXPECT_EQ(scalar(store.db(), "SELECT sha1 FROM quickslicerprofile WHERE PK = " + QString::number(key))
                      .toString(),
                  before);
        // Yes is the one answer that writes: the stored checksum becomes the one just computed
        // from the changed rows, which the dialog also keeps as loadedProfileSha1.
        EXPECT_TRUE(asksChecksum(load(*dialog, key, {QMessageBox::Yes})));
        const QString rewritten =
            scalar(store.db(), "SELECT sha1 FROM quickslicerprofile WHERE PK = " + QString::number(key)).toString();
        EXPECT_NE(rewritten, before);
        EXPECT_EQ(rewritten, dialog->loadedProfileSha1);
        EXPECT_TRUE(load(*dialog, key).empty());  // the next load is silent
    }
}

// The opposite of the test before: each statement changes a stored column too, but `asks` tells
// whether the checksum sees it. Names, the date and the time estimation are outside it, and
// numbers enter it rounded.
TEST_F(QuickSliceProfilesTest, WhatTheChecksumLeavesOutChangesSilentlyAndNumbersCountToSixDigits)
{
    struct Case {
        const char* what;
        const char* statement;
        bool asks;
    };
    // With six significant digits 10.0000004 becomes 10, the same as the saved value, so nothing
    // is asked. 10.0001 needs exactly six digits, keeps its last one and changes the checksum. An
    // empty stored checksum equals no computed one, so it asks as well.
    const Case cases[] = {
        {"name", "UPDATE quickslicerprofile SET name = 'Other'", false},
        {"description", "UPDATE quickslicerprofile SET description = 'Other'", false},
        {"date", "UPDATE quickslicerprofile SET CreationDate = '01.01.2000 00:00:00.000'", false},
        {"time estimation", "UPDATE gcodetimeeval SET Acceleration = Acceleration + 1", false},
        {"below six digits", "UPDATE polygonConf SET cleanDistance = 10.0000004", false},
        {"at six digits", "UPDATE polygonConf SET cleanDistance = 10.0001", true},
        {"empty checksum", "UPDATE quickslicerprofile SET sha1 = ''", true},
    };
    // The two rounding cases set an absolute value, so the saved distance has to be 10 for the
    // comparison to mean anything.
    dialog->globalEntry.ui->polygonCleanDistance->setText("10");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const qulonglong key = save(*dialog);
        QSqlQuery change(*store.db());
        ASSERT_TRUE(change.exec(c.statement));
        ASSERT_GT(change.numRowsAffected(), 0);
        const std::vector<ModalAnswerer::Box> boxes = load(*dialog, key, {QMessageBox::No});
        EXPECT_EQ(asksChecksum(boxes), c.asks);
        // asksChecksum() is also false for some other box, so the silent cases have to show that
        // no box came up at all.
        if (!c.asks)
            EXPECT_TRUE(boxes.empty());
        // The load has written the stored distance into the form. After the 10.0001 case the next
        // save would otherwise start from that value instead of 10.
        dialog->globalEntry.ui->polygonCleanDistance->setText("10");
    }
}

// The same changed row that makes load() ask goes through LoadProfile(true) here. The dialog ends
// with the checksum of the rows as they are now, while the stored one stays as the save left it,
// so the two differ.
TEST_F(QuickSliceProfilesTest, TheButtonPathNeverAsksAndRecordsTheComputedChecksum)
{
    const qulonglong key = save(*dialog);
    // Changed after the save, so the stored checksum read on the next line is already out of step
    // with the rows.
    ASSERT_TRUE(exec(store.db(), "UPDATE coolingconf SET thresholdSpeedLayerTime = thresholdSpeedLayerTime + 1"));
    const QString stored = scalar(store.db(), "SELECT sha1 FROM quickslicerprofile").toString();
    choose(*dialog);
    dialog->quickProfileTable->selectRecord(qlonglong(key));
    ModalAnswerer answerer;
    dialog->LoadProfile(true);
    EXPECT_TRUE(answerer.boxes.empty());
    EXPECT_TRUE(dialog->profileLoaded);
    EXPECT_NE(dialog->loadedProfileSha1, stored);
    EXPECT_EQ(scalar(store.db(), "SELECT sha1 FROM quickslicerprofile").toString(), stored);
    // "[*]" is Qt's place for the modified mark. windowTitle() returns it as written, whether or
    // not the window is modified.
    EXPECT_EQ(dialog->window->windowTitle(), "Quick Slicer : Acme P1/Bundle/First[*]");
}

// The slot's questions and boxes, and what a read-only dialog leaves out.
TEST_F(QuickSliceProfilesTest, TheLoadSlotAsksUnlessForcedAndAReadOnlyDialogKeepsNoDefault)
{
    // The slot works on the selected row, so the saved key is selected again for each case.
    const qulonglong key = save(*dialog);
    const QString question = "Load Profile|Are you sure you want to load this profile ?";
    const QString ready = "Load Profile|Profile loaded, ready to slice";
    // The final box appears only when the load was asked for and the dialog can write. A forced
    // load shows nothing, and a read-only dialog still asks but ends without the box and without
    // storing the default.
    struct Case {
        const char* what;
        bool force, readOnly;
        QMessageBox::StandardButton answer;
        QStringList boxes;
        bool loaded, defaultStored;
    } cases[] = {
        {"asked, Yes", false, false, QMessageBox::Yes, {question, ready}, true, true},
        {"asked, No", false, false, QMessageBox::No, {question}, false, false},
        {"forced", true, false, QMessageBox::NoButton, {}, true, true},
        {"read-only, asked", false, true, QMessageBox::Yes, {question}, true, false},
        {"read-only, forced", true, true, QMessageBox::NoButton, {}, true, false},
    };
    choose(*dialog);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied for each case, so that a row found afterwards was written by this load and not
        // by the one before.
        ASSERT_TRUE(exec(store.db(), "DELETE FROM defaultprofile"));
        dialog->quickProfileTable->selectRecord(qlonglong(key));
        // Cleared because an earlier case may have set it. In "asked, No" it has to stay false.
        dialog->profileLoaded = false;
        dialog->readOnly = c.readOnly;
        // For the forced cases the list holds NoButton, which is not used up, as no box comes up.
        ModalAnswerer answerer({c.answer});
        {
            // The inner block ends the capture right after the slot, so it covers the load and not
            // the checks below.
            LogCapture quiet;
            dialog->LoadProfile(c.force);
        }
        QStringList boxes;
        for (const ModalAnswerer::Box& b : answerer.boxes)
            boxes << b.title + "|" + b.text;
        EXPECT_EQ(boxes, c.boxes);
        EXPECT_EQ(dialog->profileLoaded, c.loaded);
        EXPECT_EQ(rows("defaultprofile") > 0, c.defaultStored);
        // A count above zero would also be met by the printer's row alone; this looks at the row
        // kept for the profile table and at its key.
        if (c.defaultStored)
            EXPECT_EQ(scalar(store.db(), "SELECT FK_tablename FROM defaultprofile WHERE tablename = "
                                         "'QuickProfileTable'").toULongLong(),
                      key);
    }
    dialog->readOnly = false;

    // no row chosen: only the hint
    dialog->quickProfileTable->clearSelection();
    // In Qt the current index is separate from the selection and survives clearSelection(), so
    // both are reset to leave no row chosen.
    dialog->quickProfileTable->setCurrentIndex(QModelIndex());
    ModalAnswerer answerer;
    dialog->LoadProfile(false);
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(answerer.boxes[0].title, "Load Profile");
    EXPECT_EQ(answerer.boxes[0].text, "Please select a profile to load");
}

// Two ways to reach a profile that is not there: a key that no row has, given to the load
// directly, and a row still shown in the table whose record has been deleted.
TEST_F(QuickSliceProfilesTest, AKeyWithoutProfileFailsAtTheFirstStep)
{
    int r = 0;
    // The cast gives the largest 64-bit value, the same one that a table's getCurrentPk() returns
    // when nothing is selected. Passing `&r` keeps load() from failing the test over the expected
    // error code.
    const std::vector<ModalAnswerer::Box> boxes = load(*dialog, qulonglong(-1), {}, &r);
    EXPECT_NE(r, 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "DB Issue");
    EXPECT_EQ(boxes[0].text, "LoadProfile_QuickSlice");
    EXPECT_FALSE(dialog->profileLoaded);

    // through the slot: a current row whose profile is gone
    const qulonglong key = save(*dialog);
    choose(*dialog);
    dialog->quickProfileTable->selectRecord(qlonglong(key));
    // Deleted through SQL after the row was selected, so the table still has a current row and the
    // slot goes past its "Please select" hint.
    ASSERT_TRUE(exec(store.db(), "DELETE FROM quickslicerprofile"));
    ModalAnswerer answerer;
    dialog->LoadProfile(true);
    // The direct call above showed a single box. The second one, "Profile_Load", is added on the
    // slot's side when the load reports its failure.
    EXPECT_EQ(answerer.titles(), std::vector<QString>({"DB Issue", "DB Issue"}));
    ASSERT_EQ(answerer.boxes.size(), 2u);
    EXPECT_EQ(answerer.boxes[0].text, "LoadProfile_QuickSlice");
    EXPECT_EQ(answerer.boxes[1].text, "Profile_Load");
}

// A limit of 0 stands for no limit. The form starts with the lower limit on and set to 3, so the
// load has to switch the box off and not merely leave it alone; 12.5 is above zero and switches
// the upper one on.
TEST_F(QuickSliceProfilesTest, SliceLimitsShowOnlyAboveZero)
{
    const qulonglong key = save(*dialog);
    ASSERT_TRUE(exec(store.db(), "UPDATE slicerconf SET sliceFrom = 0, sliceTo = 12.5"));
    Ui_quickSlice* ui = dialog->globalEntry.ui;
    ui->SliceFrom->setChecked(true);
    ui->sliceFrom->setText("3");
    // The direct UPDATE has changed the checksum, so one question comes up. No keeps the stored
    // checksum, and the values still reach the form.
    load(*dialog, key, {QMessageBox::No});
    EXPECT_FALSE(ui->SliceFrom->isChecked());
    EXPECT_EQ(ui->sliceFrom->text(), "0");
    EXPECT_TRUE(ui->SliceTo->isChecked());
    EXPECT_EQ(ui->sliceTo->text(), "12.5");
}

// Follows the inset dialogs through repeated loads, stored and deleted extruders, and a smaller
// number of rows. The list in the form and the count of living widgets are checked together,
// because a list of the right length can hide dialogs that were left behind.
TEST_F(QuickSliceProfilesTest, EachInsetRowGetsOneDialogAndReloadsKeepNoStaleOne)
{
    Ui_quickSlice* ui = dialog->globalEntry.ui;
    QTableWidget* table = ui->InsetsExtrusionWidths;
    ui->UseAdvancedInsets->setChecked(true);
    ui->InsetsCount->setText("3");
    table->setRowCount(3);
    table->setColumnCount(2);
    for (int r = 0; r < 3; ++r) {
        // The widths are 0.4, 0.5 and 0.6, one per row.
        table->setItem(r, 0, new QTableWidgetItem(QString::number(0.4 + 0.1 * r)));
        table->setItem(r, 1, new QTableWidgetItem("0"));
    }
    const qulonglong key = save(*dialog);
    // Taken before the first load and expected to be 0 below: the rows were made by hand, and
    // neither that nor the save builds a dialog for them.
    const int alive = insetDialogsAlive();
    // Three loads of three rows would leave nine dialogs if the earlier ones were not removed; the
    // count below has to be 3.
    for (int i = 0; i < 3; ++i)
        load(*dialog, key);
    // A reference to the form's own list, so it shows the dialogs of the latest load. Take them
    // from it anew after each load; a pointer kept from before could belong to a dialog that was
    // replaced.
    const std::vector<ExtruderDialog*>& dialogs = dialog->globalEntry.insetExtruderDialogs;
    ASSERT_EQ(dialogs.size(), 3u);
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(dialogs[size_t(r)]->windowTitle(), "Extruder Configuration: Inset @ " + QString::number(r) + "[*]");
        // Compares addresses and not texts. A dialog that still points at an item from before the
        // load fails here even if the width is the same.
        EXPECT_EQ(dialogs[size_t(r)]->widthCell, table->item(r, 0));
        EXPECT_EQ(dialogs[size_t(r)]->row, r);
    }
    EXPECT_EQ(table->currentItem(), table->item(2, 0));
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(insetDialogsAlive(), 3);

    // a reload shows each row's stored extruder again, whatever its dialog showed (the
    // first save had no inset dialogs, hence no inset extruders)
    dialogs[1]->form()->PrintSpeed->setText("2400");
    // Puts the typed speed into the dialog's record before the save. The later "1234" is typed
    // without this step, so it lives in the field only.
    dialogs[1]->setModelFromGUI();
    const qulonglong withExtruders = save(*dialog);
    load(*dialog, withExtruders);
    const QString stored = dialogs[1]->form()->PrintSpeed->text();
    EXPECT_EQ(stored, "2400");
    dialogs[1]->form()->PrintSpeed->setText("1234");
    // "1234" was typed after the save, so the load has to replace it with the stored 2400.
    load(*dialog, withExtruders);
    EXPECT_EQ(dialogs[1]->form()->PrintSpeed->text(), stored);
    // rows without a stored extruder get new dialogs, as a fresh form shows them
    ExtruderDialog fresh(nullptr);
    dialogs[1]->form()->PrintSpeed->setText("1234");
    // Removes the inset extruders of the profiles saved so far while their width rows stay. The
    // missing rows alter the checksum, hence the No in the next load.
    ASSERT_TRUE(exec(store.db(), "DELETE FROM gcodeextruderconf WHERE Name = 'Insets'"));
    load(*dialog, withExtruders, {QMessageBox::No});
    ASSERT_EQ(dialogs.size(), 3u);
    // Neither the typed 1234 nor the former 2400 may remain: with nothing stored, the field shows
    // what a newly made dialog shows.
    EXPECT_EQ(dialogs[1]->form()->PrintSpeed->text(), fresh.form()->PrintSpeed->text());
    EXPECT_EQ(dialogs[1]->windowTitle(), "Extruder Configuration: Inset @ 1[*]");
    EXPECT_EQ(dialogs[1]->widthCell, table->item(1, 0));
    // `fresh` is alive as well but does not carry an inset title, so it is not counted.
    EXPECT_EQ(insetDialogsAlive(), 3);

    // fewer rows: the dialogs of the rows gone go with them
    table->setRowCount(2);
    // The count field has to agree with the rows of the table, so both go down to 2 before the
    // save.
    ui->InsetsCount->setText("2");
    const qulonglong two = save(*dialog);
    load(*dialog, two);
    EXPECT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(insetDialogsAlive(), 2);
}

// Merging wins over the advanced bottom infill: both are switched on, yet a single set named for
// top and bottom is written and none for the bottom alone.
TEST_F(QuickSliceProfilesTest, MergedSurfacesWriteNoBottomTemplatesAndLoadSilently)
{
    Ui_quickSlice* ui = dialog->globalEntry.ui;
    ui->MergeTopAndBottomSurfaces->setChecked(true);
    ui->UseAdvancedBottomInfill->setChecked(true);
    std::string output;
    const qulonglong key = save(*dialog, nullptr, &output);
    EXPECT_EQ(scalar(store.db(), "SELECT COUNT(*) FROM infillbaseconf WHERE Name = 'QuickSlice_Bottom'").toInt(), 0);
    EXPECT_EQ(scalar(store.db(), "SELECT COUNT(*) FROM infillbaseconf WHERE Name = 'QuickSlice_TopBottom'").toInt(),
              1);
    // Looks for template rows that point at a base row which was not written. Leaving out the
    // bottom set must not leave its map rows behind.
    EXPECT_EQ(scalar(store.db(), "SELECT COUNT(*) FROM mapinfilltemplateconf WHERE FK_infillbaseconf NOT IN "
                                 "(SELECT PK FROM infillbaseconf)")
                  .toInt(),
              0);
    EXPECT_TRUE(load(*dialog, key).empty());
}

// ---- the save slot ---------------------------------------------------------------------

class QuickSliceSaveSlotTest : public QuickSliceProfilesTest {
protected:
    // A profile on the table's current row, as a load leaves it.
    qulonglong current()
    {
        const qulonglong key = save(*dialog);
        choose(*dialog);
        dialog->quickProfileTable->selectRecord(qlonglong(key));
        // save() goes around the slots and does not touch this field, so it is set by hand to
        // stand for a profile that was loaded.
        dialog->loadedProfilePk = key;
        return key;
    }
    // Runs the slot; the name prompt is answered with `name` (null: cancelled).
    ModalAnswerer* run(std::vector<QMessageBox::StandardButton> answers, const char* name)
    {
        // Kept in the fixture so that a test can look at the boxes after the slot has returned.
        // The next run replaces it, and the pointer returned before is then no longer valid.
        answerer = std::make_unique<ModalAnswerer>(answers);
        // Takes the modal windows that are not message boxes. Returning true means the window was
        // dealt with; false leaves any other kind untouched.
        answerer->otherModal = [this, name](QWidget* modal) {
            auto* input = qobject_cast<QInputDialog*>(modal);
            if (input == nullptr)
                return false;
            prompts.push_back(input->windowTitle() + "|" + input->labelText());
            // Null and an empty text are different cases: the first cancels the prompt, the second
            // accepts it with no name.
            if (name == nullptr) {
                input->reject();
            } else {
                input->setTextValue(name);
                input->accept();
            }
            return true;
        };
        // Set before the slot runs, so that the flag tells the outcome afterwards: cancelled and
        // failed saves leave it set.
        dialog->setModified(true);
        dialog->SaveProfile();
        return answerer.get();
    }
    // The row count of every table of the file.
    std::map<QString, int> tableCounts()
    {
        std::map<QString, int> counts;
        // The names come from the file's own schema. SQLite lists temporary tables elsewhere, so
        // the guards that some tests create are not counted, and neither are its internal sqlite_
        // tables.
        QSqlQuery tables(*store.db());
        EXPECT_TRUE(tables.exec("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"));
        while (tables.next())
            counts[tables.value(0).toString()] = 0;
        // The counting starts once all names have been read, so the queries of rows() do not run
        // in the middle of the name query.
        for (auto& [table, count] : counts)
            count = rows(table.toUtf8().constData());
        return counts;
    }
    std::vector<QString> boxTexts() const
    {
        std::vector<QString> texts;
        for (const ModalAnswerer::Box& b : answerer->boxes)
            texts.push_back(b.text);
        return texts;
    }
    std::unique_ptr<ModalAnswerer> answerer;
    // Collects the prompts of all runs in a test; run() does not clear it.
    std::vector<QString> prompts;
};

// Four runs on the same loaded profile, each picking up where the one before ended. Only the last
// one may add a row.
TEST_F(QuickSliceSaveSlotTest, CancelChangesNothingNoAddsAProfileAndAnEmptyNameSavesNothing)
{
    const qulonglong key = current();
    run({QMessageBox::Cancel}, "Unused");
    ASSERT_EQ(answerer->boxes.size(), 1u);
    EXPECT_EQ(answerer->boxes[0].text, "Do you want to overwrite the selected profile ?");
    EXPECT_EQ(answerer->boxes[0].title, "");
    EXPECT_TRUE(prompts.empty());
    EXPECT_TRUE(dialog->window->isWindowModified());
    EXPECT_EQ(rows("quickslicerprofile"), 1);

    // An accepted empty name stores nothing, but unlike Cancel it leaves the window unmodified,
    // with the loaded profile as the current row.
    run({QMessageBox::No}, "");
    EXPECT_EQ(prompts, std::vector<QString>({"Please set the name of the Profile|Name"}));
    EXPECT_EQ(rows("quickslicerprofile"), 1);
    EXPECT_FALSE(dialog->window->isWindowModified());
    EXPECT_EQ(dialog->quickProfileTable->getCurrentPk(), key);  // the loaded one again

    run({QMessageBox::No}, nullptr);
    EXPECT_EQ(rows("quickslicerprofile"), 1);

    run({QMessageBox::No}, "Second");
    EXPECT_EQ(rows("quickslicerprofile"), 2);
    // the question only: success goes to the status bar
    EXPECT_EQ(boxTexts(), std::vector<QString>({"Do you want to overwrite the selected profile ?"}));
    // Answering No has to leave the first profile in place under its old key beside the new one.
    EXPECT_EQ(scalar(store.db(), "SELECT COUNT(*) FROM quickslicerprofile WHERE PK = " + QString::number(key)).toInt(),
              1);
    EXPECT_TRUE(dialog->globalEntry.profileStored);
    EXPECT_EQ(dialog->quickProfileTable->getCurrentName(), "Second");
}

// A profile needs its bundle: with none selected nothing is asked or stored, and one box
// says why instead of "Profile saved".
TEST_F(QuickSliceSaveSlotTest, WithoutABundleNothingIsSavedAndOneBoxSaysSo)
{
    dialog->printerTable->selectRecord(1);
    dialog->printerConfTable->clearSelection();
    // Makes sure that the precondition holds: this value is what the table returns without a
    // selection.
    ASSERT_EQ(dialog->printerConfTable->getCurrentPk(), quint64(-1));
    const int before = rows("quickslicerprofile");
    // No answers are given because the overwrite question must not appear; a name is supplied to
    // show that the prompt is not reached either.
    run({}, "Orphan");
    ASSERT_EQ(answerer->boxes.size(), 1u);
    EXPECT_EQ(answerer->boxes[0].icon, QMessageBox::Critical);
    EXPECT_EQ(answerer->boxes[0].title, "Save Profile");
    EXPECT_EQ(answerer->boxes[0].text, "Please select a printer configuration to save the profile in.");
    EXPECT_TRUE(prompts.empty());
    EXPECT_EQ(rows("quickslicerprofile"), before);
    // Without a selection the bundle's key would be stored as -1, so such a row would be a profile
    // that belongs to no bundle.
    EXPECT_EQ(scalar(store.db(), "SELECT COUNT(*) FROM quickslicerprofile WHERE FK_printerconf = -1").toInt(), 0);
    EXPECT_TRUE(dialog->window->isWindowModified());
}

// An overwrite gives the profile a new key and removes the old row. Whatever stored the old key
// has to follow, or it would point at nothing.
TEST_F(QuickSliceSaveSlotTest, AnOverwriteMovesEveryReferenceToTheNewProfile)
{
    const qulonglong old = current();
    const QString o = QString::number(old);
    // One reference of each kind is planted with the old key before the save: project, mesh
    // instance, statistics, both adaptive tables and the stored default.
    for (const QString& s :
         {"INSERT INTO mapslicerprojectquickslicerprofile(FK_slicerproject, FK_quickslicerprofile) VALUES (1, " + o + ")",
          "INSERT INTO projectmapslicerconftomeshinstances(FK_conf, FK_meshinstance, FK_quickslicerconf) VALUES (1, 1, "
              + o + ")",
          "INSERT INTO mapquickslicertostats(FK_quickslicerprofile, FK_statentry, datetime) VALUES (" + o + ", 1, '')",
          "INSERT INTO adaptativesliceprofile(FK_printer, FK_printerconf, Name, Date, PK_firstlayer_quickprofile) "
          "VALUES (1, 1, 'A', '', " + o + ")",
          "INSERT INTO adaptativesliceprofilerange(FK_adaptativeslicerprofile, Type, _From, _To, LayerHeight, "
          "FK_printer, FK_printerconf, FK_quicksliceprofile) VALUES (1, 0, 0, 1, 0.1, 1, 1, " + o + ")",
          "INSERT INTO defaultprofile(name, tablename, FK_tablename) VALUES ('QuickSlice_DefaultPrinter', "
          "'QuickProfileTable', " + o + ")"})
        ASSERT_TRUE(exec(store.db(), s)) << s.toStdString();

    run({QMessageBox::Yes}, "Unused");
    EXPECT_TRUE(prompts.empty());
    ASSERT_EQ(rows("quickslicerprofile"), 1);
    const qulonglong now = scalar(store.db(), "SELECT PK FROM quickslicerprofile").toULongLong();
    EXPECT_NE(now, old);
    // Overwriting keeps the name and does not prompt for one, so "Unused" must not show up.
    EXPECT_EQ(scalar(store.db(), "SELECT name FROM quickslicerprofile").toString(), "First");
    EXPECT_EQ(dialog->loadedProfilePk, now);
    EXPECT_EQ(dialog->loadedProfileSha1, scalar(store.db(), "SELECT sha1 FROM quickslicerprofile").toString());
    EXPECT_EQ(dialog->quickProfileTable->getCurrentPk(), now);
    const QString n = QString::number(now);
    for (const char* q : {"SELECT FK_quickslicerprofile FROM mapslicerprojectquickslicerprofile",
                          "SELECT FK_quickslicerconf FROM projectmapslicerconftomeshinstances",
                          "SELECT FK_quickslicerprofile FROM mapquickslicertostats",
                          "SELECT PK_firstlayer_quickprofile FROM adaptativesliceprofile",
                          "SELECT FK_quicksliceprofile FROM adaptativesliceprofilerange",
                          "SELECT FK_tablename FROM defaultprofile WHERE tablename = 'QuickProfileTable'"})
        EXPECT_EQ(scalar(store.db(), q).toString(), n) << q;
    // These rows belong to the profile itself: the new profile has exactly one in each table, and
    // none is left under the old key.
    for (const char* q : {"SELECT COUNT(*) FROM mapQuickSlicerToSlicer WHERE fk_quickslicerprofile = ",
                          "SELECT COUNT(*) FROM quickslicerfirstlayer WHERE PK_quickslicerprofile = ",
                          "SELECT COUNT(*) FROM quickslicerprintermodeconf WHERE FK_quickslicerprofile = "}) {
        EXPECT_EQ(scalar(store.db(), q + o).toInt(), 0) << q;
        EXPECT_EQ(scalar(store.db(), q + n).toInt(), 1) << q;
    }
    EXPECT_EQ(rows("slicerconf"), 2);  // the old sections stay
}

TEST_F(QuickSliceSaveSlotTest, ARefusedSectionInAnOverwriteLeavesEveryTableAsItWas)
{
    // The counts are taken after this save, so they describe the store just before the overwrite.
    current();
    const std::map<QString, int> before = tableCounts();
    // RAISE(ABORT) undoes only the statement that fired it and leaves the transaction open. Rows
    // that the save had already written are therefore undone only if the save rolls back itself.
    // The word 'refused' becomes the cause shown in the box.
    ASSERT_TRUE(exec(store.db(), "CREATE TEMP TRIGGER refuseCooling BEFORE INSERT ON coolingconf "
                                 "BEGIN SELECT RAISE(ABORT, 'refused'); END"));

    run({QMessageBox::Yes}, "Unused");
    EXPECT_EQ(boxTexts(), std::vector<QString>({"Do you want to overwrite the selected profile ?",
                                                "Cannot save the profile: refused."}));
    // All tables are compared and not just the profile's, since a half-done overwrite could leave
    // rows in any section.
    for (const auto& [table, count] : before)
        EXPECT_EQ(rows(table.toUtf8().constData()), count) << table.toStdString();
    EXPECT_TRUE(dialog->window->isWindowModified());
}

// The file refuses the commit (a deferred constraint broken by every new profile row): the
// save says so with the cause instead of success, keeps nothing and leaves no transaction open.
TEST_F(QuickSliceSaveSlotTest, AFailedCommitIsReportedAndKeepsNothing)
{
    struct Row {
        const char* name;
        QMessageBox::StandardButton answer;
        const char* typed;
    };
    // Both ways of storing are tried, because overwriting and adding under a new name each have to
    // handle a failed commit.
    const Row rows_[] = {{"overwrite", QMessageBox::Yes, "Unused"}, {"a new name", QMessageBox::No, "Second"}};
    for (const Row& row : rows_) {
        SCOPED_TRACE(row.name);
        // Each round saves and selects its own profile, so the counts are taken again for each and
        // not shared between them.
        const qulonglong key = current();
        const std::map<QString, int> before = tableCounts();
        for (const char* s : {"PRAGMA foreign_keys = ON",
                              "CREATE TEMP TABLE commitGuard(PK INTEGER PRIMARY KEY, ref INTEGER REFERENCES "
                              "commitGuard(PK) DEFERRABLE INITIALLY DEFERRED)",
                              "CREATE TEMP TRIGGER holdCommit AFTER INSERT ON quickslicerprofile BEGIN "
                              "INSERT INTO commitGuard(ref) VALUES (-1); END"})
            ASSERT_TRUE(exec(store.db(), s)) << s;

        {
            LogCapture quiet;
            run({row.answer}, row.typed);
        }
        EXPECT_EQ(boxTexts(), std::vector<QString>({"Do you want to overwrite the selected profile ?",
                                                    "Cannot save the profile: FOREIGN KEY constraint failed."}));
        EXPECT_EQ(answerer->boxes.back().icon, QMessageBox::Critical);
        EXPECT_EQ(answerer->boxes.back().title, "Save Profile");
        // The save knew a new key before the commit failed; the dialog must still hold the key of
        // the profile that is really stored.
        EXPECT_EQ(dialog->loadedProfilePk, key);  // no key of a profile that is not there
        EXPECT_TRUE(dialog->window->isWindowModified());
        // The guard is taken down before the retry below, which would otherwise be refused for the
        // same reason. The trigger goes first, as it writes to the table.
        for (const char* s : {"DROP TRIGGER holdCommit", "DROP TABLE commitGuard", "PRAGMA foreign_keys = OFF"})
            EXPECT_TRUE(exec(store.db(), s)) << s;
        for (const auto& [table, count] : before)
            EXPECT_EQ(rows(table.toUtf8().constData()), count) << table.toStdString();

        // nothing was left open: a save goes through now and its profile is there
        run({row.answer}, row.typed);
        // SQLite does not start a transaction within another, so one left open by the failed save
        // would show up as a database error here.
        for (const ModalAnswerer::Box& b : answerer->boxes)
            EXPECT_NE(b.title, "DB Issue") << b.text.toStdString();
        EXPECT_FALSE(dialog->window->isWindowModified());
        // Unlike after the failure, the dialog's key now has to lead to a stored row.
        EXPECT_EQ(scalar(store.db(), "SELECT COUNT(*) FROM quickslicerprofile WHERE PK = "
                                         + QString::number(dialog->loadedProfilePk))
                      .toInt(),
                  1);
    }
}

}  // namespace

namespace {

// The stored default choice opens the dialog on its profile: a fresh form takes every value,
// the named tools included, so the checks of a slice pass without a box.
TEST_F(QuickSliceProfilesTest, TheStoredDefaultFillsAFreshFormAtItsFirstLoad)
{
    const qulonglong key = save(*dialog);
    // The whole chain of printer, bundle and profile is selected, because the default is stored
    // from the current rows of these three tables.
    choose(*dialog);
    dialog->quickProfileTable->selectRecord(qlonglong(key));
    ASSERT_EQ(DAODefaultProfile::SaveDefaultProfile_PrinterQuickSlice(dialog->printerTable, dialog->printerConfTable,
                                                                      dialog->quickProfileTable, store.db()),
              0);

    // Built by hand and not with makeDialog(), which would fill the form and hide whether the
    // values come from the load.
    auto opened = std::make_unique<QuickSliceDialog>(nullptr, Qt::WindowFlags());
    opened->db = store.db();
    opened->createWindow(nullptr);
    opened->createDialogs();
    opened->SetCore(false);
    // Nothing was selected in this dialog by the test, so the current row comes from the stored
    // default.
    EXPECT_EQ(opened->quickProfileTable->getCurrentPk(), key);
    // Empty before the load, which shows that the "T0" found below was brought by the profile.
    EXPECT_TRUE(opened->globalEntry.supportBedTopExtruderDialog->form()->tool->text().isEmpty());
    // One answerer covers both the load and the tool check, so a box from either would be seen.
    ModalAnswerer answerer;
    opened->LoadProfile(true);
    EXPECT_TRUE(answerer.boxes.empty());
    EXPECT_TRUE(opened->profileLoaded);
    EXPECT_EQ(opened->loadedProfilePk, key);
    EXPECT_EQ(opened->globalEntry.ui->gCodeTool->text(), "T0");
    // placeExtruders() gives the addresses of the form's dialog pointers, hence the double
    // dereference.
    for (ExtruderDialog** d : opened->globalEntry.placeExtruders())
        EXPECT_EQ((*d)->form()->tool->text(), "T0") << (*d)->windowTitle().toStdString();
    bool error = false;
    opened->checkValuesMultipleTools(&opened->globalEntry, error);
    EXPECT_FALSE(error);
    EXPECT_TRUE(answerer.boxes.empty());
    EXPECT_EQ(opened->window->windowTitle(), "Quick Slicer : Acme P1/Bundle/First[*]");
    // TearDown clears the flag of the fixture's dialog only; this one is local to the test.
    opened->setModified(false);
}


// Advanced infill entries as a user makes them: a long Bouligand series keeps records, one
// entry opened by its Edit builds that entry's dialogs; what is saved and sliced for every
// entry is its record, as a pair of dialogs built for it shows it.
namespace lazyentries {

// Sends a mouse press and release to the centre of the widget, so the test goes through the same
// signals as a user and needs the widget to be shown.
void click(QWidget* w)
{
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
}

void typeInto(QLineEdit* edit, const QString& text)
{
    // The click gives the field the focus, and Ctrl+A selects the old text so that the typed one
    // replaces it instead of being added to it.
    click(edit);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, text);
}

void clickCell(QTableWidget* table, int row, int column)
{
    // The rectangle is in the coordinates of the viewport, so the click goes to the viewport and
    // not to the table. The cell has to be scrolled into view first.
    const QRect cell = table->visualItemRect(table->item(row, column));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
}

// The menu is opened at the centre of the list, whichever row is there. An entry that acts on a
// row works on the current one, so select it beforehand.
void chooseFromMenu(AdvancedInfillDialog* d, const QString& entry)
{
    QTableWidget* table = d->ui.tableWidget;
    popup::withMenu([&] { d->showContextMenu(table->viewport()->rect().center()); }, [](QMenu*) {}, entry);
}

// The pattern and extruder a pair of new dialogs slices for these records, linked as the
// list links an entry's two dialogs.
std::pair<std::vector<double>, std::string> slicedByNewDialogs(const DAOInfillModel& infill,
                                                               const ExtruderModel& extruder)
{
    // The record goes into the dialog first and then into its fields, for the infill and for the
    // extruder alike.
    InfillDialog i;
    i.setModel(infill);
    i.setGUIFromModel();
    ExtruderDialog e;
    e.setModel(extruder);
    e.setGUIFromModel();
    // The link has to exist before the width is taken over from the extruder dialog in the next
    // line.
    i.setExtruderDialog(&e);
    i.updateExtrusionWidthFromEDialog();
    int kind = 0;
    // The call hands back a raw pointer. The unique_ptr takes it over and frees it after the
    // return value has been built; if it stays null, the list of fields is empty.
    InfillBase2D* pattern = nullptr;
    i.SetSlicerConfiguration(kind, pattern);
    std::unique_ptr<InfillBase2D> owned(pattern);
    return {pattern ? infilltest::patternFields(pattern) : std::vector<double>{}, e.getModel().tool.toStdString()};
}

}  // namespace lazyentries

// Follows a long series from the generator over one edited entry to the store and into a second
// dialog. Dialog counts show that entries stay records until they are opened, and the loop at the
// end compares each entry with a pair of dialogs built just for it.
TEST_F(QuickSliceProfilesTest, AGeneratedSeriesBuildsOnlyTheOpenedEntrysDialogsAndSavesEveryEntry)
{
    using namespace lazyentries;
    constexpr int kEntries = 300;
    constexpr int kOpened = 7;
    Ui_quickSlice* ui = dialog->globalEntry.ui;
    AdvancedInfillDialog* advanced = dialog->globalEntry.advancedInfillDialog;
    // Mouse and key events need windows that are shown, so each window is waited for before it is
    // used.
    dialog->window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog->window));
    ASSERT_NO_FATAL_FAILURE(dialogtesttools::clickTabsTo(ui->SetAdvancedInfill));
    ASSERT_TRUE(ui->SetAdvancedInfill->isVisible());
    click(ui->SetAdvancedInfill);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(advanced->window));

    chooseFromMenu(advanced, "Bouligand Infill Generator");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(advanced->bouligandWindow));
    // counted with the generator's own extruder, made as it opened
    const int infillsBefore = advanced->window->findChildren<InfillDialog*>().size();
    const int extrudersBefore = advanced->window->findChildren<ExtruderDialog*>().size();
    // With a step of 3 the entry in row i is turned by 3 * i: 21 in row 7 and 450 in row 150,
    // which is not brought back below 360.
    typeInto(advanced->uiBouligand.rotationIncrement, "3");
    typeInto(advanced->uiBouligand.lineEdit, QString::number(kEntries));
    click(advanced->uiBouligand.generateButton);
    click(advanced->uiBouligand.cancelButton);
    ASSERT_EQ(advanced->entryCount(), kEntries);
    ASSERT_EQ(advanced->ui.tableWidget->rowCount(), kEntries);
    // no entry's dialogs: at most the one pair the rows are read through
    EXPECT_LE(advanced->window->findChildren<InfillDialog*>().size(), infillsBefore + 1);
    EXPECT_LE(advanced->window->findChildren<ExtruderDialog*>().size(), extrudersBefore + 1);
    EXPECT_EQ(advanced->ui.tableWidget->item(150, 2)->text(), "450");

    // one entry opened by a click on its Edit, edited by typing, accepted
    advanced->ui.tableWidget->scrollToItem(advanced->ui.tableWidget->item(kOpened, 0));
    // Makes the entry the current row. "Edit" works on that row, not on the place where the menu
    // opens.
    clickCell(advanced->ui.tableWidget, kOpened, 1);
    ASSERT_EQ(advanced->ui.tableWidget->currentRow(), kOpened);
    chooseFromMenu(advanced, "Edit");
    // Asks for a dialog only if the entry already has one; an entry that was not opened gives
    // null, which the count below relies on.
    InfillDialog* opened = advanced->builtInfillDialog(kOpened);
    ASSERT_NE(opened, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(opened));
    EXPECT_EQ(opened->form()->LineRotation->text(), "21");
    typeInto(opened->form()->LineRotation, "77");
    click(opened->form()->buttonBox->button(QDialogButtonBox::Ok));
    EXPECT_FALSE(opened->isVisible());
    // Ok has to reach both the visible cell and the record behind it, since the save and the slice
    // work from the record.
    EXPECT_EQ(advanced->ui.tableWidget->item(kOpened, 2)->text(), "77");
    EXPECT_EQ(advanced->entryInfill(kOpened).base.rotation, 77);
    int built = 0;
    for (int i = 0; i < kEntries; ++i)
        built += advanced->builtInfillDialog(i) != nullptr ? 1 : 0;
    EXPECT_EQ(built, 1);
    // Two at most on top of the first count: the shared one the rows are read through and the one
    // opened for the edit.
    EXPECT_LE(advanced->window->findChildren<InfillDialog*>().size(), infillsBefore + 2);
    click(advanced->ui.buttonBox->button(QDialogButtonBox::Ok));
    EXPECT_FALSE(advanced->window->isVisible());
    ASSERT_EQ(advanced->getModel().infillModels.size(), kEntries);
    EXPECT_EQ(advanced->getModel().infillModels[kOpened].base.rotation, 77);

    ui->UseAdvancedInfill->setChecked(true);
    const qulonglong key = save(*dialog);
    // A copy taken after the save. The loaded entries are measured against it, so the edited 77 in
    // row 7 is part of what is expected.
    const AdvancedInfillModel saved = advanced->getModel();

    std::unique_ptr<QuickSliceDialog> fresh = makeDialog();
    EXPECT_TRUE(load(*fresh, key).empty());
    AdvancedInfillDialog* loaded = fresh->globalEntry.advancedInfillDialog;
    ASSERT_EQ(loaded->entryCount(), kEntries);
    EXPECT_TRUE(fresh->globalEntry.ui->UseAdvancedInfill->isChecked());
    // Loading 300 entries must not build their dialogs either.
    EXPECT_LE(loaded->window->findChildren<InfillDialog*>().size(), infillsBefore + 1);
    AdvancedInfillConfiguration sliced;
    loaded->setAdvancedInfillConfiguration(&sliced, 0.2);
    ASSERT_EQ(sliced.infills.size(), size_t(kEntries));
    ASSERT_EQ(sliced.extruders.size(), size_t(kEntries));
    for (int i = 0; i < kEntries; ++i) {
        SCOPED_TRACE(i);
        const DAOInfillModel infill = loaded->entryInfill(i);
        EXPECT_EQ(infill.base.kind, 1);
        // Only row 7 carries the edit; the others keep their generated angle, up to 897 in row
        // 299.
        EXPECT_DOUBLE_EQ(infill.base.rotation, i == kOpened ? 77.0 : 3.0 * i);
        EXPECT_DOUBLE_EQ(infill.lineDistance, saved.infillModels[i].lineDistance);
        EXPECT_DOUBLE_EQ(infill.base.extrusionWidth, saved.infillModels[i].base.extrusionWidth);
        EXPECT_TRUE(loaded->entryExtruder(i).EqualsMain(advanced->entryExtruder(i)));
        // The expected pattern comes from new dialogs filled with the saved records, so it does
        // not depend on how the list slices entries that have no dialogs.
        const auto expected = slicedByNewDialogs(saved.infillModels[i], saved.extruderModels[i]);
        // The pattern is dereferenced in the next line, so a null one has to stop the test here.
        ASSERT_NE(sliced.infills[size_t(i)], nullptr);
        EXPECT_EQ(infilltest::patternFields(sliced.infills[size_t(i)].get()), expected.first);
        EXPECT_EQ(sliced.extruders[size_t(i)]->tool, expected.second);
    }
    // This dialog is local to the test, so TearDown does not clear its flag.
    fresh->setModified(false);
    dialog->window->hide();
}

}  // namespace
