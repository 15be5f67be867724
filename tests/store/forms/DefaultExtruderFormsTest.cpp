// The default extruder of a detailed profile: saved from its dialog, loaded back into one.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDialog>
#include <QWidget>

#include "dialogs/ExtruderDialog.h"
#include "ui_extruderConfiguration.h"
#include "store/DAODefaultExtruder.h"
#include "store/DAOGCode.h"
#include "store/DAOLog.h"
#include "ui_gCodeSimpleEditor.h"
#include "tests/store/StoreFixtures.h"
#include "ui_slice.h"

using namespace storetest;

namespace {

// The input side of a save: the range's form and its two G-code editors. setupUi makes the widgets
// children of the pages, so the ui members hold only pointers that are valid as long as the pages
// live. Keeping both in one struct ties their lifetimes together.
struct RangeForm {
    QWidget page;
    QDialog editorPages[2];
    Ui_slice ui;
    Ui_gCodeSimpleEditor start, end;
    RangeForm()
    {
        ui.setupUi(&page);
        start.setupUi(&editorPages[0]);
        end.setupUi(&editorPages[1]);
        ui.PlaterTemperature->setText("60");
        ui.GCodeDebug->setCheckState(Qt::Checked);
        ui.GCodeXYPrecision->setText("4");
        start.textEditGCode->setPlainText("; start");
        end.textEditGCode->setPlainText("; end");
    }
};

// Name, order 5 and thickness 0.35 differ from what the save writes, which is DefaultExtruder, 0
// and 0.1. A test can therefore tell replaced fields from kept ones. Temperature and retraction
// distance are carried over as they are.
ExtruderModel editedModel(double temperature)
{
    ExtruderModel m;
    m.Name = "Edited";
    m.order = 5;
    m.layerThickness = 0.35;
    m.temperature = temperature;
    m.retraction.retractionDistance = 2.5;
    return m;
}

// The profile key ends up in the link row's FK_detailedprofile, and the load finds the extruder
// again by it. The digest may be null.
int save(QSqlDatabase* db, RangeForm& form, ExtruderDialog& dialog, qlonglong profile, QCryptographicHash* sha1)
{
    return DAODefaultExtruder::SaveProfile_DefaultExtruder(&form.ui, &form.start, &form.end, *db, 1, -1, profile,
                                                           &dialog, sha1);
}

} // namespace

// One save writes a gcodeconf row that holds the bed temperature and the scripts, a
// gcodeextruderconf row with the extruder, and a mapdefaultextruder row that ties profile 7 to the
// holder. The load starts from that link.
TEST(DefaultExtruderForms, RoundTripIntoTheDialogWithOrderZeroAndThicknessOneTenth)
{
    TestDatabase t("default-extruder");
    ASSERT_TRUE(t.ok);
    RangeForm form;
    ExtruderDialog dialog;
    dialog.setModel(editedModel(215));
    // Set on the widget after setModel, so the model cannot overwrite it. The partial check has to
    // arrive as 1 in the column and in the loaded model.
    dialog.form()->UseFirmwareRetraction->setCheckState(Qt::PartiallyChecked);
    QCryptographicHash onSave(QCryptographicHash::Sha1);
    DAOLog::Capture capture;
    ASSERT_EQ(save(t.db(), form, dialog, 7, &onSave), 0) << capture.text().toStdString();

    // SQLite writes a real number with its decimal point when joining text, so 60.0 also shows
    // that the temperature is stored as a real, while the precision 4 is an integer.
    EXPECT_EQ(scalar(t.db(), "SELECT Name || '|' || FK_timeeval || '|' || platerTemperature || '|' || debug || '|' || "
                             "XYPrecision || '|' || layerStart || '|' || layerEnd FROM gcodeconf")
                  .toString(),
              "DetailedConf|-1|60.0|1|4|; start|; end");
    EXPECT_EQ(scalar(t.db(), "SELECT Name || '|' || \"order\" || '|' || layerThickness || '|' || "
                             "useFirmwareRetraction || '|' || temperature FROM gcodeextruderconf")
                  .toString(),
              "DefaultExtruder|0|0.1|1|215.0");
    // The comparison in parentheses yields 1 when the link names the holder row just saved.
    EXPECT_EQ(scalar(t.db(), "SELECT FK_detailedprofile || '|' || (FK_gcodeconf = (SELECT PK FROM gcodeconf)) FROM "
                             "mapdefaultextruder")
                  .toString(),
              "7|1");

    ExtruderDialog loaded;
    QCryptographicHash onLoad(QCryptographicHash::Sha1);
    ASSERT_EQ(DAODefaultExtruder::LoadProfile_DefaultExtruder(*t.db(), 7, &loaded, &onLoad), 0);
    // The save must hash the order 0 and thickness 0.1 it writes, not the dialog's 5 and 0.35,
    // since the load can read back only the former.
    EXPECT_EQ(onLoad.result(), onSave.result());
    const ExtruderModel m = loaded.getModel();
    EXPECT_EQ(m.Name, "DefaultExtruder");
    EXPECT_EQ(m.order, 0);
    EXPECT_DOUBLE_EQ(m.layerThickness, 0.1);
    EXPECT_EQ(m.useFirmwareRetraction, 1);
    EXPECT_DOUBLE_EQ(m.temperature, 215);
    EXPECT_DOUBLE_EQ(m.retraction.retractionDistance, 2.5);
}

// A profile without a default extruder is no error: the load returns 0, the dialog keeps its 199
// degrees and the digest stays that of no data.
TEST(DefaultExtruderForms, ProfileWithoutLinkRowLeavesDialogAndChecksum)
{
    TestDatabase t("default-extruder-none");
    ASSERT_TRUE(t.ok);
    ExtruderDialog dialog;
    dialog.setModel(editedModel(199));
    QCryptographicHash onLoad(QCryptographicHash::Sha1);
    const QByteArray empty = QCryptographicHash(QCryptographicHash::Sha1).result();
    EXPECT_EQ(DAODefaultExtruder::LoadProfile_DefaultExtruder(*t.db(), 3, &dialog, &onLoad), 0);
    EXPECT_EQ(onLoad.result(), empty);
    EXPECT_EQ(dialog.getModel().Name, "Edited");
    EXPECT_DOUBLE_EQ(dialog.getModel().temperature, 199);
}

// Saving twice under profile 4 leaves two link rows. The load hashes the first holder, its
// extruder and then the second holder, and the dialog gets the first extruder's 215 rather than
// 230.
TEST(DefaultExtruderForms, TwoLinkRowsAreBothHashedButOnlyTheFirstGivesTheExtruder)
{
    TestDatabase t("default-extruder-two");
    ASSERT_TRUE(t.ok);
    RangeForm form;
    ExtruderDialog first, second;
    first.setModel(editedModel(215));
    second.setModel(editedModel(230));
    form.ui.PlaterTemperature->setText("55");
    QCryptographicHash expected(QCryptographicHash::Sha1);
    DAOLog::Capture quiet;
    ASSERT_EQ(save(t.db(), form, first, 4, &expected), 0);
    // the second holder row enters the checksum, its extruder does not
    form.ui.PlaterTemperature->setText("70");
    // This digest is not used, because it also covers the second extruder, which the load leaves
    // out.
    QCryptographicHash secondRows(QCryptographicHash::Sha1);
    ASSERT_EQ(save(t.db(), form, second, 4, &secondRows), 0);
    // Adds the second holder alone to the first save's digest. The form still says 70, as it did
    // when that row was saved, and the call has to come after the first save because a digest
    // depends on the order of its input.
    DAOGCode::Sha1_GCode(DAOGCode::DetailedConfRecord(&form.ui, &form.start, &form.end), &expected);

    ExtruderDialog loaded;
    QCryptographicHash onLoad(QCryptographicHash::Sha1);
    ASSERT_EQ(DAODefaultExtruder::LoadProfile_DefaultExtruder(*t.db(), 4, &loaded, &onLoad), 0);
    EXPECT_EQ(onLoad.result(), expected.result());
    EXPECT_DOUBLE_EQ(loaded.getModel().temperature, 215);
}

// An empty text means no bed temperature and is stored as NULL, whereas a text that is no number
// is stored as 0. The two must stay distinct.
TEST(DefaultExtruderForms, BedTemperatureTextDecidesWhetherTheHolderHasOne)
{
    struct Case {
        const char* text;
        const char* stored; // platerTemperature column, "null" for NULL
    };
    const Case cases[] = {{"", "null"}, {"warm", "0"}, {"65.5", "65.5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TestDatabase t("default-extruder-bed");
        ASSERT_TRUE(t.ok);
        RangeForm form;
        form.ui.PlaterTemperature->setText(c.text);
        ExtruderDialog dialog;
        DAOLog::Capture quiet;
        ASSERT_EQ(save(t.db(), form, dialog, 1, nullptr), 0);
        // ifnull turns NULL into a visible word, so it cannot be mistaken for an empty value.
        EXPECT_EQ(scalar(t.db(), "SELECT ifnull(platerTemperature, 'null') FROM gcodeconf").toString(), c.stored);
    }
}

TEST(DefaultExtruderForms, FailingLinkInsertReportsAndReturnsMinusOne)
{
    TestDatabase t("default-extruder-fail");
    ASSERT_TRUE(t.ok);
    // A temporary trigger belongs to the connection and does not change the file's own schema, yet
    // it fires for the real table. RAISE makes the insert fail and passes its text on as the
    // database error.
    ASSERT_TRUE(exec(t.db(), "CREATE TEMP TRIGGER nolink BEFORE INSERT ON mapdefaultextruder BEGIN "
                             "SELECT RAISE(ABORT, 'no link'); END"));
    RangeForm form;
    ExtruderDialog dialog;
    DAOLog::Capture capture;
    EXPECT_EQ(save(t.db(), form, dialog, 1, nullptr), -1);
    // The report is three lines in a row: heading, statement, database error. Searching for the
    // heading makes earlier log lines harmless, and value() returns an empty string past the end,
    // so a short log fails the checks instead of reading out of range.
    const QStringList lines = capture.text().split('\n');
    const int at = lines.indexOf("SaveProfile_DefaultExtruderError");
    ASSERT_GE(at, 0) << capture.text().toStdString();
    EXPECT_TRUE(lines.value(at + 1).startsWith("INSERT INTO mapdefaultextruder"));
    EXPECT_TRUE(lines.value(at + 2).contains("no link"));
}
