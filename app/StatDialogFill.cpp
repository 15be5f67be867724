// What the slicing run writes into the statistics window after cooling.

#include <QColor>
#include <QFrame>
#include <QTableWidget>
#include <QVector>

#include <qwt_legend.h>
#include <qwt_plot.h>

#include "app/ExtrusionChartItem.h"
#include "app/StatDialog.h"
#include "geometry/Log.h"
#include "slicing/CommonSlicer.h"
#include "slicing/gcode/GCodeExtruder.h"
#include "slicing/gcode/JobStatistics.h"
#include "slicing/gcode/StatisticsOutput.h"

namespace {

// Writes label, unit and value into columns 0 to 2 of an existing row. The table takes ownership
// of the items and deletes those they replace. setItem adds no rows, so callers reserve the row
// first.
void putRow(QTableWidget* table, int row, const QString& label, const QString& unit,
            const QString& value)
{
    table->setItem(row, 0, new QTableWidgetItem(label));
    table->setItem(row, 1, new QTableWidgetItem(unit));
    table->setItem(row, 2, new QTableWidgetItem(value));
}

void putRow(QTableWidget* table, int row, const StatRowText& text)
{
    putRow(table, row, QString::fromStdString(text.label), QString::fromStdString(text.unit),
           QString::fromStdString(text.value));
}

// Raises the row count by `count` and returns the first new row.
int reserveRows(QTableWidget* table, int count)
{
    // The old row count is the index of the first new row: with 12 rows and a count of 6 this
    // returns 12, and rows 12 to 17 are new.
    const int first = table->rowCount();
    table->setRowCount(first + count);
    return first;
}

// Running sums over extruder records. The order of the six slots is fixed by add, and infillLabels
// and jobLabels in GCodeStatsGUI must list their texts in that same order, since slot k is printed
// beside label k.
struct SixSums {
    double values[6] = {0, 0, 0, 0, 0, 0};
    void add(const GCodeExtruder& e)
    {
        values[0] += e.writeXYDistance;
        values[1] += e.moveXYDistance;
        values[2] += e.moveZDistance;
        values[3] += e.extrusionDistance;
        values[4] += e.retraction.totalRetraction;
        values[5] += e.avoidCrossingPerimetersXYDistance;
    }
};

QString number(double value) { return QString::fromStdString(statNumber(value)); }

} // namespace

// Appends to both tables and clears neither, so a second call without clearing adds a second set
// of rows. The infill and perimeter sums gathered while writing the project table become the job
// totals in the core table.
void GCodeStatsGUI(CommonSlicer& job, StatDialog& form, const JobStatisticsTotals& totals)
{
    QTableWidget* project = form.tableProject;
    QTableWidget* core = form.tableCore;

    SixSums infill;
    // Space for six rows per feature is taken in one step, null features included. With three
    // features of which one is null, 18 rows are reserved and 12 filled.
    int row = reserveRows(project, int(totals.infill.size()) * 6);
    for (const auto& entry : totals.infill) {
        if (!entry.second)
            continue; // its reserved rows stay empty at the end
        ExtruderStatRows rows;
        rows.fill(entry.first, *entry.second);
        for (const StatRowText& text : rows.rows)
            putRow(project, row++, text);
        // Only records that got rows are summed, so the totals agree with the rows shown.
        infill.add(*entry.second);
    }

    static const char* const infillLabels[6] = {
        "Total Infill XY Distance", "Total Infill Move XY Distance", "Total Infill Z Distance",
        "Total Infill Extrusion",   "Total Infill Retraction",
        "Total Infill XY Avoid Crossing Perimeters Distance "};
    // A new block starts at the end of the table, after any reserved rows left blank above, rather
    // than where row stopped.
    row = reserveRows(project, 6);
    for (int k = 0; k < 6; ++k)
        putRow(project, row++, infillLabels[k], "mm", number(infill.values[k]));

    SixSums perimeter;
    // Counts every perimeter slot, null ones too, so the reservation below is an upper bound on
    // the rows written.
    int positions = 0;
    for (const auto& entry : totals.perimeter)
        positions += int(entry.second.size());
    row = reserveRows(project, positions * 6);
    for (const auto& entry : totals.perimeter)
        for (size_t i = 0; i < entry.second.size(); ++i) {
            const GCodeExtruder* record = entry.second[i];
            // A null slot is logged and skipped without advancing row: later records move up and
            // the blank rows gather at the end of the block.
            if (!record) {
                SLOG_WARNING(App) << "GCodeStatsGUI" << " NULL Pointer for current ";
                continue;
            }
            ExtruderStatRows rows;
            // The label carries the slot index, so when slot 0 is null the first label written
            // ends in " 1".
            rows.fill(entry.first + " " + std::to_string(i), *record, true);
            for (const StatRowText& text : rows.rows)
                putRow(project, row++, text);
            perimeter.add(*record);
        }

    static const char* const jobLabels[6] = {
        "Total XY Distance", "Total XY Move Distance", "Total Z Distance",
        "Total Extrusion",   "Total Retraction",       "Total XY Avoid Crossing Perimeters Distance"};
    row = reserveRows(core, 6);
    // Each job total is the infill sum plus the perimeter sum of the same slot, for example 120 mm
    // and 80 mm of extrusion give 200 mm.
    for (int k = 0; k < 6; ++k)
        putRow(core, row++, jobLabels[k], "mm", number(infill.values[k] + perimeter.values[k]));

    const QString timeUnit = "Days/Hours/Minutes/Seconds";
    // The first two rows run the same formatter on two separate sources, job.statistics and
    // job.timePlanner, so their times can differ.
    const StatRowText last[5] = {
        {"Total Time Evaluation", timeUnit.toStdString(),
         NaiveTimeEstimator::totalTimeString(job.statistics)},
        {"Total Time Evaluation (Marlin)", timeUnit.toStdString(),
         NaiveTimeEstimator::totalTimeString(job.timePlanner)},
        {"Total Volume", "mm3", statNumber(job.statistics.writeVolume)},
        {"Total Weight", "gr", statNumber(job.statistics.writeWeight)},
        {"Total Cost", "Money", statNumber(job.statistics.writeCost)}};
    // The reserveRows call in the argument adds one row and yields its index, so each text lands
    // on a fresh last row.
    for (const StatRowText& text : last)
        putRow(core, reserveRows(core, 1), text);

    core->resizeColumnsToContents();
    core->resizeRowsToContents();
}

// Collects the bars of all five charts in one pass over the totals, then swaps the finished items
// into the plots. The arrays plots, titles, axisTitles, items, values and the fields in addBar
// share one index p, so a change of order must be made in all of them.
void fillExtrusionCharts(CommonSlicer&, StatDialog& form, const JobStatisticsTotals& totals)
{
    static const char* const colourNames[10] = {"Red",       "Green",       "Blue",
                                                "DarkRed",   "DarkGreen",   "DarkBlue",
                                                "DarkMagenta", "DarkYellow", "Cyan",
                                                "Brown"};
    QwtPlot* const plots[5] = {form.extrusionPlot, form.printMovesPlot, form.retractionPlot,
                               form.travelMovesPlot, form.avoidCrossingPerimetersPlot};
    const QString titles[5] = {StatDialog::tr("Extrusion Length"), StatDialog::tr("Print Moves"),
                               StatDialog::tr("Retraction Length"),
                               StatDialog::tr("Travel Moves"),
                               StatDialog::tr("Travel Avoid Crossing Perimeters Moves")};
    const QString axisTitles[5] = {
        StatDialog::tr("Extrusion (mm)"), StatDialog::tr("Print Distance (mm)"),
        StatDialog::tr("Retraction (mm)"), StatDialog::tr("Move Distance (mm)"),
        StatDialog::tr("Move Distance (mm)")};

    ExtrusionChartItem* items[5];
    QVector<double> values[5];
    for (int p = 0; p < 5; ++p) {
        items[p] = new ExtrusionChartItem();
        if (p > 0)
            items[p]->setTitle(titles[p]);
    }
    // The index must lie within 0 to 9; callers keep it there by counting modulo 10.
    auto colourAt = [](int index) {
        QColor colour;
        const QString name = colourNames[index];
        colour.setNamedColor(name);
        // "DarkYellow" is not in the named-colour table: Qt's own dark yellow stands in
        if (!colour.isValid() && name == "DarkYellow")
            colour = QColor(Qt::darkYellow);
        return colour;
    };
    // Adds one bar to each of the five charts. Colour, label and value are appended together, so
    // entry i of the three lists belongs to the same bar.
    auto addBar = [&](const QColor& colour, const QString& label, const GCodeExtruder& e) {
        const double fields[5] = {e.extrusionDistance, e.writeXYDistance,
                                  e.retraction.totalRetraction, e.moveXYDistance,
                                  e.avoidCrossingPerimetersXYDistance};
        for (int p = 0; p < 5; ++p) {
            items[p]->barColors.append(colour);
            items[p]->barLabels.append(label);
            items[p]->itemChanged();
            values[p].append(fields[p]);
        }
    };

    // The colour index runs on from infill into perimeters: three infill features take colours 0
    // to 2 and the first perimeter group takes 3. After 9 it returns to 0.
    int colourIndex = 0;
    for (const auto& entry : totals.infill) {
        // A null feature gets no bar and uses up no colour.
        if (!entry.second)
            continue;
        addBar(colourAt(colourIndex), QString::fromStdString(entry.first), *entry.second);
        colourIndex = (colourIndex + 1) % 10;
    }
    for (const auto& entry : totals.perimeter) {
        // All positions of one perimeter group share a colour and are told apart by the index in
        // their labels. The group uses up its colour even when all its slots are null.
        const QColor colour = colourAt(colourIndex);
        for (size_t i = 0; i < entry.second.size(); ++i)
            if (entry.second[i])
                addBar(colour, QString::fromStdString(entry.first + " " + std::to_string(i)),
                       *entry.second[i]);
        colourIndex = (colourIndex + 1) % 10;
    }

    for (int p = 0; p < 5; ++p) {
        // Detaches and deletes the items of every kind left from an earlier run. It has to come
        // before attach, or the new item would be deleted as well.
        plots[p]->detachItems(QwtPlotItem::Rtti_PlotItem, true);
        items[p]->setSamples(values[p]);
        items[p]->attach(plots[p]);
        plots[p]->setAxisTitle(QwtPlot::yLeft, axisTitles[p]);
        auto* legend = new QwtLegend();
        legend->setFrameStyle(QFrame::Box | QFrame::Sunken);
        // The plot takes ownership of the legend and deletes the one it replaces, so repeated
        // fills do not pile up legends.
        plots[p]->insertLegend(legend, QwtPlot::BottomLegend);
        plots[p]->replot();
    }
}

void fillSliceStatsTable(CommonSlicer& job, StatDialog& form)
{
    // clearContents drops the items but keeps the rows; setRowCount below sets the new length. The
    // detail table is emptied too, since it would otherwise still show a slice of the previous
    // list.
    form.tableSlices->clearContents();
    form.tableSliceDetail->clearContents();
    // Must run before the count is read, because it rebuilds the entries that the list is made
    // from.
    buildSliceStatEntries(job);
    const int count = int(job.sliceStatEntries.size());
    form.tableSlices->setRowCount(count);
    // Row k shows sliceStatEntries[k], so a row number is also the index of its entry.
    for (int k = 0; k < count; ++k)
        form.tableSlices->setItem(
            k, 0, new QTableWidgetItem(QString::fromStdString(job.sliceStatEntries[size_t(k)]->label)));
    // Also fits the project rows added by GCodeStatsGUI, which itself resizes only the core table.
    resizeStatTables(form);
}

void resizeStatTables(StatDialog& form)
{
    // Columns go first because the height a wrapped text needs depends on its column's width.
    // tableSliceDetail is not resized here.
    for (QTableWidget* table : {form.tableSlices, form.tableCore, form.tableProject}) {
        table->resizeColumnsToContents();
        table->resizeRowsToContents();
    }
}
