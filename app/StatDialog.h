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
// After cooling the slicing run fills it (fillStatistics); the job it shows is not owned
// and must outlive the window's use of it (the run's owner replaces or clears it).
class StatDialog : public QDialog, public SlicingStatsForm {
    Q_OBJECT
public:
    explicit StatDialog(QWidget* parent = nullptr);
    ~StatDialog() override;

    // GCodeStatsGUI, fillExtrusionCharts, fillSliceStatsTable in this order; the window
    // shows `job` from here on.
    void fillStatistics(CommonSlicer& job, const JobStatisticsTotals& totals) override;
    // The step-timing rows of a run go below the feature rows of tableProject.
    SlicingStatTable* projectStatTable() { return projectTable_.get(); }

    CommonSlicer* slicer = nullptr; // the job whose statistics are shown; not owned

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
