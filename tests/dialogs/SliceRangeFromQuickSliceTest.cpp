// A quick configuration set written into one layer range of the detailed slicer's set.
#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeWidget>

#include "app/GCodePPDialog.h"
#include "app/GPXDialog.h"
#include "dialogs/AdvancedInfillDialog.h"
#include "dialogs/BrimDialog.h"
#include "dialogs/ExtruderDialog.h"
#include "dialogs/InfillDialog.h"
#include "dialogs/QuickSliceMeshEntry.h"
#include "dialogs/RaftDialog.h"
#include "dialogs/SkirtDialog.h"
#include "dialogs/SliceDialogWindowFixture.h"
#include "dialogs/SliceRangeFromQuickSlice.h"
#include "dialogs/TravelConfigurationDialog.h"
#include "store/DAOInset.h"
#include "store/DAOTConf.h"
#include "support/LogCapture.h"
#include "support/LogCapture.h"
#include "tests/store/InfillFixtures.h"
#include "ui_gCodeSimpleEditor.h"
#include "ui_quickSlice.h"
#include "ui_slice.h"

namespace slicerangetest {

using RangeSet = SliceMeshEntry;

// The value a widget shows; empty for widgets that hold none.
QString valueOf(QWidget* w)
{
    // The casts try one widget class after another and the first match returns; tables and trees
    // build up a longer text further down.
    if (auto* l = qobject_cast<QLineEdit*>(w))
        return l->text();
    if (auto* c = qobject_cast<QCheckBox*>(w))
        return QString::number(int(c->checkState()));
    if (auto* b = qobject_cast<QRadioButton*>(w))
        return QString::number(int(b->isChecked()));
    if (auto* x = qobject_cast<QComboBox*>(w))
        return QString::number(x->currentIndex());
    if (auto* t = qobject_cast<QTextEdit*>(w))
        return t->toPlainText();
    if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        return p->toPlainText();
    QString value;
    if (auto* table = qobject_cast<QTableWidget*>(w)) {
        // The size comes first, so tables with different shapes differ even when their cells are
        // empty. A cell without an item reads "-".
        value = QString("%1x%2").arg(table->rowCount()).arg(table->columnCount());
        for (int r = 0; r < table->rowCount(); ++r)
            for (int k = 0; k < table->columnCount(); ++k)
                value += "|" + (table->item(r, k) ? table->item(r, k)->text() : QString("-"));
    } else if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
        // The iterator visits a parent before its children. An expanded "Merge Paths" with a
        // collapsed "Inset" below it reads "|Merge Paths t1003 e1|Inset t1001 e0", so a lost type
        // or a collapsed branch changes the text.
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            value += QString("|%1 t%2 e%3").arg((*it)->text(0)).arg((*it)->type()).arg((*it)->isExpanded());
    }
    return value;
}

// Every value a widget tree shows, one line per named widget.
QStringList widgetValues(QWidget* root)
{
    // A named widget without a value still adds its line, such as "name=", so a widget that
    // disappears changes the list.
    QStringList out;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        const QString name = w->objectName();
        if (!name.isEmpty() && !name.startsWith("qt_"))
            out << name + "=" + valueOf(w);
    }
    return out;
}

// Only values go into the text. The model's links to its form and its table cell are left out,
// because addresses say nothing about what the model holds; the inset test checks them directly.
QString extruderText(const ExtruderModel& m)
{
    return QString("%1 %2 %3 %4 %5 %6 %7 %8 %9")
        .arg(m.writeSpeed)
        .arg(m.flow)
        .arg(m.temperature)
        .arg(m.nozzleSize)
        .arg(m.moveSpeed)
        .arg(m.tool)
        .arg(m.retraction.retractionSpeed)
        .arg(m.insetNumber)
        .arg(m.Name);
}

// The text shows a change in these seven values only. A test that depends on another field has to
// read that field itself.
QString infillText(const DAOInfillModel& m)
{
    return QString("k%1 o%2 r%3 l%4 h%5 g%6 t%7")
        .arg(m.base.kind)
        .arg(m.base.overlap)
        .arg(m.base.rotation)
        .arg(m.lineDistance)
        .arg(m.hexRadius)
        .arg(m.gridHorizontal.overlap)
        .arg(m.triangleClosing.overlap);
}

// What range r holds: its widgets, its dialogs' widgets and its records.
QStringList rangeDigest(SliceMeshEntry& e, size_t r)
{
    // Two calls with no change in between give equal lists, so a test takes one digest before a
    // conversion and one after it. The range must still have its windows, dialogs and forms, as
    // they are read without a check.
    QStringList out = widgetValues(e.rangeWindows[r]);
    // The dialogs have different classes; the explicit list of QWidget pointers gives the loop one
    // common type.
    for (QWidget* w : std::initializer_list<QWidget*>{e.skirtDialogs[r], e.brimDialogs[r], e.raftDialogs[r],
                                                     e.gpxDialogs[r], e.gcodePPDialogs[r], e.startGCodeWindows[r],
                                                     e.endGCodeWindows[r], e.startLayerGCodeWindows[r],
                                                     e.endLayerGCodeWindows[r]})
        out << widgetValues(w);
    const DAOInsetConfData& inset = e.insetConfs[r];
    QString insets = QString("%1 %2 %3 %4 %5 %6")
                         .arg(inset.count)
                         .arg(inset.cleanupMinimumArea)
                         .arg(inset.cleanupMinimumLength)
                         .arg(inset.debug)
                         .arg(inset.miterLimit)
                         .arg(inset.advancedInset);
    // The width rows follow in list order, so a row added twice or moved shows up.
    for (const DAOInsetEWConfData& w : inset.widths)
        insets += QString(" {%1 %2 %3}").arg(w.order).arg(w.extrusionWidth).arg(w.extrusionOverlap);
    out << insets;
    for (const ExtruderModel& m : e.insetsExtruders[r])
        out << "inset " + extruderText(m);
    // Travel configurations enter as a SHA-1 in hex, which spares this function from naming their
    // fields.
    for (auto& list : e.tConfs) {
        QCryptographicHash sha1(QCryptographicHash::Sha1);
        DAOTConf::Sha1_TConf(list[r], &sha1);
        out << sha1.result().toHex();
    }
    for (auto& list : e.infillModels)
        out << infillText(list[r]);
    for (auto& list : e.extruders)
        out << extruderText(list[r]);
    // The advanced models are represented by their number of infills alone.
    for (auto* list : {&e.advancedInfillModels, &e.advancedTopInfillModels, &e.advancedBottomInfillModels})
        out << QString("advanced %1").arg((*list)[r].infillModels.size());
    return out;
}

// The new button is checked first on purpose. In an exclusive group Qt refuses to uncheck the
// checked button, so clearing the old one first would do nothing; with separate buttons the second
// call is the one that clears it.
void setUnit(QRadioButton* mmPerMinute, QRadioButton* mmPerSecond, bool perMinute)
{
    (perMinute ? mmPerMinute : mmPerSecond)->setChecked(true);
    (perMinute ? mmPerSecond : mmPerMinute)->setChecked(false);
}

// Sets up a detailed slicer with three layer ranges and a quick configuration set with known
// inputs. A test changes some inputs, calls convert and reads the result from the range's form,
// dialogs and records.
class SliceRangeFromQuickSliceTest : public SliceDialogWindowFixture {
protected:
    void SetUp() override
    {
        // The base class creates the owner and the dialog, which the lines below already use.
        SliceDialogWindowFixture::SetUp();
        // The lists get their three slots before ranges are allocated in them. Afterwards the
        // tests use the ranges 0, 1 and 2, and index 3 counts as not allocated.
        dialog->resizeLayerRanges(&e(), 3);
        dialog->allocateLayerRanges(&e(), 1, 3);
        quick = std::make_unique<QuickSliceMeshEntry>(owner.get(), Qt::WindowFlags());
        // Starting point for each test: two insets, one speed for all features and both unit pairs
        // on mm/min, so a typed 50 arrives as 50. With the unit on mm/s it would arrive as 3000.
        q().ExtruderNozzleSize->setText("0.45");
        q().AllPrintSpeed->setText("50");
        q().LastInsetSpeed->setText("20");
        q().InsetSpeed->setText("40");
        q().InsetsCount->setText("2");
        q().UseAdvancedInsets->setChecked(false);
        q().DetailedPrintSpeeds->setChecked(false);
        q().FirstLayerDetailedPrintSpeeds->setChecked(false);
        setUnit(q().SpeedUnitmmmin, q().SpeedUnitmms, true);
        setUnit(q().FSpeedUnitmmmin, q().FSpeedUnitmms, true);
    }
    void TearDown() override
    {
        // The quick set was built with owner as its parent, so it has to go before the base class
        // destroys owner.
        quick.reset();
        SliceDialogWindowFixture::TearDown();
    }
    // The accessors return references to live objects and are usable only between SetUp and
    // TearDown.
    SliceMeshEntry& e() { return dialog->globalEntry; }
    Ui_quickSlice& q() { return *quick->ui; }
    Ui_slice& range(size_t r) { return *e().rangeForms[r]; }
    // The index goes through unchecked, so a test can also pass ranges that do not exist.
    void convert(int r, bool firstLayer = false)
    {
        SetSliceRangeFromQuickSliceEntry(quick.get(), &e(), r, firstLayer);
    }

    std::unique_ptr<QuickSliceMeshEntry> quick;
};

}  // namespace slicerangetest

using namespace slicerangetest;

// Converts the plain inset settings, without the advanced table, and checks that the form's table,
// the inset record and the extruder models agree row by row.
TEST_F(SliceRangeFromQuickSliceTest, StandardInsetsRowsRecordAndInterpolatedSpeeds)
{
    // The length of speeds is also the expected number of rows; an empty list stands for a count
    // that cannot be used.
    struct Case {
        const char* count;
        bool detailed;
        bool perMinute;
        std::vector<double> speeds;  // one per row
        const char* why;
    };
    // SetUp gives the last inset 20 and the first 40. Three rows are spaced evenly, (40 - 20) / 2
    // = 10 apart, so they read 20, 30 and 40, with row 0 being the last inset. In mm/s each is
    // multiplied by 60, giving 1200, 1800 and 2400. Without detailed speeds the general 50 mm/s
    // becomes 3000 in each row.
    const Case cases[] = {
        {"3", true, true, {20, 30, 40}, "detailed speeds from the last to the first inset"},
        {"3", true, false, {1200, 1800, 2400}, "the same shown in mm/s"},
        {"1", true, true, {40}, "a single row takes the first inset's speed"},
        {"3", false, false, {3000, 3000, 3000}, "one print speed of 50 mm/s"},
        {"2.5", true, true, {}, "a fraction is no count"},
        {"", true, true, {}, "nothing is no count"},
    };
    q().offsetMiterLimit->setText("2.5");
    q().InsetsCleanupMinimumArea->setText("12");
    q().InsetsCleanupMinimumLength->setText("7");
    // The cases share range 1, so the row count goes from three to one, back to three and down to
    // zero. Rows or models left over from the previous case would fail the size checks.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        q().InsetsCount->setText(c.count);
        q().DetailedPrintSpeeds->setChecked(c.detailed);
        setUnit(q().SpeedUnitmmmin, q().SpeedUnitmms, c.perMinute);
        convert(1);

        const int n = int(c.speeds.size());
        // The typed text reaches the form even when it is no valid count: "2.5" stays visible
        // while the table has no rows.
        EXPECT_EQ(range(1).InsetsCount->text(), c.count);
        QTableWidget* table = range(1).InsetsExtrusionWidths;
        // This has to stop the test, since the loop below reads items by row.
        ASSERT_EQ(table->rowCount(), n);
        const DAOInsetConfData& record = e().insetConfs[1];
        EXPECT_EQ(record.count, n);
        EXPECT_EQ(record.advancedInset, 0);
        EXPECT_DOUBLE_EQ(record.miterLimit, 2.5);
        EXPECT_EQ(record.cleanupMinimumArea, 12);
        EXPECT_EQ(record.cleanupMinimumLength, 7);
        EXPECT_TRUE(record.Name.isEmpty());
        ASSERT_EQ(record.widths.size(), n);
        ASSERT_EQ(e().insetsExtruders[1].size(), size_t(n));
        for (int k = 0; k < n; ++k) {
            SCOPED_TRACE(k);
            ASSERT_NE(table->item(k, 0), nullptr);
            // The width of a standard inset is the nozzle size. The overlap column gets no item,
            // while the record holds an overlap of 0 for the same row.
            EXPECT_EQ(table->item(k, 0)->text(), "0.45");
            EXPECT_EQ(table->item(k, 1), nullptr);
            EXPECT_EQ(record.widths[k].order, k);
            EXPECT_DOUBLE_EQ(record.widths[k].extrusionWidth, 0.45);
            EXPECT_DOUBLE_EQ(record.widths[k].extrusionOverlap, 0);
            const ExtruderModel& m = e().insetsExtruders[1][size_t(k)];
            EXPECT_DOUBLE_EQ(m.writeSpeed, c.speeds[size_t(k)]);
            EXPECT_DOUBLE_EQ(m.nozzleSize, 0.45);
            EXPECT_EQ(m.insetNumber, k);
            // Each model must point to the form and the width cell of its own range, not to those
            // of the quick form or of a row that was replaced.
            EXPECT_EQ(m.sliceForm, e().rangeForms[1]);
            EXPECT_EQ(m.widthCell, table->item(k, 0));
        }
    }
}

// Follows speeds, flow and temperatures into the range's extruder models, for an ordinary range
// and for a first layer, under different unit settings.
TEST_F(SliceRangeFromQuickSliceTest, FeatureSpeedsUnitsAndTheFirstLayer)
{
    // Nearly all inputs have a number of their own, so a value that ends up in the wrong feature
    // is recognised by its number.
    q().InfillSpeed->setText("41");
    q().TopSpeed->setText("42");
    q().BottomSpeed->setText("43");
    q().FirstLayerAllPrintSpeed->setText("10");
    q().FirstLayerInfillPrintSpeed->setText("11");
    q().FirstLayerTopPrintSpeed->setText("12");
    q().FirstLayerBottomPrintSpeed->setText("13");
    q().FirstLayerLastInsetPrintSpeed->setText("5");
    q().FirstLayerInsetPrintSpeed->setText("9");
    q().FilamentExtruderFlow->setText("100");
    q().FirstLayerExtruderFlow->setText("95");
    q().ExtruderTemperature->setText("205");
    q().FirstLayerExtruderTemperature->setText("222");
    q().PlaterTemperature->setText("60");
    q().FirstLayerPlaterTemperature->setText("70");
    // The fraction is cut off before the unit is applied: 25.7 becomes 25 in mm/min, and 25 * 60 =
    // 1500 in mm/s, not 1542.
    q().RetractionSpeed->setText("25.7");
    q().XYMoveSpeed->setText("100");
    // Each support and raft place has its own extruder dialog. The tools T0 to T8 and the
    // temperatures from 190 upwards mark which dialog a converted model came from.
    const std::vector<ExtruderDialog**> places = quick->placeExtruders();
    for (size_t p = 0; p < places.size(); ++p) {
        ExtruderModel m;
        m.temperature = 190 + double(p);
        m.flow = 80;
        m.writeSpeed = 1000;
        m.tool = QString("T%1").arg(p);
        (*places[p])->setModel(m);
    }
    // The main page and the first layer page each have their own switch for detailed speeds and
    // their own unit, so a case sets all four besides firstLayer.
    struct Case {
        bool firstLayer, detailed, firstDetailed, perMinute, firstPerMinute;
        double infill, top, bottom, skirtAndBrim;  // writeSpeed, mm/min
        std::vector<double> insets;
        double placeSpeed;  // the nine support and raft models
        const char* why;
    };
    // In the third case the main page is detailed but the first layer page is not, so all speeds
    // are the first layer's 10. In the fourth, the first layer page is detailed in mm/s: the
    // infill gets 11 * 60 = 660, the insets 5 * 60 = 300 and 9 * 60 = 540, while skirt, brim and
    // the nine places take the general 10 * 60 = 600.
    const Case cases[] = {
        {false, false, false, false, true, 3000, 3000, 3000, 3000, {3000, 3000}, 1000, "one speed, 50 mm/s"},
        {false, true, false, true, true, 41, 42, 43, 50, {20, 40}, 1000, "detailed, mm/min"},
        {true, true, false, true, true, 10, 10, 10, 10, {10, 10}, 10, "first layer, one speed"},
        {true, false, true, true, false, 660, 720, 780, 600, {300, 540}, 600, "first layer, detailed in mm/s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        q().DetailedPrintSpeeds->setChecked(c.detailed);
        q().FirstLayerDetailedPrintSpeeds->setChecked(c.firstDetailed);
        setUnit(q().SpeedUnitmmmin, q().SpeedUnitmms, c.perMinute);
        setUnit(q().FSpeedUnitmmmin, q().FSpeedUnitmms, c.firstPerMinute);
        convert(2, c.firstLayer);

        const auto& x = e().extruders;
        EXPECT_DOUBLE_EQ(x[RangeSet::InfillE][2].writeSpeed, c.infill);
        EXPECT_DOUBLE_EQ(x[RangeSet::TopE][2].writeSpeed, c.top);
        EXPECT_DOUBLE_EQ(x[RangeSet::BottomE][2].writeSpeed, c.bottom);
        EXPECT_DOUBLE_EQ(x[RangeSet::SkirtE][2].writeSpeed, c.skirtAndBrim);
        EXPECT_DOUBLE_EQ(x[RangeSet::BrimE][2].writeSpeed, c.skirtAndBrim);
        ASSERT_EQ(e().insetsExtruders[2].size(), c.insets.size());
        for (size_t k = 0; k < c.insets.size(); ++k)
            EXPECT_DOUBLE_EQ(e().insetsExtruders[2][k].writeSpeed, c.insets[k]) << "inset " << k;
        for (RangeSet::Extruder f : {RangeSet::InfillE, RangeSet::TopE, RangeSet::BottomE, RangeSet::SkirtE, RangeSet::BrimE}) {
            SCOPED_TRACE(int(f));
            EXPECT_DOUBLE_EQ(x[f][2].flow, c.firstLayer ? 95 : 100);
            EXPECT_DOUBLE_EQ(x[f][2].temperature, c.firstLayer ? 222 : 205);
            // Retraction and move speed follow the unit of the main page, even on a first layer:
            // the fourth case has mm/s on the first layer page only and still expects 25 and 100.
            EXPECT_EQ(x[f][2].retraction.retractionSpeed, c.perMinute ? 25 : 1500);
            EXPECT_DOUBLE_EQ(x[f][2].moveSpeed, c.perMinute ? 100 : 6000);
            // This value is the same in the four cases, whatever unit is selected.
            EXPECT_DOUBLE_EQ(x[f][2].overspeed, 4500);
        }
        // The order must be that of placeExtruders, because the position links source and target:
        // tool T4 is expected in SupportObjBottomE. Inserting a place on one side only shifts the
        // ones after it.
        const RangeSet::Extruder placeModels[9] = {RangeSet::SupportBedTopE, RangeSet::SupportBedBottomE, RangeSet::SupportBedE,
                                            RangeSet::SupportObjTopE, RangeSet::SupportObjBottomE, RangeSet::SupportObjE,
                                            RangeSet::RaftPerimeterE, RangeSet::RaftThinE,         RangeSet::RaftThickE};
        for (size_t p = 0; p < 9; ++p) {
            SCOPED_TRACE(p);
            const ExtruderModel& m = x[placeModels[p]][2];
            EXPECT_EQ(m.tool, QString("T%1").arg(p));
            // Outside a first layer a place keeps the 1000 from its own dialog, and the unit
            // buttons do not scale it; on a first layer the first layer's general speed replaces
            // it.
            EXPECT_DOUBLE_EQ(m.writeSpeed, c.placeSpeed);
            EXPECT_DOUBLE_EQ(m.flow, c.firstLayer ? 95 : 80);
            // a first layer prints every feature at the first layer's temperature
            EXPECT_DOUBLE_EQ(m.temperature, c.firstLayer ? 222 : 190 + double(p));
        }
        // and on the first layer's bed
        EXPECT_EQ(range(2).PlaterTemperature->text(), c.firstLayer ? "70" : "60");
    }
}

// Runs the infill selection through its kinds and checks the resulting model together with what
// the conversion logs.
TEST_F(SliceRangeFromQuickSliceTest, InfillKindsOverlapsAndAngles)
{
    // out and err are texts expected in the log; an empty err also demands that no warning about
    // an unknown kind appears.
    struct Case {
        int index;  // of InfillType; -1 without selection
        qlonglong kind;
        double rotation;
        const char* out;
        const char* err;
        const char* why;
    };
    // A rotation of -1 is not compared: those cases leave the loop body before that check. The
    // rotation given for grid and triangles is not compared either.
    const Case cases[] = {
        {1, 1, 45, "", "", "parallel lines at 45 degrees"},
        {2, 2, 0, "", "", "a grid: overlap on both line sets"},
        {3, 3, 0, "", "", "triangles: overlap on the three line sets"},
        {6, 6, 45, "", "", "zigzag at 45 degrees"},
        {8, 8, 45, "", "", "round zigzag at 45 degrees"},
        {0, 0, -1, "buildInfillFromQuickSlicer : no infill \n", "", "no infill"},
        {-1, 5, -1, "", "buildInfillFromQuickSlicerUnknown kind of infill\n", "no selection keeps the model"},
    };
    q().InfillDensity->setText("25");
    // The overlap loses its fraction: 22.7 is expected as 22, where rounding would give 23.
    q().InfillOverlap->setText("22.7");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The range starts each case with a model of kind 5, which no selection in the list
        // produces, so a model that was left alone can be told from one that was rebuilt.
        e().infillModels[RangeSet::InfillI][1] = storetest::infillOfKind(5);
        const DAOInfillModel before = e().infillModels[RangeSet::InfillI][1];
        q().InfillType->setCurrentIndex(c.index);
        std::string out, err;
        {
            // The inner block limits the capture to a single conversion; the texts are copied out
            // before the capture ends.
            LogCapture capture;
            convert(1);
            out = capture.text();
            // The complete text goes to out, but only entries of level Warning and above go to
            // err. This checks the severity of a message as well as its wording.
            for (const LogEntry& line : capture.entries()) // what a user sees on the console
                if (line.level >= LogLevel::Warning)
                    err += line.text + "\n";
        }
        // An empty text is found in any string, so this line only has effect in the case without
        // infill.
        EXPECT_NE(out.find(c.out), std::string::npos) << out;
        // The character test is true when the case expects an error, so the warning must be
        // present in exactly those cases.
        EXPECT_EQ(err.find("Unknown kind of infill") != std::string::npos, *c.err != 0) << err;
        if (*c.err)
            EXPECT_NE(err.find(c.err), std::string::npos) << err;
        // The selection is copied even when it is empty; only the model is left as it was.
        EXPECT_EQ(range(1).InfillInfillType->currentIndex(), c.index);
        const DAOInfillModel& m = e().infillModels[RangeSet::InfillI][1];
        EXPECT_EQ(m.base.kind, c.kind);
        // Without a selection the seeded model must survive, in its overlap and line values as
        // well as in its kind.
        if (c.index == -1) {
            EXPECT_EQ(infillText(m), infillText(before));
            continue;
        }
        if (c.index == 0)
            continue;
        // With kind 1, for instance, the base itself carries the overlap of 22 and the angle of
        // 45.
        if (c.kind != 2 && c.kind != 3) {  // those keep their values in their line sets
            EXPECT_DOUBLE_EQ(m.base.overlap, 22);
            EXPECT_DOUBLE_EQ(m.base.rotation, c.rotation);
        }
        if (c.kind == 2) {
            EXPECT_DOUBLE_EQ(m.gridHorizontal.overlap, 22);
            EXPECT_DOUBLE_EQ(m.gridVertical.overlap, 22);
        }
        if (c.kind == 3) {
            EXPECT_DOUBLE_EQ(m.triangleHorizontal.overlap, 22);
            EXPECT_DOUBLE_EQ(m.triangleVertical.overlap, 22);
            EXPECT_DOUBLE_EQ(m.triangleClosing.overlap, 22);
        }
    }
}

// Gives the quick form, its sub-dialogs and its models recognisable values, converts them into
// range 1 and checks where each arrived, along with what the range must keep.
TEST_F(SliceRangeFromQuickSliceTest, WidgetsSubDialogsAndModelsMoveToTheRange)
{
    // The two forms name some widgets differently, for example ZTopShellThickness and ZTopShell,
    // so each pair spells out both object names.
    struct Pair {
        const char* quickName;
        const char* rangeName;
    };
    const Pair pairs[] = {
        {"XYShellThickness", "InsetsXYShellThickness"}, {"InfillDensity", "InfillDensity"},
        {"InfillOverlap", "InfillInfillOverlap"}, {"VaseMode", "VaseMode"},
        {"MergeTopAndBottomSurfaces", "MergeTopAndBottomSurfaces"}, {"TopLayers", "TopLayers"},
        {"ZTopShellThickness", "ZTopShell"}, {"TopInfillType", "TopInfillType"}, {"TopInfillDensity", "TopDensity"},
        {"TopInfillOverlap", "TopInfillOverlap"}, {"BottomLayers", "BottomLayers"},
        {"ZBottomShellThickness", "ZBottomShell"}, {"BottomInfillType", "BottomInfillType"},
        {"BottomInfillDensity", "BottomDensity"}, {"BottomInfillOverlap", "BottomInfillOverlap"},
        {"FanSpeed", "FanSpeed"}, {"FanPercentage", "FanPercentage"}, {"Skirt", "Skirt"}, {"Brim", "Brim"},
        {"Raft", "Raft"}, {"RaftThinInfillType", "RaftThinInfillType"},
        {"RaftThinInfillDensity", "RaftThinInfillDensity"}, {"RaftThickInfillOverlap", "RaftThickInfillOverlap"},
        {"SupportGenerateSupports", "SupportGenerateSupports"}, {"overhangsAngle", "overhangsAngle"},
        {"SupportAirGapLayers", "SupportAirGapLayers"}, {"SupportBedTopInfillType", "SupportBedTopInfillType"},
        {"SupportBedConicBase", "SupportBedConicBase"}, {"coneOverhangsAngle", "coneOverhangsAngle"},
        {"SupportObjConeAngle", "SupportObjConeAngle"}, {"SupportObjInfillType", "SupportObjInfillType"},
        {"SupportOffsetInOutDistance", "SupportOffsetInOutDistance"}, {"SupportDebug", "SupportDebug"},
        {"CoolingMinimumPrintSpeed", "CoolingMinimumPrintSpeed"},
        {"CoolingBwdSliceSpeedSmoothing", "CoolingBwdSliceSpeedSmoothing"},
        {"CoolingBwdMaxSpeedRatio", "CoolingBwdMaxSpeedRatio"}, {"OriginY", "OriginY"},
        {"FirmwareDeRetraction", "FirmwareDeRetraction"}, {"gcodeDialect", "gcodeDialect"},
        {"AvoidBurningPrintSurface", "AvoidBurningPrintSurface"}, {"GCodeEPrecision", "GCodeEPrecision"},
        {"UseGPX", "UseGPX"}, {"sequentialPrintingClearance", "sequentialPrintingClearance"},
        {"polygonCleanDistance", "polygonCleanDistance"}, {"KeepOnlyPolygonShells", "KeepOnlyPolygonShells"},
    };
    // Numbers the pairs from 1. The number becomes part of the line edit texts, so two swapped
    // fields cannot pass as equal.
    int n = 0;
    for (const Pair& p : pairs) {
        QWidget* w = quick->formHost->findChild<QWidget*>(p.quickName);
        ASSERT_NE(w, nullptr) << p.quickName;
        ++n;
        // Check boxes are flipped, and combo boxes move on by one to three entries with
        // wrap-around: for n = 4 and index 0 of five entries, 0 + 1 + 1 gives index 2. A combo box
        // needs at least one entry, as its count is the divisor.
        if (auto* l = qobject_cast<QLineEdit*>(w))
            l->setText(QString("v%1").arg(n));
        else if (auto* b = qobject_cast<QCheckBox*>(w))
            b->setCheckState(b->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        else if (auto* x = qobject_cast<QComboBox*>(w))
            x->setCurrentIndex((x->currentIndex() + 1 + n % 3) % x->count());
    }
    // what the range keeps
    range(1).InsetsMergeThinWalls->setCheckState(Qt::PartiallyChecked);
    range(1).GCodeDebug->setCheckState(Qt::Checked);
    range(1).TEMaxFeedRateX->setText("kept");
    // Unlike the settings above, these two do not stay: they are checked here so that the
    // conversion has something to clear, and both are expected unchecked afterwards.
    range(1).InfillDebug->setCheckState(Qt::Checked);
    range(1).DebugPolygons->setCheckState(Qt::Checked);
    // sub-dialogs and their models
    quick->skirtDialog->ui.Distance->setText("skirt 9");
    quick->raftDialog->ui.Separation->setText("raft 8");
    quick->startGCodeEditor->textEditGCode->setPlainText("G28 ; start");
    quick->endLayerGCodeEditor->textEditGCode->setPlainText("; layer end");
    quick->gcodePPDialog->ui.tableWidget->setRowCount(2);
    // Only one cell in the second row is filled, which shows that row and column survive the copy
    // and that missing cells are coped with.
    quick->gcodePPDialog->ui.tableWidget->setItem(1, 3, new QTableWidgetItem("gzip ${GCODE_FILENAME}"));
    // Reading the model, changing one field and writing it back leaves the other travel settings
    // at the dialog's own values.
    DAOTConfData travel = quick->raftThinInfillsTConfDialog->getModel();
    travel.bucketSize = 77;
    quick->raftThinInfillsTConfDialog->setModel(travel);
    quick->supportObjTopInfillDialog->setModel(storetest::infillOfKind(7));
    quick->supportBedPillarsInfillDialog->setModel(storetest::infillOfKind(3));
    q().SchedulingTravel->clear();
    // The item type can only be given at construction. The range's tree must carry it over,
    // because a copy that takes the texts alone would lose the 1003.
    auto* merge = new QTreeWidgetItem(QStringList{"Merge Paths"}, 1003);
    q().SchedulingTravel->addTopLevelItem(merge);
    new QTreeWidgetItem(merge, QStringList{"Inset"}, 1001);
    setUnit(q().CoolUnitmmmin, q().CoolUnitmms, false);
    q().sequentialPrintingMode->setChecked(true);
    // an advanced infill dialog for the infill only
    range(1).UseAdvancedTopInfill->setCheckState(Qt::PartiallyChecked);
    // Only the infill gets an advanced dialog. The top box is checked below without one, so the
    // range's top model and its partially checked box have to stay.
    quick->advancedInfillDialog = new AdvancedInfillDialog(owner.get());
    AdvancedInfillModel advanced;
    advanced.infillModels.append(storetest::infillOfKind(1));
    advanced.infillModels.append(storetest::infillOfKind(2));
    quick->advancedInfillDialog->setModel(advanced);
    q().UseAdvancedInfill->setCheckState(Qt::Checked);
    q().UseAdvancedTopInfill->setCheckState(Qt::Checked);

    convert(1);
    // The count starts again and goes through the pairs in the same order. Both branches raise it,
    // so the numbers still match the texts set above even after check boxes and combo boxes.
    n = 0;
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.rangeName);
        QWidget* from = quick->formHost->findChild<QWidget*>(p.quickName);
        QWidget* to = e().rangeWindows[1]->findChild<QWidget*>(p.rangeName);
        ASSERT_NE(to, nullptr);
        EXPECT_EQ(valueOf(to), valueOf(from));
        // Comparing the two widgets would also pass if both had changed alike; the fixed text
        // proves that the value set above arrived.
        if (auto* l = qobject_cast<QLineEdit*>(to))
            EXPECT_EQ(l->text(), QString("v%1").arg(++n));
        else
            ++n;
    }
    EXPECT_EQ(range(1).InsetsMergeThinWalls->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(range(1).GCodeDebug->checkState(), Qt::Checked);
    EXPECT_EQ(range(1).TEMaxFeedRateX->text(), "kept");
    EXPECT_EQ(range(1).InfillDebug->checkState(), Qt::Unchecked);
    EXPECT_EQ(range(1).DebugPolygons->checkState(), Qt::Unchecked);
    EXPECT_EQ(e().skirtDialogs[1]->ui.Distance->text(), "skirt 9");
    EXPECT_EQ(e().raftDialogs[1]->ui.Separation->text(), "raft 8");
    EXPECT_EQ(e().startGCodeEditors[1]->textEditGCode->toPlainText(), "G28 ; start");
    EXPECT_EQ(e().endLayerGCodeEditors[1]->textEditGCode->toPlainText(), "; layer end");
    // This editor was not touched by the test, so it is compared with its source and not with a
    // fixed text.
    EXPECT_EQ(e().endGCodeEditors[1]->textEditGCode->toPlainText(),
              quick->endGCodeEditor->textEditGCode->toPlainText());
    QTableWidget* pp = e().gcodePPDialogs[1]->ui.tableWidget;
    ASSERT_EQ(pp->rowCount(), 2);
    ASSERT_NE(pp->item(1, 3), nullptr);
    EXPECT_EQ(pp->item(1, 3)->text(), "gzip ${GCODE_FILENAME}");
    EXPECT_EQ(e().tConfs[RangeSet::RaftThinInfillsT][1].bucketSize, 77);
    EXPECT_EQ(e().infillModels[RangeSet::SupportObjTopI][1].base.kind, 7);
    EXPECT_EQ(e().infillModels[RangeSet::SupportBedPillarsI][1].base.kind, 3);
    ASSERT_EQ(range(1).SchedulingTravel->topLevelItemCount(), 1);
    QTreeWidgetItem* top = range(1).SchedulingTravel->topLevelItem(0);
    EXPECT_EQ(top->type(), 1003);
    // The copied branch must be open; expansion belongs to the tree's view state and does not come
    // along with an item's texts.
    EXPECT_TRUE(top->isExpanded());
    ASSERT_EQ(top->childCount(), 1);
    EXPECT_EQ(top->child(0)->text(0), "Inset");
    // Both buttons are read, since a copy that sets only the checked one could leave the pair in
    // conflict.
    EXPECT_TRUE(range(1).CoolUnitmms->isChecked());
    EXPECT_FALSE(range(1).CoolUnitmmmin->isChecked());
    EXPECT_TRUE(range(1).sequentialPrintingMode->isChecked());
    EXPECT_EQ(e().advancedInfillModels[1].infillModels.size(), 2);
    EXPECT_EQ(range(1).UseAdvancedInfill->checkState(), Qt::Checked);
    // no top dialog: the range's top model and box stay
    EXPECT_EQ(e().advancedTopInfillModels[1].infillModels.size(), 0);
    EXPECT_EQ(range(1).UseAdvancedTopInfill->checkState(), Qt::PartiallyChecked);
}

// Checks that a conversion stays within its range, that repeating it adds nothing and that an
// absent source or destination leaves the set as it was.
TEST_F(SliceRangeFromQuickSliceTest, OnlyTheNamedRangeChangesAndTwiceIsOnce)
{
    // The neighbours get values that the quick form does not have, so a write to the wrong range
    // changes their digest.
    for (size_t r : {size_t(0), size_t(2)}) {
        range(r).FanSpeed->setText(QString("own %1").arg(r));
        range(r).InsetsCount->setText("5");
        e().extruders[RangeSet::InfillE][r].tool = QString("T%1").arg(r);
        e().infillModels[RangeSet::TopI][r] = storetest::infillOfKind(4);
    }
    const QStringList first = rangeDigest(e(), 0);
    const QStringList third = rangeDigest(e(), 2);
    q().InsetsCount->setText("3");
    q().FanSpeed->setText("77");
    q().FirstLayerFanSpeed->setText("12");
    q().gCodeTool->setText("T9");

    // The second run must reproduce the digest of the first. Rows, widths or extruder models that
    // were appended and not replaced would show here.
    convert(1, true);
    const QStringList once = rangeDigest(e(), 1);
    convert(1, true);
    EXPECT_EQ(rangeDigest(e(), 1), once);
    EXPECT_EQ(rangeDigest(e(), 0), first);
    EXPECT_EQ(rangeDigest(e(), 2), third);
    EXPECT_EQ(range(1).FanSpeed->text(), "12"); // a first layer's own fan
    EXPECT_EQ(e().extruders[RangeSet::InfillE][1].tool, "T9");

    // no index is range 0
    SetSliceRangeFromQuickSliceEntry(quick.get(), &e(), std::nullopt, false);
    // Converted as an ordinary range, it takes the general fan speed of 77 and not the first
    // layer's 12, and its own text "own 0" is replaced.
    EXPECT_EQ(range(0).FanSpeed->text(), "77");
    EXPECT_EQ(rangeDigest(e(), 2), third);
    // nothing without a source, its form or a destination
    SetSliceRangeFromQuickSliceEntry(nullptr, &e(), 2, false);
    SetSliceRangeFromQuickSliceEntry(quick.get(), nullptr, 2, false);
    // This entry is built in the Global mode and serves as the source that has no form to read
    // from.
    QuickSliceMeshEntry formless(owner.get(), Qt::WindowFlags(), QuickSliceMeshEntry::Build::Global);
    SetSliceRangeFromQuickSliceEntry(&formless, &e(), 2, false);
    EXPECT_EQ(rangeDigest(e(), 2), third);
}

// Covers ranges that are not allocated, and then advanced insets with fewer dialogs and cells than
// rows.
TEST_F(SliceRangeFromQuickSliceTest, MissingRangesDialogsAndCellsAreSafe)
{
    // a range that does not exist: one line, nothing changes
    std::vector<QStringList> before;
    for (size_t r = 0; r < 3; ++r)
        before.push_back(rangeDigest(e(), r));
    // The values are far past the end, the first index past the end and a negative index; the same
    // message is expected for all three.
    for (int r : {7, 3, -1}) {
        SCOPED_TRACE(r);
        LogCapture out;
        convert(r);
        // Comparing the whole text proves that this is the only output, with nothing logged before
        // or after it.
        EXPECT_EQ(out.text(), "SetSliceRangeFromQuickSliceEntry : range " + std::to_string(r) +
                                  " is not allocated. Ignored.\n");
    }
    // a slot whose objects went
    e().deleteRangeObjects(2);
    {
        LogCapture out;
        // The slot of range 2 is within the lists, but its objects are gone, so an index check
        // alone would not be enough to reject it.
        convert(2);
        EXPECT_NE(out.text().find("is not allocated"), std::string::npos);
    }
    // Range 2 is left out because a digest reads its windows, which were just deleted.
    for (size_t r = 0; r < 2; ++r)
        EXPECT_EQ(rangeDigest(e(), r), before[r]);

    // advanced insets: three rows, two dialogs, an empty cell
    q().UseAdvancedInsets->setChecked(true);
    QTableWidget* widths = q().InsetsExtrusionWidths;
    // The default contents are removed first, so a cell that is not filled below really has no
    // item.
    widths->clearContents();
    widths->setColumnCount(2);
    widths->setRowCount(3);
    // The null pointer leaves the overlap of the second row without an item. The last overlap is
    // small enough to show how numbers are written back as text.
    const char* const cells[3][2] = {{"0.5", "0.1"}, {"0.4", nullptr}, {"0.35", "0.0000012345678"}};
    for (int k = 0; k < 3; ++k)
        for (int c = 0; c < 2; ++c)
            if (cells[k][c] != nullptr)
                widths->setItem(k, c, new QTableWidgetItem(cells[k][c]));
    // The first two rows get a dialog each, with tool, speed and temperature of their own; the
    // third row has none and must fall back on the form.
    for (int k = 0; k < 2; ++k) {
        auto* own = new ExtruderDialog(owner.get());
        ExtruderModel m;
        m.tool = QString("I%1").arg(k);
        m.writeSpeed = 1111;
        m.temperature = 201;
        own->setModel(m);
        quick->insetExtruderDialogs.push_back(own);
    }
    q().gCodeTool->setText("form tool");
    // SetUp left the first layer on one general speed in mm/min, so this 12 must replace the 1111
    // from the dialogs as well as the form's speed.
    q().FirstLayerAllPrintSpeed->setText("12");
    convert(1, true);
    const DAOInsetConfData& record = e().insetConfs[1];
    EXPECT_EQ(record.advancedInset, 1);
    ASSERT_EQ(record.widths.size(), 3);
    // The missing cell counts as an overlap of 0 in the record, and the range's table shows it as
    // a written "0".
    EXPECT_DOUBLE_EQ(record.widths[1].extrusionOverlap, 0);
    EXPECT_DOUBLE_EQ(record.widths[2].extrusionWidth, 0.35);
    QTableWidget* table = range(1).InsetsExtrusionWidths;
    ASSERT_EQ(table->rowCount(), 3);
    ASSERT_EQ(table->columnCount(), 2);
    EXPECT_EQ(table->item(1, 1)->text(), "0");
    // The table text is made from the number and not copied: 0.0000012345678 is written with six
    // significant digits, which gives 1.23457e-06.
    EXPECT_EQ(table->item(2, 1)->text(), "1.23457e-06");
    EXPECT_EQ(table->item(0, 0)->text(), "0.5");
    const std::vector<ExtruderModel>& models = e().insetsExtruders[1];
    ASSERT_EQ(models.size(), 3u);
    EXPECT_EQ(models[0].tool, "I0");
    EXPECT_EQ(models[1].tool, "I1");
    EXPECT_DOUBLE_EQ(models[1].temperature, 201);  // a first layer keeps the row's own temperature
    EXPECT_EQ(models[2].tool, "form tool");       // no dialog: the form's extruder page
    // The fallback model also takes the nozzle size of the form, the 0.45 from SetUp, and not the
    // 0.35 width of its row.
    EXPECT_DOUBLE_EQ(models[2].nozzleSize, 0.45);
    // All three rows print at the first layer's speed, wherever their model came from, and each
    // keeps its row number and a link to the width cell of the range's own table.
    for (int k = 0; k < 3; ++k) {
        EXPECT_DOUBLE_EQ(models[size_t(k)].writeSpeed, 12) << k;
        EXPECT_EQ(models[size_t(k)].widthCell, table->item(k, 0));
        EXPECT_EQ(models[size_t(k)].insetNumber, k);
    }
}
