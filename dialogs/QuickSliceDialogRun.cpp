// The Slice button: the form and sub-dialogs read into the core's records, the per-instance
// configurations built from them, the checks with their boxes, and the launch of the job.
#include <iostream>
#include <map>
#include <memory>
#include <vector>

#include <QMessageBox>
#include <QProgressBar>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "app/SlicerMain.h"
#include "app/StatDialog.h"
#include "app/StatusReportDialog.h"
#include "dialogs/AdvancedInfillDialog.h"
#include "dialogs/BrimDialog.h"
#include "dialogs/ExtruderDialog.h"
#include "dialogs/InfillDialog.h"
#include "dialogs/QuickSliceDialog.h"
#include "dialogs/QuickSliceTowers.h"
#include "dialogs/RaftDialog.h"
#include "dialogs/SchedulingTreeItems.h"
#include "dialogs/SectionChecks.h"
#include "dialogs/SectionReaders.h"
#include "dialogs/SectionSetters.h"
#include "dialogs/SkirtDialog.h"
#include "dialogs/SlicerSubWindows.h"
#include "dialogs/WipeTowersDialog.h"
#include "slicing/AdvancedInfillConfiguration.h"
#include "slicing/QuickJobAssembly.h"
#include "slicing/QuickSlicer.h"
#include "slicing/SlicerProject.h"
#include "slicing/SlicingProgressBar.h"
#include "slicing/SlicingStatusBar.h"
#include "slicing/infill/InfillFactory.h"
#include "store/DAOStats.h"
#include "ui_extruderConfiguration.h"
#include "ui_gCodeSimpleEditor.h"
#include "ui_quickSlice.h"
#include "viewer/OgreViewer.h"
#include "viewer/tools/BedParametersDialog.h"

namespace quickslicerun {

using namespace sectionreaders;

// A speed field in mm/min: the typed value, times 60 when its unit switch shows mm/s.
double speed(const QLineEdit* edit, const QAbstractButton* mmPerSecond)
{
    return decimal(edit) * (checked(mmPerSecond) ? 60.0 : 1.0);
}

QuickFormJobValues jobValuesFromForm(const Ui_quickSlice* f)
{
    QuickFormJobValues v;
    v.homeOffsetX = decimal(f->OriginX);
    v.homeOffsetY = decimal(f->OriginY);
    v.homeOffsetZ = decimal(f->OriginZ);
    v.lastInsetPrintSpeed = speed(f->LastInsetSpeed, f->SpeedUnitmms);
    FirstLayerSettings& l = v.firstLayer;
    l.layerIncrement = decimal(f->FirstLayerIncrement);
    l.extruderFlow = decimal(f->FirstLayerExtruderFlow);
    l.bedTemperature = decimal(f->FirstLayerPlaterTemperature);
    l.extruderTemperature = decimal(f->FirstLayerExtruderTemperature);
    l.fanSpeed = double(whole(f->FirstLayerFanSpeed));
    l.allPrintSpeed = speed(f->FirstLayerAllPrintSpeed, f->FSpeedUnitmms);
    l.insetPrintSpeed = speed(f->FirstLayerInsetPrintSpeed, f->FSpeedUnitmms);
    l.lastInsetPrintSpeed = speed(f->FirstLayerLastInsetPrintSpeed, f->FSpeedUnitmms);
    l.infillPrintSpeed = speed(f->FirstLayerInfillPrintSpeed, f->FSpeedUnitmms);
    l.topPrintSpeed = speed(f->FirstLayerTopPrintSpeed, f->FSpeedUnitmms);
    l.bottomPrintSpeed = speed(f->FirstLayerBottomPrintSpeed, f->FSpeedUnitmms);
    l.enableAllPrintSpeed = !checked(f->FirstLayerDetailedPrintSpeeds);
    return v;
}

// False when no print-mode button is checked.
bool printModeFromForm(const Ui_quickSlice* f, QuickPrintMode& mode)
{
    mode = QuickPrintMode();
    if (f->continuousPrintingMode->isChecked()) {
        mode.printMode = 0;
    } else if (f->sequentialPrintingMode->isChecked()) {
        mode.printMode = 1;
        mode.heightClearance = decimal(f->sequentialPrintingHeightClearance);
        mode.clearance = decimal(f->sequentialPrintingClearance);
    } else if (f->sequentialFilesPrintingMode->isChecked()) {
        mode.printMode = 2;
    } else {
        return false;
    }
    return true;
}

std::string editorText(const Ui_gCodeSimpleEditor* editor)
{
    return editor != nullptr ? editor->textEditGCode->toPlainText().toStdString() : std::string();
}

PatternChoice patternChoice(const QComboBox* type, const QLineEdit* density, double width,
                            const QLineEdit* overlap)
{
    PatternChoice c;
    c.kind = uint32_t(std::max(0, index(type)));
    c.density = decimal(density);
    c.width = width;
    c.hasOverlap = overlap != nullptr;
    if (overlap != nullptr)
        c.overlap = count<uint32_t>(overlap);
    return c;
}

PatternPrototype patternOf(InfillDialog* dialog)
{
    if (dialog == nullptr)
        return {};
    int kind = 0;
    InfillBase2D* made = nullptr;
    dialog->SetSlicerConfiguration(kind, made);
    return PatternPrototype::of(uint32_t(kind), made);
}

// The advanced dialog's entries for one layer height; the temporary lists are freed here.
AdvancedInfillRecord advancedOf(AdvancedInfillDialog* dialog, bool on, double layerHeight)
{
    AdvancedInfillRecord record;
    if (!on || dialog == nullptr)
        return record;
    record.on = true;
    AdvancedInfillConfiguration made;
    dialog->setAdvancedInfillConfiguration(&made, layerHeight);
    for (InfillBase2D* infill : made.infills)
        record.infills.push_back(PatternPrototype::of(0, infill));
    for (GCodeExtruder* extruder : made.extruders) {
        record.extruders.push_back(*extruder);
        delete extruder;
    }
    return record;
}

// One entry's form and sub-dialogs into its records. `jobSettings` gives the layer texts.
void readEntryRecords(QuickSliceMeshEntry& entry, const InfillFactory* jobSettings,
                      QuickEntryRecords& r)
{
    const Ui_quickSlice* f = entry.ui;
    r = QuickEntryRecords();
    r.jobValues = jobValuesFromForm(f);
    printModeFromForm(f, r.printMode);
    r.sliceFromOn = on(f->SliceFrom);
    r.sliceFrom = decimal(f->sliceFrom);
    r.sliceToOn = on(f->SliceTo);
    r.sliceTo = decimal(f->sliceTo);
    r.sliceInc = decimal(f->LayerIncrement);
    r.performPolygonsUnion = on(f->PerformPolygonsUnion);
    r.cleanDistance = decimal(f->polygonCleanDistance);
    r.keepShellOnly = on(f->KeepOnlyPolygonShells);

    const double nozzleMm = decimal(f->ExtruderNozzleSize);
    r.insetWidth = nozzleMm * 1000.0;
    r.insetsCount = whole(f->InsetsCount);
    r.useAdvancedInsets = on(f->UseAdvancedInsets);
    if (r.useAdvancedInsets) {
        const QTableWidget* table = f->InsetsExtrusionWidths;
        auto cell = [table](int row, int column) {
            const QTableWidgetItem* item = table->item(row, column);
            return item != nullptr ? item->text().trimmed().toDouble() : 0.0;
        };
        for (int row = 0; row < table->rowCount(); ++row)
            r.advancedInsets.emplace_back(cell(row, 0), cell(row, 1));
    }
    r.cleanupMinimumLength = whole(f->InsetsCleanupMinimumLength);
    r.cleanupMinimumArea = whole(f->InsetsCleanupMinimumArea);
    r.miterLimit = decimal(f->offsetMiterLimit);
    r.downCount = count<uint32_t>(f->BottomLayers);
    r.upCount = count<uint32_t>(f->TopLayers);
    r.vaseMode = on(f->VaseMode);

    const double width = nozzleMm * 1000.0;
    r.mergeTopAndBottom = on(f->MergeTopAndBottomSurfaces);
    r.infill = patternChoice(f->InfillType, f->InfillDensity, width, f->InfillOverlap);
    r.top = patternChoice(f->TopInfillType, f->TopInfillDensity, width, f->TopInfillOverlap);
    r.bottom = patternChoice(f->BottomInfillType, f->BottomInfillDensity, width, f->BottomInfillOverlap);
    r.advancedInfill = advancedOf(entry.advancedInfillDialog, on(f->UseAdvancedInfill), r.sliceInc);
    r.advancedTop = advancedOf(entry.advancedTopDialog, on(f->UseAdvancedTopInfill), r.sliceInc);
    if (!r.mergeTopAndBottom)
        r.advancedBottom =
            advancedOf(entry.advancedBottomDialog, on(f->UseAdvancedBottomInfill), r.sliceInc);

    if (on(f->Skirt) && entry.skirtDialog != nullptr)
        SetSkirtConfiguration(&r.skirt.emplace(), &entry.skirtDialog->ui);
    if (on(f->Brim) && entry.brimDialog != nullptr)
        SetBrimConfiguration(&r.brim.emplace(), &entry.brimDialog->ui);
    if (on(f->Raft) && entry.raftDialog != nullptr) {
        RaftRecord& raft = r.raft.emplace();
        SetRaftConfiguration(&raft.values, &entry.raftDialog->ui);
        raft.thin = patternOf(entry.raftThinInfillDialog);
        raft.thick = patternOf(entry.raftThickInfillDialog);
        if (entry.raftPerimeterExtruderDialog != nullptr)
            raft.perimeterExtrusionWidth =
                decimal(entry.raftPerimeterExtruderDialog->form()->ExtrusionWidth) * 1000.0;
    }
    SetSupportConfigurationQuickSlice(&r.support.values, f);
    if (r.support.values.GenerateSupports) {
        r.support.bedPillars = patternOf(entry.supportBedPillarsInfillDialog);
        r.support.objectPillars = patternOf(entry.supportObjPillarsInfillDialog);
        r.support.bedTop = patternOf(entry.supportBedTopInfillDialog);
        r.support.objectTop = patternOf(entry.supportObjTopInfillDialog);
        r.support.bedBottom = patternOf(entry.supportBedBottomInfillDialog);
        r.support.objectBottom = patternOf(entry.supportObjBottomInfillDialog);
    }

    SlicerConfiguration& sections = r.sections.values;
    SetTravelConfigurationsQuickSlice(sections, entry);
    SetGCodeConfigurationQuickSlice(sections, jobSettings, f);
    SetCoolingConfigurationQuickSlice(sections, f);
    SetTimeEstimationConfigurationQuickSlice(sections, f);
    r.scheduling.items = schedulingTreeItems(f->SchedulingTravel);
    r.scheduling.sources = quickSchedulingSources(entry);

    r.layerStart = editorText(entry.startLayerGCodeEditor);
    r.layerEnd = editorText(entry.endLayerGCodeEditor);
}

// The plate's towers as placed, each with an extruder and pattern of its own.
void readTowers(WipeTowersDialog* dialog, std::vector<TowerRecord>& towers)
{
    towers.clear();
    if (dialog == nullptr)
        return;
    WipeTowerConfiguration placed;
    dialog->getConfiguration(&placed);
    for (WipeTowerConfigurationEntry& entry : placed.towers) {
        TowerRecord& tower = towers.emplace_back();
        tower.entry = entry;
        tower.entry.extruder = nullptr;
        tower.entry.infill = nullptr;
        if (entry.extruder != nullptr)
            tower.extruder = *entry.extruder;
        delete entry.extruder;
        entry.extruder = nullptr;
        tower.infill = PatternPrototype::of(entry.infillKind, entry.infill);  // takes it over
        entry.infill = nullptr;
    }
}

// The support and slice-range checks with their boxes; false: stop.
bool valueChecks(QWidget* parent, const Ui_quickSlice* f)
{
    QString warnings;
    QString errors;
    checkSupportGeneral(f->SupportGenerateSupports, f->SupportGenerateBedSupports,
                        f->SupportGenerateObjectSupports, f->SupportUserFiltering,
                        f->SupportUserGeneration, f->overhangsAngle, warnings, errors);
    checkSliceRange(f->SliceFrom, f->SliceTo, f->sliceFrom, f->sliceTo, errors);
    // top, bottom and pillars of the bed supports, then of the object supports
    struct Side {
        const QLineEdit *airGap, *topThickness, *topOffset, *topEnlarge;
        const QLineEdit *bottomThickness, *bottomOffset, *bottomEnlarge;
        const QLineEdit *offset, *clearance, *enlarge;
    };
    const Side sides[] = {
        {f->SupportAirGapLayers, f->SupportBedTopThickness, f->SupportBedTopOffsetDistance,
         f->SupportBedTopEnlargeSmallSurfaceTo, f->SupportBedBottomThickness,
         f->SupportBedBottomOffsetDistance, f->SupportBedBottomEnlargeSmallSurfaceTo,
         f->SupportBedOffsetDistance, f->SupportBedClearance, f->SupportBedEnlargeSmallSurfaceTo},
        {f->SupportObjTopAirGap, f->SupportObjTopThickness, f->SupportObjTopOffsetDistance,
         f->SupportObjTopEnlargeSmallSurfaceTo, f->SupportObjBottomThickness,
         f->SupportObjBottomOffsetDistance, f->SupportObjBottomEnlargeSmallSurfaceTo,
         f->SupportObjOffsetDistance, f->SupportObjClearance, f->SupportObjEnlargeSmallSurfaceTo},
    };
    for (const Side& s : sides) {
        checkSupportLayerValues(s.airGap, s.topThickness, s.topOffset, nullptr, s.topEnlarge, errors);
        checkSupportLayerValues(nullptr, s.bottomThickness, s.bottomOffset, nullptr, s.bottomEnlarge,
                                errors);
        checkSupportLayerValues(nullptr, nullptr, s.offset, s.clearance, s.enlarge, errors);
    }
    if (!warnings.isEmpty() &&
        QMessageBox::warning(parent, QObject::tr("QuickSlice"), warnings,
                             QMessageBox::Ok | QMessageBox::Cancel,
                             QMessageBox::Cancel) != QMessageBox::Ok)
        return false;
    if (!errors.isEmpty()) {
        QMessageBox::critical(parent, QObject::tr("QuickSlice"), errors, QMessageBox::Ok);
        return false;
    }
    return true;
}

// The status bar of the plate viewer as the job's progress line.
class StatusBarAdapter : public SlicingStatusBar {
public:
    explicit StatusBarAdapter(QStatusBar* bar) : bar_(bar) {}
    void showMessage(const std::string& text) override
    {
        bar_->showMessage(QString::fromStdString(text));
    }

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

}  // namespace quickslicerun

namespace qsr = quickslicerun;

void QuickSliceDialog::readJobTexts()
{
    jobValues.gcodePrefix = qsr::editorText(globalEntry.startGCodeEditor);
    jobValues.gcodeSuffix = qsr::editorText(globalEntry.endGCodeEditor);
    jobValues.layerStartGCode = qsr::editorText(globalEntry.startLayerGCodeEditor);
    jobValues.layerEndGCode = qsr::editorText(globalEntry.endLayerGCodeEditor);
}

void QuickSliceDialog::SetSchedulingConfiguration(SlicerConfiguration& configuration,
                                                  QTreeWidget* tree, QuickSliceMeshEntry& entry)
{
    ::SetSchedulingConfiguration(configuration, schedulingTreeItems(tree),
                                 quickSchedulingSources(entry));
}

void QuickSliceDialog::SetSlicerProjectFromQuickSliceDialog(QuickSliceMeshEntry& entry,
                                                            SlicerProject& project,
                                                            InfillFactory& jobSettings, bool& error)
{
    error = true;
    jobValues.form = qsr::jobValuesFromForm(entry.ui);
    if (!qsr::printModeFromForm(entry.ui, jobValues.mode)) {
        QMessageBox::critical(window, "SetSlicerProjectFromQuickSliceDialog", "Problem with PrintMode",
                              QMessageBox::Ok);
        return;
    }
    readJobTexts();
    jobValues.writeInto(jobSettings);
    QuickEntryRecords records;
    qsr::readEntryRecords(entry, &jobSettings, records);
    qsr::readTowers(viewer != nullptr ? viewer->wipeTowersDialog : nullptr, records.towers);
    BuildQuickProject(project, records);
    if (!qsr::valueChecks(window, entry.ui))
        return;
    error = false;
}

void QuickSliceDialog::SetSlicerProjectFromQuickSliceDialogWithMeshes(SlicerProject& project,
                                                                      InfillFactory& jobSettings,
                                                                      bool& error)
{
    error = true;
    if (!qsr::printModeFromForm(globalEntry.ui, jobValues.mode)) {
        QMessageBox::critical(window, "SetSlicerProjectFromQuickSliceDialogWithMeshes",
                              "Problem with PrintMode", QMessageBox::Ok);
        return;
    }
    readJobTexts();
    jobValues.writeInto(jobSettings);
    auto noEntry = [this] {
        QMessageBox::critical(window, tr("QuickSlice"),
                              tr("There is at least a configuration not set for a mesh, please set it "
                                 "before re-slicing"),
                              QMessageBox::Ok);
    };
    std::map<QuickSliceMeshEntry*, std::unique_ptr<QuickEntryRecords>> read;  // once per entry
    std::vector<QuickSliceMeshEntry*> used;
    QTreeWidgetItemIterator it(cfgTreeMeshes);
    for (SlicerProjectMesh* mesh : project.meshes) {
        for (SlicerProjectInstance* instance : mesh->instances) {
            if (*it != nullptr)
                ++it;
            if (*it != nullptr && (*it)->type() != 2)
                ++it;
            // fewer instance items than instances: stop as for an item without entry
            QTreeWidgetItem* item = *it;
            auto found = item != nullptr && item->type() == 2 ? meshEntries.find(item) : meshEntries.end();
            if (found == meshEntries.end() || found->second == nullptr) {
                noEntry();
                return;
            }
            QuickSliceMeshEntry* entry = found->second;
            used.push_back(entry);
            bool failed = false;
            checkValues(entry, failed);
            if (failed || !qsr::valueChecks(window, entry->ui))
                return;
            std::unique_ptr<QuickEntryRecords>& records = read[entry];
            if (records == nullptr) {
                records = std::make_unique<QuickEntryRecords>();
                qsr::readEntryRecords(*entry, &jobSettings, *records);
                qsr::readTowers(viewer != nullptr ? viewer->wipeTowersDialog : nullptr, records->towers);
            }
            jobValues.form = records->jobValues;
            BuildInstanceConfiguration(project, *instance, *records, QuickRoad::perMesh);
        }
    }
    jobValues.writeInto(jobSettings);
    bool toolsFailed = false;
    checkValuesGlobalMultipleTools(used, toolsFailed);
    error = toolsFailed;
}

void QuickSliceDialog::runQuickSlice()
{
    if (slicerProject == nullptr || infillFactory == nullptr || globalEntry.ui == nullptr)
        return;
    bool error = false;
    if (globalEntry.ui->applyCfgAllMeshes->isChecked()) {
        checkValues(&globalEntry, error);
        if (error)
            return;
        SetSlicerProjectFromQuickSliceDialog(globalEntry, *slicerProject, *infillFactory, error);
    } else {
        SetSlicerProjectFromQuickSliceDialogWithMeshes(*slicerProject, *infillFactory, error);
    }
    if (error)
        return;
    launchQuickSlice(viewer);
}

void QuickSliceDialog::launchQuickSlice(OgreViewer* plateViewer)
{
    if (slicerProject == nullptr)
        return;
    if (quickSlicer != nullptr &&
        QMessageBox::question(window, tr("Slicing"), tr("Do you want to delete the current sliced project ?"),
                              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // each job keeps the values it points at, so an older result still saves as it was sliced
    auto* values = new QuickJobValues(jobValues);
    std::shared_ptr<QuickSlicer> job(new QuickSlicer(), [values](QuickSlicer* done) {
        delete done;
        delete values;
    });
    ClipperLib::Paths bed;
    double maxZ = 0.0;
    if (plateViewer != nullptr && plateViewer->bedParametersDialog != nullptr) {
        bed = plateViewer->bedParametersDialog->getBedPolygons();
        maxZ = plateViewer->bed.volumeZ;
    }
    FillQuickJob(*job, *slicerProject, *values, std::move(bed), maxZ);
    runLaunchedJob(std::move(job), plateViewer);
}

void QuickSliceDialog::runQuickSliceJob(std::shared_ptr<QuickSlicer> job)
{
    if (job != nullptr)
        runLaunchedJob(std::move(job), viewer);
}

void QuickSliceDialog::runLaunchedJob(std::shared_ptr<QuickSlicer> job, OgreViewer* plateViewer)
{
    // an old critical text must not warn again
    statDialog->clearStatistics();
    statusReportDialog->clearReports();
    quickSlicer = job;
    WipeTowersDialog* towers = plateViewer != nullptr ? plateViewer->wipeTowersDialog : nullptr;
    if (towers != nullptr)
        towers->statusReport = statusReportDialog;

    std::unique_ptr<qsr::StatusBarAdapter> status;
    if (plateViewer != nullptr && plateViewer->statusBar != nullptr)
        status = std::make_unique<qsr::StatusBarAdapter>(plateViewer->statusBar);
    std::unique_ptr<qsr::ProgressBarAdapter> progress;
    if (globalEntry.ui != nullptr)
        progress = std::make_unique<qsr::ProgressBarAdapter>(globalEntry.ui->progressBar);
    job->run(status.get(), statDialog->projectStatTable(), statDialog, progress.get(),
             statusReportDialog);

    if (plateViewer != nullptr && plateViewer->trayIcon != nullptr)
        plateViewer->trayIcon->showMessage("Quintrel3D Slicer", tr("Quick Slice finished !"),
                                           QSystemTrayIcon::Information, 10000);
    else
        std::cout << "QuickSlice : no system tray on this system " << std::endl;
    if (plateViewer != nullptr && plateViewer->slicerMain != nullptr)
        plateViewer->slicerMain->updateActionsEnabled();
    if (towers != nullptr) {
        towers->slicer = job;
        towers->updateHeightsFromSlicer();
    }
    statDialog->textEdit->setPlainText(QString::fromStdString(job->runTimeReport));
    statDialog->result = job;

    // a failed store leaves no link behind
    statsStored = false;
    statsLinkKey = qulonglong(-1);
    if (profileLoaded && db != nullptr) {
        DAOStats::StatEntry entry;
        if (DAOStats::SetStatEntryFromStatDialog(StatWindowWidgets::of(*statDialog), entry) != 0)
            QMessageBox::critical(window, tr("DB Issue"), "SetStatEntryFromStatDialog", QMessageBox::Ok);
        qulonglong linkKey = qulonglong(-1);
        qulonglong entryKey = qulonglong(-1);
        if (DAOStats::SaveStats_QuickSlice(db, loadedProfilePk, entry, linkKey, entryKey) != 0) {
            QMessageBox::critical(window, tr("DB Issue"), "SaveStats_QuickSlice", QMessageBox::Ok);
        } else {
            statsStored = true;
            statsLinkKey = linkKey;
        }
    }

    if (window != nullptr)
        window->hide();
    if (!statusReportDialog->criticalTextEdit->toPlainText().isEmpty()) {
        QMessageBox::critical(window, tr("Slicing issue"),
                              tr("At least one critical slicing issue has been found, please check the "
                                 "associated status report and/or preview the generated toolpath"),
                              QMessageBox::Ok);
        ShowStatusReports();
    }
}
