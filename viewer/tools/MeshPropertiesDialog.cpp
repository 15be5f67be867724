/*
 * Shows figures and parts of the one selected mesh instance, paints clicked parts red in the scene
 * and exports the painted parts. Three maps hold the state: partItemsOf keeps an instance's list
 * items while another is shown, highlightOf ties an item to its scene copy, and measuresOf holds
 * the last measured figures. A selection change runs updateGUI, which swaps the listed items; a
 * click toggles a highlight through updateSelectedMeshes; exports gather their parts through
 * selection(). Part numbers are 0-based in the list and the highlights but 1-based in the faces of
 * an IndexModel.
 */
#include "viewer/tools/MeshPropertiesDialog.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>

#include <Ogre.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>

#include "geometry/IndexModel.h"
#include "geometry/Log.h"
#include "geometry/MeshModel.h"
#include "viewer/OgreViewer.h"
#include "viewer/QOgreWidget.h"
#include "ui_meshProperties.h"

namespace {

// Ogre renders queue groups in ascending order, so a highlight is drawn after whatever sits in a
// lower group.
const Ogre::uint8 highlightQueueGroup = 102;
// A single bit: a scene query whose mask lacks it passes over the highlights.
const Ogre::uint32 highlightQueryFlags = 16;

// Builds the name shared by a highlight's scene node and its manual object. Entry 2, instance 0,
// part 3 gives "highlightMeshAtIndex_2_0_3".
std::string highlightName(uint32_t entry, uint32_t instance, uint32_t part)
{
    return "highlightMeshAtIndex_" + std::to_string(entry) + "_" + std::to_string(instance) + "_" +
           std::to_string(part);
}

// The part (1-based) of the faces a merged vertex belongs to; 0 when it has none.
uint32_t partOfVertex(const IndexModel& index, const IndexedVertex& vertex)
{
    // Only the first face is asked, which is enough as long as all faces around a merged vertex
    // lie in the same part.
    return vertex.faces.size() == 0 ? 0 : index.faces[size_t(vertex.faces[0])].part;
}

// Bridges the two numberings: the list holds 0-based parts, the argument comes from a face and is
// 1-based. With parts {0, 2} the values 1 and 3 match and 2 does not; the 0 of a vertex without
// faces matches none of them.
bool chosen(const std::vector<uint32_t>& parts, uint32_t oneBased)
{
    for (uint32_t p : parts)
        if (p + 1 == oneBased)
            return true;
    return false;
}

}  // namespace

MeshPropertiesDialog::MeshPropertiesDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), ui(new Ui::meshProperties)
{
    ui->setupUi(this);
    connect(ui->checkAll, &QPushButton::released, this, &MeshPropertiesDialog::checkAll);
    connect(ui->listMeshes, &QListWidget::itemClicked, this, &MeshPropertiesDialog::updateSelectedMeshes);
    // Highlights do not outlive a session with the dialog: accepting and rejecting it both remove
    // them from the scene, for every instance.
    connect(this, &QDialog::accepted, this, &MeshPropertiesDialog::clearAll);
    connect(this, &QDialog::rejected, this, &MeshPropertiesDialog::clearAll);
    ui->listMeshes->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui->listMeshes, &QWidget::customContextMenuRequested, this,
            &MeshPropertiesDialog::meshPropertiesContextMenu);
    // The singleton pointer is null until Ogre has been started; the dialog can still be built
    // then, with an empty material list.
    if (Ogre::MaterialManager::getSingletonPtr() != nullptr) {
        auto materials = Ogre::MaterialManager::getSingleton().getResourceIterator();
        while (materials.hasMoreElements())
            ui->listMaterials->addItem(QString::fromStdString(materials.getNext()->getName()));
    }
    connect(ui->listMaterials, &QListWidget::itemClicked, this, &MeshPropertiesDialog::onChangeMaterial);
    for (QLineEdit* field : {ui->faces, ui->vertices, ui->volume, ui->area, ui->meshes})
        field->setReadOnly(true);
    // The check box only displays a result. Ignoring mouse and focus keeps the user from toggling
    // it without giving it the greyed look of a disabled widget.
    ui->hasHoles->setAttribute(Qt::WA_TransparentForMouseEvents);
    ui->hasHoles->setFocusPolicy(Qt::NoFocus);
}

MeshPropertiesDialog::~MeshPropertiesDialog()
{
    // the scene objects go with the scene; the items not in the list are ours
    for (auto& entry : highlightOf)
        delete entry.second;
    // Items still in the list are deleted by the list widget itself. That widget is alive until
    // the base class destructor runs, so listWidget() can be relied on here.
    for (auto& entry : partItemsOf)
        for (QListWidgetItem* item : entry.second)
            if (item->listWidget() == nullptr)
                delete item;
    // Frees only the structure of pointers; the widgets are children of the dialog and go with it.
    delete ui;
}

void MeshPropertiesDialog::setViewer(OgreViewer* newViewer)
{
    // The old connection has to go first, otherwise a replaced viewer would keep refreshing this
    // dialog, and setting the same viewer twice would run updateGUI twice for each change.
    if (viewer != nullptr)
        disconnect(viewer, &OgreViewer::selectedSceneNodeChanged, this, &MeshPropertiesDialog::updateGUI);
    viewer = newViewer;
    if (viewer != nullptr)
        connect(viewer, &OgreViewer::selectedSceneNodeChanged, this, &MeshPropertiesDialog::updateGUI);
}

void MeshPropertiesDialog::setModified(bool value)
{
    if (value)
        emit modified();
}

void MeshPropertiesDialog::setModified() { setModified(true); }

// Hides QWidget::repaint(): it asks the 3D view for a new frame and does not redraw the dialog.
void MeshPropertiesDialog::repaint()
{
    if (viewer != nullptr && viewer->ogreWidget != nullptr)
        viewer->ogreWidget->requestRender();
}

// Resolves the viewer's selection to one mesh instance, identified by the first object attached to
// the selected node. Returns null with no selection, with two or more selected nodes, or when that
// object is not in the mesh list; entry and index are written only on success.
Ogre::MovableObject* MeshPropertiesDialog::selectedInstance(uint32_t& entry, uint32_t& index) const
{
    if (viewer == nullptr || viewer->selectedNode == nullptr || viewer->selectionList.size() >= 2 ||
        viewer->selectedNode->numAttachedObjects() == 0)
        return nullptr;
    auto* object = dynamic_cast<Ogre::ManualObject*>(viewer->selectedNode->getAttachedObject(0));
    std::array<uint32_t, 2> indexes{};
    if (object == nullptr || !viewer->meshList.findIndexesByNode(object, indexes))
        return nullptr;
    entry = indexes[0];
    index = indexes[1];
    return object;
}

void MeshPropertiesDialog::takeItemsOut()
{
    // takeItem() hands an item back without deleting it, so the pointers in partItemsOf stay
    // valid. clear() deletes what it finds, so it may run only once the list is empty. Going from
    // the last row down keeps the remaining row numbers unchanged.
    for (int row = ui->listMeshes->count() - 1; row >= 0; --row)
        ui->listMeshes->takeItem(row);
    ui->listMeshes->clear();
}

// Blanks the figures first, so that nothing from the former instance stays when there is no single
// selection or no index model. In those cases it returns before touching the part list.
void MeshPropertiesDialog::updateGUI()
{
    for (QLineEdit* field : {ui->faces, ui->vertices, ui->meshes, ui->volume, ui->area})
        field->clear();
    ui->hasHoles->setChecked(false);
    uint32_t e = 0, i = 0;
    Ogre::MovableObject* instance = selectedInstance(e, i);
    if (instance == nullptr)
        return;
    const IndexModel* index = viewer->meshList.entries[e].indexModel;
    if (index == nullptr)
        return;
    ui->faces->setText(QString::number(index->faces.size()));
    ui->vertices->setText(QString::number(index->vertices.size()));
    ui->meshes->setText(QString::number(index->partCount));
    ui->hasHoles->setChecked(index->hasHoles);
    // The lookup inserts a pair of zeros for an instance that has not been measured, so volume and
    // area read 0 until checkAll has run.
    const std::pair<double, double> measures = measuresOf[instance];
    ui->volume->setText(QString::number(measures.first, 'g', 6));
    ui->area->setText(QString::number(measures.second, 'g', 6));

    takeItemsOut();
    const auto kept = partItemsOf.find(instance);
    if (kept == partItemsOf.end()) {
        // First showing of this instance: one item per part, added in part order. The row of an
        // item therefore equals its 0-based part number, which updateSelectedMeshes depends on.
        std::vector<QListWidgetItem*>& items = partItemsOf[instance];
        for (uint32_t p = 0; p < index->partCount; ++p) {
            items.push_back(new QListWidgetItem(QString::number(p)));
            ui->listMeshes->addItem(items.back());
        }
        return;
    }
    for (QListWidgetItem* item : kept->second) {
        ui->listMeshes->addItem(item);
        // An item has a selection state only while it belongs to a list, so it is added first and
        // then marked again from its highlight.
        item->setSelected(highlightOf.count(item) != 0);
    }
}

// Measures every instance of every mesh and throws away all part items, so that updateGUI creates
// them anew from the current index models. Existing highlights stay in the scene under their old
// items until buildHighlight hands them to the new ones or they are cleared.
void MeshPropertiesDialog::checkAll()
{
    if (viewer == nullptr)
        return;
    measuresOf.clear();
    takeItemsOut();
    for (auto& entry : partItemsOf)
        for (QListWidgetItem* item : entry.second)
            if (highlightOf.count(item) == 0)
                delete item;  // the highlighted ones stay keys until cleared
    // Some of these pointers were just deleted, so the map must be emptied before updateGUI reads
    // it.
    partItemsOf.clear();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (ProjectMeshEntry& entry : viewer->meshList.entries) {
        if (entry.mesh == nullptr)
            continue;
        // The model is built once and stored in the entry. Highlights, part counts and exports all
        // need it and do nothing for an entry that has none.
        if (entry.indexModel == nullptr)
            entry.indexModel = new IndexModel(entry.mesh);
        for (size_t j = 0; j < entry.instances.size(); ++j) {
            Ogre::ManualObject* object = entry.instances[j];
            if (object == nullptr)
                continue;
            // Only the scale of the instance's transform matters here, because rotation and
            // translation change neither volume nor area.
            Ogre::Matrix4 transform = Ogre::Matrix4::IDENTITY;
            viewer->meshList.nodeTransform(transform, object);
            Ogre::Vector3 position, scale;
            Ogre::Quaternion orientation;
            Ogre::Affine3(transform).decomposition(position, scale, orientation);
            double volume = 0, area = 0;
            entry.indexModel->computeVolumeAndArea(scale.x, scale.y, scale.z, volume, area);
            // From cubic and square micrometres to mm^3 and mm^2. A cube with 10 mm edges has
            // 10000 micrometres per edge: 1e12 / 1e9 = 1000 mm^3, and 6e8 / 1e6 = 600 mm^2.
            volume /= 1e9;
            area /= 1e6;
            SLOG_DEBUG(View) << "checkAll" << " Instance " << j << " Volume = " << volume << " Area = " << area;
            measuresOf[object] = {volume, area};
        }
    }
    QApplication::restoreOverrideCursor();
    updateGUI();
    QMessageBox::information(this, tr("Mesh Properties"), tr("Check finished"), QMessageBox::Ok);
}

void MeshPropertiesDialog::updateSelectedMeshes(QListWidgetItem* item)
{
    if (item == nullptr || viewer == nullptr || viewer->selectedNode == nullptr || viewer->selectionList.size() >= 2)
        return;
    // A second click on a highlighted part removes the highlight, so a click works as a toggle.
    if (highlightOf.count(item) != 0) {
        clearSelectedMeshes(item);
        repaint();
        return;
    }
    uint32_t e = 0, i = 0;
    Ogre::MovableObject* instance = selectedInstance(e, i);
    if (instance == nullptr || viewer->meshList.entries[e].indexModel == nullptr)
        return;
    // The row serves as the part number, since updateGUI lists the parts in order from 0.
    buildHighlight(e, i, uint32_t(ui->listMeshes->row(item)), item, instance);
}

// Copies the triangles of one part into a new manual object placed over the instance and records
// it under the item. Does nothing for an item that already has a highlight, so each key owns one
// record.
void MeshPropertiesDialog::buildHighlight(uint32_t e, uint32_t i, uint32_t part, QListWidgetItem* item,
                                          Ogre::MovableObject* instance)
{
    SLOG_DEBUG(View) << "updateSelectedMeshesAtIndex" << " taken " << " meshPartIndex = " << part;
    const ProjectMeshEntry& entry = viewer->meshList.entries[e];
    if (entry.indexModel == nullptr || highlightOf.count(item) != 0)
        return;
    // a highlight of this part made before the part items were rebuilt: the new item takes it over
    for (auto it = highlightOf.begin(); it != highlightOf.end(); ++it)
        if (it->second->instanceObject == instance && it->second->part == part) {
            // Both pointers are read before the erase, which invalidates the iterator. The old
            // item may be deleted only after it has stopped being a key, and the loop is left
            // right after the map has changed.
            PartHighlight* taken = it->second;
            QListWidgetItem* previous = it->first;
            highlightOf.erase(it);
            highlightOf[item] = taken;
            deleteIfOrphan(previous);
            repaint();
            return;
        }
    const std::string name = highlightName(e, i, part);
    Ogre::SceneManager* scene = viewer->sceneManager;
    // Ogre throws on a duplicate name. A clash is possible because names carry the indexes from
    // the time of creation, and those shift when an entry is removed.
    if (scene->hasSceneNode(name) || scene->hasManualObject(name)) {
        SLOG_WARNING(View) << "updateSelectedMeshesAtIndex" << " " << name << " exists already. Ignored.";
        return;
    }
    Ogre::SceneNode* node = scene->getRootSceneNode()->createChildSceneNode(name);
    Ogre::ManualObject* object = scene->createManualObject(name);
    object->estimateVertexCount(100);
    object->begin("Voxel/Default", Ogre::RenderOperation::OT_TRIANGLE_LIST,
                  Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    // Dividing by unitFactor gives millimetres, multiplying by sceneScale gives scene units.
    const float toScene = float(viewer->sceneScale / viewer->unitFactor);
    const std::vector<MeshTriangle>& triangles = entry.mesh->triangles;
    const std::vector<IndexedFace>& faces = entry.indexModel->faces;
    // Triangle k of the mesh and face k of the index model describe the same triangle, so the part
    // number comes from one and the coordinates from the other. The loop ends with the shorter
    // list.
    for (size_t k = 0; k < triangles.size() && k < faces.size(); ++k) {
        if (faces[k].part != part + 1)
            continue;
        const MeshTriangle& t = triangles[k];
        const Ogre::Vector3 a(float(t.x0) * toScene, float(t.y0) * toScene, float(t.z0) * toScene);
        const Ogre::Vector3 b(float(t.x1) * toScene, float(t.y1) * toScene, float(t.z1) * toScene);
        const Ogre::Vector3 c(float(t.x2) * toScene, float(t.y2) * toScene, float(t.z2) * toScene);
        Ogre::Vector3 n = (b - a).crossProduct(c - a);
        // A degenerate triangle has a zero cross product; it keeps the zero normal instead of
        // dividing by zero.
        if (n.length() > 0.0f)
            n /= n.length();
        for (const Ogre::Vector3& corner : {a, b, c}) {
            object->position(corner);
            object->normal(n);
            object->colour(Ogre::ColourValue(1.0f, 0.0f, 0.0f, 1.0f));
        }
    }
    object->end();
    object->setRenderQueueGroup(highlightQueueGroup);
    object->setQueryFlags(highlightQueryFlags);
    node->attachObject(object);
    // The highlight's node hangs under the root, not under the instance's node, so it needs its
    // own copy of the placement, taken at this moment.
    if (Ogre::SceneNode* source = instance->getParentSceneNode()) {
        node->setPosition(source->getPosition());
        node->setScale(source->getScale());
        node->setOrientation(source->getOrientation());
    }
    // The map owns the record, while the object and the node belong to the scene manager.
    highlightOf[item] = new PartHighlight{object, node, part, e, i, instance};
    repaint();
}

// Removes the scene objects and frees the record, but leaves highlightOf alone: the caller has to
// drop the key that pointed to it. Without a viewer only the record is freed.
void MeshPropertiesDialog::destroyHighlight(PartHighlight* highlight)
{
    if (highlight->object != nullptr && viewer != nullptr) {
        highlight->object->detachFromParent();
        viewer->sceneManager->destroyManualObject(highlight->object);
        if (highlight->node != nullptr)
            viewer->sceneManager->destroySceneNode(highlight->node);
    }
    delete highlight;
}

void MeshPropertiesDialog::clearSelectedMeshes(QListWidgetItem* item)
{
    const auto found = highlightOf.find(item);
    if (found == highlightOf.end())
        return;
    destroyHighlight(found->second);
    highlightOf.erase(found);
    deleteIfOrphan(item);
}

// Call it only after the item has been removed from highlightOf, because that map is not checked
// here. An item that is in the list, or kept in partItemsOf for an instance not shown now,
// survives.
void MeshPropertiesDialog::deleteIfOrphan(QListWidgetItem* item)
{
    // an item "Check All" replaced lived on only as the key of its highlight
    if (item->listWidget() != nullptr)
        return;
    for (const auto& entry : partItemsOf)
        if (std::find(entry.second.begin(), entry.second.end(), item) != entry.second.end())
            return;
    delete item;
}

void MeshPropertiesDialog::clearSelection()
{
    // Reaches only the instance shown in the list; clearAll covers the others too. The rows stay
    // stable during the loop, since an item inside a list is never deleted by clearSelectedMeshes.
    for (int row = 0; row < ui->listMeshes->count(); ++row)
        clearSelectedMeshes(ui->listMeshes->item(row));
    repaint();
    ui->listMeshes->clearSelection();
}

void MeshPropertiesDialog::clearAll()
{
    // The map is emptied before any item is deleted, so highlightOf never holds a key to a deleted
    // item. The explicit clear() is needed because a moved-from map has no guaranteed content.
    const std::map<QListWidgetItem*, PartHighlight*> all = std::move(highlightOf);
    highlightOf.clear();
    for (const auto& entry : all) {
        destroyHighlight(entry.second);
        deleteIfOrphan(entry.first);
    }
    repaint();
    ui->listMeshes->clearSelection();
}

// The pointer is only compared and used as a key, never dereferenced. Highlights go first, while
// their items still exist; the part items follow.
void MeshPropertiesDialog::forgetInstance(Ogre::MovableObject* instance)
{
    for (auto it = highlightOf.begin(); it != highlightOf.end();) {
        if (it->second->instanceObject == instance) {
            destroyHighlight(it->second);
            // The key is read before erase() destroys the map node, and erase() returns the
            // position to continue from.
            QListWidgetItem* item = it->first;
            it = highlightOf.erase(it);
            deleteIfOrphan(item);
        } else {
            ++it;
        }
    }
    measuresOf.erase(instance);
    const auto items = partItemsOf.find(instance);
    if (items != partItemsOf.end()) {
        for (QListWidgetItem* item : items->second) {
            if (QListWidget* list = item->listWidget())
                list->takeItem(list->row(item));
            delete item;
        }
        partItemsOf.erase(items);
    }
}

void MeshPropertiesDialog::meshPropertiesContextMenu(const QPoint& pos)
{
    QMenu menu(this);
    QAction* all = menu.addAction(tr("Clear All"));
    QAction* selected = menu.addAction(tr("Clear Selection"));
    menu.addSeparator();
    QAction* stl = menu.addAction(tr("Export Current Selection as STL"));
    QAction* obj = menu.addAction(tr("Export Current Selection as OBJ"));
    // The position arrives in the list's own coordinates. exec() returns null when the menu is
    // dismissed, which matches no action.
    QAction* chosenAction = menu.exec(ui->listMeshes->mapToGlobal(pos));
    if (chosenAction == all)
        clearAll();
    else if (chosenAction == selected)
        clearSelection();
    else if (chosenAction == stl)
        exportCurrentSelectionSTL();
    else if (chosenAction == obj)
        exportCurrentSelectionOBJAll();
}

void MeshPropertiesDialog::onChangeMaterial(QListWidgetItem* materialItem)
{
    if (materialItem == nullptr)
        return;
    const std::string material = materialItem->text().toStdString();
    // Only selected parts that have a highlight are recoloured. Section 0 is the single section
    // buildHighlight creates; the choice is not stored, so later highlights start with the default
    // material again.
    for (QListWidgetItem* item : ui->listMeshes->selectedItems()) {
        const auto found = highlightOf.find(item);
        if (found != highlightOf.end() && found->second->object != nullptr)
            found->second->object->setMaterialName(0, material, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    }
    repaint();
}

// Turns the highlights into export jobs, one per instance with at least one highlighted part. An
// instance missing from the mesh list or without an index model is left out, so callers may
// dereference indexModel unchecked.
std::vector<MeshPropertiesDialog::Selected> MeshPropertiesDialog::selection() const
{
    std::vector<Selected> chosenParts;
    if (viewer == nullptr)
        return chosenParts;
    for (const auto& entry : partItemsOf) {
        Selected selected;
        selected.instance = entry.first;
        for (QListWidgetItem* item : entry.second) {
            const auto found = highlightOf.find(item);
            if (found != highlightOf.end())
                selected.parts.push_back(found->second->part);
        }
        auto* object = dynamic_cast<Ogre::ManualObject*>(entry.first);
        std::array<uint32_t, 2> indexes{};
        // by the instance object: entry indexes shift when an entry goes
        if (selected.parts.empty() || object == nullptr || !viewer->meshList.findIndexesByNode(object, indexes) ||
            viewer->meshList.entries[indexes[0]].indexModel == nullptr)
            continue;
        selected.entry = indexes[0];
        selected.index = indexes[1];
        Ogre::Matrix4 transform = Ogre::Matrix4::IDENTITY;
        viewer->meshList.nodeTransform(transform, object);
        // Flattened row by row, so the translation lands in elements 3, 7 and 11.
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                selected.matrix[r * 4 + c] = transform[r][c];
        chosenParts.push_back(selected);
    }
    return chosenParts;
}

void MeshPropertiesDialog::reportUnwritable(const QString& fileName)
{
    QMessageBox::critical(this, tr("Export current selection"),
                          tr("Cannot write the file %1").arg(QDir::toNativeSeparators(fileName)));
}

QString MeshPropertiesDialog::askExportFile(const QString& filter)
{
    return QFileDialog::getSaveFileName(this, tr("Export current selection"), QString(), filter, nullptr,
                                        QFileDialog::DontUseNativeDialog);
}

void MeshPropertiesDialog::exportCurrentSelectionSTL()
{
    const QString fileName = askExportFile(tr("STL (*.stl)"));
    if (!fileName.isEmpty())
        exportSTL(fileName);
}

// Writes all chosen instances into one binary STL by calling toSTL once per instance, the first
// call starting the file and the others appending. An empty selection counts as success.
bool MeshPropertiesDialog::exportSTL(const QString& fileName)
{
    const std::vector<Selected> chosenParts = selection();
    if (chosenParts.empty())
        return true;
    // Binary STL stores the triangle count ahead of the triangles, so the total over all instances
    // must be known before the first write.
    uint32_t triangles = 0;
    for (const Selected& selected : chosenParts)
        for (const IndexedFace& face : viewer->meshList.entries[selected.entry].indexModel->faces)
            triangles += chosen(selected.parts, face.part) ? 1 : 0;
    SLOG_DEBUG(View) << "exportCurrentSelectionSTL" << " _triangles = " << triangles;
    std::array<char, 80> header{};
    const char* text = "Exported by Quintrel3D Slicer";
    // The 80-byte header has no terminator; the rest stays zero. Readers often take a file
    // starting with "solid" for text STL, and this text starts differently.
    std::memcpy(header.data(), text, std::strlen(text));
    // Must be asked before the first write, or a file created by this export would look like one
    // that was there before and would not be removed on failure.
    const bool existed = QFileInfo::exists(fileName);
    const QByteArray path = QFile::encodeName(fileName);
    bool append = false;
    for (const Selected& selected : chosenParts) {
        const IndexModel* index = viewer->meshList.entries[selected.entry].indexModel;
        if (index->toSTL(path.constData(), header, triangles, viewer->unitFactor, append, selected.matrix,
                         selected.parts) != 0) {
            // nothing is appended after a failure; a file this export began goes
            if (!existed && QFileInfo(fileName).isFile())
                QFile::remove(fileName);
            reportUnwritable(fileName);
            return false;
        }
        append = true;
    }
    return true;
}

void MeshPropertiesDialog::exportCurrentSelectionOBJ()
{
    const QString fileName = askExportFile(tr("OBJ (*.obj)"));
    if (fileName.isEmpty())
        return;
    const QByteArray path = QFile::encodeName(fileName);
    for (const Selected& selected : selection())
        if (viewer->meshList.entries[selected.entry].indexModel->toOBJ(path.constData(), selected.parts,
                                                                          selected.matrix, viewer->unitFactor) != 0) {
            reportUnwritable(fileName);
            return;
        }
}

void MeshPropertiesDialog::exportCurrentSelectionOBJAll()
{
    const QString fileName = askExportFile(tr("OBJ (*.obj)"));
    if (!fileName.isEmpty())
        exportOBJAll(fileName);
}

// Writes the OBJ text directly in two passes over the same selection: all vertices first, numbered
// as they go, then the faces that refer to those numbers. With nothing highlighted the file still
// gets its header lines, with counts of 0.
bool MeshPropertiesDialog::exportOBJAll(const QString& fileName)
{
    const std::vector<Selected> chosenParts = selection();
    // Counted with the same tests as the loops below, so the header figures agree with the lines
    // written.
    uint64_t vertexCount = 0, faceCount = 0;
    for (const Selected& selected : chosenParts) {
        const IndexModel& index = *viewer->meshList.entries[selected.entry].indexModel;
        for (const IndexedVertex& vertex : index.vertices)
            vertexCount += chosen(selected.parts, partOfVertex(index, vertex)) ? 1 : 0;
        for (const IndexedFace& face : index.faces)
            faceCount += chosen(selected.parts, face.part) ? 1 : 0;
    }
    const bool existed = QFileInfo::exists(fileName);
    std::ofstream out(QFile::encodeName(fileName).constData(), std::ios::trunc);
    if (out) {
        out << "#Generated by Quintrel3D Slicer\n";
        out << "#Vertices = " << vertexCount << '\n';
        out << "#Faces = " << faceCount << '\n';
        out << "#Vertex List\n";
        std::vector<std::vector<uint64_t>> numbers(chosenParts.size());  // file number of each vertex
        // OBJ numbers vertices from 1 through the whole file, not per object. If the first
        // instance writes 8 vertices, the second one starts at 9.
        uint64_t next = 1;
        for (size_t s = 0; s < chosenParts.size(); ++s) {
            const Selected& selected = chosenParts[s];
            const IndexModel& index = *viewer->meshList.entries[selected.entry].indexModel;
            const double* m = selected.matrix;
            const double d = viewer->unitFactor;
            // 0 marks a vertex that is not written; it is never a valid OBJ number.
            numbers[s].assign(index.vertices.size(), 0);
            for (size_t v = 0; v < index.vertices.size(); ++v) {
                const IndexedVertex& p = index.vertices[v];
                if (!chosen(selected.parts, partOfVertex(index, p)))
                    continue;
                // the translation from scene units (100 micrometres) to micrometres
                const double x = m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3] * 100.0;
                const double y = m[4] * p.x + m[5] * p.y + m[6] * p.z + m[7] * 100.0;
                const double z = m[8] * p.x + m[9] * p.y + m[10] * p.z + m[11] * 100.0;
                // Dividing by unitFactor gives the file's millimetres. With a factor of 1000, an
                // identity rotation and scale, p.x = 20000 and m[3] = 50, x is 20000 + 5000 =
                // 25000 and the file gets 25.
                out << "v " << x / d << " " << y / d << " " << z / d << '\n';
                numbers[s][v] = next++;
            }
        }
        out << "#Face List\n";
        out << "usemtl Default\n";
        for (size_t s = 0; s < chosenParts.size(); ++s) {
            const Selected& selected = chosenParts[s];
            const IndexModel& index = *viewer->meshList.entries[selected.entry].indexModel;
            // A face is written by its own part number, its vertices by that of their first face.
            // Both agree while no vertex is shared between parts, so each number used here was
            // assigned above.
            for (const IndexedFace& face : index.faces)
                if (chosen(selected.parts, face.part))
                    out << "f " << numbers[s][size_t(face.vertex0)] << " " << numbers[s][size_t(face.vertex1)] << " "
                        << numbers[s][size_t(face.vertex2)] << '\n';
        }
        // Closing flushes the buffer, so a late write error such as a full disk shows in the
        // stream state tested next. A failed open arrives at the same test.
        out.close();
    }
    if (!out) {
        if (!existed && QFileInfo(fileName).isFile())
            QFile::remove(fileName);
        reportUnwritable(fileName);
        return false;
    }
    return true;
}
