/*
 * Builds the slicing statistics window and shows one slicing result in it. fillStatistics() hands
 * the dialog to three functions together with the job and its totals, while the project table can
 * also be written row by row through the SlicingStatTable adapter. A click on a slice row uses the
 * row number as an index into the entries of the shared `result` and rebuilds the detail table
 * from them. clearStatistics() empties the tables, log and plots but leaves the widgets and
 * `result` in place.
 */
#include "app/StatDialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QStringList>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include <qwt_plot.h>

#include "slicing/CommonSlicer.h"
#include "slicing/gcode/StatisticsOutput.h"

namespace {

QTableWidget* metricTable(QWidget* parent, const char* name)
{
    auto* table = new QTableWidget(0, 3, parent);
    table->setObjectName(name);
    // A free function has no tr() of its own; calling StatDialog::tr keeps these texts in the
    // dialog's translation context.
    table->setHorizontalHeaderLabels(
        {StatDialog::tr("Metric"), StatDialog::tr("Unit"), StatDialog::tr("Value")});
    return table;
}

QwtPlot* plotTab(QTabWidget* tabs, const char* name, const QString& title)
{
    auto* plot = new QwtPlot(tabs);
    plot->setObjectName(name);
    // The tab widget owns the plot; the returned pointer only gives access to it.
    tabs->addTab(plot, title);
    return plot;
}

// tableProject as the run's step table.
class ProjectStatTable : public SlicingStatTable {
public:
    explicit ProjectStatTable(QTableWidget* table) : table_(table) {}
    void appendRow(const std::string& label, const std::string& unit,
                   const std::string& value) override
    {
        const int row = table_->rowCount();
        // The row must exist before setItem(), which does not place an item outside the table.
        // With two rows present, `row` is 2 and the count becomes 3. The table takes ownership of
        // the items.
        table_->setRowCount(row + 1);
        table_->setItem(row, 0, new QTableWidgetItem(QString::fromStdString(label)));
        table_->setItem(row, 1, new QTableWidgetItem(QString::fromStdString(unit)));
        table_->setItem(row, 2, new QTableWidgetItem(QString::fromStdString(value)));
    }
    void fitToContents() override
    {
        // Resizing measures the table's cells, so it is a separate step to be called once after
        // the last appendRow().
        table_->resizeColumnsToContents();
        table_->resizeRowsToContents();
    }

private:
    // Not owned: the table belongs to the dialog's widget tree, and this adapter must not be used
    // after it is gone.
    QTableWidget* table_;
};

} // namespace

StatDialog::StatDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName("statDialog");
    setWindowTitle(tr("Slicing Statistics"));
    auto* layout = new QVBoxLayout(this);
    tabWidget = new QTabWidget(this);
    layout->addWidget(tabWidget);

    tableCore = metricTable(tabWidget, "tableCore");
    tabWidget->addTab(tableCore, tr("Core"));

    auto* graphs = new QTabWidget(tabWidget);
    extrusionPlot = plotTab(graphs, "extrusionPlot", tr("Extrusion"));
    printMovesPlot = plotTab(graphs, "printMovesPlot", tr("Print Moves"));
    retractionPlot = plotTab(graphs, "retractionPlot", tr("Retraction"));
    travelMovesPlot = plotTab(graphs, "travelMovesPlot", tr("Travel Moves"));
    avoidCrossingPerimetersPlot =
        plotTab(graphs, "avoidCrossingPerimetersPlot", tr("Avoid Crossing Perimeters"));
    tabWidget->addTab(graphs, tr("Graphs"));

    auto* tables = new QTabWidget(tabWidget);
    tableProject = metricTable(tables, "tableProject");
    tables->addTab(tableProject, tr("Project"));
    auto* slices = new QWidget(tables);
    auto* slicesLayout = new QHBoxLayout(slices);
    tableSlices = new QTableWidget(0, 1, slices);
    tableSlices->setObjectName("tableSlices");
    tableSlices->setHorizontalHeaderLabels({tr("Slice")});
    tableSliceDetail = metricTable(slices, "tableSliceDetail");
    slicesLayout->addWidget(tableSlices);
    // The stretch factor gives the detail table the spare width, while the slice list stays near
    // its preferred size.
    slicesLayout->addWidget(tableSliceDetail, 1);
    tables->addTab(slices, tr("Slices"));
    tabWidget->addTab(tables, tr("Tables"));

    textEdit = new QTextEdit(tabWidget);
    textEdit->setObjectName("textEdit");
    tabWidget->addTab(textEdit, tr("Logs"));

    // The adapter keeps the raw pointer it is given, so tableProject must already have been
    // created.
    projectTable_ = std::make_unique<ProjectStatTable>(tableProject);
    // itemClicked is emitted only for cells that hold an item, and moving through the rows with
    // the keyboard does not refresh the details.
    connect(tableSlices, &QTableWidget::itemClicked, this,
            &StatDialog::callbackForSliceGCodeStats);
    resize(843, 558);
}

// Defaulted here, where the type held by projectTable_ is complete, as its deletion requires.
StatDialog::~StatDialog() = default;

void StatDialog::fillStatistics(CommonSlicer& job, const JobStatisticsTotals& totals)
{
    // Nothing is cleared in this method, and ProjectStatTable::appendRow() adds below whatever
    // rows are already there.
    GCodeStatsGUI(job, *this, totals);
    fillExtrusionCharts(job, *this, totals);
    fillSliceStatsTable(job, *this);
}

void StatDialog::callbackForSliceGCodeStats(QTableWidgetItem*)
{
    // without a result or a record for the row a click changes nothing
    const int k = tableSlices->currentRow();
    // The row number doubles as the index into sliceStatEntries, so tableSlices must list the
    // slices in that same order and must not be sorted by itself. currentRow() is -1 when no cell
    // is current.
    if (!result || k < 0 || size_t(k) >= result->sliceStatEntries.size())
        return;
    // the detail items are made here from the entry's texts, so clearing frees them
    tableSliceDetail->setRowCount(0);
    const SliceStatEntry& entry = *result->sliceStatEntries[size_t(k)];
    // Allows six rows per extruder group plus four for times: two groups give 16 rows, with the
    // groups in 0 to 5 and 6 to 11 and the times in 12 to 15. If a group's `rows` changes size,
    // the 6 must change too, or texts fall outside the table.
    tableSliceDetail->setRowCount(int(entry.groups.size()) * 6 + 4);
    int row = 0;
    // `row` is captured by reference, so one counter runs on through both loops and the time rows
    // land directly below the last group.
    auto put = [this, &row](const StatRowText& text) {
        tableSliceDetail->setItem(row, 0, new QTableWidgetItem(QString::fromStdString(text.label)));
        tableSliceDetail->setItem(row, 1, new QTableWidgetItem(QString::fromStdString(text.unit)));
        tableSliceDetail->setItem(row, 2, new QTableWidgetItem(QString::fromStdString(text.value)));
        ++row;
    };
    for (const ExtruderStatRows& group : entry.groups)
        for (const StatRowText& text : group.rows)
            put(text);
    for (int t = 0; t < 4; ++t)
        put(entry.timeRows[t]);
    tableSliceDetail->resizeColumnsToContents();
    tableSliceDetail->resizeRowsToContents();
}

void StatDialog::clearStatistics()
{
    // setRowCount(0) deletes the items but keeps columns and headers, which clear() would remove
    // as well.
    for (QTableWidget* table : {tableCore, tableProject, tableSlices, tableSliceDetail})
        table->setRowCount(0);
    textEdit->clear();
    for (QwtPlot* plot : {extrusionPlot, printMovesPlot, retractionPlot, travelMovesPlot,
                          avoidCrossingPerimetersPlot}) {
        // Rtti_PlotItem matches items of every kind, and `true` deletes them, so a pointer to a
        // curve kept elsewhere is invalid after this. The replot is needed because detaching alone
        // does not repaint the canvas unless auto-replot is on.
        plot->detachItems(QwtPlotItem::Rtti_PlotItem, true);
        plot->replot();
    }
}
