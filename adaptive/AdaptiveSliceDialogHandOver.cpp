// Handing the face mapping's layer stacks to the plate's detailed slicer: one configuration
// set per instance, each range configured from the quick profile of the slope range (or the
// first-layer profile) that chose it.
#include <Ogre.h>

#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QSqlDatabase>
#include <QStatusBar>
#include <QTableWidget>
#include <QTreeWidgetItem>

#include "adaptive/AdaptiveSliceDialog.h"
#include "adaptive/FaceMapping.h"
#include "adaptive/QuickProfileKey.h"
#include "app/SlicerMain.h"
#include "dialogs/QuickSliceDialog.h"
#include "dialogs/SliceDialog.h"
#include "dialogs/SliceRangeFromQuickSlice.h"
#include "geometry/Log.h"
#include "geometry/PerfTimer.h"
#include "store/DAOPrinterCore.h"
#include "store/DAOQuickSlicer.h"
#include "tables/ProfileTables.h"
#include "tables/SlicerProfileTables.h"
#include "tables/TableFrame.h"
#include "viewer/OgreViewer.h"

namespace {

const char* const kHandOver = "attachDetailedSlicerProfiles2";

QString g6(double value) { return QString::number(value, 'g', 6); }

// The wait cursor for the life of the guard, whichever way the hand-over ends.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

void printTimer(const PerfTimer& timer) { SLOG_INFO(Timing) << kHandOver << " stat = " << timer.toCsvLine(); }

// One instance's stack and where it goes: its own set (null when its item is missing) and,
// for the last instance, the global set and the layers table too.
struct InstancePlan {
    const FaceMappingResult* result = nullptr;
    Ogre::ManualObject* object = nullptr;
    SliceMeshEntry* set = nullptr;
    bool last = false;
};

struct RowUse {
    uint32_t row = 0;
    bool firstLayer = false;  // configured with the quick profile's first-layer settings
};

struct InstanceItem {
    size_t plan = 0;  // index into the plans
    std::vector<RowUse> rows;
};

using ProfileGroups = std::map<QuickProfileKey, std::vector<InstanceItem>>;

// Cells 4 to 6 of `row` as keys; false when the row or a cell is missing or not a number.
bool rowKey(const QTableWidget* table, uint32_t row, QuickProfileKey& key)
{
    if (int(row) >= table->rowCount())
        return false;
    uint64_t keys[3] = {};
    for (int column = 4; column <= 6; ++column) {
        const QTableWidgetItem* item = table->item(int(row), column);
        bool ok = false;
        const qlonglong value = item != nullptr ? item->text().toLongLong(&ok, 10) : 0;
        if (!ok)
            return false;
        keys[column - 4] = uint64_t(value);
    }
    key = {keys[0], keys[1], keys[2]};
    return true;
}

// The printer, its configuration and the profile under it all exist.
bool keyExists(QSqlDatabase& db, const QuickProfileKey& key)
{
    QString text;
    qlonglong configuration = -1;
    qlonglong printer = -1;
    return DAOQuickSlicer::LoadProfileWithPrinter(db, qlonglong(key.printerKey), qlonglong(key.printerConfigurationKey),
                                                  qlonglong(key.quickProfileKey), text)
               == 0
           && DAOQuickSlicer::LoadParentPrinterConf(db, qlonglong(key.quickProfileKey), configuration) == 0
           && uint64_t(configuration) == key.printerConfigurationKey
           && DAOPrinterConf::LoadParentPrinterCore(&db, configuration, printer) == 0
           && uint64_t(printer) == key.printerKey;
}

// Range j of `set` through the form: its settings, then the given bounds, stored back.
void storeRange(SliceDialog* detailed, SliceMeshEntry* set, int j, const AdaptiveLayerRange& range)
{
    set->loadLayerRangeToUI(j, detailed);
    detailed->form.ui.layerHeight->setText(g6(range.layerHeight));
    detailed->form.ui.layerStart->setText(g6(range.zFrom));
    detailed->form.ui.layerEnd->setText(g6(range.zTo));
    set->storeLayerRangeFromUI(detailed->form.window, detailed->form, j);
}

// The detailed window's ranges are about to be replaced: its last result was sliced from the
// old ones, so Save GCode must not write it, nor Slice ask whether to replace it. True when
// there was one.
bool dropStaleResult(OgreViewer* viewer, SliceDialog& detailed)
{
    if (detailed.slicer == nullptr && detailed.project == nullptr)
        return false;
    detailed.slicer.reset();
    detailed.releaseProject();
    if (viewer->slicerMain != nullptr)
        viewer->slicerMain->updateActionsEnabled();
    return true;
}

// Said last: the profile loads of the hand-over write the status bar too.
void tellResultDropped(OgreViewer* viewer)
{
    if (viewer->statusBar != nullptr)
        viewer->statusBar->showMessage(
            QObject::tr("Not sliced: the layer ranges changed, slice them again before saving"));
}

}  // namespace

void AdaptiveSliceDialog::attachDetailedSlicerProfiles2()
try {
    PerfTimer whole(kHandOver);
    PerfTimer creation("Create ranges sliceDialog");
    SliceDialog* detailed = viewer != nullptr ? viewer->sliceDialog.get() : nullptr;
    if (detailed == nullptr || detailed->form.window == nullptr || !faceMapping || faceMapping->results.empty()
        || viewer->database == nullptr)
        return;

    // Every instance with a stack, in entry order; an empty result has no instance to give.
    std::vector<InstancePlan> plans;
    const std::vector<ProjectMeshEntry>& meshes = viewer->meshList.entries;
    for (size_t e = 0; e < faceMapping->results.size() && e < faceMapping->entries.size(); ++e) {
        const FaceMappingEntry& entry = faceMapping->entries[e];
        const FaceMappingResult& result = faceMapping->results[e];
        if (result.layerRanges.empty())
            continue;
        InstancePlan plan;
        plan.result = &result;
        if (entry.meshIndex < meshes.size() && entry.instanceIndex < meshes[entry.meshIndex].instances.size())
            plan.object = meshes[entry.meshIndex].instances[entry.instanceIndex];
        plans.push_back(plan);
    }
    if (plans.empty())
        return;
    plans.back().last = true;

    // The groups, and every key checked before the detailed dialog changes: a key that is
    // gone would leave the loader on another profile.
    ProfileGroups groups;
    for (size_t p = 0; p < plans.size(); ++p) {
        const std::vector<AdaptiveLayerRange>& stack = plans[p].result->layerRanges;
        for (size_t j = 0; j < stack.size(); ++j) {
            const AdaptiveLayerRange& range = stack[j];
            QuickProfileKey key;
            bool found = false;
            if (range.source == LayerRangeSource::FirstLayer) {
                found = firstLayerProfileSet;
                key = {uint64_t(firstLayerPrinterPk), uint64_t(firstLayerPrinterConfPk), uint64_t(firstLayerQuickProfilePk)};
            } else {
                found = rowKey(range.source == LayerRangeSource::Bottom ? ui.bottomRanges : ui.topRanges, range.rangeIndex,
                               key);
            }
            if (!found) {
                SLOG_ERROR(Window) << kHandOver << " : no quick profile for layer range " << j << ", nothing changed";
                QMessageBox::critical(this, tr("Adaptive Slicer"), tr("Profile not set for the selected record"),
                                      QMessageBox::Ok);
                return;
            }
            std::vector<InstanceItem>& items = groups[key];
            if (items.empty() || items.back().plan != p)
                items.push_back({p, {}});
            items.back().rows.push_back({uint32_t(j), range.source == LayerRangeSource::FirstLayer});
        }
    }
    for (const auto& group : groups)
        if (!keyExists(*viewer->database, group.first)) {
            SLOG_ERROR(Window) << kHandOver << " : quick profile " << group.first.quickProfileKey
                               << " not found under its printer and configuration, nothing changed";
            QMessageBox::critical(this, tr("Adaptive Slicer"), tr("Profile not set for the selected record"),
                                  QMessageBox::Ok);
            return;
        }

    std::optional<WaitCursor> wait;
    wait.emplace();
    const bool dropped = dropStaleResult(viewer, *detailed);
    detailed->form.ui.applyCfgAllMeshes->setChecked(false);

    auto loader = std::make_unique<QuickSliceDialog>(viewer);
    loader->viewer = viewer;
    loader->db = viewer->database;
    loader->createWindow(viewer);
    loader->createDialogs();
    loader->SetCore(true);
    loader->readOnly = true;  // no default stored, nothing asked when it goes
    if (loader->printerTable != nullptr)
        loader->printerTable->hostFlags |= TableHost::ReadOnly;
    if (loader->printerConfTable != nullptr)
        loader->printerConfTable->hostFlags |= TableHost::ReadOnly;
    if (loader->quickProfileTable != nullptr)
        loader->quickProfileTable->hostFlags |= 2;  // a profile table's read-only menu

    SliceMeshEntry* global = &detailed->globalEntry;
    QTableWidget* table = detailed->form.ui.layerWidget;
    detailed->editedModel = nullptr;
    for (InstancePlan& plan : plans) {
        const std::vector<AdaptiveLayerRange>& stack = plan.result->layerRanges;
        const int n = int(stack.size());
        {
            PerfTimer specific("Create ranges sliceDialog specific");
            detailed->deleteLayerRangeDialogs(global);
            table->clearContents();
            table->setRowCount(n);
            detailed->resizeLayerRanges(global, table->rowCount());
            detailed->allocateLayerRanges(global, 0, n);
            // the instance's own set, which a per-model slice reads
            const auto item = detailed->instanceItems.find(plan.object);
            if (plan.object != nullptr && item != detailed->instanceItems.end() && item->second != nullptr) {
                SliceMeshEntry*& set = detailed->meshEntries[item->second];
                if (set == nullptr)
                    set = new SliceMeshEntry(detailed->form.window, Qt::WindowFlags());
                else
                    set->clear();
                detailed->resizeLayerRanges(set, n);
                detailed->allocateLayerRanges(set, 0, n);
                plan.set = set;
                // the form shows the last stack: what is typed there reaches its instance
                if (plan.last)
                    detailed->editedModel = item->second;
            } else {
                SLOG_WARNING(Window) << kHandOver << " : an instance without its configuration item is not configured";
            }
            specific.stop();
            printTimer(specific);
        }
        // written quietly: a cell change would recompute the row from the others
        const QSignalBlocker block(table);
        for (int j = 0; j < n; ++j) {
            const AdaptiveLayerRange& range = stack[size_t(j)];
            table->setItem(j, 0, new QTableWidgetItem(g6(range.layerHeight)));
            table->setItem(j, 1, new QTableWidgetItem(g6(range.zFrom)));
            table->setItem(j, 2, new QTableWidgetItem(g6(range.zTo)));
        }
    }
    creation.stop();

    const bool tables =
        loader->printerTable != nullptr && loader->printerConfTable != nullptr && loader->quickProfileTable != nullptr;
    if (!tables)
        SLOG_WARNING(Window) << kHandOver << " : the profile loader has no tables, no range configured";
    for (const auto& [key, items] : groups) {
        if (!tables)
            break;
        loader->printerTable->selectRecord(qlonglong(key.printerKey));
        loader->printerConfTable->selectRecord(qlonglong(key.printerConfigurationKey));
        loader->quickProfileTable->selectRecord(qlonglong(key.quickProfileKey));
        loader->LoadProfile(true);
        if (!loader->profileLoaded || loader->loadedProfilePk != key.quickProfileKey) {
            SLOG_WARNING(Window) << kHandOver << " : quick profile " << key.quickProfileKey
                                 << " not loaded, its ranges skipped";
            continue;
        }
        for (const InstanceItem& item : items) {
            const InstancePlan& plan = plans[item.plan];
            for (const RowUse& use : item.rows) {
                const int j = int(use.row);
                const AdaptiveLayerRange& range = plan.result->layerRanges[use.row];
                std::vector<SliceMeshEntry*> targets;
                if (plan.set != nullptr)
                    targets.push_back(plan.set);
                if (plan.last)
                    targets.push_back(global);
                for (SliceMeshEntry* target : targets) {
                    SetSliceRangeFromQuickSliceEntry(&loader->globalEntry, target, j, use.firstLayer);
                    storeRange(detailed, target, j, range);
                }
            }
        }
    }
    // the form shows the table's first range
    if (table->rowCount() > 0 && sliceRangeAllocated(global, 0)) {
        global->loadLayerRangeToUI(0, detailed);
        const AdaptiveLayerRange& first = plans.back().result->layerRanges.front();
        detailed->form.ui.layerHeight->setText(g6(first.layerHeight));
        detailed->form.ui.layerStart->setText(g6(first.zFrom));
        detailed->form.ui.layerEnd->setText(g6(first.zTo));
        detailed->onSliceEditUpdateLayersInMM();
        detailed->onFanSpeedChange();
    }

    loader.reset();
    wait.reset();
    if (dropped)
        tellResultDropped(viewer);
    whole.stop();
    printTimer(creation);
    printTimer(whole);
} catch (const std::exception& e) {
    // the cursor and the loader went with their guards
    SLOG_ERROR(Window) << kHandOver << " : " << e.what() << ". Stopped.";
}
