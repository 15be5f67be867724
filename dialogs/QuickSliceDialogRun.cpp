// The Slice button: the form and sub-dialogs read into the core's records, the per-instance
// configurations built from them, the checks with their boxes, and the launch of the job.
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include <QMessageBox>
#include <QProgressBar>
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
#include "dialogs/QuickSliceToolChecks.h"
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
#include "slicing/SlicerProjectMesh.h"
#include "slicing/infill/InfillFactory.h"
#include "store/DAOStats.h"
#include "ui_gCodeSimpleEditor.h"
#include "ui_quickSlice.h"
#include "viewer/OgreViewer.h"
#include "viewer/tools/BedParametersDialog.h"

namespace quickslicerun {

using namespace sectionreaders;

// A speed field in mm/min: the typed value, times 60 when its unit switch shows mm/s.
double speed(const QLineEdit* edit, const QAbstractButton* mmPerSecond)
{
    // With the switch on, 40 typed as mm/s becomes 2400; with it off, 40 is taken as mm/min and
    // stays 40.
    return decimal(edit) * (checked(mmPerSecond) ? 60.0 : 1.0);
}

// Reads the values that belong to the job and its first layer; readEntryRecords stores the same
// set for each entry. The normal speed and the first-layer speeds have separate unit switches,
// SpeedUnitmms and FSpeedUnitmms, so a new speed field must be paired with the switch of its own
// group.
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
    // The box asks for detailed speeds while the record asks for one speed for everything, hence
    // the negation. Both kinds of speed are read above whatever the box says, and this flag
    // carries the choice.
    l.enableAllPrintSpeed = !checked(f->FirstLayerDetailedPrintSpeeds);
    return v;
}

using slicersubwindows::editorText;
using slicersubwindows::printModeFromForm;

// The width comes from the caller because the form has no width field per pattern. A null overlap
// field is allowed: hasOverlap is then false and overlap keeps the record's default.
PatternChoice patternChoice(const QComboBox* type, const QLineEdit* density, double width,
                            const QLineEdit* overlap)
{
    PatternChoice c;
    // A negative index, such as Qt's -1 for a combo box without a selection, is raised to 0 before
    // the cast; cast directly, -1 would become 4294967295.
    c.kind = uint32_t(std::max(0, index(type)));
    c.density = decimal(density);
    c.width = width;
    c.hasOverlap = overlap != nullptr;
    if (overlap != nullptr)
        c.overlap = count<uint32_t>(overlap);
    return c;
}

// Asks a pattern dialog for its kind and its pattern object and packs the two as a prototype. A
// null dialog gives a default prototype, so the raft and support code can pass its dialogs
// untested.
PatternPrototype patternOf(InfillDialog* dialog)
{
    if (dialog == nullptr)
        return {};
    int kind = 0;
    InfillBase2D* made = nullptr;
    dialog->SetSlicerConfiguration(kind, made);
    return PatternPrototype::of(uint32_t(kind), made);
}

// The advanced dialog's entries for one layer height.
AdvancedInfillRecord advancedOf(AdvancedInfillDialog* dialog, bool on, double layerHeight)
{
    // A box that is off and a missing dialog give the same empty record. The bool parameter hides
    // the on() helper inside this function, so the caller has to evaluate the check box.
    if (!on || dialog == nullptr)
        return {};
    // The dialog fills a temporary configuration for this layer height, and what leaves the
    // function is the record drawn from it.
    AdvancedInfillConfiguration made;
    dialog->setAdvancedInfillConfiguration(&made, layerHeight);
    return slicersubwindows::advancedRecordOf(made);
}

// One entry's form and sub-dialogs into its records. `jobSettings` gives the layer texts.
void readEntryRecords(QuickSliceMeshEntry& entry, const InfillFactory* jobSettings,
                      QuickEntryRecords& r)
{
    const Ui_quickSlice* f = entry.ui;
    // Without this reset, a record used a second time would keep a skirt, brim or raft from the
    // earlier read although its box is now off.
    r = QuickEntryRecords();
    r.jobValues = jobValuesFromForm(f);
    printModeFromForm(f, r.printMode);
    r.sliceFromOn = on(f->SliceFrom);
    r.sliceFrom = decimal(f->sliceFrom);
    r.sliceToOn = on(f->SliceTo);
    r.sliceTo = decimal(f->sliceTo);
    // The layer increment is also the layer height handed to the advancedOf calls below, so it has
    // to be read before them.
    r.sliceInc = decimal(f->LayerIncrement);
    r.performPolygonsUnion = on(f->PerformPolygonsUnion);
    r.cleanDistance = decimal(f->polygonCleanDistance);
    r.keepShellOnly = on(f->KeepOnlyPolygonShells);

    const double nozzleMm = decimal(f->ExtruderNozzleSize);
    // The nozzle size is in mm and the width is 1000 times that: 0.4 gives 400. The three patterns
    // below get the same width.
    r.insetWidth = nozzleMm * 1000.0;
    r.insetsCount = whole(f->InsetsCount);
    r.useAdvancedInsets = on(f->UseAdvancedInsets);
    if (r.useAdvancedInsets) {
        const QTableWidget* table = f->InsetsExtrusionWidths;
        // QTableWidget returns null for a cell that never received an item. Such a cell reads as
        // 0.0, and so does text that is not a number.
        auto cell = [table](int row, int column) {
            const QTableWidgetItem* item = table->item(row, column);
            return item != nullptr ? item->text().trimmed().toDouble() : 0.0;
        };
        // Each row gives one pair, blank rows included, so the position in advancedInsets is the
        // table row. A row with 2 and 0.4 followed by a blank one gives (2, 0.4) and (0, 0).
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
    // When top and bottom are merged, the advanced bottom dialog is not read and advancedBottom
    // keeps its empty default. The plain bottom choice above is read either way.
    if (!r.mergeTopAndBottom)
        r.advancedBottom =
            advancedOf(entry.advancedBottomDialog, on(f->UseAdvancedBottomInfill), r.sliceInc);

    // The record is created when the box is on and the dialog exists; otherwise it stays unset.
    // Brim and raft follow the same rule.
    if (on(f->Skirt) && entry.skirtDialog != nullptr)
        SetSkirtConfiguration(&r.skirt.emplace(), &entry.skirtDialog->ui);
    if (on(f->Brim) && entry.brimDialog != nullptr)
        SetBrimConfiguration(&r.brim.emplace(), &entry.brimDialog->ui);
    if (on(f->Raft) && entry.raftDialog != nullptr) {
        RaftRecord& raft = r.raft.emplace();
        SetRaftConfiguration(&raft.values, &entry.raftDialog->ui);
        raft.thin = patternOf(entry.raftThinInfillDialog);
        raft.thick = patternOf(entry.raftThickInfillDialog);
        // Without this dialog the perimeter width keeps the record's default. With it, a text of
        // 0.4 gives 400, the same scale as insetWidth.
        if (entry.raftPerimeterExtruderDialog != nullptr)
            raft.perimeterExtrusionWidth =
                entry.raftPerimeterExtruderDialog->extrusionWidthText().toDouble() * 1000.0;
    }
    SetSupportConfigurationQuickSlice(&r.support.values, f);
    // GenerateSupports is known once the setter above has run, so the patterns must be read after
    // it. With supports off, the six prototypes keep their defaults.
    if (r.support.values.GenerateSupports) {
        r.support.bedPillars = patternOf(entry.supportBedPillarsInfillDialog);
        r.support.objectPillars = patternOf(entry.supportObjPillarsInfillDialog);
        r.support.bedTop = patternOf(entry.supportBedTopInfillDialog);
        r.support.objectTop = patternOf(entry.supportObjTopInfillDialog);
        r.support.bedBottom = patternOf(entry.supportBedBottomInfillDialog);
        r.support.objectBottom = patternOf(entry.supportObjBottomInfillDialog);
    }

    // The four setters below write into this one configuration, which lives inside the entry's
    // record.
    SlicerConfiguration& sections = r.sections.values;
    SetTravelConfigurationsQuickSlice(sections, entry);
    SetGCodeConfigurationQuickSlice(sections, jobSettings, f);
    SetCoolingConfigurationQuickSlice(sections, f);
    SetTimeEstimationConfigurationQuickSlice(sections, f);
    r.scheduling.items = schedulingTreeItems(f->SchedulingTravel);
    r.scheduling.sources = quickSchedulingSources(entry);

    // These texts come from the entry's own editors, while readJobTexts takes the job's texts from
    // the global entry. For the global entry the two are the same editors.
    r.layerStart = editorText(entry.startLayerGCodeEditor);
    r.layerEnd = editorText(entry.endLayerGCodeEditor);
}

// The support and slice-range checks with their boxes; false: stop.
bool valueChecks(QWidget* parent, const Ui_quickSlice* f)
{
    // The checks share these two strings and none of them stops the others, so confirmValueChecks
    // gets all their findings in a single call. Of the three, only the support check is given the
    // warnings string.
    QString warnings;
    QString errors;
    checkSupportGeneral(f->SupportGenerateSupports, f->SupportGenerateBedSupports,
                        f->SupportGenerateObjectSupports, f->SupportUserFiltering,
                        f->SupportUserGeneration, f->overhangsAngle, warnings, errors);
    checkSliceRange(f->SliceFrom, f->SliceTo, f->sliceFrom, f->sliceTo, errors);
    slicersubwindows::collectSupportLayerChecks(f, errors);
    return slicersubwindows::confirmValueChecks(parent, QObject::tr("QuickSlice"), warnings, errors);
}

}  // namespace quickslicerun

namespace qsr = quickslicerun;

// Reads the editors of globalEntry whichever road the job takes, so the start and end texts of a
// mesh's own set do not enter jobValues. Both callers run it before jobValues.writeInto, and that
// order must stay.
void QuickSliceDialog::readJobTexts()
{
    jobValues.gcodePrefix = qsr::editorText(globalEntry.startGCodeEditor);
    jobValues.gcodeSuffix = qsr::editorText(globalEntry.endGCodeEditor);
    jobValues.layerStartGCode = qsr::editorText(globalEntry.startLayerGCodeEditor);
    jobValues.layerEndGCode = qsr::editorText(globalEntry.endLayerGCodeEditor);
}

// Converts the tree and the entry into plain items and sources and passes them to the free
// function of the same name. The leading :: is needed because this member hides that function from
// an unqualified call.
void QuickSliceDialog::SetSchedulingConfiguration(SlicerConfiguration& configuration,
                                                  QTreeWidget* tree, QuickSliceMeshEntry& entry)
{
    ::SetSchedulingConfiguration(configuration, schedulingTreeItems(tree),
                                 quickSchedulingSources(entry));
}

// Fills the project from one form for all meshes. The error flag is true from the start and
// cleared on the last line, so an early return reports failure without further work.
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
    // The settings are written before the records are read because readEntryRecords receives them
    // as the source of the layer texts.
    jobValues.writeInto(jobSettings);
    QuickEntryRecords records;
    qsr::readEntryRecords(entry, &jobSettings, records);
    // The towers belong to the viewer's dialog and not to the entry, so readEntryRecords cannot
    // supply them. Without a viewer a null dialog is passed.
    slicersubwindows::readTowers(viewer != nullptr ? viewer->wipeTowersDialog : nullptr, records.towers);
    // The project is filled before the value checks, so a refusal below leaves a changed project
    // with error still true; runQuickSlice then does not launch it.
    BuildQuickProject(project, records);
    if (!qsr::valueChecks(window, entry.ui))
        return;
    error = false;
}

// Gives each instance the configuration of its own tree item. It matches and checks the instances
// first, then gathers the problems of all sets, then builds, and last checks the tools of the sets
// together. A refusal in the first two steps leaves the instance configurations untouched.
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
    std::vector<std::pair<SlicerProjectInstance*, QuickSliceMeshEntry*>> instances;
    std::vector<QuickSliceMeshEntry*> used;
    // The tree is walked in step with the project's meshes and their instances, so both must list
    // them in the same order.
    QTreeWidgetItemIterator it(cfgTreeMeshes);
    for (SlicerProjectMesh* mesh : project.meshes) {
        for (SlicerProjectInstance* instance : mesh->instances) {
            // Instance items have type 2 and follow their mesh item. With items A, a1, a2, B, b1
            // the walk starts on A: one step gives a1, the next a2, and the third lands on B,
            // which is not type 2, so a second step reaches b1.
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
            runValueChecks(entry, failed, false);
            if (failed || !qsr::valueChecks(window, entry->ui))
                return;
            instances.emplace_back(instance, entry);
        }
    }
    // what keeps the sets' job from printing, the sets together, in one box
    QStringList problems;
    std::set<QuickSliceMeshEntry*> asked;
    OwnedToolChangeMap tools;
    for (QuickSliceMeshEntry* entry : used) {
        // Instances may share an entry, which then stands in the list once for each of them. An
        // entry used by three instances is asked once, so its checks do not run three times.
        if (!asked.insert(entry).second)
            continue;
        problems << printableProblems(entry);
        // The helper sets this flag to false and never raises it, so its value can be dropped; the
        // findings are in the map.
        bool ignored = false;
        checkValuesMultipleToolsHelper(entry, ignored, tools.map);
    }
    problems << emptyToolProblem(tools.map);
    // emptyToolProblem returns an empty string when it finds nothing, and that string was appended
    // too. Without this removal the list would never be empty and the job would always be refused.
    problems.removeAll(QString());
    problems.removeDuplicates();
    if (!problems.isEmpty()) {
        refuseJob(window, tr("QuickSlice"), problems);
        return;
    }
    std::map<QuickSliceMeshEntry*, std::unique_ptr<QuickEntryRecords>> read;  // once per entry
    for (const auto& [instance, entry] : instances) {
        // The subscript inserts a null pointer the first time an entry is seen, and the null test
        // then triggers the read. Later instances of the same entry reuse those records.
        std::unique_ptr<QuickEntryRecords>& records = read[entry];
        if (records == nullptr) {
            records = std::make_unique<QuickEntryRecords>();
            qsr::readEntryRecords(*entry, &jobSettings, *records);
            slicersubwindows::readTowers(viewer != nullptr ? viewer->wipeTowersDialog : nullptr, records->towers);
        }
        // Replaced for each instance, so after the loop the form values are those of the last one.
        jobValues.form = records->jobValues;
        BuildInstanceConfiguration(project, *instance, *records, QuickRoad::perMesh);
    }
    // The first write came before any entry was read; this one carries the form values set in the
    // loop.
    jobValues.writeInto(jobSettings);
    bool toolsFailed = false;
    checkValuesGlobalMultipleTools(used, toolsFailed);
    error = toolsFailed;
}

// Brings the project up to date, fills it by one of two roads depending on the box for applying
// one configuration to all meshes, and launches it. The refresh has to come first because both
// roads work on the project's current content. A failure on either road ends in showNotSliced and
// no launch.
void QuickSliceDialog::runQuickSlice()
{
    if (slicerProject == nullptr || infillFactory == nullptr || globalEntry.ui == nullptr)
        return;
    // the plate as it stands now: parts duplicated, moved or removed while the window was open
    updateSlicerProject(slicerProject);
    if (slicerProject->meshes.empty()) {
        QMessageBox::warning(window, tr("QuickSlice"), tr("Nothing to slice, please import an object."));
        slicersubwindows::showNotSliced(viewer, quickSlicer);
        return;
    }
    bool error = false;
    if (globalEntry.ui->applyCfgAllMeshes->isChecked()) {
        checkValues(&globalEntry, error);
        if (error) {
            slicersubwindows::showNotSliced(viewer, quickSlicer);
            return;
        }
        SetSlicerProjectFromQuickSliceDialog(globalEntry, *slicerProject, *infillFactory, error);
    } else {
        SetSlicerProjectFromQuickSliceDialogWithMeshes(*slicerProject, *infillFactory, error);
    }
    if (error) {
        slicersubwindows::showNotSliced(viewer, quickSlicer);
        return;
    }
    launchQuickSlice(viewer);
}

// Expects the project and jobValues to be filled already. The refusals come before the question
// about the old result, so the user is not asked to give it up for a job that cannot start.
void QuickSliceDialog::launchQuickSlice(OgreViewer* plateViewer)
{
    if (slicerProject == nullptr)
        return;
    // Without a plate viewer or its bed dialog, the bed stays an empty list and the height stays
    // 0.
    ClipperLib::Paths bed;
    double maxZ = 0.0;
    if (plateViewer != nullptr && plateViewer->bedParametersDialog != nullptr) {
        bed = plateViewer->bedParametersDialog->getBedPolygons();
        maxZ = plateViewer->bed.volumeZ;
    }
    // nothing that would print off the bed is sliced
    if (slicersubwindows::refuseModelsOffBed(window, tr("QuickSlice"), *slicerProject, bed)) {
        slicersubwindows::showNotSliced(viewer, quickSlicer);
        return;
    }
    // nor a plate the head cannot print part after part
    QString why;
    if (slicersubwindows::refuseSequentialPlate(window, tr("QuickSlice"), *slicerProject,
                                                jobValues.mode, why)) {
        slicersubwindows::showNotSliced(viewer, quickSlicer, why);
        return;
    }
    // The question is put only when an earlier result exists. Any answer but Yes leaves that
    // result in place.
    if (quickSlicer != nullptr &&
        QMessageBox::question(window, tr("Slicing"), tr("Do you want to delete the current sliced project ?"),
                              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // each job keeps the values it points at, so an older result still saves as it was sliced
    auto* values = new QuickJobValues(jobValues);
    // The deleter runs when the last owner lets go. It deletes the job before the values because
    // the job points at them.
    std::shared_ptr<QuickSlicer> job(new QuickSlicer(), [values](QuickSlicer* done) {
        delete done;
        delete values;
    });
    // The bed polygons are moved away here, so this must remain their last use.
    FillQuickJob(*job, *slicerProject, *values, std::move(bed), maxZ);
    runLaunchedJob(std::move(job), plateViewer);
}

// The member takes a share of the job first, so the dialog holds it from here on. Both callbacks
// capture this, so the dialog must still exist whenever they are called.
void QuickSliceDialog::runLaunchedJob(std::shared_ptr<QuickSlicer> job, OgreViewer* plateViewer)
{
    quickSlicer = job;
    slicersubwindows::LaunchWindows windows;
    windows.statDialog = statDialog;
    windows.statusReportDialog = statusReportDialog;
    windows.progressBar = globalEntry.ui != nullptr ? globalEntry.ui->progressBar : nullptr;
    windows.window = window;
    slicersubwindows::LaunchTexts texts;
    texts.trayMessage = tr("Quick Slice finished !");
    texts.logPrefix = "QuickSlice";
    auto storeStats = [this] {
        // a failed store leaves no link behind
        statsStored = false;
        statsLinkKey = qulonglong(-1);
        // Statistics are saved under the loaded profile's key, so without a loaded profile or a
        // database there is nothing to attach them to.
        if (!profileLoaded || db == nullptr)
            return;
        DAOStats::StatEntry entry;
        if (DAOStats::SetStatEntryFromStatDialog(StatWindowWidgets::of(*statDialog), entry) != 0)
            QMessageBox::critical(window, tr("DB Issue"), "SetStatEntryFromStatDialog", QMessageBox::Ok);
        // The value -1 cast to unsigned marks a missing key. The member receives the real link key
        // only after a successful save.
        qulonglong linkKey = qulonglong(-1);
        qulonglong entryKey = qulonglong(-1);
        if (DAOStats::SaveStats_QuickSlice(db, loadedProfilePk, entry, linkKey, entryKey) != 0) {
            QMessageBox::critical(window, tr("DB Issue"), "SaveStats_QuickSlice", QMessageBox::Ok);
        } else {
            statsStored = true;
            statsLinkKey = linkKey;
        }
    };
    slicersubwindows::runLaunchedJob(job, plateViewer, windows, texts, storeStats, [this] { ShowStatusReports(); });
}
