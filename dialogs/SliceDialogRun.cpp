// The detailed Slice button: every layer range of the models' sets read into the core's
// records, one configuration per range and model built from them with the checks and
// their boxes, and the launch of the job.
#include <memory>
#include <utility>

#include <Ogre.h>

#include <QBrush>
#include <QComboBox>
#include <QMessageBox>
#include <QProgressBar>
#include <QStringList>
#include <QTextEdit>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "app/StatDialog.h"
#include "app/StatusReportDialog.h"
#include "dialogs/BrimDialog.h"
#include "dialogs/MeshInstanceSupport.h"
#include "dialogs/QuickSliceToolChecks.h"
#include "dialogs/RaftDialog.h"
#include "dialogs/SchedulingTreeItems.h"
#include "dialogs/SectionReaders.h"
#include "dialogs/SectionSetters.h"
#include "dialogs/SkirtDialog.h"
#include "dialogs/SliceDialog.h"
#include "dialogs/SlicerSubWindows.h"
#include "geometry/Log.h"
#include "slicing/AdvancedInfillConfiguration.h"
#include "slicing/DetailedJobAssembly.h"
#include "slicing/Slicer.h"
#include "slicing/SlicerProject.h"
#include "slicing/SlicerProjectInstance.h"
#include "slicing/SlicerProjectMesh.h"
#include "slicing/infill/InfillBase2D.h"
#include "store/DAOStats.h"
#include "tables/ProfileTables.h"
#include "ui_gCodeSimpleEditor.h"
#include "viewer/OgreViewer.h"
#include "viewer/tools/BedParametersDialog.h"

namespace {

using namespace sectionreaders;

// Both tree walks in SetSlicerProjectFromSliceDialog skip rows of another type, so a model row
// must be created with this type to be sliced.
constexpr int modelItemType = 2;

using slicersubwindows::editorText;

// The model fills kind and made, and the two are passed on as a pair. They start as zero and null,
// so a model that sets neither hands on exactly that.
PatternPrototype patternOf(const DAOInfillModel& model)
{
    uint32_t kind = 0;
    InfillBase2D* made = nullptr;
    model.SetSlicerConfiguration(kind, made);
    return PatternPrototype::of(kind, made);
}

// The model's entries for one layer height.
AdvancedInfillRecord advancedOf(const AdvancedInfillModel& model, bool on, double layerHeight)
{
    // A feature that is switched off gives an empty record, and the model's entries are not read
    // at all.
    if (!on)
        return {};
    // The entries depend on the layer height, so a range sliced at 0.2 and one at 0.3 each need
    // their own call, even with equal models.
    AdvancedInfillConfiguration made;
    model.SetSlicerConfiguration(made, layerHeight);
    return slicersubwindows::advancedRecordOf(made);
}

// Unlike advancedOf, this fills the entries even when the feature is off and leaves it to
// switchedOn to tell the two cases apart. The infill count and the extruders come from two
// separate lists of the model, so neither length may be taken for the other.
AdvancedInfillEntries advancedEntries(const AdvancedInfillModel& model, bool on)
{
    AdvancedInfillEntries entries;
    entries.switchedOn = on;
    entries.infillCount = size_t(model.infillModels.size());
    for (const ExtruderModel& extruder : model.extruderModels)
        entries.extruders.push_back(extruder);
    return entries;
}

// Gathers the extruders of range k from the set's parallel per-range lists. There are no bounds
// checks here, so k must be an index that every list read below holds. Each field is tied to its
// list only by the enumerator, so a swapped one would compile and give a feature another feature's
// extruder.
DetailedSchedulingSources schedulingSources(const SliceMeshEntry& set, size_t k, const Ui_slice* f)
{
    using E = SliceMeshEntry;
    DetailedSchedulingSources s;
    s.insetModels = set.insetsExtruders[k];
    // Counted from the stored width entries, while insetModels above comes from the extruder list.
    // The two are kept side by side and are not matched here.
    s.insetEntryCount = size_t(set.insetConfs[k].widths.size());
    s.infill = set.extruders[E::InfillE][k];
    s.top = set.extruders[E::TopE][k];
    s.bottom = set.extruders[E::BottomE][k];
    s.brim = set.extruders[E::BrimE][k];
    s.skirt = set.extruders[E::SkirtE][k];
    s.raftInset = set.extruders[E::RaftPerimeterE][k];
    s.raftThin = set.extruders[E::RaftThinE][k];
    s.raftThick = set.extruders[E::RaftThickE][k];
    s.supportBedPillars = set.extruders[E::SupportBedE][k];
    s.supportObjectPillars = set.extruders[E::SupportObjE][k];
    s.supportBedTop = set.extruders[E::SupportBedTopE][k];
    s.supportObjectTop = set.extruders[E::SupportObjTopE][k];
    s.supportObjectBottom = set.extruders[E::SupportObjBottomE][k];
    s.supportBedBottom = set.extruders[E::SupportBedBottomE][k];
    s.advancedInfill = advancedEntries(set.advancedInfillModels[k], on(f->UseAdvancedInfill));
    s.advancedTop = advancedEntries(set.advancedTopInfillModels[k], on(f->UseAdvancedTopInfill));
    s.advancedBottom = advancedEntries(set.advancedBottomInfillModels[k], on(f->UseAdvancedBottomInfill));
    // The heights are taken whenever the range has a raft dialog, whether or not the Raft box is
    // ticked; readRange also asks for the tick before it makes a raft record. Without a dialog,
    // s.raft keeps its initial values.
    if (const RaftDialog* raft = set.raftDialogs[k]) {
        s.raft.thick = decimal(raft->ui.ThickSliceLayerHeight);
        s.raft.thin = decimal(raft->ui.ThinSliceLayerHeight);
    }
    return s;
}

// A form from which no mode can be read gives an empty optional instead of a default mode, so the
// gap stays visible in the range's record up to AppendRangeConfiguration.
std::optional<QuickPrintMode> printModeOf(const Ui_slice* f)
{
    QuickPrintMode mode;
    if (!slicersubwindows::printModeFromForm(f, mode))
        return std::nullopt;
    return mode;
}

// Range k of the set (allocated) into its records.
void readRange(const SliceMeshEntry& set, size_t k, DetailedRangeRecords& r)
{
    using I = SliceMeshEntry;
    const Ui_slice* f = set.rangeForms[k];
    // Starts from an empty record, because the optional sections and the merged bottom are only
    // written when they apply. Without the reset, a reused record would keep the skirt or raft of
    // an earlier range.
    r = DetailedRangeRecords();
    // These values come from the stored rows, not from widgets. Edits in the window arrive here
    // only because runSlice calls storeShownRanges before it builds the project.
    const DAOSlicerConfData& slice = set.slicerConfs[k];
    r.sliceFrom = slice.sliceFrom;
    r.sliceTo = slice.sliceTo;
    r.sliceInc = slice.sliceInc;

    const DAOPolygonConfData& polygon = set.polygonConfs[k];
    // The stored switches are numbers: anything above zero is on, zero and negative values are
    // off.
    r.polygonDebug = polygon.debug > 0;
    r.cleanDistance = polygon.cleanDistance;
    r.performPolygonsUnion = polygon.performPolygonsUnion > 0;
    r.keepShellOnly = polygon.keepShellOnly > 0;

    const DAOInsetConfData& inset = set.insetConfs[k];
    r.insetDebug = inset.debug > 0;
    r.cleanupMinimumLength = inset.cleanupMinimumLength;
    r.cleanupMinimumArea = inset.cleanupMinimumArea;
    r.miterLimit = inset.miterLimit;
    for (const DAOInsetEWConfData& width : inset.widths)
        r.insets.emplace_back(width.extrusionWidth, width.extrusionOverlap);

    r.skinDebug = checked(f->InfillDebug);
    r.vaseMode = checked(f->VaseMode);
    // Clamped before the cast, because a negative number would wrap: -1 layers would become
    // 4294967295 in a uint32_t.
    r.downCount = uint32_t(std::max(0, whole(f->BottomLayers)));
    r.upCount = uint32_t(std::max(0, whole(f->TopLayers)));

    // Must be read before the patterns, since it decides whether the bottom ones are read at all.
    // When top and bottom are merged, r.bottom and r.advancedBottom stay as the reset left them.
    r.mergeTopAndBottom = checked(f->MergeTopAndBottomSurfaces);
    r.infill = patternOf(set.infillModels[I::InfillI][k]);
    r.top = patternOf(set.infillModels[I::TopI][k]);
    if (!r.mergeTopAndBottom)
        r.bottom = patternOf(set.infillModels[I::BottomI][k]);
    // Uses r.sliceInc as the layer height, so the slice values above have to be read before this
    // line.
    r.advancedInfill = advancedOf(set.advancedInfillModels[k], checked(f->UseAdvancedInfill), r.sliceInc);
    r.advancedTop = advancedOf(set.advancedTopInfillModels[k], checked(f->UseAdvancedTopInfill), r.sliceInc);
    if (!r.mergeTopAndBottom)
        r.advancedBottom =
            advancedOf(set.advancedBottomInfillModels[k], checked(f->UseAdvancedBottomInfill), r.sliceInc);

    // Skirt, brim and raft each need both the tick and a dialog for the range. If either is
    // missing the optional stays empty, which is how later steps see that the feature is absent.
    // emplace creates the record first, and the setter then fills it in place.
    if (checked(f->Skirt) && set.skirtDialogs[k] != nullptr)
        SetSkirtConfiguration(&r.skirt.emplace(), &set.skirtDialogs[k]->ui);
    if (checked(f->Brim) && set.brimDialogs[k] != nullptr)
        SetBrimConfiguration(&r.brim.emplace(), &set.brimDialogs[k]->ui);
    if (checked(f->Raft) && set.raftDialogs[k] != nullptr) {
        RaftRecord& raft = r.raft.emplace();
        SetRaftConfiguration(&raft.values, &set.raftDialogs[k]->ui);
        raft.thin = patternOf(set.infillModels[I::RaftThinI][k]);
        raft.thick = patternOf(set.infillModels[I::RaftThickI][k]);
        // The raft perimeter width is stored in thousandths of the extruder's unit: a lineWidth of
        // 0.4 becomes 400.
        raft.perimeterExtrusionWidth = set.extruders[I::RaftPerimeterE][k].lineWidth * 1000.0;
    }
    // The support values sit on the range's own form, so the tick alone decides and there is no
    // dialog to test for.
    if (checked(f->SupportGenerateSupports)) {
        SupportRecord& support = r.support.emplace();
        SetSupportConfigurationDetailedSlice(&support.values, f);
        support.bedPillars = patternOf(set.infillModels[I::SupportBedPillarsI][k]);
        support.objectPillars = patternOf(set.infillModels[I::SupportObjPillarsI][k]);
        support.bedTop = patternOf(set.infillModels[I::SupportBedTopI][k]);
        support.objectTop = patternOf(set.infillModels[I::SupportObjTopI][k]);
        support.objectBottom = patternOf(set.infillModels[I::SupportObjBottomI][k]);
        support.bedBottom = patternOf(set.infillModels[I::SupportBedBottomI][k]);
    }

    SlicerConfiguration& sections = r.sections.values;
    // tConfs is indexed by travel kind first and by range second, so this picks entry k out of
    // each of the 18 lists. The position in the array is all that tells the setter which kind it
    // gets, so the order of tConfs must not change on its own. The pointers lead into the set and
    // are used only during the call below.
    std::array<const DAOTConfData*, 18> travel{};
    for (size_t t = 0; t < travel.size(); ++t)
        travel[t] = &set.tConfs[t][k];
    SetTravelConfigurationsDetailedSlice(sections, travel);
    SetCoolingConfigurationDetailedSlice(sections, f);
    SetTimeEstimationConfigurationDetailedSlice(sections, f);
    SetGCodeConfigurationDetailedSlice(sections, f, set.startLayerGCodeEditors[k], set.endLayerGCodeEditors[k]);
    r.scheduling = schedulingTreeItems(f->SchedulingTravel);
    r.schedulingSources = schedulingSources(set, k, f);
    r.printMode = printModeOf(f);
}

// The index is tested before the form is read, so a k past the end gives false instead of an
// invalid access. The caller ends the whole job on false; it does not skip the range.
bool rangeReadable(const SliceMeshEntry& set, size_t k)
{
    return k < set.rangeForms.size() && set.rangeForms[k] != nullptr && k < set.startLayerGCodeEditors.size();
}

// What makes range `k` unprintable: an extruder of a feature every layer prints (insets,
// infill, top, bottom) without filament, flow or print speed would write "E-nan" and "F0";
// a range without an inset entry has no walls. One line per problem.
QStringList unprintable(const SliceMeshEntry& set, size_t k)
{
    // Each list is checked for size before it is indexed, so this can run on a range that
    // rangeReadable has not yet passed. An empty list as the result means that nothing was found
    // against the range.
    QStringList problems;
    const QString range = QObject::tr("Layer range %1").arg(k + 1);  // numbered as the table shows it
    // A range with no inset record at all and one with an empty list of widths give the same line.
    if (k >= set.insetConfs.size() || set.insetConfs[k].widths.isEmpty())
        problems << range + QObject::tr(": no inset entry");
    // Builds the label that leads each problem. For k = 1 the infill extruder is reported under
    // "Layer range 2, Infill", while the insets keep their count from zero, as in "Layer range 2,
    // Inset 0".
    const auto check = [&](const ExtruderModel& e, const QString& feature) {
        problems << extruderProblems(range + ", " + feature, e.filamentDiameter, e.flow, e.writeSpeed);
    };
    if (k < set.insetsExtruders.size())
        for (size_t n = 0; n < set.insetsExtruders[k].size(); ++n)
            check(set.insetsExtruders[k][n], QObject::tr("Inset %1").arg(n));
    using E = SliceMeshEntry;
    // QT_TRANSLATE_NOOP only marks the names for the translation files and leaves them in English.
    // The lookup happens in the loop below through QObject::tr, so the context has to stay
    // "QObject" for the two to meet.
    const std::pair<E::Extruder, const char*> features[] = {
        {E::InfillE, QT_TRANSLATE_NOOP("QObject", "Infill")},
        {E::TopE, QT_TRANSLATE_NOOP("QObject", "Top")},
        {E::BottomE, QT_TRANSLATE_NOOP("QObject", "Bottom")}};
    for (const auto& [feature, name] : features)
        if (k < set.extruders[feature].size())
            check(set.extruders[feature][k], QObject::tr(name));
    return problems;
}

}  // namespace

// ---- the configurations of one model ---------------------------------------------------------

void SliceDialog::SetSlicerConfigurationFromGUI(SliceMeshEntry* set, SlicerProjectInstance* instance,
                                                DetailedJobSettings* settings, bool& error)
{
    // In this method error is only ever set to true, never cleared, so the caller has to start it
    // at false.
    if (set == nullptr || instance == nullptr || settings == nullptr || project == nullptr) {
        SLOG_ERROR(Window) << "SetSlicerConfigurationFromGUI" << " : Error null pointer found ";
        return;
    }
    std::vector<TowerRecord> towers;
    slicersubwindows::readTowers(viewer != nullptr ? viewer->wipeTowersDialog : nullptr, towers);
    // The build is made anew for each model, but settings is the one object that all models of the
    // job share.
    DetailedInstanceBuild build(*project, *instance, towers, *settings);
    // Without a window there are no editors to read, and the build keeps its own prefix and
    // suffix.
    if (form.window != nullptr) {
        build.gcodePrefix = form.gcodeEditors[2].textEditGCode->toPlainText().toStdString();
        build.gcodeSuffix = form.gcodeEditors[3].textEditGCode->toPlainText().toStdString();
    }
    // a job that cannot print is refused before it starts, every problem in one box
    QStringList problems;
    // Filled over all ranges before it is judged, because a tool problem concerns the model as a
    // whole. This first pass over the ranges only collects, so the user gets the complete list
    // before any configuration is built.
    OwnedToolChangeMap tools;
    for (size_t k = 0; k < set->rangeForms.size(); ++k) {
        problems << unprintable(*set, k);
        recordRangeTools(*set, k, {&tools.map});
    }
    const QString emptyTool = emptyToolProblem(tools.map);
    if (!emptyTool.isEmpty())
        problems << emptyTool;
    // With no printer table the key -1 is passed in place of a selected printer.
    problems << missingToolProblems(
        tools.map, printerToolCount(database, printerTable != nullptr ? printerTable->getCurrentPk() : -1));
    if (!problems.isEmpty()) {
        refuseJob(form.window, tr("Slice"), problems);
        // Has to happen here: after a failed build runSlice calls showNotSliced without the
        // slicer, which leaves an earlier result in place.
        slicer.reset();  // nothing of an earlier slice is saved for a refused job
        error = true;
        return;
    }
    // Ranges are appended in index order. A stop at range 2 comes after ranges 0 and 1 were
    // already handed to the build, so after an error the project is incomplete and has to be
    // released, as runSlice does.
    for (size_t k = 0; k < set->rangeForms.size(); ++k) {
        if (!rangeReadable(*set, k)) {
            SLOG_ERROR(Window) << "SetSlicerConfigurationFromGUI" << " : Error null pointer found ";
            error = true;
            return;
        }
        QString warnings;
        QString errors;
        // Checked and confirmed range by range, so a model with three ranges can bring up to three
        // boxes. Declining one of them ends the job.
        slicersubwindows::collectSupportChecks(set->rangeForms[k], warnings, errors);
        if (!slicersubwindows::confirmValueChecks(form.window, tr("Slice"), warnings, errors)) {
            error = true;
            return;
        }
        DetailedRangeRecords range;
        readRange(*set, k, range);
        // one file, one dialect: every model's ranges are written in the window's (an empty
        // box leaves the range's own)
        if (form.window != nullptr)
            gcodeDialectFromNumber(form.ui.gcodeDialect->currentIndex(),
                                   range.sections.values.dialect);
        // AppendRangeConfiguration only returns what is wrong, and the boxes are shown here. The
        // switch has no default, so a compiler that warns about unhandled enumerators will point
        // out a new fault that lacks a case.
        switch (AppendRangeConfiguration(build, range, k)) {
        case RangeFault::none:
            break;
        // The box names the zero-based k, so a skirt on the second range is reported at index 1.
        case RangeFault::skirtOutsideFirstRange:
            QMessageBox::critical(form.window, tr("Slice"),
                                  tr("Error there is a Skirt defined for the layer range at index ") + QString::number(k)
                                      + tr(" put it on the first range instead and it will be propagated"),
                                  QMessageBox::Ok);
            error = true;
            return;
        case RangeFault::brimOutsideFirstRange:
            QMessageBox::critical(form.window, tr("Slice"),
                                  tr("Error there is a Brim defined for the layer range at index ") + QString::number(k)
                                      + tr(" put it on the first range instead and it will be propagated"),
                                  QMessageBox::Ok);
            error = true;
            return;
        case RangeFault::noPrintMode:
            QMessageBox::critical(form.window, "SetSlicerConfigurationFromGUI", "Problem with PrintMode",
                                  QMessageBox::Ok);
            error = true;
            return;
        }
    }
}

// ---- the project of every configured model -----------------------------------------------------

void SliceDialog::SetSlicerProjectFromSliceDialog(bool& error)
{
    if (project == nullptr || form.window == nullptr)
        return;
    const char* const name = "SetSlicerProjectFromSliceDialog";
    project->name = "Unamed";
    // Rebuilt together with project->meshes: each model that is kept adds one element to both, so
    // position n in one belongs to position n in the other. This relies on the project starting
    // without meshes, which runSlice ensures by creating a new one.
    projectItems.clear();
    // The settings of the previous run are dropped so that nothing carries over. The new object is
    // filled by the models below and read again in launchSlice.
    delete jobSettings;
    jobSettings = new DetailedJobSettings;
    QTreeWidget* tree = form.ui.cfgTreeMeshes;

    // Replaces the set of every model row with a copy of the global one, so settings made for a
    // single model are overwritten.
    if (form.ui.applyCfgAllMeshes->isChecked()) {
        SLOG_DEBUG(Window) << name << " ApplyCfgAllMeshes is selected: generating all configurations";
        for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it) {
            if ((*it)->type() != modelItemType)
                continue;
            // A reference into the map: a row without an entry gets a null one here, and the set
            // created below lands in the map by plain assignment.
            SliceMeshEntry*& set = meshEntries[*it];
            if (set == nullptr)
                set = new SliceMeshEntry(form.window, Qt::WindowFlags());
            else
                set->clear();
            copyMeshEntry(&globalEntry, set);
            (*it)->setForeground(0, QBrush(Qt::blue));
            SLOG_DEBUG(Window) << name << " Use ";
            SLOG_DEBUG(Window) << name << "cfgMesh = " << static_cast<const void*>(set);
        }
    }

    // the models in tree order, so that the job and its file come out the same every run
    for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it) {
        QTreeWidgetItem* item = *it;
        if (item->type() != modelItemType)
            continue;
        // Looked up with find, because the index operator would add a null entry for each row that
        // has no set.
        const auto found = meshEntries.find(item);
        SliceMeshEntry* set = found != meshEntries.end() ? found->second : nullptr;
        // A model without a set is left out with a log line and does not stop the others.
        if (set == nullptr) {
            SLOG_WARNING(Window) << name << " Null pointer";
            continue;
        }
        SLOG_DEBUG(Window) << "SliceMeshEntry *c = " << static_cast<const void*>(set);
        // The mesh takes its name from the parent row, since the item itself stands for one
        // instance. A row without a parent gives an empty name.
        QTreeWidgetItem* parent = item->parent();
        const QString meshName = parent != nullptr ? parent->text(0) : QString();
        SLOG_DEBUG(Window) << name << " " << item->text(0).toStdString();
        SLOG_DEBUG(Window) << name << " " << meshName.toStdString();

        // an instance without its node, entry or model would reach the slicer with no mesh
        const auto object = itemInstances.find(item);
        // The chain below assigns entry inside its second condition. A non-null entry therefore
        // proves that both node and viewer are set, which is why the later lines use viewer
        // without testing it again.
        Ogre::ManualObject* node = object != itemInstances.end() ? object->second : nullptr;
        ProjectMeshEntry* entry = nullptr;
        if (node == nullptr)
            SLOG_WARNING(Window) << name << " manualObject Null pointer ";
        else if (viewer == nullptr || (entry = viewer->meshList.findEntryByNode(node)) == nullptr)
            SLOG_WARNING(Window) << name << " meshModel Null pointer ";
        else if (entry->mesh == nullptr)
            SLOG_WARNING(Window) << name << " model Null pointer ";
        std::array<uint32_t, 2> indexes{};
        const bool indexed = entry != nullptr && viewer->meshList.findIndexesByNode(node, indexes);
        if (entry != nullptr && !indexed)
            SLOG_WARNING(Window) << name << " not found ";
        if (entry == nullptr || entry->mesh == nullptr || !indexed) {
            SLOG_WARNING(Window) << name << " : instance left out";
            continue;
        }

        // Each instance gets a project mesh of its own with a single instance in it, so two copies
        // of one model become two meshes that point to the same geometry. Both new objects are
        // hooked into the project at once, so an early return below leaves them within reach of
        // releaseProject.
        auto* mesh = new SlicerProjectMesh;
        project->meshes.push_back(mesh);
        projectItems.emplace_back(item, set);
        mesh->name = meshName.toUtf8().toStdString();
        mesh->mesh = entry->mesh;
        auto* instance = new SlicerProjectInstance;
        mesh->instances.push_back(instance);
        instance->owner = mesh;
        Ogre::Matrix4 matrix = Ogre::Matrix4::IDENTITY;
        viewer->meshList.nodeTransform(matrix, node);
        // The 4x4 matrix is flattened row by row: row 1, column 3, the shift in y, goes to index
        // 7.
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                instance->transform[r * 4 + c] = double(matrix[r][c]);
        // The second index is the instance's place in the entry's supports. That list can be
        // shorter than the index or hold a null, and both cases mean an instance without a support
        // grid.
        const size_t j = indexes[1];
        MeshInstanceSupport* support = j < entry->supports.size() ? entry->supports[j] : nullptr;
        instance->supportGrid = support != nullptr ? support->cGrid : nullptr;

        // One refused model ends the whole job. Its mesh is already in the project by then, so the
        // flag is needed: a test for an empty project would not notice the failure.
        bool failed = false;
        SetSlicerConfigurationFromGUI(set, instance, jobSettings, failed);
        if (failed) {
            error = true;
            return;
        }
    }
    // Reached only when no model was refused. The box is the user's only notice; runSlice tests
    // for the same empty project and then releases it.
    if (project->meshes.empty())
        QMessageBox::warning(form.window, tr("Slice"), tr("Nothing to slice, please import an object."));
}

void SliceDialog::releaseProject()
{
    // The pairs describe the meshes of the project that is about to go, so they are cleared with
    // it. jobSettings stays until the next run replaces it.
    projectItems.clear();
    ReleaseDetailedProject(project);
}

// ---- the Slice button and the launch -----------------------------------------------------------

void SliceDialog::runSlice()
{
    if (form.window == nullptr)
        return;
    // what the window shows is what is sliced: every row as shown, the form in its range
    if (!storeShownRanges() || !rangeValuesPass()) {
        // Passes the slicer along, unlike the call after a failed build further down, which has to
        // leave an earlier result alone.
        slicersubwindows::showNotSliced(viewer, slicer);
        return;
    }
    // The form's own values are checked first, and the stored ranges only if those pass.
    bool error = false;
    checkValues(error);
    if (error || !storedRangesPassChecks()) {
        slicersubwindows::showNotSliced(viewer, slicer);
        return;
    }
    // one question before a re-slice: the launch asks whether the result it holds may go
    releaseProject();
    // Overwrites the pointer, so the old project must have been released just before or it would
    // leak.
    project = new SlicerProject;
    bool failed = false;
    SetSlicerProjectFromSliceDialog(failed);
    if (failed || project->meshes.empty()) {
        // nothing was sliced: the next Slice has nothing to slice again (a cancelled warning
        // keeps the earlier result)
        releaseProject();
        slicersubwindows::showNotSliced(viewer);
        return;
    }
    launchSlice(viewer);
}

// Expects a project and settings already filled by SetSlicerProjectFromSliceDialog. The plate
// viewer supplies the bed and goes with the job, while refusals are shown on the dialog's own
// viewer. Each refusal releases the project before it returns.
void SliceDialog::launchSlice(OgreViewer* plateViewer)
{
    if (project == nullptr || jobSettings == nullptr || statDialog == nullptr || statusReportDialog == nullptr)
        return;
    bool error = false;
    checkAllValues(error);
    if (error) {
        releaseProject();
        slicersubwindows::showNotSliced(viewer, slicer);
        return;
    }
    // Without a viewer or its bed dialog, the bed stays empty and the height 0.0, and both are
    // passed on like that to the check and to the job.
    ClipperLib::Paths bed;
    double maxZ = 0.0;
    if (plateViewer != nullptr && plateViewer->bedParametersDialog != nullptr) {
        bed = plateViewer->bedParametersDialog->getBedPolygons();
        maxZ = plateViewer->bed.volumeZ;
    }
    // nothing that would print off the bed is sliced
    if (slicersubwindows::refuseModelsOffBed(form.window, tr("Slice"), *project, bed)) {
        releaseProject();
        slicersubwindows::showNotSliced(viewer, slicer);
        return;
    }
    // nor a plate the head cannot print part after part
    if (jobSettings != nullptr) {
        // The mode is copied from the shared job settings rather than from a form, because the
        // plate is printed in one mode whatever range is on show.
        QuickPrintMode mode;
        mode.printMode = jobSettings->printMode;
        mode.heightClearance = jobSettings->heightClearance;
        mode.clearance = jobSettings->clearance;
        QString why;
        if (slicersubwindows::refuseSequentialPlate(form.window, tr("Slice"), *project, mode,
                                                    why)) {
            releaseProject();
            slicersubwindows::showNotSliced(viewer, slicer, why);
            return;
        }
    }
    // Asked only after every check has passed, so nobody gives up a result for a job that is then
    // refused. On a first slice there is no slicer and no question; any answer but Yes keeps the
    // earlier one.
    if (slicer != nullptr
        && QMessageBox::question(form.window, tr("Slicing"), tr("Do you want to delete the current sliced project ?"),
                                 QMessageBox::Yes | QMessageBox::No)
               != QMessageBox::Yes)
        return;
    // The new job is filled completely before it takes the place of the old one in slicer. The
    // member and the local pointer share ownership. The bed is moved into the job and must not be
    // read after that call.
    auto job = std::make_shared<Slicer>();
    FillDetailedJob(*job, *project, *jobSettings, std::move(bed), maxZ);
    slicer = job;

    slicersubwindows::LaunchWindows windows;
    windows.statDialog = statDialog;
    windows.statusReportDialog = statusReportDialog;
    windows.progressBar = form.window != nullptr ? form.ui.progressBar : nullptr;
    windows.window = form.window;
    slicersubwindows::LaunchTexts texts{tr("Slice finished !"), "Slice"};
    // Handed to runLaunchedJob as a callback. It captures the dialog itself, so the dialog must
    // still exist when it is called.
    const auto storeStats = [this] {
        // a failed store leaves no link behind
        statsStored = false;
        // -1 cast to an unsigned 64-bit number is its largest value, 18446744073709551615, and
        // stands for no link.
        statsLinkKey = qulonglong(-1);
        // Without a valid profile key or a database the stats are skipped without a box, and
        // statsStored stays false.
        if (!currentPkValid || database == nullptr)
            return;
        DAOStats::StatEntry entry;
        DAOStats::SetStatEntryFromStatDialog(StatWindowWidgets::of(*statDialog), entry);  // a gap is no stop
        qulonglong linkKey = qulonglong(-1);
        qulonglong entryKey = qulonglong(-1);
        // Any result other than zero counts as a failure. The keys go to local variables first, so
        // a failed save cannot leave half a result in the members.
        if (DAOStats::SaveStats_DetailedSlice(database, currentPk, entry, linkKey, entryKey) != 0) {
            QMessageBox::critical(form.window, tr("Slicing issue"), tr("Cannot store stats in the DB"),
                                  QMessageBox::Ok);
            return;
        }
        // Set only after a successful save, so statsStored is what tells whether the two keys
        // below belong to this job.
        statsStored = true;
        statsLinkKey = linkKey;
        statEntryPk = entryKey;
    };
    slicersubwindows::runLaunchedJob(job, plateViewer, windows, texts, storeStats, [this] { ShowStatusReports(); });
}
