// The quick slicer and its plate: the slicing project mirrored from the plate's meshes, the
// opening of the dialog, instance selection from the tree, per-mesh configurations and the
// two checks a project save runs.
#include "dialogs/QuickSliceDialog.h"

#include <algorithm>

#include <Ogre.h>

#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTreeWidget>

#include "dialogs/MeshInstanceSupport.h"
#include "geometry/Log.h"
#include "slicing/SlicerConfiguration.h"
#include "slicing/SlicerProject.h"
#include "slicing/SlicerProjectInstance.h"
#include "slicing/SlicerProjectMesh.h"
#include "slicing/infill/InfillFactory.h"
#include "ui_quickSlice.h"
#include "viewer/OgreViewer.h"

namespace {

// Mirrors the viewer's mesh list into a slicing project, opens the dialog on it and ties tree
// items to configurations. The first opening builds project and record and later ones update the
// project in place; both ways pass through setUpInstance, which copies the node transform and
// picks the support grid. A plate without meshes releases project and record together, so the next
// opening starts afresh. The tree handlers and the save checks share meshEntries, keyed by tree
// item, and act on items of instanceItemType. globalEntry is the set behind the form, and
// copyMeshEntry moves values between it and an item's entry.
constexpr int instanceItemType = 2;

// Where an instance is set up: its support record's grid is handled a little differently.
enum class SetUpPath {
    Build,           // a project built from the plate
    AddedByUpdate,   // a project mesh an update appended
    ExistingMesh,    // a project mesh an update brings up to date
};

// The support step of one instance: a grid laid out for another orientation or scale is
// reset when no pillar is on; one with pillars on is kept and `warn` set.
void supportStep(MeshInstanceSupport* support, SetUpPath path, SlicerProjectInstance* instance, bool& warn)
{
    // Cleared before the early returns, so an instance reused by an update does not keep the grid
    // pointer of an earlier pass when its support is gone.
    instance->supportGrid = nullptr;
    if (support == nullptr)
        return;
    // a record without a grid of a mesh new to the project is left as it is
    if (support->cGrid == nullptr && path != SetUpPath::ExistingMesh)
        return;
    if (support->isTransformed()) {
        // With pillars on, neither clearPillars nor saveTransform runs here: the layout stays as
        // it was and the caller learns of it through the flag.
        if (support->hasEnabledPillars()) {
            warn = true;
        } else {
            support->clearPillars();
            support->saveTransform();
        }
    }
    // cGrid is read after this call, so the instance gets whatever grid the call leaves. On the
    // ExistingMesh path cGrid may still be null on entry, as the return above lets that case
    // through.
    support->updateGridPosition();
    instance->supportGrid = support->cGrid;
}

// The instance's transform from its node slot, then its support step.
void setUpInstance(const ProjectMeshList& list, Ogre::ManualObject* object, MeshInstanceSupport* support,
                   SlicerProjectMesh* owner, SlicerProjectInstance* instance, SetUpPath path, bool& warn)
{
    instance->owner = owner;
    // Identity is the starting value, so the instance has a defined transform even if
    // nodeTransform leaves the matrix alone.
    Ogre::Matrix4 matrix = Ogre::Matrix4::IDENTITY;
    list.nodeTransform(matrix, object);
    // Row by row into 16 doubles: matrix[1][3] lands at 1 * 4 + 3 = 7. Ogre keeps the translation
    // in the last column, so it ends up at 3, 7 and 11.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            instance->transform[r * 4 + c] = double(matrix[r][c]);
    supportStep(support, path, instance, warn);
}

// Returns a heap mesh that the caller puts into the project, which holds it until
// releaseSlicerProject or an update deletes it. The flag is only ever raised here, so one variable
// can gather the result of many meshes.
SlicerProjectMesh* newProjectMesh(const ProjectMeshList& list, const ProjectMeshEntry& entry, SetUpPath path,
                                  bool& warn)
{
    auto* mesh = new SlicerProjectMesh;
    mesh->name = entry.name;
    mesh->mesh = entry.mesh;
    for (size_t j = 0; j < entry.instances.size(); ++j) {
        // Empty slots get no instance, so slots {A, null, C} give two instances. The support is
        // still looked up by slot, here 2 for C, and not by the position in mesh->instances.
        if (entry.instances[j] == nullptr)
            continue;
        auto* instance = new SlicerProjectInstance;
        mesh->instances.push_back(instance);
        setUpInstance(list, entry.instances[j], j < entry.supports.size() ? entry.supports[j] : nullptr, mesh,
                      instance, path, warn);
    }
    return mesh;
}

}  // namespace

// ---- the project from the plate ------------------------------------------------------------

void QuickSliceDialog::buildSlicerProjectMeshes(SlicerProject* project)
{
    // Without a viewer the project stays empty, which showQuickSliceDialog treats like an empty
    // plate.
    if (viewer == nullptr)
        return;
    const ProjectMeshList& list = viewer->meshList;
    bool warn = false;
    for (const ProjectMeshEntry& entry : list.entries)
        project->meshes.push_back(newProjectMesh(list, entry, SetUpPath::Build, warn));
    if (warn)
        warnTransformedSupports();
}

// Pairs project meshes with plate entries by position, not by identity. If entries A, B, C become
// A, C, the third project mesh is deleted and the second takes over C's mesh and name.
void QuickSliceDialog::updateSlicerProjectMeshes(SlicerProject* project)
{
    if (viewer == nullptr)
        return;
    const ProjectMeshList& list = viewer->meshList;
    const size_t count = list.entries.size();
    bool warn = false;
    if (project->meshes.size() != count) {
        while (project->meshes.size() > count) {
            delete project->meshes.back();
            project->meshes.pop_back();
        }
        // Meshes appended here go through the loop below as well, this time as ExistingMesh, so a
        // support without a grid that was left alone here reaches updateGridPosition there.
        for (size_t i = project->meshes.size(); i < count; ++i)
            project->meshes.push_back(newProjectMesh(list, list.entries[i], SetUpPath::AddedByUpdate, warn));
        if (warn)
            warnTransformedSupports();
    }
    // the flag stays: a grid reported above is reported again below
    for (size_t i = 0; i < count; ++i) {
        const ProjectMeshEntry& entry = list.entries[i];
        SlicerProjectMesh* mesh = project->meshes[i];
        // The mesh pointer decides; the name is copied together with a new mesh.
        if (mesh->mesh != entry.mesh) {
            mesh->mesh = entry.mesh;
            mesh->name = entry.name;
        }
        std::vector<SlicerProjectInstance*>& instances = mesh->instances;
        // Both lists are brought to one length first, so that slot j means the same on both sides
        // in the loop. Slots added here are null until the loop fills them.
        while (instances.size() > entry.instances.size()) {
            delete instances.back();
            instances.pop_back();
        }
        while (instances.size() < entry.instances.size())
            instances.push_back(nullptr);
        for (size_t j = 0; j < entry.instances.size(); ++j) {
            if (entry.instances[j] == nullptr) {
                delete instances[j];
                instances[j] = nullptr;
                continue;
            }
            // An instance already there is reused, and with it the configurations it carries:
            // setUpInstance rewrites the owner, the transform and the support grid.
            if (instances[j] == nullptr)
                instances[j] = new SlicerProjectInstance;
            setUpInstance(list, entry.instances[j], j < entry.supports.size() ? entry.supports[j] : nullptr, mesh,
                          instances[j], SetUpPath::ExistingMesh, warn);
        }
        // The nulls are dropped after the loop, since erasing inside it would shift the later
        // instances against entry.instances and entry.supports.
        instances.erase(std::remove(instances.begin(), instances.end(), nullptr), instances.end());
    }
    if (warn)
        warnTransformedSupports();
}

void QuickSliceDialog::warnTransformedSupports()
{
    QMessageBox::warning(window, tr("Supports"),
                         tr("At least a model has been transformed, the support configuration is not correct "
                            "anymore and need to be updated."),
                         QMessageBox::Ok);
}

// An empty project counts as not built yet, so one that found no meshes before gets the full build
// at the next call.
void QuickSliceDialog::updateSlicerProject(SlicerProject* project)
{
    if (project->meshes.empty())
        buildSlicerProjectMeshes(project);
    else
        updateSlicerProjectMeshes(project);
}

// The caller owns the result and has to check its mesh list, which is empty when the plate is.
SlicerProject* QuickSliceDialog::buildSlicerProject()
{
    auto* project = new SlicerProject;
    project->name = "Unamed";
    updateSlicerProject(project);
    return project;
}

// Frees the meshes, the project and the record, and nulls both pointers. showQuickSliceDialog
// takes a null project as the sign to build, and editGCodeText falls back to the hidden editors
// while the record is null.
void QuickSliceDialog::releaseSlicerProject()
{
    if (slicerProject != nullptr) {
        for (SlicerProjectMesh* mesh : slicerProject->meshes)
            delete mesh;
        slicerProject->meshes.clear();
    }
    delete slicerProject;
    slicerProject = nullptr;
    delete infillFactory;
    infillFactory = nullptr;
}

// ---- opening ----------------------------------------------------------------------------

void QuickSliceDialog::prepareDialogState(Ui_quickSlice* form, SlicerProject* project, InfillFactory* record)
{
    // Width and texts are put into the record before generateForJob runs on it, and the form is
    // filled from the record after that.
    record->width = 400.0;
    takeGCodeTextsFromEditors(record);  // the texts edited or loaded before this record
    record->generateForJob(project);
    // The configurations made here are the project's.
    SlicerProjectInstance* first = nullptr;
    // Gathers the configurations of all instances, mesh by mesh, in the project's own list. The
    // same pointers then stand in both lists, so deleting one through either leaves the other
    // dangling.
    for (SlicerProjectMesh* mesh : project->meshes) {
        for (SlicerProjectInstance* instance : mesh->instances) {
            if (first == nullptr)
                first = instance;
            for (SlicerConfiguration* c : instance->configurations)
                project->configurations.push_back(c);
        }
    }
    // Without an instance the form is not filled and formFilled stays false, so a later build can
    // still do it.
    if (first == nullptr)
        return;
    if (first->configurations.empty()) {
        auto* c = new SlicerConfiguration;
        first->configurations.push_back(c);
        project->configurations.push_back(c);
    }
    // The form is filled once, at the first build: a cleared plate keeps the loaded values.
    if (!formFilled) {
        // The configuration goes in first; the call after it writes to fields still empty and so
        // cannot replace a value set here.
        SetQuickSliceUIFromConf(form, first->configurations.front(), record);
        fillEmptyCheckedFields(form, record);
        formFilled = true;
    }
}

void QuickSliceDialog::fillEmptyCheckedFields(Ui_quickSlice* form, const InfillFactory* record)
{
    // the configuration leaves these to a profile; without one they would fail the value
    // checks, so a plate could never slice: the record's densities, else what the job
    // reads an empty field as
    const QString zero = QStringLiteral("0");
    // Six significant digits without trailing zeros: 100.0 becomes "100" and 33.3333333 becomes
    // "33.3333".
    const struct {
        QLineEdit* field;
        QString text;
    } fields[] = {
        {form->TopInfillDensity, QString::number(record != nullptr ? record->topDensity : 100.0, 'g', 6)},
        {form->BottomInfillDensity, QString::number(record != nullptr ? record->bottomDensity : 100.0, 'g', 6)},
        {form->PlaterTemperature, zero},
        {form->FanSpeed, zero},
        {form->SupportMinLayerHeightThreshold, zero},
        {form->SupportMaxLayerHeightThreshold, zero},
    };
    for (const auto& f : fields)
        if (f.field->text().trimmed().isEmpty())
            f.field->setText(f.text);
    // The handler takes no form, so it is called just when the filled form is the global one.
    if (form == globalEntry.ui)
        onFanSpeedChange();
}

void QuickSliceDialog::showQuickSliceDialog(bool readOnly)
{
    // A null project marks a first opening or one after a release; otherwise the project is
    // updated and the record and form values stay.
    if (slicerProject == nullptr) {
        slicerProject = buildSlicerProject();
        if (slicerProject->meshes.empty()) {
            if (!readOnly)
                QMessageBox::warning(window, tr("QuickSlice"), tr("Nothing to slice, please import an object."));
            releaseSlicerProject();
            return;
        }
        infillFactory = new InfillFactory;
        prepareDialogState(globalEntry.ui, slicerProject, infillFactory);
        onQuickSliceEditUpdateLayersInMM();
    } else {
        updateSlicerProject(slicerProject);
        // The plate was emptied since the last opening: project and record go, and the window is
        // not brought up.
        if (slicerProject->meshes.empty()) {
            releaseSlicerProject();
            return;
        }
    }
    // Comes after prepareDialogState, so the profile's values replace those taken from the
    // configuration. The argument true skips the question and the success box.
    if (!readOnly && !initialProfileLoaded)
        LoadProfile(true);
    // Set by a read-only opening too, after which later openings load no profile on their own.
    initialProfileLoaded = true;
    if (!window->isVisible()) {
        window->raise();
        window->activateWindow();
        window->show();
    }
}

// Gives null for a mesh without an item and notes it in the map under that mesh, so callers must
// expect null on the first and on later lookups.
QTreeWidgetItem* QuickSliceDialog::meshTreeItem(const MeshModel* mesh)
{
    auto found = meshItems.find(mesh);
    if (found == meshItems.end()) {
        meshItems[mesh] = nullptr;
        return nullptr;
    }
    return found->second;
}

// ---- the instance tree -------------------------------------------------------------------

void QuickSliceDialog::cfgTreeMeshChangeSelectedItem(QTreeWidgetItem* current, QTreeWidgetItem*)
{
    if (current == nullptr || current->type() != instanceItemType || viewer == nullptr || viewer->selectionMode != 1)
        return;
    // The old selection is dropped before the new item is looked up, so after either error below
    // no node is selected.
    if (viewer->selectedNode != nullptr) {
        viewer->showNodeSelected(viewer->selectedNode, false);
        viewer->selectedNode = nullptr;
        viewer->selectionList.clear();
    }
    auto found = itemObjects.find(current);
    if (found == itemObjects.end() || found->second == nullptr) {
        SLOG_ERROR(Window) << "cfgTreeMeshChangeSelectedItem" << " Internal Error = ";
        return;
    }
    // Null when the object is not attached to a node.
    Ogre::SceneNode* node = found->second->getParentSceneNode();
    if (node == nullptr) {
        SLOG_ERROR(Window) << "cfgTreeMeshChangeSelectedItem" << " Internal Error = ";
        return;
    }
    // The update calls below take no node, so the viewer's selection has to be in place before
    // them.
    viewer->selectedNode = node;
    viewer->showNodeSelected(node, true);
    viewer->updateTranslationDialog();
    viewer->updateRotationDialog();
    viewer->updateScalingDialog();
    viewer->updateTRSDialog();
    viewer->updateTRSDock();
    viewer->updateOgreWidget();
}

void QuickSliceDialog::useCurrentConfiguration()
{
    QTreeWidgetItem* item = cfgTreeMeshes->currentItem();
    if (item == nullptr || item->type() != instanceItemType)
        return;
    // A reference to the map's own slot: an item seen for the first time gets a null slot, and the
    // assignment below stores the new entry in the map.
    QuickSliceMeshEntry*& entry = meshEntries[item];
    if (entry != nullptr) {
        const QMessageBox::StandardButton answer = QMessageBox::question(
            window, tr("Use Configuration"),
            tr("A configuration is already set on the mesh, are you sure to update it ?"),
            QMessageBox::Yes | QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return;
    } else {
        entry = new QuickSliceMeshEntry(this, windowFlags());
    }
    // The source comes first: here the form's values go to the item, while editConfiguration
    // copies the other way.
    copyMeshEntry(&globalEntry, entry);
    item->setForeground(0, QBrush(Qt::blue, Qt::SolidPattern));
    // Column 1 keeps the title the configuration was taken under; editConfiguration puts it back
    // on the window.
    item->setText(1, window->windowTitle());
    cfgTreeMeshes->resizeColumnToContents(0);
    cfgTreeMeshes->resizeColumnToContents(1);
}

void QuickSliceDialog::editConfiguration()
{
    QTreeWidgetItem* item = cfgTreeMeshes->currentItem();
    if (item == nullptr || item->type() != instanceItemType)
        return;
    QuickSliceMeshEntry*& entry = meshEntries[item];
    if (entry == nullptr) {
        QMessageBox::critical(cfgTreeMeshes, tr("Edit issue"),
                              tr("The configuration is not set for this item, use current configuration first"));
        return;
    }
    copyMeshEntry(entry, &globalEntry);
    window->setWindowTitle(item->text(1));
}

void QuickSliceDialog::cfgTreeMeshContextMenu(QPoint point)
{
    QMenu menu(this);
    QAction* use = menu.addAction(tr("Use Current Configuration"));
    QAction* edit = menu.addAction(tr("Edit Configuration"));
    // Null when the menu is dismissed, which matches neither action.
    QAction* chosen = menu.exec(cfgTreeMeshes->mapToGlobal(point));
    if (chosen == use)
        useCurrentConfiguration();
    else if (chosen == edit)
        editConfiguration();
}

// ---- the checks of a project save ------------------------------------------------------------

bool QuickSliceDialog::checkAnyMeshModified()
{
    // With the box ticked the per-instance entries are not consulted, so there is nothing to
    // report.
    if (globalEntry.ui->applyCfgAllMeshes->isChecked())
        return false;
    // Every instance item, looked up or not: one never given a configuration fails too.
    for (QTreeWidgetItemIterator it(cfgTreeMeshes); *it != nullptr; ++it) {
        QTreeWidgetItem* item = *it;
        if (item->type() != instanceItemType)
            continue;
        // find instead of the index operator, so the check adds no empty slots to meshEntries.
        auto found = meshEntries.find(item);
        const QuickSliceMeshEntry* entry = found != meshEntries.end() ? found->second : nullptr;
        if (entry == nullptr) {
            QMessageBox::critical(window, tr("Quick Slice Mesh Configuration"),
                                  tr("At least a mesh is not having any slicer configuration, please correct it."));
        } else if (!entry->profileStored || entry->modified) {
            QMessageBox::warning(window, tr("Quick Slice Mesh Configuration"),
                                 tr("At least a mesh is having a slicer configuration not saved"));
        } else {
            continue;
        }
        // Stops at the first item at fault and makes it current, so the user lands on it; true
        // tells the caller that something is wrong.
        cfgTreeMeshes->setCurrentItem(item);
        return true;
    }
    return false;
}

// Maps the viewer's tree item of each instance to the key of its stored profile. The values are
// allocated here and left to the caller to delete. False means an entry is unset, not stored or
// modified, and the map may then be partly filled.
bool QuickSliceDialog::buildMapTreeWidgetItemToQuickSliceConfiguration(
    std::map<QTreeWidgetItem*, qulonglong*>& mapTreeWidgetItemToQuickSliceConfiguration)
{
    if (globalEntry.ui->applyCfgAllMeshes->isChecked())
        return true;
    // pre-order, in step with the project: one item per instance, one more past a mesh's item
    std::vector<QTreeWidgetItem*> items;
    for (QTreeWidgetItemIterator it(cfgTreeMeshes); *it != nullptr; ++it)
        items.push_back(*it);
    size_t next = 0;
    const std::vector<SlicerProjectMesh*> noMeshes;
    for (const SlicerProjectMesh* mesh : slicerProject != nullptr ? slicerProject->meshes : noMeshes) {
        for (size_t k = 0; k < mesh->instances.size(); ++k) {
            // For a tree of mesh A, a1, a2, mesh B, b1 and a project of two and one instances, the
            // index steps over A, takes a1 and a2, steps over B and takes b1.
            if (next < items.size() && items[next]->type() != instanceItemType)
                ++next;
            if (next >= items.size())
                break;
            QTreeWidgetItem* item = items[next++];
            QuickSliceMeshEntry*& entry = meshEntries[item];
            if (entry == nullptr) {
                QMessageBox::critical(window, tr("QuickSlice"),
                                      tr("There is at least a configuration not set for a mesh, please set it before"));
                return false;
            }
            if (!entry->profileStored || entry->modified) {
                QMessageBox::critical(
                    window, tr("QuickSlice"),
                    tr("There is at least a configuration not saved for a mesh or modified, please save it before"));
                return false;
            }
            auto object = itemObjects.find(item);
            // An instance without an object is logged and left out; the result can still be true,
            // so the map may hold fewer items than there are instances.
            if (object == itemObjects.end() || object->second == nullptr) {
                SLOG_ERROR(Window) << "buildMapTreeWidgetItemToQuickSliceConfiguration" << " Internal Error = ";
                continue;
            }
            QTreeWidgetItem* viewerItem = nullptr;
            if (viewer != nullptr) {
                auto v = viewer->objectTreeItems.find(object->second);
                if (v != viewer->objectTreeItems.end())
                    viewerItem = v->second;
            }
            if (viewerItem == nullptr) {
                SLOG_ERROR(Window) << "buildMapTreeWidgetItemToQuickSliceConfiguration" << " Internal Error2 = ";
                continue;
            }
            // A new key starts with a null pointer, which delete ignores. For a key already there
            // the old number is freed first, so refilling the same map does not leak and the last
            // value stands.
            qulonglong*& value = mapTreeWidgetItemToQuickSliceConfiguration[viewerItem];
            delete value;
            value = new qulonglong(entry->profilePk);
        }
    }
    if (logging::enabled(LogLevel::Debug, LogCategory::Window))
        for (const auto& m : mapTreeWidgetItemToQuickSliceConfiguration)
            SLOG_DEBUG(Window) << " Pk = " << *m.second;
    return true;
}
