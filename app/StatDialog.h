#pragma once

#include <memory>

#include <QDialog>

#include "slicing/SlicingStatTable.h"
#include "slicing/SlicingStatsForm.h"

class CommonSlicer;
class JobStatisticsTotals;
class QTabWidget;
class QTableWidget;
class QTableWidgetItem;
class QTextEdit;
class QwtPlot;

// The "Slicing Statistics" window: job and feature tables, five extrusion bar charts,
// the per-slice table with the selected slice's detail, and the run-time report.
// After cooling the slicing run fills it (fillStatistics); the launcher then points it at
// the run's result, which the window shares so that the slice details stay valid.
class StatDialog : public QDialog, public SlicingStatsForm {
    Q_OBJECT
public:
    explicit StatDialog(QWidget* parent = nullptr);
    ~StatDialog() override;

    // GCodeStatsGUI, fillExtrusionCharts, fillSliceStatsTable in this order.
    void fillStatistics(CommonSlicer& job, const JobStatisticsTotals& totals) override;
    // Empties the tables, the slice list and detail, the log and the charts; called at the
    // start of each run of the owning slicer dialog.
    void clearStatistics();
    // The step-timing rows of a run go below the feature rows of tableProject.
    SlicingStatTable* projectStatTable() { return projectTable_.get(); }

    // The result whose per-slice records the detail shows; null until a run is shown.
    std::shared_ptr<CommonSlicer> result;

    QTabWidget* tabWidget = nullptr;
    QTableWidget* tableCore = nullptr;
    QTableWidget* tableProject = nullptr;
    QTableWidget* tableSlices = nullptr;
    QTableWidget* tableSliceDetail = nullptr;
    QwtPlot* extrusionPlot = nullptr;
    QwtPlot* printMovesPlot = nullptr;
    QwtPlot* retractionPlot = nullptr;
    QwtPlot* travelMovesPlot = nullptr;
    QwtPlot* avoidCrossingPerimetersPlot = nullptr;
    QTextEdit* textEdit = nullptr;

public slots:
    // Shows the clicked slice's rows in tableSliceDetail: six per extruder group, then
    // "Total Time", "Write Time", "Move Time", "Write Volume".
    void callbackForSliceGCodeStats(QTableWidgetItem* item);

private:
    std::unique_ptr<SlicingStatTable> projectTable_;
};

// The job rows of a run, appended below what tableProject and tableCore hold.
void GCodeStatsGUI(CommonSlicer& job, StatDialog& form, const JobStatisticsTotals& totals);
// Rebuilds the five bar charts: one bar per infill feature, then per perimeter position.
void fillExtrusionCharts(CommonSlicer& job, StatDialog& form, const JobStatisticsTotals& totals);
// Rebuilds the job's sliceStatEntries and the slice list.
void fillSliceStatsTable(CommonSlicer& job, StatDialog& form);
// Fits columns, then rows, of tableSlices, tableCore and tableProject.
void resizeStatTables(StatDialog& form);
