// The detailed slicer's multi-tool checks, per layer range, per configuration set and over
// every model's set, and the check for per-model sets that are missing or not saved.
#include "dialogs/SliceDialog.h"

#include <algorithm>

#include <QCheckBox>
#include <QMessageBox>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "dialogs/QuickSliceToolChecks.h"
#include "dialogs/WipeTowersDialog.h"
#include "geometry/Log.h"
#include "viewer/OgreViewer.h"

namespace detailedtools {

// How one level of the checks names its towers, titles its boxes and logs.
struct Level {
    // Stands between the tool name and the separator in the missing-tower text. With tool "T1",
    // suffix "__" and separator " Extruder =", the line contains "WipeTower_T1__ Extruder ="
    // followed by the key's text.
    const char* towerSuffix;
    const char* separator;
    QString title;
    const char* logName;  // null: no log lines
};

// Tool names are held as UTF-8 bytes, so they are decoded as such to keep non-ASCII names readable
// in the boxes.
QString utf8(const std::string& s)
{
    return QString::fromUtf8(s.c_str());
}

// The three checks of a tool map: an empty tool, tools without tool-change code once two
// tools are in use, and tools without a whole-plate tower. Critical box, then warning box.
void checkToolMap(const ToolChangeMap& map, const Level& level, const WipeTowersDialog* towers, QWidget* parent,
                  bool& error)
{
    // Problems are gathered as lines of text, so a level shows at most one box of each sort. The
    // error flag is only ever raised in this function, which lets a caller run several levels and
    // keep an earlier failure.
    QString warnings;
    QString errors;
    int used = 0;
    for (const auto& entry : map)
        used += entry.first.tool.empty() ? 0 : 1;
    const QString emptyTool = emptyToolProblem(map);
    if (!emptyTool.isEmpty()) {
        errors += emptyTool + "\n";
        error = true;
    }
    // With a single entry in use there is no change between tools, so missing code is accepted.
    if (used >= 2) {
        // A null flag and a flag holding false both mean that no tool-change code was recorded for
        // the key.
        for (const auto& [key, flag] : map) {
            if (flag != nullptr && *flag)
                continue;
            errors += QObject::tr("At least an empty toolChange for the tool : ") + utf8(key.toString()) + "\n";
            error = true;
            if (level.logName != nullptr)
                SLOG_WARNING(Window) << level.logName << " At least an empty toolChange for Extruder : "
                                     << key.toString();
        }
    }
    // Without the towers dialog there is nothing to compare against, and the check is skipped.
    if (towers != nullptr) {
        // Held apart until the count is known: with fewer than two tool entries the text is
        // dropped.
        QString missing;
        int counted = 0;
        for (const auto& entry : map) {
            const CheckValueToolChange& key = entry.first;
            if (key.tool.empty())
                continue;
            ++counted;
            if (!hasWholePlateToolTower(towers->idToObject, key.tool))
                missing += QObject::tr("Missing wipe tower for the tool : ") + "WipeTower_" + utf8(key.tool)
                           + level.towerSuffix + level.separator + utf8(key.toString()) + "\n";
        }
        if (counted >= 2)
            warnings += missing;
    }
    if (!errors.isEmpty())
        QMessageBox::critical(parent, level.title, errors, QMessageBox::Ok);
    // Missing towers only warn; they do not raise the error flag.
    if (!warnings.isEmpty())
        QMessageBox::warning(parent, level.title, warnings, QMessageBox::Ok);
}

}  // namespace detailedtools

// Records each tool use of range i in every map given, so one walk can feed the table of the range
// and that of the entire set.
void recordRangeTools(const SliceMeshEntry& set, size_t i, const std::vector<ToolChangeMap*>& maps)
{
    const auto recordUse = [&maps](const std::string& name, const ExtruderModel& e) {
        const CheckValueToolChange key{name, e.tool.toUtf8().toStdString()};
        const std::string change = e.toolChange.toUtf8().toStdString();
        for (ToolChangeMap* map : maps)
            checkSetValueMultipleTools(*map, key, change);
    };
    // Each list is tested against its own length, so a range that a list does not cover adds
    // nothing. Insets are named by position: Inset_0, Inset_1 and so on.
    if (i < set.insetsExtruders.size()) {
        const std::vector<ExtruderModel>& insets = set.insetsExtruders[i];
        for (size_t k = 0; k < insets.size(); ++k)
            recordUse("Inset_" + std::to_string(k), insets[k]);
    }
    // Pairs the name used in the keys with the index of the feature's list in the set's extruders
    // array.
    static const std::pair<const char*, SliceMeshEntry::Extruder> features[] = {
        {"Infill", SliceMeshEntry::InfillE},
        {"Top", SliceMeshEntry::TopE},
        {"Bottom", SliceMeshEntry::BottomE},
        {"SupportBed", SliceMeshEntry::SupportBedE},
        {"SupportObj", SliceMeshEntry::SupportObjE},
        {"SupportBedTop", SliceMeshEntry::SupportBedTopE},
        {"SupportBedBottom", SliceMeshEntry::SupportBedBottomE},
        {"SupportObjTop", SliceMeshEntry::SupportObjTopE},
        {"SupportObjBottom", SliceMeshEntry::SupportObjBottomE},
    };
    for (const auto& [name, which] : features) {
        const std::vector<ExtruderModel>& list = set.extruders[which];
        if (i < list.size())
            recordUse(name, list[i]);
    }
}

// Records range i into the caller's table and into a local one, but judges only the local one. If
// range 0 uses only T1 and range 1 only T2, neither range needs tool-change code; that shows up in
// the caller's table.
void SliceDialog::checkMultipleToolsHelper(SliceMeshEntry* currentE, std::map<CheckValueToolChange, bool*>& f1,
                                           uint i, bool& error)
{
    if (currentE == nullptr)
        return;
    OwnedToolChangeMap range;
    recordRangeTools(*currentE, i, {&f1, &range.map});
    const detailedtools::Level level{"__", " Extruder =", tr("Multiple Tools : layer range = ") + QString::number(i),
                                     "checkMultipleToolsHelper"};
    detailedtools::checkToolMap(range.map, level, viewer != nullptr ? viewer->wipeTowersDialog : nullptr,
                                form.window, error);
}

// Fills f range by range, then checks it as a whole unless noMessage is set. Entries stay in f for
// the caller.
void SliceDialog::checkMultipleTools(SliceMeshEntry* currentE, std::map<CheckValueToolChange, bool*>& f, bool& error,
                                     bool noMessage)
{
    // Cleared before the null test, so a missing set counts as no error.
    error = false;
    if (currentE == nullptr)
        return;
    // The lists of a set run in parallel, so the length of this one gives the number of ranges.
    const size_t ranges = currentE->slicerConfs.size();
    for (size_t r = 0; r < ranges; ++r)
        checkMultipleToolsHelper(currentE, f, uint(r), error);
    if (noMessage)
        return;
    const detailedtools::Level level{"_", " Extruder =", tr("Mesh Multiple Tools"), "checkMultipleTools"};
    detailedtools::checkToolMap(f, level, viewer != nullptr ? viewer->wipeTowersDialog : nullptr, form.window,
                                error);
}

// Checks the shared set when one configuration applies to all meshes, otherwise the set of each
// mesh in the tree.
void SliceDialog::checkAllValues(bool& error)
{
    error = false;
    if (form.window == nullptr)
        return;
    if (form.ui.applyCfgAllMeshes->isChecked()) {
        // the set-level check too: tools that change between ranges need their tool-change code
        OwnedToolChangeMap table;
        checkMultipleTools(&globalEntry, table.map, error, false);
        return;
    }
    // Shared by all the meshes, so the last check can see tools that differ only from one mesh to
    // another.
    OwnedToolChangeMap global;
    // The iterator visits nested items too, not just the top level; items without a set are passed
    // over.
    for (QTreeWidgetItemIterator it(form.ui.cfgTreeMeshes); *it != nullptr; ++it) {
        const auto found = meshEntries.find(*it);
        if (found == meshEntries.end() || found->second == nullptr)
            continue;
        checkMultipleTools(found->second, global.map, error, false);
        OwnedToolChangeMap alone;
        checkMultipleTools(found->second, alone.map, error, true);
    }
    const detailedtools::Level level{"__", " Extruder = ", tr("Global Multiple Tools"), nullptr};
    detailedtools::checkToolMap(global.map, level, viewer != nullptr ? viewer->wipeTowersDialog : nullptr,
                                form.window, error);
}

// Stops at the first set that is missing or unsaved, shows one box, selects that mesh in the tree
// and returns true.
bool SliceDialog::checkAnyMeshModified()
{
    // A partly checked box also ends the check here; only a clearly unchecked one means per-mesh
    // sets are in use.
    if (form.window == nullptr || form.ui.applyCfgAllMeshes->checkState() != Qt::Unchecked || meshEntries.empty())
        return false;
    const QString title = tr("Detailed Slice Mesh Configuration");
    for (const auto& [item, set] : meshEntries) {
        if (set == nullptr) {
            QMessageBox::critical(form.window, title,
                                  tr("At least a mesh is not having any slicer configuration, please correct it."),
                                  QMessageBox::Ok);
        } else {
            bool unsaved = false;
            // The two flag lists may differ in length, so the longer one sets the bound and each
            // is tested before it is read. With profileLoaded {true} and modified {false, true},
            // range 1 is found unsaved through modified alone.
            const size_t ranges = std::max(set->profileLoaded.size(), set->modified.size());
            for (size_t r = 0; r < ranges && !unsaved; ++r)
                unsaved = (r < set->profileLoaded.size() && !set->profileLoaded[r])
                          || (r < set->modified.size() && set->modified[r]);
            if (!unsaved)
                continue;
            QMessageBox::warning(form.window, title, tr("At least a mesh is having a slicer configuration not saved"),
                                 QMessageBox::Ok);
        }
        // Reached from both branches, since a set without unsaved ranges has already moved on to
        // the next mesh.
        form.ui.cfgTreeMeshes->setCurrentItem(item);
        return true;
    }
    return false;
}
