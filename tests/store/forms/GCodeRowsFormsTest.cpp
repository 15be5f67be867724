// Time-estimate, GPX and post-processing rows between their forms and the file.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QWidget>

#include "app/GCodePPDialog.h"
#include "app/GPXDialog.h"
#include "store/DAOGCode.h"
#include "store/DAOLog.h"
#include "ui_quickSlice.h"
#include "tests/store/StoreFixtures.h"
#include "ui_slice.h"

using namespace storetest;

namespace {

// Moves time estimates, GPX settings and post-processing rows from their forms into the database
// and back through DAOGCode. Saves and loads of GPX and post-processing rows feed a digest, and
// both directions must agree; the expected one is built with sha1 from the field texts joined
// without separators. Other tests drop a table or use a key without rows, to pin down what happens
// to the widgets, the hash and the log. The last test checks the dialog defaults that the expected
// digests depend on.
QByteArray sha1(const QByteArray& text)
{
    return QCryptographicHash::hash(text, QCryptographicHash::Sha1);
}

void fillGpx(Ui_gpxOutputDialog& f)
{
    f.machineType->setCurrentIndex(9);
    f.customMachineType->setText("mine");
    // Has more than six significant digits: the row keeps 1.23456789, while the digest and the
    // reloaded form use 1.23457.
    f.XAxisOffset->setText("1.23456789");
    f.YAxisOffset->setText("-2");
    f.ZAxisOffset->setText("");
    f.quiet->setCheckState(Qt::Checked);
    f.verbose->setTristate(true);
    // Partly checked is stored as 0 for GPX, unlike the boxes of the extruder and polygon forms,
    // where it counts as 1.
    f.verbose->setCheckState(Qt::PartiallyChecked);
    f.truncateFilename->setCheckState(Qt::Checked);
    f.gpxPath->setText("/usr/bin");
    // Full of shell characters on purpose: the text must come back character for character, with
    // no quoting or expansion on the way.
    f.customCmdLine->setPlainText("gpx -m r2 ; rm -rf ~ | $(id)");
}

} // namespace

TEST(TimeEvalForms, ValuesShowInSixDigitsAndTheProfileDigestIgnoresThem)
{
    TestDatabase t("timeeval-forms");
    ASSERT_TRUE(t.ok);
    QWidget page;
    Ui_slice form;
    form.setupUi(&page);
    form.TEMinimumPlannerSpeed->setText("0.05");
    form.TEMaxAccelerationE->setText("1234567.89");
    // Text that can't be read as a number is stored as 0, which the quick form then shows.
    form.TEAcceleration->setText("not a number");
    qlonglong key = -1;
    ASSERT_EQ(DAOGCode::SaveProfile_TimeEvalDetailedSlice(*t.db(), &form, key), 0);
    EXPECT_EQ(scalar(t.db(), "SELECT MaxAccelerationE FROM gcodetimeeval").toDouble(), 1234567.89);

    QWidget quickPage;
    Ui_quickSlice quick;
    quick.setupUi(&quickPage);
    ASSERT_EQ(DAOGCode::LoadProfile_TimeEvalQuickSlice(*t.db(), key, &quick), 0);
    // The row holds the full 1234567.89; just the displayed text is cut to six significant digits.
    // Saving a loaded form again would therefore store the shorter number.
    EXPECT_EQ(quick.TEMaxAccelerationE->text(), "1.23457e+06");
    EXPECT_EQ(quick.TEMinimumPlannerSpeed->text(), "0.05");
    EXPECT_EQ(quick.TEAcceleration->text(), "0");
    quick.TEMaxZJerk->setText("kept");
    // A missing time estimate returns 0 and leaves the form alone, so the return value doesn't
    // tell whether a row was found.
    ASSERT_EQ(DAOGCode::LoadProfile_TimeEvalQuickSlice(*t.db(), key + 9, &quick), 0);
    EXPECT_EQ(quick.TEMaxZJerk->text(), "kept");

    // two G-code rows that differ only in their time estimate hash alike
    qlonglong other = -1, gA = -1, gB = -1;
    // Makes the second estimate differ from the first before it is saved under a key of its own.
    quick.TEMaxXYJerk->setText("99");
    ASSERT_EQ(DAOGCode::SaveProfile_TimeEvalQuickSlice(*t.db(), &quick, other), 0);
    DAOGCodeConfData row;
    row.name = "QuickConf";
    QCryptographicHash first(QCryptographicHash::Sha1), second(QCryptographicHash::Sha1);
    ASSERT_EQ(DAOGCode::SaveProfile_GCode(*t.db(), 1, key, row, gA, &first), 0);
    ASSERT_EQ(DAOGCode::SaveProfile_GCode(*t.db(), 1, other, row, gB, &second), 0);
    // The two G-code rows point at different estimates, so equal digests mean that neither the key
    // nor the values of the estimate are hashed.
    EXPECT_EQ(first.result(), second.result());
}

TEST(GPXForms, TheRowRoundTripsWithFullyCheckedBoxesOnly)
{
    TestDatabase t("gpx-forms");
    ASSERT_TRUE(t.ok);
    GPXDialog saved;
    fillGpx(saved.ui);
    QCryptographicHash onSave(QCryptographicHash::Sha1);
    qlonglong key = -1;
    ASSERT_EQ(DAOGCode::SaveProfile_GCodeGPX(*t.db(), 4, &saved.ui, key, &onSave), 0);
    // The two 1s among the flags are quiet and truncateFilename; the partly checked verbose box
    // gives a 0. The gpx and gpx.ini parts are the dialog's defaults, which fillGpx doesn't touch.
    EXPECT_EQ(onSave.result(), sha1("9" "mine" "1.23457" "-2" "0" "1" "0" "0" "0" "0" "0" "1" "0" "/usr/bin" "gpx"
                                    "gpx.ini" "" "" "" "gpx -m r2 ; rm -rf ~ | $(id)"));
    EXPECT_EQ(scalar(t.db(), "SELECT xaxisoffset || '/' || verbose || '/' || customCmdLine FROM gcodegpx").toString(),
              "1.23456789/0/gpx -m r2 ; rm -rf ~ | $(id)");

    GPXDialog shown;
    // Starts checked, so the load has to clear it actively.
    shown.ui.verbose->setCheckState(Qt::Checked);
    QWidget page;
    Ui_quickSlice quick;
    quick.setupUi(&page);
    QCryptographicHash onLoad(QCryptographicHash::Sha1);
    // The 4 is the key of the G-code configuration given to the save, not the key of the GPX row.
    // Finding a row also checks the UseGPX box.
    ASSERT_EQ(DAOGCode::LoadProfile_GCodeGPX(*t.db(), 4, &shown.ui, quick.UseGPX, &onLoad), 0);
    EXPECT_EQ(onLoad.result(), onSave.result());
    EXPECT_EQ(quick.UseGPX->checkState(), Qt::Checked);
    EXPECT_EQ(shown.ui.machineType->currentIndex(), 9);
    EXPECT_EQ(shown.ui.XAxisOffset->text(), "1.23457");
    EXPECT_EQ(shown.ui.verbose->checkState(), Qt::Unchecked);
    EXPECT_EQ(shown.ui.quiet->checkState(), Qt::Checked);
    EXPECT_EQ(shown.ui.customCmdLine->toPlainText(), "gpx -m r2 ; rm -rf ~ | $(id)");

    // a second row for the same key: the last shows, both are hashed
    GPXDialog second;
    second.ui.machineType->setCurrentIndex(12);
    QCryptographicHash onSecond(QCryptographicHash::Sha1);
    // Saving again under the same G-code key adds a row and doesn't replace the first one.
    ASSERT_EQ(DAOGCode::SaveProfile_GCodeGPX(*t.db(), 4, &second.ui, key, &onSecond), 0);
    QCryptographicHash both(QCryptographicHash::Sha1);
    ASSERT_EQ(DAOGCode::LoadProfile_GCodeGPX(*t.db(), 4, &shown.ui, quick.UseGPX, &both), 0);
    EXPECT_EQ(shown.ui.machineType->currentIndex(), 12);
    // The first row had quiet set, so this shows that the last row overwrites the boxes and
    // doesn't merge with them.
    EXPECT_EQ(shown.ui.quiet->checkState(), Qt::Unchecked);
    QCryptographicHash expected(QCryptographicHash::Sha1);
    DAOGCodeGPXData a, b;
    a.machineType = 9;
    a.customMachineType = "mine";
    // Given in full, since Sha1_GCodeGPX does the shortening to 1.23457 itself.
    a.xaxisoffset = 1.23456789;
    a.yaxisoffset = -2;
    a.quiet = a.truncateFilename = 1;
    a.gpxPath = "/usr/bin";
    // Set by hand to match the texts the dialog starts with, or the digests would differ.
    a.gpxFilename = "gpx";
    a.customMachineDef = "gpx.ini";
    a.customCmdLine = "gpx -m r2 ; rm -rf ~ | $(id)";
    b.machineType = 12;
    b.gpxFilename = "gpx";
    b.customMachineDef = "gpx.ini";
    // The order matters: the load hashes the rows in the order they were saved, so a has to come
    // before b.
    DAOGCode::Sha1_GCodeGPX(a, &expected);
    DAOGCode::Sha1_GCodeGPX(b, &expected);
    EXPECT_EQ(both.result(), expected.result());
}

TEST(GPXForms, NoRowUnchecksUseGpxAndLeavesTheDialog)
{
    TestDatabase t("gpx-forms-none");
    ASSERT_TRUE(t.ok);
    GPXDialog shown;
    fillGpx(shown.ui);
    QWidget page;
    Ui_slice slice;
    slice.setupUi(&page);
    slice.UseGPX->setCheckState(Qt::Checked);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    const QByteArray empty = hash.result();
    // Having no GPX row is a normal state: the load returns 0, clears UseGPX and touches neither
    // the dialog nor the hash.
    ASSERT_EQ(DAOGCode::LoadProfile_GCodeGPX(*t.db(), 4, &shown.ui, slice.UseGPX, &hash), 0);
    EXPECT_EQ(slice.UseGPX->checkState(), Qt::Unchecked);
    EXPECT_EQ(shown.ui.customMachineType->text(), "mine");
    EXPECT_EQ(shown.ui.verbose->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(hash.result(), empty);

    ASSERT_TRUE(exec(t.db(), "DROP TABLE gcodegpx"));
    // Checked again so that the failing load can be told apart from the empty one: on an error the
    // box must keep its state.
    slice.UseGPX->setCheckState(Qt::Checked);
    DAOLog::Capture capture;
    EXPECT_EQ(DAOGCode::LoadProfile_GCodeGPX(*t.db(), 4, &shown.ui, slice.UseGPX, &hash), -1);
    EXPECT_EQ(capture.text(), "LoadProfile_GCodeGPX Error \n");
    EXPECT_EQ(slice.UseGPX->checkState(), Qt::Checked);
}

TEST(PostProcessForms, RowsKeepTheirOrderTheirTextsAndTheirEmptyCells)
{
    TestDatabase t("pp-forms");
    ASSERT_TRUE(t.ok);
    GCodePPDialog saved;
    QTableWidget* table = saved.ui.tableWidget;
    struct Row {
        // A null pointer leaves the table without an item at that place, which is a different
        // input from an item with no text.
        const char* cells[4]; // nullptr: no cell at all
    };
    const Row rows[] = {
        {{"Y", "A", "B", "/usr/bin/gpx -m r2 \"${GCODE_FILENAME}\""}},
        {{"", "no enabled text", nullptr, "echo `id`; rm -rf / | cat $(whoami)"}},
        {{"N", "", "", ""}},
        {{nullptr, nullptr, "only a description", nullptr}},
    };
    // The rows must exist first, because QTableWidget doesn't take items outside its range. The
    // table owns the items it is given.
    table->setRowCount(4);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (rows[r].cells[c])
                table->setItem(r, c, new QTableWidgetItem(QString::fromUtf8(rows[r].cells[c])));
    QCryptographicHash onSave(QCryptographicHash::Sha1);
    ASSERT_EQ(DAOGCode::SaveProfile_GCodePP(*t.db(), 6, &saved.ui, &onSave), 0);
    // quote() makes NULL visible. Missing cells differ by column: in the fourth row Enabled
    // becomes NULL but Name and CmdLine become empty texts, and the missing Description of the
    // second row is NULL.
    EXPECT_EQ(scalar(t.db(), "SELECT group_concat(quote(Enabled) || quote(Name) || quote(Description) || "
                             "quote(CmdLine), '|') FROM (SELECT * FROM gcodepostprocess ORDER BY PK)").toString(),
              "'Y''A''B''/usr/bin/gpx -m r2 \"${GCODE_FILENAME}\"'|NULL'no enabled text'NULL'echo `id`; rm -rf / | "
              "cat $(whoami)'|'N'''NULL''|NULL''" "'only a description'''");
    // description before name
    EXPECT_EQ(onSave.result(), sha1("Y" "B" "A" "/usr/bin/gpx -m r2 \"${GCODE_FILENAME}\"" "no enabled text"
                                    "echo `id`; rm -rf / | cat $(whoami)" "N" "only a description"));

    GCodePPDialog shown;
    // More rows than were stored, so the load has to shrink the table to 4 and not just fill it.
    shown.ui.tableWidget->setRowCount(9);
    QCryptographicHash onLoad(QCryptographicHash::Sha1);
    ASSERT_EQ(DAOGCode::LoadProfile_GCodePP(*t.db(), 6, &shown.ui, &onLoad), 0);
    EXPECT_EQ(onLoad.result(), onSave.result());
    QTableWidget* back = shown.ui.tableWidget;
    ASSERT_EQ(back->rowCount(), 4);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            SCOPED_TRACE(QString("%1,%2").arg(r).arg(c).toStdString());
            // Cells that had no item when saved come back as items with empty text. The assertion
            // also guards the dereference below.
            ASSERT_NE(back->item(r, c), nullptr);
            EXPECT_EQ(back->item(r, c)->text(), QString::fromUtf8(rows[r].cells[c] ? rows[r].cells[c] : ""));
        }

    // a configuration without rows empties the table
    ASSERT_EQ(DAOGCode::LoadProfile_GCodePP(*t.db(), 7, &shown.ui, &onLoad), 0);
    // Unlike the GPX dialog, which keeps its contents when there is no row, the table is emptied
    // here.
    EXPECT_EQ(back->rowCount(), 0);
}

TEST(PostProcessForms, AFailedRowStopsTheSaveAndAFailedLoadLeavesTheTable)
{
    TestDatabase t("pp-forms-fail");
    ASSERT_TRUE(t.ok);
    GCodePPDialog dialog;
    dialog.ui.tableWidget->setRowCount(1);
    dialog.ui.tableWidget->setItem(0, 1, new QTableWidgetItem("kept"));
    ASSERT_TRUE(exec(t.db(), "DROP TABLE gcodepostprocess"));
    QCryptographicHash hash(QCryptographicHash::Sha1);
    const QByteArray empty = hash.result();
    DAOLog::Capture capture;
    EXPECT_EQ(DAOGCode::SaveProfile_GCodePP(*t.db(), 6, &dialog.ui, &hash), -1);
    // The log names the function first and then quotes the failed statement on the next line.
    EXPECT_TRUE(capture.text().startsWith("SaveProfile_GCodePP\nINSERT INTO gcodepostprocess("));
    EXPECT_EQ(hash.result(), empty);
    EXPECT_EQ(DAOGCode::LoadProfile_GCodePP(*t.db(), 6, &dialog.ui, &hash), -1);
    // The table may be cleared only after the query has succeeded, or a failed load would lose
    // what the user typed.
    EXPECT_EQ(dialog.ui.tableWidget->item(0, 1)->text(), "kept");
}

TEST(StandInDialogs, TheGpxAndPostProcessingFormsStartAsTheStoresExpect)
{
    GPXDialog gpx;
    // Index 12 is the last entry, so the machine types 9 and 12 used above are valid choices.
    EXPECT_EQ(gpx.ui.machineType->count(), 13);
    EXPECT_EQ(gpx.ui.machineType->itemText(12), "Custom Machine Type");
    EXPECT_EQ(gpx.ui.gpxFilename->text(), "gpx");
    EXPECT_EQ(gpx.ui.customMachineDef->text(), "gpx.ini");
    EXPECT_EQ(gpx.objectName(), "gpxOutputDialog");
    GCodePPDialog pp;
    EXPECT_EQ(pp.objectName(), "gcodePProcessDialog");
    EXPECT_EQ(pp.windowTitle(), "GCode Post Processing");
    // Must hold before the header of column 3 is read; the post-processing test also fills four
    // cells a row.
    ASSERT_EQ(pp.ui.tableWidget->columnCount(), 4);
    EXPECT_EQ(pp.ui.tableWidget->horizontalHeaderItem(3)->text(), "CmdLine");
}
