// The statistics window filled as the slicing run fills it, with real widgets.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>

#include <qwt_column_symbol.h>
#include <qwt_legend.h>
#include <qwt_plot.h>
#include <qwt_text.h>

#include "app/ExtrusionChartItem.h"
#include "app/StatDialog.h"
#include "integration/QuickJobLauncher.h"
#include "integration/SliceChecks.h"
#include "slicing/SliceLayer.h"
#include "slicing/Slicer.h"
#include "slicing/gcode/GCodeExtruder.h"
#include "slicing/gcode/JobStatistics.h"
#include "support/GuiTestEnv.h"
#include "support/LogCapture.h"

namespace {

// A missing item is turned into a marker text, so a test can tell it from an item whose text is
// empty.
QString cell(const QTableWidget* table, int row, int column)
{
    const QTableWidgetItem* item = table->item(row, column);
    return item ? item->text() : QString("<none>");
}

GCodeExtruder* extruderWith(double base)
{
    auto* e = new GCodeExtruder();
    e->writeXYDistance = base;
    e->moveXYDistance = base + 1;
    e->moveZDistance = base + 2;
    e->extrusionDistance = base + 3;
    e->retraction.totalRetraction = base + 4;
    e->avoidCrossingPerimetersXYDistance = base + 5;
    return e;
}

// The charts' items, one per plot, in the order extrusion, print, retraction, travel,
// avoid crossing.
std::vector<const ExtrusionChartItem*> chartItems(const StatDialog& d)
{
    std::vector<const ExtrusionChartItem*> items;
    for (const QwtPlot* plot : {d.extrusionPlot, d.printMovesPlot, d.retractionPlot,
                                d.travelMovesPlot, d.avoidCrossingPerimetersPlot}) {
        const QwtPlotItemList list = plot->itemList();
        // A function that returns a value cannot use the ASSERT macros, so a wrong count is only
        // recorded here. A plot without items, or with another type first, adds null, which keeps
        // the result at five entries that can be indexed by plot.
        EXPECT_EQ(list.size(), 1);
        items.push_back(list.empty() ? nullptr : dynamic_cast<const ExtrusionChartItem*>(list[0]));
    }
    return items;
}

// specialSymbol hands over a symbol that the caller must delete, hence the unique_ptr; the bar's
// colour is read from the Window role of its palette.
QColor barColour(const ExtrusionChartItem& item, int index)
{
    std::unique_ptr<QwtColumnSymbol> symbol(item.specialSymbol(index, QPointF()));
    return symbol->palette().color(QPalette::Window);
}

// Members are built in the order declared and destroyed in reverse: a widget needs the application
// first, and the dialog goes before the job that its result may point to.
class StatDialogTest : public testing::Test {
protected:
    // The comma expression runs ensureGuiApp and stores true, so the call takes part in member
    // initialisation; in SetUp it would come after the dialog was built.
    bool app_ = (ensureGuiApp(), true); // before the window
    Slicer job; // no slices unless a case adds them
    StatDialog dialog;
};

TEST_F(StatDialogTest, JobRowsWithEmptyTotals)
{
    JobStatisticsTotals totals;
    captureLog();
    GCodeStatsGUI(job, dialog, totals);
    EXPECT_EQ(capturedLog(), "");
    const char* const infill[] = {"Total Infill XY Distance", "Total Infill Move XY Distance",
                                  "Total Infill Z Distance", "Total Infill Extrusion",
                                  "Total Infill Retraction",
                                  "Total Infill XY Avoid Crossing Perimeters Distance "};
    ASSERT_EQ(dialog.tableProject->rowCount(), 6);
    for (int r = 0; r < 6; ++r) {
        EXPECT_EQ(cell(dialog.tableProject, r, 0), infill[r]);
        EXPECT_EQ(cell(dialog.tableProject, r, 1), "mm");
        EXPECT_EQ(cell(dialog.tableProject, r, 2), "0");
    }
    const char* const core[] = {"Total XY Distance", "Total XY Move Distance", "Total Z Distance",
                                "Total Extrusion", "Total Retraction",
                                "Total XY Avoid Crossing Perimeters Distance",
                                "Total Time Evaluation", "Total Time Evaluation (Marlin)",
                                "Total Volume", "Total Weight", "Total Cost"};
    const char* const units[] = {"mm", "mm", "mm", "mm", "mm", "mm", "Days/Hours/Minutes/Seconds",
                                 "Days/Hours/Minutes/Seconds", "mm3", "gr", "Money"};
    ASSERT_EQ(dialog.tableCore->rowCount(), 11);
    for (int r = 0; r < 11; ++r) {
        EXPECT_EQ(cell(dialog.tableCore, r, 0), core[r]) << r;
        EXPECT_EQ(cell(dialog.tableCore, r, 1), units[r]) << r;
    }
    // Compared with the estimator's own text for the same statistics, so the format of the time is
    // not fixed here.
    EXPECT_EQ(cell(dialog.tableCore, 6, 2),
              QString::fromStdString(NaiveTimeEstimator::totalTimeString(job.statistics)));

    // a second run's rows go below the first's
    job.statistics.writeVolume = 1234567.0;
    job.statistics.writeWeight = 0.5;
    // Nothing empties the tables between the calls, so the new core rows start at 11. A caller
    // that wants one run only clears the window first, as runCube does with clearStatistics.
    GCodeStatsGUI(job, dialog, totals);
    EXPECT_EQ(dialog.tableProject->rowCount(), 12);
    ASSERT_EQ(dialog.tableCore->rowCount(), 22);
    EXPECT_EQ(cell(dialog.tableCore, 11, 0), "Total XY Distance");
    // Row 8 is the first run's volume and keeps its 0; the second run's volume is in row 11 + 8 =
    // 19 and its weight in row 11 + 9 = 20. Six significant digits turn 1234567 into 1.23457e+06.
    EXPECT_EQ(cell(dialog.tableCore, 8, 2), "0");
    EXPECT_EQ(cell(dialog.tableCore, 19, 2), "1.23457e+06");
    EXPECT_EQ(cell(dialog.tableCore, 20, 2), "0.5");
}

// Mixes features and perimeter lists with and without records. A null record still takes up six
// rows, and the two nulls together bring a single warning.
TEST_F(StatDialogTest, FeatureAndPerimeterRows)
{
    JobStatisticsTotals totals;
    totals.infill["Infills"] = extruderWith(0.5);
    totals.infill["Top"] = nullptr; // no record: its rows stay empty at the end
    totals.perimeter["Insets"] = {extruderWith(1234567.0), extruderWith(10), extruderWith(20)};
    totals.perimeter["Skirt Insets"] = {nullptr};
    LogCapture capture;
    GCodeStatsGUI(job, dialog, totals);
    EXPECT_EQ(capture.text(), "GCodeStatsGUI NULL Pointer for current \n");
    EXPECT_EQ(capture.count(LogLevel::Warning), 1u);
    QTableWidget* t = dialog.tableProject;
    // 12 feature rows (6 used), 6 infill totals, 24 perimeter rows (18 used)
    ASSERT_EQ(t->rowCount(), 42);
    EXPECT_EQ(cell(t, 0, 0), "Total XY Distance:Infills");
    EXPECT_EQ(cell(t, 0, 2), "0.5");
    EXPECT_EQ(cell(t, 5, 0), "Total XY Avoid Crossing Perimeters Distance:Infills");
    EXPECT_EQ(cell(t, 5, 2), "5.5");
    // These rows exist but hold no items at all, so the item pointer is tested and not the text.
    for (int r = 6; r < 12; ++r)
        EXPECT_EQ(t->item(r, 0), nullptr) << r;
    // The two features take rows 0 to 11, so the sums start at row 12; only Infills has a record,
    // hence its own 0.5 comes back.
    EXPECT_EQ(cell(t, 12, 2), "0.5"); // infill sums
    const char* const suffix[] = {" 0", " 1", " 2"};
    // The perimeter blocks follow the six sums: the Insets records start at rows 18, 24 and 30,
    // and each label ends in the record's index in its list.
    for (int i = 0; i < 3; ++i) {
        const int first = 18 + 6 * i;
        EXPECT_EQ(cell(t, first, 0), QString("Total XY Distance:Insets") + suffix[i]);
        EXPECT_EQ(cell(t, first + 5, 0),
                  QString("Total XY  Avoid Crossing Perimeters Distance Distance:Insets") +
                      suffix[i]);
    }
    EXPECT_EQ(cell(t, 18, 2), "1.23457e+06");
    for (int r = 36; r < 42; ++r)
        EXPECT_EQ(t->item(r, 0), nullptr) << r;
    // job rows: infill plus perimeter sums
    EXPECT_EQ(cell(dialog.tableCore, 0, 2), QString::number(0.5 + 1234567.0 + 30, 'g', 6));
    // Retraction is base + 4 per record: 4.5 + 1234571 + 14 + 24 = 1234613.5, shown as
    // 1.23461e+06.
    EXPECT_EQ(cell(dialog.tableCore, 4, 2), QString::number(4.5 + 1234571.0 + 14 + 24, 'g', 6));
}

// Fills the same five plots three times, with no bars, then fourteen, then one: a fill replaces
// the bars, while the job rows of GCodeStatsGUI pile up.
TEST_F(StatDialogTest, ChartsFollowTheTotals)
{
    JobStatisticsTotals empty;
    fillExtrusionCharts(job, dialog, empty);
    const char* const axes[] = {"Extrusion (mm)", "Print Distance (mm)", "Retraction (mm)",
                                "Move Distance (mm)", "Move Distance (mm)"};
    const char* const titles[] = {"Extrusion Length", "Print Moves", "Retraction Length",
                                  "Travel Moves", "Travel Avoid Crossing Perimeters Moves"};
    // Same order as in chartItems, so index p means one chart in items, plots, axes and titles
    // alike.
    const QwtPlot* plots[] = {dialog.extrusionPlot, dialog.printMovesPlot, dialog.retractionPlot,
                              dialog.travelMovesPlot, dialog.avoidCrossingPerimetersPlot};
    std::vector<const ExtrusionChartItem*> items = chartItems(dialog);
    for (int p = 0; p < 5; ++p) {
        ASSERT_NE(items[p], nullptr);
        EXPECT_EQ(items[p]->dataSize(), 0u);
        EXPECT_EQ(items[p]->title().text(), titles[p]);
        EXPECT_EQ(plots[p]->axisTitle(QwtPlot::yLeft).text(), axes[p]);
        EXPECT_NE(dynamic_cast<const QwtLegend*>(plots[p]->legend()), nullptr);
    }

    // eleven infill features, then a perimeter list of three
    JobStatisticsTotals totals;
    // Two-digit names from F10 to F20 sort by name as they do by number, so bar k is the feature
    // with base 100 * k; F2 would sort after F10.
    for (int k = 0; k < 11; ++k)
        totals.infill["F" + std::to_string(10 + k)] = extruderWith(100.0 * k);
    totals.perimeter["Insets"] = {extruderWith(1), extruderWith(2), extruderWith(3)};
    fillExtrusionCharts(job, dialog, totals);
    items = chartItems(dialog);
    for (const ExtrusionChartItem* item : items)
        ASSERT_EQ(item->dataSize(), 14u);
    // Bar 10 is expected in bar 0's colour: the colours start over after ten features.
    EXPECT_EQ(barColour(*items[0], 0), QColor("red"));
    EXPECT_EQ(barColour(*items[0], 10), QColor("red")); // the eleventh feature
    EXPECT_EQ(barColour(*items[0], 7), QColor(Qt::darkYellow));
    // The perimeter bars follow the eleven features, so bar 11 is titled Insets 0 and bar 13
    // Insets 2.
    for (int i = 11; i < 14; ++i) {
        EXPECT_EQ(barColour(*items[2], i), QColor("green")); // one colour for the list
        EXPECT_EQ(items[3]->barTitle(i).text(), QString("Insets %1").arg(i - 11));
    }
    // outside the lists: white, no text
    EXPECT_EQ(barColour(*items[0], 14), QColor(Qt::white));
    EXPECT_EQ(items[0]->barTitle(14).text(), "");
    EXPECT_EQ(items[0]->barTitle(-1).text(), "");

    // bar i of every chart is one feature: extrusion, print, retraction, travel, avoid
    const double offsets[5] = {3, 0, 4, 1, 5};
    for (int p = 0; p < 5; ++p)
        for (int i = 0; i < 14; ++i) {
            // Bars 11 to 13 have the bases 1 to 3. Bar 12 in the retraction chart is thus 2 + 4 =
            // 6, and bar 4 in the extrusion chart 400 + 3 = 403.
            const double base = i < 11 ? 100.0 * i : double(i - 10);
            EXPECT_DOUBLE_EQ(items[p]->sample(size_t(i)).y(), base + offsets[p]) << p << " " << i;
            EXPECT_EQ(items[p]->barTitle(i).text(), items[0]->barTitle(i).text());
            EXPECT_EQ(barColour(*items[p], i), barColour(*items[0], i));
        }

    // filling again leaves only the new bars
    JobStatisticsTotals one;
    one.infill["Z Move"] = extruderWith(7);
    fillExtrusionCharts(job, dialog, one);
    // The items are fetched again after each fill, so no pointer from an earlier fill is used;
    // chartItems also checks that each plot still has exactly one item.
    items = chartItems(dialog);
    ASSERT_EQ(items[0]->dataSize(), 1u);
    EXPECT_EQ(items[0]->barTitle(0).text(), "Z Move");
    EXPECT_DOUBLE_EQ(items[0]->sample(0).y(), 10.0);
}

TEST_F(StatDialogTest, SliceListAndDetail)
{
    fillSliceStatsTable(job, dialog); // no slices
    EXPECT_EQ(dialog.tableSlices->rowCount(), 0);
    EXPECT_TRUE(job.sliceStatEntries.empty());

    job.slices.resize(2);
    // Owns the extruders; the slice's maps get plain pointers, so the records must live through
    // all the clicks below.
    std::vector<std::unique_ptr<GCodeExtruder>> records;
    for (int k = 0; k < 3; ++k) {
        SliceLayer* slice = job.makeSlice();
        // Each slice gets its own time, so a detail filled from the wrong slice would show:
        // 0.1234567, 0.2469134 and 0.3703701.
        slice->GCodes.naiveTimeEstimator.writeTime = 0.1234567 * (k + 1);
        if (k == 1) {
            records.emplace_back(extruderWith(1));
            records.emplace_back(extruderWith(2));
            records.emplace_back(extruderWith(3));
            slice->GCodes.infillExtruders["Infills"] = records[0].get();
            // Null records are left out of the detail but keep their place in a list: the third
            // Insets record is labelled Insets 2, not Insets 1.
            slice->GCodes.infillExtruders["Top"] = nullptr;
            slice->GCodes.perimeterExtruders["Insets"] = {records[1].get(), nullptr,
                                                          records[2].get()};
        }
        // Slices 0 and 1 go into the first table and slice 2 into the second, yet the list numbers
        // them straight through.
        job.slices[k == 2 ? 1 : 0].push_back(slice);
    }
    dialog.fillStatistics(job, JobStatisticsTotals());
    // A click looks up its slice through result, and without one the detail stays as it is. The
    // job is a member of the fixture, so the deleter does nothing.
    dialog.result = std::shared_ptr<CommonSlicer>(&job, [](CommonSlicer*) {}); // not owned here
    ASSERT_EQ(dialog.tableSlices->rowCount(), 3);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(cell(dialog.tableSlices, k, 0), QString("Slice %1").arg(k));

    struct Click {
        int row;
        std::vector<QString> labels; // every row of the detail, in order
    };
    const std::vector<QString> timeRows = {"Total Time", "Write Time", "Move Time", "Write Volume"};
    // Three groups of six rows and the four time rows make 22 rows for slice 1.
    std::vector<QString> withGroups;
    for (const char* name : {"Infills", "Insets 0", "Insets 2"})
        for (const char* label : {"Total XY Distance:", "Total XY Move Distance:",
                                  "Total Z Distance:", "Total Extrusion:", "Total Retraction:",
                                  "Total XY Avoid Crossing Perimeters Distance:"})
            withGroups.push_back(QString(label) + name);
    withGroups.insert(withGroups.end(), timeRows.begin(), timeRows.end());
    // The detail goes from 22 rows to 4, stays at 4 and grows to 22 again, so rows left over from
    // an earlier click would be noticed.
    const Click clicks[] = {{1, withGroups}, {0, timeRows}, {2, timeRows}, {1, withGroups}};
    for (const Click& c : clicks) {
        dialog.tableSlices->setCurrentCell(c.row, 0);
        // Setting the current cell does not emit itemClicked, so the signal is emitted by hand.
        emit dialog.tableSlices->itemClicked(dialog.tableSlices->item(c.row, 0));
        ASSERT_EQ(dialog.tableSliceDetail->rowCount(), int(c.labels.size())) << c.row;
        for (int r = 0; r < int(c.labels.size()); ++r)
            EXPECT_EQ(cell(dialog.tableSliceDetail, r, 0), c.labels[r]) << c.row << " " << r;
    }
    // The last click was on slice 1: its 18 group rows come first, then Total Time in row 18 and
    // Write Time in row 19. Its 0.1234567 * 2 = 0.2469134 is cut to six digits.
    EXPECT_EQ(cell(dialog.tableSliceDetail, 18 + 1, 2), "0.246913"); // slice 1's write time
    EXPECT_EQ(cell(dialog.tableSliceDetail, 0, 2), "1");
}

// A 20 mm cube, two instances, through the quick job with this window as the form.
TEST(StatDialogRun, QuickRunFillsTheWindow)
{
    ensureGuiApp();
    GuiTestEnv env("stat-dialog-run");
    harness::QuickJobLauncher launcher;
    auto cube = std::make_unique<MeshModel>();
    // The mesh is in thousandths of a millimetre: 20000 is 20 mm.
    slicechecks::addBox(*cube, 0, 0, 0, 20000, 20000, 20000);
    // Taken before the move below, which leaves cube empty; the launcher then owns the mesh.
    MeshModel* model = cube.get();
    launcher.models.push_back(std::move(cube));
    launcher.addMesh(model, "Cube", {{-20, 0}, {20, 0}});
    QuickSlicer& job = launcher.launch();

    StatDialog dialog;
    job.run(nullptr, dialog.projectStatTable(), &dialog, nullptr, nullptr);
    dialog.textEdit->setPlainText(QString::fromStdString(job.runTimeReport));

    ASSERT_EQ(dialog.tableCore->rowCount(), 11);
    size_t slices = 0;
    for (const SliceTable& table : job.slices)
        slices += table.size();
    EXPECT_GT(slices, 100u);
    EXPECT_EQ(dialog.tableSlices->rowCount(), int(slices));
    EXPECT_EQ(job.sliceStatEntries.size(), slices);
    // six rows per feature the slices printed, in name order (the slices' own "Z Move"
    // among them), the infill totals, perimeter rows, then one row per step timing
    std::set<std::string> features = {"Z Move"};
    for (const SliceTable& table : job.slices)
        for (const SliceLayer* slice : table)
            for (const auto& infill : slice->GCodes.infillExtruders)
                if (infill.second)
                    features.insert(infill.first);
    EXPECT_TRUE(features.count("Infills")); // the cube's sparse inside, planned and written
    EXPECT_TRUE(features.count("Top"));
    QTableWidget* project = dialog.tableProject;
    // Only a lower bound, because the number of perimeter rows is not counted here.
    EXPECT_GE(project->rowCount(), int(6 * features.size()) + 6 + int(job.stepTimings.size()));
    int featureRow = 0;
    // The set is walked in name order, as the table is; each step of six lands on the first row of
    // the next feature.
    for (const std::string& name : features) {
        EXPECT_EQ(cell(project, featureRow, 0),
                  QString::fromStdString("Total XY Distance:" + name));
        featureRow += 6;
    }
    EXPECT_EQ(cell(project, project->rowCount() - 1, 0), "Slicer stat:Complete");
    EXPECT_EQ(cell(project, project->rowCount() - int(job.stepTimings.size()), 0),
              "Slicer stat:Model optimization");
    const std::vector<const ExtrusionChartItem*> items = chartItems(dialog);
    // Perimeter bars may follow the features, so there can be more bars than names.
    ASSERT_GE(items[0]->dataSize(), features.size());
    int bar = 0;
    for (const std::string& name : features)
        EXPECT_EQ(items[0]->barTitle(bar++).text(), QString::fromStdString(name));
    // the bars add up to the job rows: extrusion, print moves, travel
    const int coreRows[3] = {3, 0, 1};
    // Paired by index with coreRows: row 3 with the extrusion plot, row 0 with print moves, row 1
    // with travel moves.
    const int plotsOf[3] = {0, 1, 3};
    for (int k = 0; k < 3; ++k) {
        double sum = 0.0;
        for (size_t i = 0; i < items[plotsOf[k]]->dataSize(); ++i)
            sum += items[plotsOf[k]]->sample(i).y();
        // Both sides are rounded to six digits, so small differences from the order of adding
        // rarely matter.
        EXPECT_EQ(cell(dialog.tableCore, coreRows[k], 2), QString::number(sum, 'g', 6)) << k;
    }

    dialog.show();
    dialog.tabWidget->setCurrentIndex(1); // the charts
    // Lets the tab change and its layout take effect before the window is grabbed.
    QApplication::processEvents();
    const QImage charts = dialog.grab().toImage();
    dialog.tabWidget->setCurrentIndex(0);
    QApplication::processEvents();
    const QImage tables = dialog.grab().toImage();
    const std::string folder = std::string(SLICER_BUILD_DIR) + "/screenshots";
    // Saving an image does not create its folder, and an existing folder is no error here.
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(charts.save(QString::fromStdString(folder + "/statistics-charts.png")));
    ASSERT_TRUE(tables.save(QString::fromStdString(folder + "/statistics-tables.png")));
    // Every seventh pixel in both directions is enough to tell a drawn window from a blank one.
    for (const QImage* image : {&charts, &tables}) {
        std::set<QRgb> colours;
        for (int y = 0; y < image->height(); y += 7)
            for (int x = 0; x < image->width(); x += 7)
                colours.insert(image->pixel(x, y));
        EXPECT_GT(colours.size(), 4u);
    }
}

} // namespace
