/*
 * Runs a slicing job for a slicer dialog and tells the user how it went, with the checks that can
 * refuse a job beforehand. The refusals gather their problems into a list, hand it to one box and
 * return true, while runLaunchedJob empties the report windows, runs the job and then sorts the
 * outcome into nothing printed, printed with critical issues, or plain success. The critical text
 * in the status report window is the shared state: it is cleared before the run and read back
 * after it. The remaining functions copy form and dialog contents into records or strings.
 */
#include "dialogs/SlicerSubWindows.h"

#include <cmath>

#include <QProgressBar>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTableWidget>
#include <QSystemTrayIcon>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include "app/SlicerMain.h"
#include "dialogs/QuickSliceToolChecks.h"
#include "dialogs/WipeTowersDialog.h"
#include "geometry/Log.h"
#include "slicing/AdvancedInfillConfiguration.h"
#include "slicing/CommonSlicer.h"
#include "slicing/PlacementCheck.h"
#include "slicing/QuickJobAssembly.h"
#include "slicing/SequentialPlateCheck.h"
#include "slicing/SlicerProject.h"
#include "slicing/SlicingProgressBar.h"
#include "slicing/SlicingStatusBar.h"
#include "slicing/WipeTowerConfiguration.h"
#include "slicing/infill/InfillBase2D.h"
#include "ui_gCodeSimpleEditor.h"
#include "viewer/OgreViewer.h"

namespace slicersubwindows {

int insetRowToConfigure(QTableWidget* table, QWidget* window)
{
    int row = table->currentRow();
    // nothing selected, as the window opens: the first row's
    if (row < 0 && table->rowCount() > 0) {
        row = 0;
        // Moving the table's own selection keeps it in step with the returned row, so code that
        // reads currentRow() afterwards finds row 0 as well.
        table->setCurrentCell(0, 0);
    }
    // Still negative here means the table has no rows, because any other table has just been given
    // row 0.
    if (row < 0)
        QMessageBox::information(
            window, QObject::tr("Insets"),
            QObject::tr("Insert an inset row first: the button opens the extruder of the selected row."));
    return row;
}

namespace {

// The plate viewer's status bar as the job's progress line.
class StatusBarAdapter : public SlicingStatusBar {
public:
    // The bar is borrowed: the adapter never deletes it, so the bar has to outlive the adapter.
    explicit StatusBarAdapter(QStatusBar* bar) : bar_(bar) {}
    void showMessage(const std::string& text) override { bar_->showMessage(QString::fromStdString(text)); }

private:
    QStatusBar* bar_;
};

class ProgressBarAdapter : public SlicingProgressBar {
public:
    explicit ProgressBarAdapter(QProgressBar* bar) : bar_(bar) {}
    void setValue(int value) override { bar_->setValue(value); }

private:
    QProgressBar* bar_;
};

// The issues a critical report names: its headings in order, each once (the same heading
// for another slice or mesh differs only in its numbers), at most `most`; the report's first
// lines when it has no heading.
QStringList criticalIssueNames(const QTextDocument& report, int most)
{
    // Three lists are filled in one pass: the headings to show, their number-free keys for
    // spotting repeats, and the leading non-empty lines as a fallback.
    QStringList names;
    QStringList seen;
    QStringList lines;
    const QRegularExpression digits("[0-9]+");
    for (QTextBlock block = report.begin(); block.isValid(); block = block.next()) {
        const QString text = block.text().simplified();
        if (text.isEmpty())
            continue;
        // Collected for headings and body text alike, since whether a heading follows is known
        // only at the end. The cap keeps this list within `most`, so the fallback never gets the
        // "more" line.
        if (lines.size() < most)
            lines << text;
        // Level 0 is ordinary text in Qt; headings start at 1.
        if (block.blockFormat().headingLevel() == 0)
            continue;
        // Each run of digits becomes one "#": "Slice 3: gap" and "Slice 12: gap" both give "Slice
        // #: gap", so only the first is kept, with its own number.
        const QString key = QString(text).replace(digits, "#");
        if (seen.contains(key))
            continue;
        seen << key;
        names << text;
    }
    if (names.isEmpty())
        names = lines;
    // The extra line comes on top of the limit: six distinct headings with `most` at 4 return five
    // entries, four names and the pointer to the report.
    if (names.size() > most) {
        names = names.mid(0, most);
        names << QObject::tr("(more in the status report)");
    }
    return names;
}

}  // namespace

void runLaunchedJob(const std::shared_ptr<CommonSlicer>& job, OgreViewer* viewer, const LaunchWindows& windows,
                    const LaunchTexts& texts, const std::function<void()>& storeStats,
                    const std::function<void()>& showStatusReports)
{
    // an old critical text must not warn again
    windows.statDialog->clearStatistics();
    windows.statusReportDialog->clearReports();
    // The towers dialog is optional, as is the viewer that holds it; it gets the report window
    // before the run and the job itself only afterwards.
    WipeTowersDialog* towers = viewer != nullptr ? viewer->wipeTowersDialog : nullptr;
    if (towers != nullptr)
        towers->statusReport = windows.statusReportDialog;

    // Both adapters are locals of this function, so they outlast the run that uses their raw
    // pointers. A missing bar leaves its pointer null, and run() receives that null.
    std::unique_ptr<StatusBarAdapter> status;
    if (viewer != nullptr && viewer->statusBar != nullptr)
        status = std::make_unique<StatusBarAdapter>(viewer->statusBar);
    std::unique_ptr<ProgressBarAdapter> progress;
    if (windows.progressBar != nullptr)
        progress = std::make_unique<ProgressBarAdapter>(windows.progressBar);
    job->run(status.get(), windows.statDialog->projectStatTable(), windows.statDialog, progress.get(),
             windows.statusReportDialog);
    // Asked only after run(), because the answer comes from the filament use the job holds by
    // then. The result also picks the branch further down.
    const bool empty = printsNothing(*job);
    if (empty && viewer != nullptr && viewer->statusBar != nullptr)
        viewer->statusBar->showMessage(QObject::tr("Nothing to print: the slice lays no filament"));

    if (viewer != nullptr && viewer->trayIcon != nullptr)
        viewer->trayIcon->showMessage("Quintrel3D Slicer", texts.trayMessage, QSystemTrayIcon::Information, 10000);
    else
        SLOG_INFO(Window) << texts.logPrefix << " : no system tray on this system ";
    if (viewer != nullptr && viewer->slicerMain != nullptr)
        viewer->slicerMain->updateActionsEnabled();
    // The towers share ownership of the job, and the heights are refreshed after the assignment
    // because they are taken from that slicer.
    if (towers != nullptr) {
        towers->slicer = job;
        towers->updateHeightsFromSlicer();
    }
    windows.statDialog->textEdit->setPlainText(QString::fromStdString(job->runTimeReport));
    windows.statDialog->result = job;
    if (storeStats)
        storeStats();

    // An empty job has already reached the towers and the statistics window, and storeStats has
    // run; this branch returns early to skip hiding the window and the issue summary.
    if (empty) {
        // the window stays open on the settings that gave nothing
        SLOG_ERROR(Window) << texts.logPrefix << " : the slice lays no filament";
        QMessageBox::critical(windows.window, QObject::tr("Slicing issue"), nothingToPrintText(), QMessageBox::Ok);
        // The callback is tested first because calling an empty std::function throws. The reports
        // open only if the run left critical text.
        if (showStatusReports && !windows.statusReportDialog->criticalTextEdit->toPlainText().isEmpty())
            showStatusReports();
        return;
    }
    if (windows.window != nullptr)
        windows.window->hide();
    // Since the text was cleared before the run, anything found here belongs to this job.
    if (!windows.statusReportDialog->criticalTextEdit->toPlainText().isEmpty()) {
        // the box and the bar name what the report found: the job ran, but not cleanly
        const QTextDocument* report = windows.statusReportDialog->criticalTextEdit->document();
        const QStringList issues = criticalIssueNames(*report, 4);
        // The bar has room for one issue, so it shows the first; the box lists them all as
        // shortened by criticalIssueNames.
        if (viewer != nullptr && viewer->statusBar != nullptr && !issues.isEmpty())
            viewer->statusBar->showMessage(QObject::tr("Sliced with a critical issue: %1").arg(issues.front()));
        QMessageBox::critical(windows.window, QObject::tr("Slicing issue"),
                              QObject::tr("At least one critical slicing issue has been found, please check the "
                                          "associated status report and/or preview the generated toolpath")
                                  + "\n\n" + issues.join("\n"),
                              QMessageBox::Ok);
        if (showStatusReports)
            showStatusReports();
    }
}

bool printsNothing(const CommonSlicer& job)
{
    // Only finite, positive lengths count, so a NaN cannot spoil the sum and a negative value
    // cannot cancel another tool's filament. Uses of 0, NaN and 12.5 mm add up to 12.5, which
    // prints something; a job without tool entries adds up to 0 and prints nothing.
    double filament = 0.0;
    for (const auto& [tool, use] : job.toolUse)
        if (std::isfinite(use.filamentMm) && use.filamentMm > 0.0)
            filament += use.filamentMm;
    return !(filament > 0.0);
}

QString nothingToPrintText()
{
    return QObject::tr("The slice lays no filament: its G-code would print nothing. Check the slice range, "
                       "the insets, the infill and the surfaces.");
}

// The overload that takes a result resets it before coming here, so the main window's actions are
// updated when that result is already gone.
void showNotSliced(OgreViewer* viewer, const QString& why) {
    if (viewer != nullptr && viewer->statusBar != nullptr)
        viewer->statusBar->showMessage(
            QObject::tr("Not sliced: %1")
                .arg(why.isEmpty() ? QObject::tr("the job cannot be printed") : why));
    if (viewer != nullptr && viewer->slicerMain != nullptr)
        viewer->slicerMain->updateActionsEnabled();
}

bool refuseModelsOffBed(QWidget* parent, const QString& title, const SlicerProject& project,
                        const ClipperLib::Paths& bed)
{
    const std::vector<std::string> off = modelsOffBed(project, bed);
    // a job of one tool prints no tower: where its towers stand does not matter
    const std::vector<MisplacedTower> towers = PrintsWithSeveralTools(project.meshes)
                                                   ? misplacedTowers(project, bed)
                                                   : std::vector<MisplacedTower>();
    // Returning before any box is shown lets the caller go on without the user noticing the check.
    if (off.empty() && towers.empty()) return false;
    QStringList problems;
    for (const std::string& name : off)
        problems << QObject::tr("%1: the model leaves the printer's bed (its skirt, brim and raft included): "
                                "move it onto the bed, or make it or its adhesion smaller")
                        .arg(QString::fromStdString(name));
    for (const MisplacedTower& tower : towers) {
        const QString key = QString::fromStdString(tower.key);
        // The three tests are independent, so one tower can add up to three lines, for example
        // when it leaves the bed and also stands in a model.
        if (tower.offBed)
            problems << QObject::tr(
                            "the wipe tower %1 leaves the printer's bed: move it onto the bed")
                            .arg(key);
        if (!tower.model.empty())
            problems << QObject::tr("the wipe tower %1 stands in %2: move it beside the models")
                            .arg(key, QString::fromStdString(tower.model));
        if (!tower.tower.empty())
            problems << QObject::tr(
                            "the wipe tower %1 stands in the wipe tower %2: move them apart")
                            .arg(key, QString::fromStdString(tower.tower));
    }
    refuseJob(parent, title, problems);
    return true;
}

// `why` is written only on refusal; when the plate is accepted the caller's string keeps what it
// held.
bool refuseSequentialPlate(QWidget* parent, const QString& title, const SlicerProject& project,
                           const QuickPrintMode& mode, QString& why) {
    const std::vector<std::string> faults = sequentialPlateProblems(plannedSequentialPlate(
        project.meshes, mode.printMode, mode.clearance, mode.heightClearance));
    if (faults.empty()) return false;
    QStringList problems;
    for (const std::string& fault : faults) {
        QString text = QString::fromStdString(fault);
        // The emptiness test guards the access to the first character, which an empty string does
        // not have.
        if (!text.isEmpty()) text[0] = text[0].toUpper();
        problems << text;
    }
    refuseJob(parent, title, problems);
    why = QObject::tr("the print head cannot print these parts one after the other");
    return true;
}

void readTowers(WipeTowersDialog* dialog, std::vector<TowerRecord>& towers)
{
    // Cleared before the dialog is tested, so a caller without a dialog gets an empty list and not
    // the towers of an earlier read.
    towers.clear();
    if (dialog == nullptr)
        return;
    WipeTowerConfiguration placed;
    dialog->getConfiguration(&placed);
    for (const WipeTowerConfigurationEntry& entry : placed.towers) {
        TowerRecord& tower = towers.emplace_back();
        tower.entry = entry;
        // The copied entry gives up its two pointers: the extruder is stored by value in the
        // record, and the pattern goes with its kind into `infill`. A tower without an extruder
        // keeps the record's default one.
        tower.entry.extruder = nullptr;
        tower.entry.infill = nullptr;
        if (entry.extruder != nullptr)
            tower.extruder = *entry.extruder;
        tower.infill.kind = entry.infillKind;
        tower.infill.pattern = entry.infill;
    }
}

AdvancedInfillRecord advancedRecordOf(const AdvancedInfillConfiguration& made)
{
    AdvancedInfillRecord record;
    record.on = true;
    for (const std::shared_ptr<InfillBase2D>& infill : made.infills)
        record.infills.push_back(PatternPrototype{0, infill});
    // Extruders are copied by value, so later edits to those in `made` do not reach the record.
    // Each pointer is dereferenced untested and must be set.
    for (const std::shared_ptr<GCodeExtruder>& extruder : made.extruders)
        record.extruders.push_back(*extruder);
    return record;
}

std::string editorText(const Ui_gCodeSimpleEditor* editor)
{
    return editor != nullptr ? editor->textEditGCode->toPlainText().toStdString() : std::string();
}

bool confirmValueChecks(QWidget* parent, const QString& title, const QString& warnings, const QString& errors)
{
    // The order matters: cancelling the warnings ends the check before the errors are shown, while
    // accepting them still fails if there are errors. With both texts empty no box opens and the
    // result is true.
    if (!warnings.isEmpty()
        && QMessageBox::warning(parent, title, warnings, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel)
               != QMessageBox::Ok)
        return false;
    if (!errors.isEmpty()) {
        QMessageBox::critical(parent, title, errors, QMessageBox::Ok);
        return false;
    }
    return true;
}

}  // namespace slicersubwindows
