// Numbers read from widgets and from the GPX row: a typed or stored nan or inf is refused.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTest>
#include <QWidget>

#include <array>
#include <cmath>

#include "app/GPXDialog.h"
#include "store/DAOGCode.h"
#include "store/DAOLog.h"
#include "store/DAOTConf.h"
#include "support/GuiTestEnv.h"
#include "tests/store/StoreFixtures.h"
#include "ui_quickSlice.h"

using namespace storetest;

namespace {

// The widgets of one call, the boxes in declaration order of the record's flags.
struct TravelWidgets {
    // The page comes first because the initialisers below pass its address as parent. As the
    // parent it also deletes the boxes, edits and combo box, so the raw pointers need no cleanup
    // of their own.
    QWidget page;
    std::array<QCheckBox*, 26> boxes{};
    QLineEdit* offsetDistance = new QLineEdit(&page);
    QLineEdit* distance = new QLineEdit(&page);
    QLineEdit* offset = new QLineEdit(&page);
    QLineEdit* speed = new QLineEdit(&page);
    QComboBox* mode = new QComboBox(&page);
    TravelWidgets()
    {
        for (QCheckBox*& box : boxes) {
            box = new QCheckBox(&page);
            box->setTristate(true);
        }
        mode->addItems({"None", "Wipe", "Half wipe"});
    }
    // Hands the boxes over by index, mixed with the whole numbers 11 to 19. Each number is used
    // once, so two swapped arguments would show up as a wrong value in the record. The result is
    // that of SetTConfFromGUI: 0 when the record was read, -1 when a number was refused.
    int fill(DAOTConfData& r, bool speedInMmPerMin)
    {
        const auto b = [this](int i) { return boxes[size_t(i)]; };
        return DAOTConf::SetTConfFromGUI(r, "Insets", "typed", b(0), 11, b(1), b(2), 12, b(3), b(4), 13, b(5), 14, b(6),
                                         15, b(7), b(8), b(9), 16, b(10), b(11), b(12), 17, b(13), 18, 19, b(14),
                                         b(15), offsetDistance, b(16), b(17), b(18), b(19), distance, b(20), offset,
                                         b(21), speed, speedInMmPerMin, mode);
    }
};

TEST(WidgetNumbers, TravelRecordFromWidgets)
{
    TravelWidgets w;
    // every other box set, one only partly: a state other than unchecked counts as set
    for (size_t i = 0; i < w.boxes.size(); ++i)
        w.boxes[i]->setCheckState(i % 2 == 0 ? Qt::Checked : Qt::Unchecked);
    // Box 1 is odd, so the loop left it unchecked. Its flag can come out true only if the partial
    // state counts as set.
    w.boxes[1]->setCheckState(Qt::PartiallyChecked);
    w.offsetDistance->setText("0.4567");
    w.distance->setText("12.5");
    w.offset->setText("-0.25");
    w.speed->setText("20.01");
    w.mode->setCurrentIndex(2);
    DAOTConfData r;
    ASSERT_EQ(w.fill(r, false), 0);
    EXPECT_EQ(r.Name, "Insets");
    EXPECT_EQ(r.Description, "typed");
    EXPECT_TRUE(r.useLocalMoveMatrix);                // box 0
    EXPECT_TRUE(r.useChebyshevDistance);              // box 1, partly checked
    EXPECT_TRUE(r.useFollowDirection);                // box 2
    EXPECT_FALSE(r.minimizeRetraction);               // box 3
    EXPECT_TRUE(r.enableCutExtrusionBeforeMove);      // box 4
    EXPECT_TRUE(r.avoidCrossingPerimeters);           // box 14
    EXPECT_FALSE(r.additionalOffset);                 // box 15
    EXPECT_FALSE(r.hasHelicoidalOverrideSpeed);       // box 21
    EXPECT_TRUE(r.hasHelicoidalOffset);               // box 20
    const std::array<int, 9> whole = {r.bucketSize, r.followDirectionWeight, r.cutExtrusionBeforeMoveDistance,
                                      r.wipeBeforeRetractionDistance, r.wipeAfterRetractionDistance,
                                      r.maxNonRetractionMoveDistance, r.wipeBeforeDeRetractionDistance,
                                      r.gridGranularity, r.gridNeighbourLevels};
    EXPECT_EQ(whole, (std::array<int, 9>{11, 12, 13, 14, 15, 16, 17, 18, 19}));
    // Box 15 is unchecked, yet its distance is read all the same: 0.4567 * 1000 = 456.7, cut to
    // 456.
    EXPECT_EQ(r.additionalOffsetDistance, 456); // micrometres, towards zero
    // 12.5 and -0.25 have exact binary forms, so a plain comparison is enough here and on the next
    // line.
    EXPECT_EQ(r.helicoidalDistance, 12.5);
    EXPECT_EQ(r.helicoidalOffset, -0.25);
    EXPECT_EQ(r.helicoidalXYSpeed, 1200); // 20.01 mm/s: 1200.6 mm/min towards zero
    EXPECT_EQ(r.helicoidalMode, 2);
    // The same widgets are read again into the same record with only the unit flag changed. The
    // factor of 60 must now drop out, so 20.01 is just cut to 20.
    ASSERT_EQ(w.fill(r, true), 0);
    EXPECT_EQ(r.helicoidalXYSpeed, 20); // already mm/min
}

TEST(WidgetNumbers, TravelTextsThatAreNoFiniteNumber)
{
    struct Case {
        // 1e999 lies beyond the largest double, about 1.8e308, so it counts as infinite although
        // it is written with digits.
        const char* text;
        bool refused;  // nan and inf are; a text that is no number reads 0
        double value;  // helicoidalDistance read from it
    } cases[] = {{"nan", true, 0}, {"inf", true, 0}, {"-inf", true, 0}, {"1e999", true, 0},
                 {"abc", false, 0}, {"", false, 0}, {" 3.5 ", false, 3.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TravelWidgets w;
        // One text goes into three fields that are converted differently: kept as a double,
        // multiplied by 1000 and multiplied by 60. The offset field stays empty, which reads as 0
        // and is not refused.
        w.distance->setText(c.text);
        w.offsetDistance->setText(c.text);
        w.speed->setText(c.text);
        DAOTConfData r;
        DAOLog::Capture report;
        EXPECT_EQ(w.fill(r, false), c.refused ? -1 : 0);
        // A refused text must leave 0 in the record as well, so a caller that overlooks the -1
        // still finds no nan or inf there.
        EXPECT_EQ(r.helicoidalDistance, c.value);
        EXPECT_TRUE(std::isfinite(r.helicoidalDistance));
        // " 3.5 " gives 3500 here and 210 for the speed. The refused texts give 0 in both, because
        // nan or inf must not reach the conversion to int, which is undefined for them.
        EXPECT_EQ(r.additionalOffsetDistance, int(c.value * 1000));
        EXPECT_EQ(r.helicoidalXYSpeed, int(c.value * 60));
        EXPECT_EQ(report.text().contains("SetTConfFromGUI helicoidalDistance is not a finite number"), c.refused)
            << report.text().toStdString();
    }
}

TEST(WidgetNumbers, AStoredNanOrInfGpxOffsetFailsTheLoad)
{
    TestDatabase t("gpx-non-finite");
    ASSERT_TRUE(t.ok) << t.error.toStdString();
    // The last value, 4, is the key the load below asks for. All three offsets start finite, so
    // the row is good until one column is changed.
    ASSERT_TRUE(exec(t.db(), "INSERT INTO gcodegpx(machineType, xaxisoffset, yaxisoffset, zaxisoffset, FK_gcodeconf) "
                             "VALUES (3, 1, 2, 3, 4)"));
    for (const char* column : {"xaxisoffset", "yaxisoffset", "zaxisoffset"})
        for (const char* value : {"'nan'", "'inf'", "'-inf'", "1e999"}) {
            // The quoted values are stored as text, while 1e999 is a bare literal that SQLite
            // itself turns into infinity. The load has to refuse both kinds.
            SCOPED_TRACE(std::string(column) + " " + value);
            ASSERT_TRUE(exec(t.db(), QString("UPDATE gcodegpx SET %1 = %2").arg(column, value)));
            GPXDialog shown;
            shown.ui.XAxisOffset->setText("kept");
            QWidget page;
            Ui_quickSlice quick;
            quick.setupUi(&page);
            QCryptographicHash hash(QCryptographicHash::Sha1);
            // The digest of a hash that was fed nothing. A result equal to it shows that no value
            // was added before the refusal.
            const QByteArray empty = QCryptographicHash(QCryptographicHash::Sha1).result();
            DAOLog::Capture report;
            EXPECT_EQ(DAOGCode::LoadProfile_GCodeGPX(*t.db(), 4, &shown.ui, quick.UseGPX, &hash), -1);
            EXPECT_TRUE(report.text().contains("not finite")) << report.text().toStdString();
            // nothing of the row reached the form or the checksum
            EXPECT_EQ(quick.UseGPX->checkState(), Qt::Unchecked);
            EXPECT_EQ(shown.ui.XAxisOffset->text(), "kept");
            EXPECT_EQ(hash.result(), empty);
            // Makes the column finite again. Otherwise the rounds for the next column would also
            // fail on this one and prove nothing about their own.
            ASSERT_TRUE(exec(t.db(), QString("UPDATE gcodegpx SET %1 = 1").arg(column)));
        }
}

TEST(WidgetNumbers, ATypedNanOrInfGpxOffsetIsNotSaved)
{
    ensureGuiApp();
    TestDatabase t("gpx-typed-non-finite");
    ASSERT_TRUE(t.ok) << t.error.toStdString();
    struct Case {
        const char* text;
        bool refused;  // a text that is no number is stored as 0, as before
    } cases[] = {{"nan", true}, {"inf", true}, {"-inf", true}, {"1e999", true}, {"abc", false}, {"-2.5", false}};
    for (const char* field : {"XAxisOffset", "YAxisOffset", "ZAxisOffset"})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(field) + " " + c.text);
            GPXDialog dialog;
            // The window has to be active for the focus changes and key clicks below to reach the
            // field as they would from a user.
            ASSERT_TRUE(showActive(&dialog));
            auto* edit = dialog.findChild<QLineEdit*>(field);
            ASSERT_NE(edit, nullptr);
            edit->setFocus();
            // With everything selected, the typed keys replace what the field holds instead of
            // being added to it.
            edit->selectAll();
            QTest::keyClicks(edit, c.text);
            // Makes sure the field took every character. If it had dropped some, the save would be
            // tested with a different text.
            ASSERT_EQ(edit->text(), c.text);
            // Moves the focus away from the edit, so that finding it there after a refused save
            // can only be the work of the save.
            dialog.ui.gpxFilename->setFocus();
            const QByteArray empty = QCryptographicHash(QCryptographicHash::Sha1).result();
            QCryptographicHash hash(QCryptographicHash::Sha1);
            qlonglong key = -1;
            DAOLog::Capture report;
            EXPECT_EQ(DAOGCode::SaveProfile_GCodeGPX(*t.db(), 7, &dialog.ui, key, &hash), c.refused ? -1 : 0);
            QSqlQuery rows(*t.db());
            ASSERT_TRUE(rows.exec("SELECT COUNT(*) FROM gcodegpx WHERE FK_gcodeconf = 7") && rows.next());
            // A refused save must not leave a row behind, not even a partial one. An accepted one
            // leaves exactly one, also for "abc".
            EXPECT_EQ(rows.value(0).toInt(), c.refused ? 0 : 1);
            if (c.refused) {
                EXPECT_EQ(hash.result(), empty);
                EXPECT_TRUE(report.text().contains(
                    "SaveProfile_GCodeGPX A number is expected, please correct  highlighted fields."))
                    << report.text().toStdString();
                // marked as the field checks mark a field
                EXPECT_EQ(dialog.focusWidget(), edit);
                EXPECT_EQ(edit->selectedText(), edit->text());
            }
            // Empties the table so that the count of 0 or 1 in the next round belongs to that
            // round alone.
            ASSERT_TRUE(exec(t.db(), "DELETE FROM gcodegpx"));
        }
}

} // namespace
