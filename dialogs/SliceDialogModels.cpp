// The detailed slicer's models: the per-model configuration sets behind cfgTreeMeshes, the
// selection of a model's instance from the tree, the map a project save stores, the
// per-model switch and the cooling speed unit.
#include <exception>

#include <Ogre.h>

#include <QBrush>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "dialogs/SliceDialog.h"
#include "dialogs/SplitSliceIntervalDialog.h"
#include "geometry/Log.h"
#include "slicing/SlicerProject.h"
#include "slicing/SlicerProjectMesh.h"
#include "viewer/OgreViewer.h"
#include "viewer/QOgreWidget.h"

namespace {

// Keeps one configuration set per model item of cfgTreeMeshes, in meshEntries, which owns the sets
// and is keyed by item pointer. The form and its layers table work on globalEntry: one menu action
// copies it into a model's set, the other copies the set back and rebuilds the table.
// itemInstances and instanceItems tie tree items to scene objects, so a tree selection can
// highlight a node and a removed object can drop its set. A project save needs a saved set for
// each model before it collects their keys. Items of another type than this one are passed over.
constexpr int modelItemType = 2;

// Column positions in the layers table; the split table is filled by the same indexes, so the
// order must agree in both.
enum LayerColumn { HeightColumn = 0, FromColumn, ToColumn, LayersColumn, NameColumn };

// Six significant digits, not six decimals: 123.4567 becomes "123.457" and 1234567 becomes
// "1.23457e+06".
QString number6(double value) { return QString::number(value, 'g', 6); }

// Unless the table's signals are blocked, each write runs the cell change handler, which marks the
// profile as modified.
void setCell(QTableWidget* table, int row, int column, const QString& text)
{
    if (QTableWidgetItem* item = table->item(row, column))
        item->setText(text);
    else
        table->setItem(row, column, new QTableWidgetItem(text));
}

// The node's own materials back on its mesh objects (sub-section 0).
void restoreOwnMaterials(OgreViewer* viewer, Ogre::SceneNode* node)
{
    // Only manual objects with at least one section are touched, since section 0 must exist to be
    // given a material. The selection overwrites the name on the object itself, so the own name
    // has to come from objectMaterials.
    for (unsigned short k = 0; k < node->numAttachedObjects(); ++k) {
        auto* object = dynamic_cast<Ogre::ManualObject*>(node->getAttachedObject(k));
        if (object == nullptr || object->getNumSections() == 0)
            continue;
        const std::string& name = viewer->objectMaterials[object];
        object->setMaterialName(0, name, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    }
}

}  // namespace

// ---- the sets of the models -----------------------------------------------------------------

void SliceDialog::cfgTreeMeshContextMenu(const QPoint& point)
{
    if (form.window == nullptr)
        return;
    QTreeWidget* tree = form.ui.cfgTreeMeshes;
    QMenu menu(this);
    QAction* use = menu.addAction(tr("Use Current Configuration"));
    QAction* edit = menu.addAction(tr("Edit Configuration"));
    QAction* chosen = menu.exec(tree->mapToGlobal(point));
    if (chosen == nullptr)
        return;
    // The action applies to the tree's current item, not to the one under the pointer; on an item
    // that is no model the choice does nothing.
    QTreeWidgetItem* item = tree->currentItem();
    if (item == nullptr || item->type() != modelItemType)
        return;
    if (chosen == use)
        useCurrentConfiguration(item);
    else if (chosen == edit)
        editConfiguration(item);
    else
        SLOG_DEBUG(Window) << "cfgTreeMeshContextMenu" << " Not Selected ";
}

// Stores a full copy of globalEntry as the model's set, so later edits in the form don't reach it
// by themselves. Column 1 keeps the window title as the configuration's name, and
// editConfiguration puts it back in the title.
void SliceDialog::useCurrentConfiguration(QTreeWidgetItem* item)
{
    // A reference to the map's own slot: the set created below lands in meshEntries through it.
    // Refusing the question leaves the old set untouched.
    SliceMeshEntry*& set = meshEntries[item];
    if (set != nullptr) {
        if (QMessageBox::question(form.window, tr("Use Configuration"),
                                  tr("A configuration is already set on the mesh, are you sure to update it ?"),
                                  QMessageBox::Yes | QMessageBox::No)
            != QMessageBox::Yes)
            return;
        set->clear();
    } else {
        set = new SliceMeshEntry(nullptr, Qt::WindowFlags());
    }
    copyMeshEntry(&globalEntry, set);
    item->setForeground(0, QBrush(Qt::blue));
    item->setText(1, form.window->windowTitle());
    form.ui.cfgTreeMeshes->resizeColumnToContents(0);
    form.ui.cfgTreeMeshes->resizeColumnToContents(1);
}

// Works on a copy: the model's set stays as it was until the current configuration is applied to
// it again.
void SliceDialog::editConfiguration(QTreeWidgetItem* item)
{
    const auto found = meshEntries.find(item);
    if (found == meshEntries.end() || found->second == nullptr) {
        QMessageBox::critical(form.ui.cfgTreeMeshes, tr("Edit issue"),
                              tr("The configuration is not set for this item, use current configuration first"),
                              QMessageBox::Ok);
        return;
    }
    globalEntry.clear();
    copyMeshEntry(found->second, &globalEntry);
    // With this still set, storeShownRanges would overwrite the set of the previously edited model
    // with this one's ranges.
    editedModel = nullptr;  // the form holds this model's copy now, not the hand-over's set
    form.window->setWindowTitle(item->text(1));
    showGlobalRanges();
}

// The layers table follows globalEntry row for row, and the form shows range 0: a table
// longer than the set would let its row actions read past the set.
void SliceDialog::showGlobalRanges()
{
    QTableWidget* table = form.ui.layerWidget;
    const int count = int(globalEntry.rangeForms.size());
    {
        const QSignalBlocker block(table);  // a rebuilt table is no user edit
        table->clearContents();
        table->setRowCount(count);
        for (int r = 0; r < count; ++r) {
            const DAOSlicerConfData& range = globalEntry.slicerConfs[size_t(r)];
            setCell(table, r, HeightColumn, number6(range.sliceInc));
            setCell(table, r, FromColumn, number6(range.sliceFrom));
            setCell(table, r, ToColumn, number6(range.sliceTo));
            setCell(table, r, NameColumn, range.Name);
            // With signals blocked the row's recomputation must be called by hand. It comes after
            // the bounds are written and names To as the edited cell, so that the Layers cell,
            // which is not filled from the set, follows from them.
            if (splitDialog != nullptr)
                splitDialog->commonLayersCellChanged(r, ToColumn, table);
        }
    }
    if (count == 0)
        return;
    table->setCurrentCell(0, HeightColumn);
    onEditSlice();
}

// Drops only the model's set; its links between item and object stay. The model then counts as not
// configured, and a per-model save refuses it until a set is given again.
void SliceDialog::releaseModelConfiguration(Ogre::ManualObject* object)
{
    const auto item = instanceItems.find(object);
    if (item == instanceItems.end())
        return;
    const auto set = meshEntries.find(item->second);
    if (set == meshEntries.end())
        return;
    // Compared before the erase, while the entry's key can still be read; otherwise
    // storeShownRanges would go on looking for a set that is gone.
    if (set->first == editedModel)
        editedModel = nullptr;
    delete set->second;
    meshEntries.erase(set);
}

void SliceDialog::clearPlater()
{
    if (form.window != nullptr)
        form.ui.cfgTreeMeshes->clear();
    // the items are gone: their sets must not pass to later items at the same addresses
    for (auto& entry : meshEntries)
        delete entry.second;
    meshEntries.clear();
    editedModel = nullptr;
    instanceItems.clear();
    itemInstances.clear();
    meshItems.clear();
}

QTreeWidgetItem* SliceDialog::meshTreeItem(const MeshModel* mesh)
{
    return meshItems[mesh];  // an unknown mesh file is entered with none
}

// ---- the selection from the tree -------------------------------------------------------------

void SliceDialog::cfgTreeMeshChangeSelectedItem(QTreeWidgetItem* current, QTreeWidgetItem*)
{
    if (current == nullptr || current->type() != modelItemType || viewer == nullptr || viewer->selectionMode != 1)
        return;
    try {
        // The old selection is undone first: if the same node is chosen again, restoring its
        // materials later would wipe the new highlight. When the new item has no node, nothing
        // remains selected.
        if (viewer->selectedNode != nullptr) {
            viewer->selectedNode->showBoundingBox(false);
            restoreOwnMaterials(viewer, viewer->selectedNode);
            viewer->selectedNode = nullptr;
        }
        const auto found = itemInstances.find(current);
        Ogre::ManualObject* object = found != itemInstances.end() ? found->second : nullptr;
        Ogre::SceneNode* node = object != nullptr ? object->getParentSceneNode() : nullptr;
        if (node == nullptr) {
            SLOG_ERROR(Window) << "cfgTreeMeshChangeSelectedItem" << " Internal Error = ";
            return;
        }
        // Only section 0 gets the selection material, the same one restoreOwnMaterials puts back.
        if (object->getNumSections() > 0)
            object->setMaterialName(0, viewer->selectionMaterial,
                                    Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
        viewer->selectedNode = node;
        node->showBoundingBox(true);
    } catch (const std::exception& e) {
        SLOG_ERROR(Window) << "cfgTreeMeshChangeSelectedItem" << " " << e.what();
        return;
    }
    viewer->updateTranslationDialog();
    viewer->updateRotationDialog();
    viewer->updateScalingDialog();
    viewer->updateTRSDialog();
    viewer->updateTRSDock();
    if (viewer->ogreWidget != nullptr)
        viewer->ogreWidget->update();
}

// ---- the map a project save stores ------------------------------------------------------------

bool SliceDialog::buildMapTreeWidgetItemToDetailedSliceConfiguration(
    std::map<QTreeWidgetItem*, qulonglong*>& mapTreeWidgetItemToDetailedSliceConfiguration)
{
    if (form.window == nullptr || form.ui.applyCfgAllMeshes->checkState() != Qt::Unchecked)
        return true;
    releaseProject();
    project = new SlicerProject;
    bool error = false;
    SetSlicerProjectFromSliceDialog(error);
    if (error)
        return false;
    auto notSet = [this] {
        QMessageBox::critical(form.window, tr("Detailed Slice"),
                              tr("There is at least a configuration not set for a mesh, please set it before"),
                              QMessageBox::Ok);
        return false;
    };
    // Checks the whole tree before any key is written, so a model without a set stops the save
    // even if the project did not take it.
    for (QTreeWidgetItemIterator it(form.ui.cfgTreeMeshes); *it != nullptr; ++it) {
        if ((*it)->type() != modelItemType)
            continue;
        const auto found = meshEntries.find(*it);
        if (found == meshEntries.end() || found->second == nullptr)
            return notSet();
    }
    // the models in the order the project took them
    for (const auto& [item, set] : projectItems) {
        if (item == nullptr || set == nullptr)
            return notSet();
        if (!isSetSaved(*set)) {
            QMessageBox::critical(
                form.window, tr("Detailed Slice"),
                tr("There is at least a configuration not saved for a mesh or modified, please save it before"),
                QMessageBox::Ok);
            return false;
        }
        // a key under a missing item would be stored as a link to nothing
        const auto object = itemInstances.find(item);
        if (object == itemInstances.end() || object->second == nullptr) {
            SLOG_ERROR(Window) << "buildMapTreeWidgetItemToDetailedSliceConfiguration" << " Internal Error = ";
            return notSet();
        }
        // Without a viewer this is a placeholder iterator that must not be compared; the test
        // below checks viewer first for that reason.
        const auto viewerItem = viewer != nullptr ? viewer->objectTreeItems.find(object->second)
                                                  : decltype(viewer->objectTreeItems)::iterator();
        if (viewer == nullptr || viewerItem == viewer->objectTreeItems.end() || viewerItem->second == nullptr) {
            SLOG_ERROR(Window) << "buildMapTreeWidgetItemToDetailedSliceConfiguration" << " Internal Error2 = ";
            return notSet();
        }
        // The map owns its values: a key left from an earlier call is deleted before the new one
        // takes its slot.
        qulonglong*& value = mapTreeWidgetItemToDetailedSliceConfiguration[viewerItem->second];
        delete value;
        // The first range's key stands for the whole set. Without any key the value is -1 as
        // unsigned, 18446744073709551615.
        value = new qulonglong(set->profilePk.empty() ? qulonglong(-1) : set->profilePk.front());
    }
    if (logging::enabled(LogLevel::Debug, LogCategory::Window))
        for (const auto& [item, key] : mapTreeWidgetItemToDetailedSliceConfiguration)
            SLOG_DEBUG(Window) << " Pk = " << (key != nullptr ? *key : 0);
    return true;
}

// A set is saved when each range is loaded and none is modified. A range without a modified flag
// counts as unmodified: loaded {true, true} with modified {false} passes, with {false, true} it
// fails at the second range. An empty set passes.
bool SliceDialog::isSetSaved(const SliceMeshEntry& set)
{
    for (size_t i = 0; i < set.profileLoaded.size(); ++i)
        if (!set.profileLoaded[i] || (i < set.modified.size() && set.modified[i]))
            return false;
    return true;
}

// ---- the per-model switch and the cooling unit -------------------------------------------------

void SliceDialog::UseCfgPerModel(int)
{
    if (form.window == nullptr)
        return;
    QTreeWidget* tree = form.ui.cfgTreeMeshes;
    if (form.ui.applyCfgAllMeshes->isChecked()) {
        tree->setEnabled(false);
        if (tree->selectionModel() != nullptr)
            tree->selectionModel()->clearSelection();
    } else {
        tree->setEnabled(true);
    }
}

// Only the button being switched on converts; reacting to the one going off as well would scale
// the fields a second time.
void SliceDialog::onSliceCoolingChangeSpeedUnitmmmin(bool v)
{
    if (v)
        onSliceCoolingChangeSpeedUnit(2);
}

void SliceDialog::onSliceCoolingChangeSpeedUnitmms(bool v)
{
    if (v)
        onSliceCoolingChangeSpeedUnit(0);
}

// Nonzero converts to mm/min, zero to mm/s: 10 becomes 600 and back. The fields don't record their
// unit, so calling it twice for the same unit scales twice, 10 to 600 to 36000. Six digits absorb
// the rounding of a round trip: 100 / 60 shows 1.66667, and times 60 gives 100.0002, shown as 100.
void SliceDialog::onSliceCoolingChangeSpeedUnit(int state)
{
    if (form.window == nullptr)
        return;
    for (QLineEdit* field : {form.ui.CoolingMinimumXYMoveSpeed, form.ui.CoolingMinimumPrintSpeed}) {
        const double value = field->text().toDouble();  // not a number: 0
        field->setText(number6(state != 0 ? value * 60.0 : value / 60.0));
    }
}
