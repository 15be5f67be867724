#pragma once
// The windows both slicer dialogs own: statistics, status reports, post-processing and GPX.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QMessageBox>
#include <QTextEdit>
#include <QWidget>

#include "app/GCodePPDialog.h"
#include "app/GCodePPRunner.h"
#include "app/GPXDialog.h"
#include "app/ProcessDetailsDialog.h"
#include "app/StatDialog.h"
#include "app/StatusReportDialog.h"
#include "app/WindowRaise.h"
#include "dialogs/SectionChecks.h"
#include "dialogs/SectionReaders.h"
#include "slicing/QuickJobAssembly.h"

class CommonSlicer;
class SlicerProject;
class OgreViewer;
class AdvancedInfillConfiguration;
class QLineEdit;
class Ui_gCodeSimpleEditor;
class QProgressBar;
class QTableWidget;
class WipeTowersDialog;
struct TowerRecord;

namespace slicersubwindows {

// The insets table's row whose extruder the Extruder Configuration button opens: the
// selected one, or the first when nothing is selected (it is then selected); -1, after a box
// saying what to do, when the table has no row.
int insetRowToConfigure(QTableWidget* table, QWidget* window);

// Makes each sub-window the dialog does not have yet, as its child.
template <class Dialog>
void create(Dialog* dialog)
{
    if (dialog->statDialog == nullptr)
        dialog->statDialog = new StatDialog(dialog);
    if (dialog->statusReportDialog == nullptr)
        dialog->statusReportDialog = new StatusReportDialog(dialog);
    if (dialog->gcodePPRunner == nullptr)
        dialog->gcodePPRunner = new GCodePPRunner(dialog);
    if (dialog->gpxProcess == nullptr)
        dialog->gpxProcess = new GPXGCodeProcess(dialog);
    if (dialog->gcodePPDialog == nullptr)
        dialog->gcodePPDialog = new GCodePPDialog(dialog);
    if (dialog->gpxDialog == nullptr)
        dialog->gpxDialog = new GPXDialog(dialog);
}

// What a launch runs with and tells, the same for both slicer dialogs.
struct LaunchWindows {
    StatDialog* statDialog = nullptr;  // both windows required
    StatusReportDialog* statusReportDialog = nullptr;
    QProgressBar* progressBar = nullptr;  // may be null
    QWidget* window = nullptr;            // the dialog's window: hidden after the run, parent of the box
};
struct LaunchTexts {
    QString trayMessage;    // translated by the dialog
    std::string logPrefix;  // before " : no system tray on this system "
};

// The run of a launched job, which the caller has already made its current result: the
// windows of the last run are emptied, the job runs with the viewer's status bar and the
// form's progress bar, the tray (or the log) tells it is done, the main window's result
// commands follow, the towers take the job and their heights, the statistics window shows
// it; then `storeStats` runs, the window hides, and critical issues are announced before
// `showStatusReports`. A replaced result lives on while a preview still shares it.
void runLaunchedJob(const std::shared_ptr<CommonSlicer>& job, OgreViewer* viewer, const LaunchWindows& windows,
                    const LaunchTexts& texts, const std::function<void()>& storeStats,
                    const std::function<void()>& showStatusReports);

// Whether a finished job lays no filament at all: its file would print nothing.
bool printsNothing(const CommonSlicer& job);
// What the windows say of such a job.
QString nothingToPrintText();
// The status bar after a refused Slice: the last result's "Slicing Complete" no longer holds,
// "Not sliced: " and `why` (by default: the job cannot be printed) does; the main window's
// result actions follow.
void showNotSliced(OgreViewer* viewer, const QString& why = QString());
// A refused or failed Slice: the window's last result goes too, so that Save GCode cannot
// write it for settings that were not sliced (a preview that shares it keeps it).
template <class Job>
void showNotSliced(OgreViewer* viewer, std::shared_ptr<Job>& result,
                   const QString& why = QString()) {
    result.reset();
    showNotSliced(viewer, why);
}

// The refusal of a job whose models, with their skirt, brim or raft, leave the bed: one
// box under `title` naming each such model. True when refused; an empty bed refuses nothing.
bool refuseModelsOffBed(QWidget* parent, const QString& title, const SlicerProject& project,
                        const ClipperLib::Paths& bed);

// The refusal of a plate the head cannot print part after part in `mode` (its parts closer
// than the clearance, their skirt and brim included, or in print mode 2 a part taller than
// the height clearance printed before others): one box under `title` naming the parts as the
// plate's tree shows them. True when refused, with what the status bar says in `why`.
bool refuseSequentialPlate(QWidget* parent, const QString& title, const SlicerProject& project,
                           const QuickPrintMode& mode, QString& why);

// The plate's towers as placed, each with an extruder and pattern of its own; none without
// a towers dialog.
void readTowers(WipeTowersDialog* dialog, std::vector<TowerRecord>& towers);

// The support fields' errors of a slicer form: top, bottom and pillars of the bed supports,
// then of the object supports (both forms name the fields alike).
template <class Form>
void collectSupportLayerChecks(const Form* f, QString& errors)
{
    struct Side {
        const QLineEdit *airGap, *topThickness, *topOffset, *topEnlarge;
        const QLineEdit *bottomThickness, *bottomOffset, *bottomEnlarge;
        const QLineEdit *offset, *clearance, *enlarge;
    };
    const Side sides[] = {
        {f->SupportAirGapLayers, f->SupportBedTopThickness, f->SupportBedTopOffsetDistance,
         f->SupportBedTopEnlargeSmallSurfaceTo, f->SupportBedBottomThickness, f->SupportBedBottomOffsetDistance,
         f->SupportBedBottomEnlargeSmallSurfaceTo, f->SupportBedOffsetDistance, f->SupportBedClearance,
         f->SupportBedEnlargeSmallSurfaceTo},
        {f->SupportObjTopAirGap, f->SupportObjTopThickness, f->SupportObjTopOffsetDistance,
         f->SupportObjTopEnlargeSmallSurfaceTo, f->SupportObjBottomThickness, f->SupportObjBottomOffsetDistance,
         f->SupportObjBottomEnlargeSmallSurfaceTo, f->SupportObjOffsetDistance, f->SupportObjClearance,
         f->SupportObjEnlargeSmallSurfaceTo},
    };
    for (const Side& s : sides) {
        checkSupportLayerValues(s.airGap, s.topThickness, s.topOffset, nullptr, s.topEnlarge, errors);
        checkSupportLayerValues(nullptr, s.bottomThickness, s.bottomOffset, nullptr, s.bottomEnlarge, errors);
        checkSupportLayerValues(nullptr, nullptr, s.offset, s.clearance, s.enlarge, errors);
    }
}

// The support switches' warnings and the support fields' errors of a slicer form.
template <class Form>
void collectSupportChecks(const Form* f, QString& warnings, QString& errors)
{
    checkSupportGeneral(f->SupportGenerateSupports, f->SupportGenerateBedSupports, f->SupportGenerateObjectSupports,
                        f->SupportUserFiltering, f->SupportUserGeneration, f->overhangsAngle, warnings, errors);
    collectSupportLayerChecks(f, errors);
}

// The print mode a slicer form's buttons choose, with the head's clearances as typed: both
// sequential modes print part after part under them. False when no print-mode button is
// checked (both forms name the buttons alike).
template <class Form>
bool printModeFromForm(const Form* f, QuickPrintMode& mode)
{
    using sectionreaders::decimal;
    mode = QuickPrintMode();
    if (f->continuousPrintingMode->isChecked())
        mode.printMode = PrintModeContinuousSlices;
    else if (f->sequentialPrintingMode->isChecked())
        mode.printMode = PrintModePartialSequentialMeshes;
    else if (f->sequentialFilesPrintingMode->isChecked())
        mode.printMode = PrintModeSequentialMeshes;
    else
        return false;
    if (mode.printMode != PrintModeContinuousSlices) {
        mode.heightClearance = decimal(f->sequentialPrintingHeightClearance);
        mode.clearance = decimal(f->sequentialPrintingClearance);
    }
    return true;
}

// A switched-on advanced infill record sharing `made`'s patterns and copying its extruders.
AdvancedInfillRecord advancedRecordOf(const AdvancedInfillConfiguration& made);

// The text of a G-code editor as UTF-8; empty without an editor.
std::string editorText(const Ui_gCodeSimpleEditor* editor);

// Warnings in an Ok/Cancel box (Cancel the default), then errors in a critical box, both
// under `title`; false: the user cancelled or there are errors.
bool confirmValueChecks(QWidget* parent, const QString& title, const QString& warnings, const QString& errors);

using ::showRaiseActivate;

}  // namespace slicersubwindows
