// Mesh import of the plate viewer: the two import commands, the shared two-phase import,
// its tree items, the facet and file readers, and clearing the bed.
#include <algorithm>
#include <memory>
#include <sstream>

#include <Ogre.h>

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>
#include <QTreeWidget>

#include "app/SlicerMain.h"
#include "dialogs/MeshInstanceSupport.h"
#include "dialogs/QuickSliceDialog.h"
#include "dialogs/SliceDialog.h"
#include "dialogs/WipeTowersDialog.h"
#include "geometry/IndexModel.h"
#include "geometry/Log.h"
#include "geometry/MeshModel.h"
#include "ui_viewerMainWindow.h"
#include "viewer/ImportFileErrorDialog.h"
#include "viewer/MeshFileFilter.h"
#include "viewer/OgreViewer.h"
#include "viewer/QOgreWidget.h"
#include "viewer/SceneMeshBuilder.h"
#include "viewer/TreeItemKind.h"
#include "viewer/tools/ArrangeDialog.h"
#include "viewer/tools/CameraDialog.h"
#include "viewer/tools/MeshPropertiesDialog.h"
#include "viewer/tools/ViewerCommands.h"

namespace {

// The order is part of the contract: readNewEntry casts the value to an index into its label and
// title tables. Unsupported has no row there, so it must stay last and be turned away before the
// lookup.
enum class FileKind { Stl, Obj, Gltf, Unsupported };

// Only the end of the name decides, in any letter case, and the content is not opened: "part.STL"
// gives Stl, while "part.stl.txt" gives Unsupported. Both glTF endings share one kind and so one
// reader.
FileKind kindOf(const QString& name)
{
    if (name.endsWith(".stl", Qt::CaseInsensitive))
        return FileKind::Stl;
    if (name.endsWith(".obj", Qt::CaseInsensitive))
        return FileKind::Obj;
    if (name.endsWith(".gltf", Qt::CaseInsensitive) || name.endsWith(".glb", Qt::CaseInsensitive))
        return FileKind::Gltf;
    return FileKind::Unsupported;
}

// A mesh this many times larger than the bed on an axis was most likely written in other
// units than millimetres.
constexpr double kFarLargerThanTheBed = 5.0;

// "name is X × Y × Z mm" for a mesh (micrometres) that is far larger than the bed on some
// axis; empty otherwise, or when the bed has no size yet.
QString wrongUnitsLine(const QString& name, const MeshModel& mesh, const OgreBed& bed)
{
    const BoundingBox& b = mesh.box;
    // The box is in micrometres and the bed in millimetres, hence the division: an extent of
    // 1500000 becomes 1500 mm.
    const double size[3] = {(b.xMax - b.xMin) / 1000.0, (b.yMax - b.yMin) / 1000.0, (b.zMax - b.zMin) / 1000.0};
    const double room[3] = {bed.volumeX, bed.volumeY, bed.volumeZ};
    bool far = false;
    // One axis over the limit is enough. On a bed 200 mm wide the limit is 1000 mm: a mesh of 1500
    // mm is reported, one of exactly 1000 mm is not. An axis whose bed size is zero is skipped,
    // because every mesh would exceed it.
    for (int a = 0; a < 3; ++a)
        far = far || (room[a] > 0.0 && size[a] > kFarLargerThanTheBed * room[a]);
    if (!far)
        return QString();
    return QObject::tr("%1 is %2 x %3 x %4 mm").arg(QFileInfo(name).fileName()).arg(size[0], 0, 'f', 0)
        .arg(size[1], 0, 'f', 0).arg(size[2], 0, 'f', 0);
}

// A modal progress dialog without a cancel button, shown at once; closed when it goes.
std::unique_ptr<QProgressDialog> openProgress(QWidget* parent, const QString& label, const QString& title, int maximum)
{
    // The null QString as cancel label is what leaves the button out. The caller owns the dialog
    // through the returned pointer and must hold it for as long as the work lasts, even though the
    // dialog also has a parent.
    auto progress = std::make_unique<QProgressDialog>(label, QString(), 0, maximum, parent);
    progress->setWindowTitle(title);
    progress->setWindowModality(Qt::WindowModal);
    progress->setMinimumDuration(0);
    // With both automatic steps off, reaching the maximum neither hides nor resets the dialog, so
    // it stays until its owner lets it go.
    progress->setAutoClose(false);
    progress->setAutoReset(false);
    progress->setValue(0);
    progress->show();
    return progress;
}

}  // namespace

int OgreViewer::readObjFile(const std::string& fileName)
{
    // The reader fills the mesh of the last list entry, so readNewEntry has to append the new
    // entry before it calls this.
    const int result = meshFileWalker_.readObjFile(fileName, *meshList.entries.back().mesh);
    // The hash is copied whatever the result, so that the record of a failed file can carry it
    // too.
    _sha1 = meshFileWalker_.sha1;
    return result;
}

int OgreViewer::readGltfFile(const std::string& fileName)
{
    // As with OBJ files, the target is the last entry of the list, and the hash is taken over even
    // when the result is -1.
    const int result = meshFileWalker_.readGltfFile(fileName, *meshList.entries.back().mesh);
    _sha1 = meshFileWalker_.sha1;
    return result;
}

// Reads one file into a new entry at the end of the list. On Read that entry stays and is the last
// one; on every other outcome the list is as long as before. Only Failed fills the failure record.
// The position is the file's index in the import and picks its expected hash and size.
OgreViewer::ReadOutcome OgreViewer::readNewEntry(const QString& name, int position, const QStringList& expectedSha1s,
                                                 const std::vector<qulonglong>& expectedSizes, ImportFailure& failure)
{
    const std::string utf8 = name.toUtf8().toStdString();
    uint32_t index = 0;
    // A name that is already listed is not read again. This also covers a file chosen twice in one
    // import: the second pass ends here, and importFiles later gives the same mesh a second
    // instance.
    if (meshList.findByName(utf8, index)) {
        SLOG_DEBUG(Mesh) << "Model already exists at index" << index;
        return ReadOutcome::Present;
    }
    const FileKind kind = kindOf(name);
    if (kind == FileKind::Unsupported) {
        SLOG_WARNING(Mesh) << "importFiles" << "Unsupported filename = " << utf8;
        return ReadOutcome::Unsupported;
    }
    ProjectMeshEntry entry;
    entry.name = utf8;
    // The list entry holds the mesh by plain pointer, so each path that drops the entry must
    // delete the mesh itself.
    entry.mesh = new MeshModel();
    entry.fileSize = QFileInfo(name).size();

    static const char* const labels[] = {"STL Load", "OBJ Load", "GLTF Load"};
    static const char* const titles[] = {"Please wait while loading STL file", "Please wait while loading OBJ file",
                                         "Please wait while loading GLTF file"};
    const std::unique_ptr<QProgressDialog> progress =
        openProgress(this, tr(labels[int(kind)]), tr(titles[int(kind)]), 1);

    // The list gets a copy of the entry, and both copies point to the same mesh. The local one
    // stays usable for the mesh and the file size after the list entry is gone.
    meshList.entries.push_back(entry);
    // Cleared so that a reader that stops before it has a hash cannot leave the previous file's
    // hash to be compared or reported.
    _sha1.clear();
    int result = -1;
    std::string reason;  // why the reader refused the file
    // nothing the readers meet may leave the entry behind: a refused file has no place here
    try {
        switch (kind) {
        case FileKind::Stl: {
            // readStlFile gets only the path, so the mesh that receives the facets has to be set
            // before the call.
            facetAppender_.setTarget(entry.mesh, utf8);
            result = readStlFile(utf8.c_str());
            // Called even after a failed read, so that the appender has closed the file before its
            // refusal state and reason are asked for.
            const bool anyFacet = facetAppender_.finishFile();
            // The reader's own error comes first. Only when the read succeeded without yielding a
            // facet does the reason come from the format note or the appender.
            if (result == -1) {
                reason = _error;
            } else if (!anyFacet) {
                // a file of no STL form says what it is instead of "no facet"
                reason = !facetAppender_.refused() && !_formatNote.empty() ? _formatNote
                                                                           : facetAppender_.failureReason();
                result = -1;
            }
            // The appender lets go of the mesh here because a refused mesh is deleted further
            // down.
            facetAppender_.setTarget(nullptr);
            break;
        }
        case FileKind::Obj: result = readObjFile(utf8); break;
        default: result = readGltfFile(utf8); break;
        }
        // STL has had its check for an empty result above; the other two kinds get theirs here, so
        // a file that reads well but holds no triangle is refused as well.
        if (kind != FileKind::Stl) {
            if (result == -1)
                reason = meshFileWalker_.error;
            else if (entry.mesh->triangles.empty()) {
                reason = "no triangle";
                result = -1;
            }
        }
    } catch (const std::bad_alloc&) {
        // An exception skips the release in the STL branch, so it is repeated in both handlers.
        // This handler must stand before the one for std::exception, from which bad_alloc derives.
        facetAppender_.setTarget(nullptr);
        reason = "not enough memory to read it";
        result = -1;
    } catch (const std::exception& e) {
        facetAppender_.setTarget(nullptr);
        reason = std::string("the file cannot be read: ") + e.what();
        result = -1;
    }
    if (result == -1)
        SLOG_ERROR(Mesh) << "importFiles" << " " << utf8 << " refused: " << reason;
    // An empty list means that nothing is expected, so that check passes. A list that is too short
    // does not: with two sizes given, the file at position 2 fails. A file that was read well but
    // has another hash or size therefore ends as Failed too.
    const bool good = result != -1 && (expectedSha1s.isEmpty() || _sha1 == expectedSha1s.value(position).toStdString()) &&
                      (expectedSizes.empty() ||
                       (size_t(position) < expectedSizes.size() && qulonglong(entry.fileSize) == expectedSizes[size_t(position)]));
    ProjectMeshEntry& stored = meshList.entries.back();
    if (good) {
        stored.sha1 = _sha1;
        return ReadOutcome::Read;
    }
    // The mesh goes before the entry, since the entry holds the pointer to it. After pop_back the
    // reference is dead, so the failure record is filled from local values.
    delete stored.mesh;
    meshList.entries.pop_back();
    failure.fileIndex = position;
    // A fresh entry instead of a copy keeps the pointer to the deleted mesh out of the failure
    // list.
    failure.entry = ProjectMeshEntry();
    failure.entry.name = utf8;
    failure.entry.sha1 = _sha1;
    failure.entry.fileSize = entry.fileSize;
    failure.reason = reason;
    failure.refusedName = utf8;
    return ReadOutcome::Failed;
}

// Works in two phases: first all files are read into the mesh list, with one round of repair for
// failed ones, then each file found in the list gets a scene object. Nothing is placed before the
// repair dialog is answered, so a rejected import has only list entries to take back. The file and
// expectation lists are passed by value because repairs overwrite them. Each fix pairs an index
// into the file list with its new value.
void OgreViewer::importFiles(QStringList files, QStringList expectedSha1s, std::vector<qulonglong> expectedSizes,
                             std::vector<Ogre::ManualObject*>& newObjects, std::vector<Ogre::SceneNode*>& newNodes,
                             std::vector<InstanceKey>& newInstanceKeys, bool arrangeOnBed, Fixes<QString>& fileFixes,
                             Fixes<QString>& sha1Fixes, Fixes<qulonglong>& sizeFixes, bool centreAndKeepBox,
                             QTreeWidgetItem* parentItem)
{
    newObjects.clear();
    std::vector<ImportFailure> failures;
    // the entries this import reads come after these: Cancel takes them off again
    const size_t entriesBefore = meshList.entries.size();
    QStringList wrongUnits;  // one line per mesh far larger than the bed

    // Works on the last list entry, so it may only run straight after readNewEntry has returned
    // Read.
    auto centre = [&]() {
        MeshModel* mesh = meshList.entries.back().mesh;
        const QString line = wrongUnitsLine(QString::fromStdString(meshList.entries.back().name), *mesh, bed);
        if (!line.isEmpty())
            wrongUnits.append(line);
        if (centreAndKeepBox) {
            delete mesh->originalBox;
            // The box is copied before centring moves the mesh, so the place the mesh had in its
            // file is still known afterwards. An import that keeps the origin skips both steps.
            mesh->originalBox = new BoundingBox(mesh->box);
            mesh->centerAtOrigin();
        }
    };

    // A failed file does not stop the others; failures are gathered and shown together. A file
    // that is already present is not centred here, since that was settled when it was first read.
    for (int i = 0; i < files.size(); ++i) {
        ImportFailure failure;
        const ReadOutcome outcome = readNewEntry(files[i], i, expectedSha1s, expectedSizes, failure);
        if (outcome == ReadOutcome::Read)
            centre();
        else if (outcome == ReadOutcome::Failed)
            failures.push_back(failure);
    }

    if (!failures.empty()) {
        // The check spares building the whole text when this log level is off.
        if (logging::enabled(LogLevel::Error, LogCategory::Mesh)) {
            std::ostringstream lines;
            lines << "importFiles" << " Error for the following files ";
            for (size_t k = 0; k < failures.size(); ++k)
                lines << "\nimportFiles" << " Error Models [" << k << " ] = " << failures[k].entry.name << "  ; "
                      << failures[k].entry.sha1;
            SLOG_ERROR(Mesh) << lines.str();
        }
        importFileErrorDialog->setImportData(files, expectedSha1s, expectedSizes, failures);
        if (importFileErrorDialog->exec() != QDialog::Accepted) {
            // "Import None": the files this import read go too, so none is left half-imported
            for (size_t k = entriesBefore; k < meshList.entries.size(); ++k) {
                ProjectMeshEntry& entry = meshList.entries[k];
                delete entry.mesh;
                delete entry.indexModel;
                for (MeshInstanceSupport* support : entry.supports)
                    delete support;
            }
            // The minimum makes sure that resize can only shorten the list and never fills it up
            // with empty entries.
            meshList.entries.resize(std::min(entriesBefore, meshList.entries.size()));
            return;
        }
        QStringList names, sha1s;
        std::vector<qulonglong> sizes;
        importFileErrorDialog->generateForImportFiles(names, sha1s, sizes);
        std::vector<int> repaired;
        // The dialog's answers are matched to the failures by position, and fileIndex leads back
        // to the file list. If files 1 and 3 failed, the answer at position 1 replaces file 3.
        for (size_t k = 0; k < failures.size() && k < size_t(names.size()); ++k) {
            if (names[int(k)].isEmpty())
                continue;  // still in error: left out of this import
            const int i = failures[k].fileIndex;
            files[i] = names[int(k)];
            // The expectations are replaced only where the caller gave some. Lists that came in
            // empty stay empty, which readNewEntry takes as no check.
            if (i < expectedSha1s.size())
                expectedSha1s[i] = sha1s.value(int(k));
            if (size_t(i) < expectedSizes.size() && k < sizes.size())
                expectedSizes[size_t(i)] = sizes[k];
            fileFixes.emplace_back(uint32_t(i), names[int(k)]);
            sha1Fixes.emplace_back(uint32_t(i), sha1s.value(int(k)));
            // The three fix lists grow together, one element per repaired file, so a size the
            // dialog did not supply is entered as 0 instead of being left out.
            sizeFixes.emplace_back(uint32_t(i), k < sizes.size() ? sizes[k] : 0);
            repaired.push_back(i);
        }
        // The repaired names are read now, with the same checks, so they are placed in
        // this import; what still fails gets no instance.
        bool stillFailing = false;
        for (const int i : repaired) {
            ImportFailure failure;
            const ReadOutcome outcome = readNewEntry(files[i], i, expectedSha1s, expectedSizes, failure);
            if (outcome == ReadOutcome::Read)
                centre();
            else if (outcome != ReadOutcome::Present)
                stillFailing = true;
        }
        if (stillFailing)
            QMessageBox::critical(this, tr("Import STL"), tr("Errors are still present"), QMessageBox::Ok);
    }

    // Second phase. The files are looked up by name, so it does not matter whether this import
    // read them or an earlier one did. A name that occurs twice gives two instances of one mesh.
    for (int i = 0; i < files.size(); ++i) {
        uint32_t index = 0;
        if (!meshList.findByName(files[i].toUtf8().toStdString(), index)) {
            SLOG_ERROR(Mesh) << "Error: Model not existing " << files[i].toStdString();
            // Files that were unsupported or still fail are skipped here, so the new objects can
            // be fewer than the files and their indices need not match.
            continue;
        }
        SLOG_DEBUG(Mesh) << "Model already exists at index" << index;
        std::string objectName, nodeName;
        // The two names filled in here are the ones under which the object and its node are built
        // below.
        meshList.stlDebug(objectName, nodeName);
        SLOG_DEBUG(Mesh) << "Model s = " << objectName << " t = " << nodeName;
        // The reference stays valid through the rest of the pass because reading is over and this
        // loop adds no entries to the list.
        ProjectMeshEntry& entry = meshList.entries[index];
        std::unique_ptr<QProgressDialog> progress =
            openProgress(this, tr("STL Import"), tr("Please wait while importing STL file"),
                         int(std::min<size_t>(entry.mesh->triangles.size(), size_t(INT32_MAX))));
        SceneMeshBuilder builder;
        builder.build(sceneManager, *entry.mesh, objectMaterials, solidMaterial, wireframeMaterial, objectName, nodeName,
                      sceneScale / unitFactor, 1, progress.get(), nullptr, cameraDialog->faceNormals);
        entry.instances.push_back(builder.object);
        newObjects.push_back(builder.object);
        newNodes.push_back(builder.node);
        // Taken after the object was appended, so the first instance of a mesh has number 0. The
        // support object and the instance key are both made with this number, so the append must
        // come first.
        const uint32_t instance = uint32_t(entry.instances.size() - 1);
        auto* support = new MeshInstanceSupport(this, index, instance, builder.node);
        entry.supports.push_back(support);
        newInstanceKeys.emplace_back(index, instance);
        // The dialog is closed before arranging starts; it only covers the building of the scene
        // object.
        progress.reset();
        if (arrangeOnBed) {
            arrangeDialog->importFilesBasicArrange(nodeName, objectName);
            // Saved after arranging, so the stored transform is the one the instance got on the
            // bed.
            support->saveTransform();
        }
    }
    addImportedTreeItems(files, newObjects, parentItem);
    ogreWidget->requestRender();
    // a mesh far larger than the bed has its own box, which tells why it finds no room
    if (!wrongUnits.isEmpty())
        importsWithoutRoom.clear();
    // QT_TR_NOOP only marks the texts for translation and passes them on untranslated.
    reportWithoutRoom(importsWithoutRoom, QT_TR_NOOP("Import"),
                      QT_TR_NOOP("The bed has no free room for these meshes, with %1 mm around each for the skirt "
                                 "and the brim; they stand beside the others, off the bed:\n%2"));
    if (!wrongUnits.isEmpty())
        QMessageBox::warning(this, tr("Import"),
                             tr("%1, far larger than the bed of %2 x %3 x %4 mm: wrong units? The file is read in "
                                "millimetres and imported as it is.")
                                 .arg(wrongUnits.join(", "))
                                 .arg(bed.volumeX, 0, 'f', 0)
                                 .arg(bed.volumeY, 0, 'f', 0)
                                 .arg(bed.volumeZ, 0, 'f', 0),
                             QMessageBox::Ok);
}

namespace {

// Both the plate's tree and the dialogs' trees use this. The new item belongs to the mesh item, so
// deleting that one takes the instance item along.
QTreeWidgetItem* addInstanceItem(QTreeWidgetItem* meshItem)
{
    meshItem->setExpanded(true);
    auto* instanceItem = new QTreeWidgetItem(meshItem, QStringList(QStringLiteral("New instance")), TreeItemMeshInstance);
    instanceItem->setExpanded(true);
    return instanceItem;
}

// The slicer dialogs' trees hold one mesh item per plate mesh, found through the mesh the
// list entry owns: entries move in the list, their meshes never do.
QTreeWidgetItem* dialogMeshItem(QTreeWidget* tree, QTreeWidgetItem* known, const QStringList& label)
{
    return known != nullptr ? known : new QTreeWidgetItem(tree, label, TreeItemMeshFile);
}

// The label of an object's items and the mesh of its entry (null without one).
const MeshModel* labelAndMesh(ProjectMeshList& meshList, Ogre::ManualObject* object, QStringList& label)
{
    // The object is the key for both lookups, and the stored name is UTF-8. The label is set even
    // when no entry is found, so a caller that gets null still has one for its item.
    std::string name;
    meshList.nameOfNode(object, name);
    label = QStringList(QString::fromUtf8(name.c_str()));
    const ProjectMeshEntry* entry = meshList.findEntryByNode(object);
    return entry != nullptr ? entry->mesh : nullptr;
}

}  // namespace

void OgreViewer::addImportedTreeItems(const QStringList&, const std::vector<Ogre::ManualObject*>& newObjects,
                                      QTreeWidgetItem* parentItem)
{
    // Each object gets a mesh item of its own in this tree, even when two objects share a mesh.
    // The slicer dialogs differ: there, two instances of one mesh hang under the same mesh item.
    for (Ogre::ManualObject* object : newObjects) {
        QStringList label;
        labelAndMesh(meshList, object, label);
        auto* meshItem = parentItem != nullptr ? new QTreeWidgetItem(parentItem, label, TreeItemMeshFile)
                                               : new QTreeWidgetItem(ui->treeWidget, label, TreeItemMeshFile);
        QTreeWidgetItem* instanceItem = addInstanceItem(meshItem);
        // The two maps mirror each other and must change together; clearPlate and the undoing in
        // importChosen erase from both.
        objectTreeItems[object] = instanceItem;
        treeItemObjects[instanceItem] = object;
    }
    // a slicer dialog not made yet gets the plate's items when it is made
    if (QuickSliceDialog* quick = quickSliceDialog.existing())
        addDialogTreeItems(quick, newObjects);
    if (SliceDialog* detailed = sliceDialog.existing())
        addDialogTreeItems(detailed, newObjects);
}

void OgreViewer::addDialogTreeItems(QuickSliceDialog* dialog, const std::vector<Ogre::ManualObject*>& objects)
{
    QTreeWidget* tree = dialog->cfgTreeMeshes;
    for (Ogre::ManualObject* object : objects) {
        QStringList label;
        const MeshModel* mesh = labelAndMesh(meshList, object, label);
        // an object of no entry (never the case for an import) gets an item of its own
        QTreeWidgetItem* meshItem =
            dialogMeshItem(tree, mesh != nullptr ? dialog->meshTreeItem(mesh) : nullptr, label);
        // Recorded under the mesh pointer, so that further instances of this mesh can be put under
        // the same item.
        if (mesh != nullptr)
            dialog->meshItems[mesh] = meshItem;
        QTreeWidgetItem* item = addInstanceItem(meshItem);
        dialog->objectItems[object] = item;
        dialog->itemObjects[item] = object;
    }
    if (!objects.empty())
        tree->resizeColumnToContents(0);
}

void OgreViewer::addDialogTreeItems(SliceDialog* dialog, const std::vector<Ogre::ManualObject*>& objects)
{
    QTreeWidget* tree = dialog->form.ui.cfgTreeMeshes;
    for (Ogre::ManualObject* object : objects) {
        QStringList label;
        const MeshModel* mesh = labelAndMesh(meshList, object, label);
        // Without a mesh the iterator is set to end, so a single test below covers both a missing
        // mesh and one not seen before.
        const auto known = mesh != nullptr ? dialog->meshItems.find(mesh) : dialog->meshItems.end();
        QTreeWidgetItem* meshItem =
            dialogMeshItem(tree, known != dialog->meshItems.end() ? known->second : nullptr, label);
        if (mesh != nullptr)
            dialog->meshItems[mesh] = meshItem;
        QTreeWidgetItem* item = addInstanceItem(meshItem);
        dialog->instanceItems[object] = item;
        dialog->itemInstances[item] = object;
    }
    if (!objects.empty())
        tree->resizeColumnToContents(0);
}

namespace {

// "Import Recent Files" takes the chosen files the plate holds now: a refused one would push
// a good one out.
void rememberImported(SlicerMain* main, ProjectMeshList& list, const QStringList& chosen)
{
    if (main == nullptr)
        return;
    for (const QString& name : chosen) {
        uint32_t index = 0;
        // The list decides, not the result of the import: a chosen file that was already on the
        // plate is remembered too, a refused one is not.
        if (list.findByName(name.toUtf8().toStdString(), index))
            main->setCurrentFile(name);
    }
}

}  // namespace

// One flag steers two things: with onBed the meshes are centred and arranged, without it they keep
// the coordinates of their files. The result is false only after an exception; an import the user
// rejects in the error dialog returns true with no objects.
bool OgreViewer::importChosen(const QStringList& chosen, bool onBed, const char* caller,
                              std::vector<Ogre::ManualObject*>& objects, std::vector<Ogre::SceneNode*>& nodes)
{
    std::vector<InstanceKey> keys;
    Fixes<QString> fileFixes, sha1Fixes;
    Fixes<qulonglong> sizeFixes;
    const size_t entriesBefore = meshList.entries.size();
    try {
        // Files picked by hand have no expected hashes or sizes, so both lists are empty and those
        // checks are passed over.
        importFiles(chosen, {}, {}, objects, nodes, keys, onBed, fileFixes, sha1Fixes, sizeFixes, onBed, nullptr);
    } catch (const std::bad_alloc&) {
        // nothing of this import stays: its entries and what the plate made of them go
        for (size_t k = entriesBefore; k < meshList.entries.size(); ++k) {
            ProjectMeshEntry& entry = meshList.entries[k];
            for (Ogre::ManualObject* object : entry.instances) {
                // The node is fetched first because it can no longer be asked for once the object
                // is destroyed.
                Ogre::SceneNode* node = object->getParentSceneNode();
                objectMaterials.erase(object);
                const auto item = objectTreeItems.find(object);
                // Memory may have run out before the tree items were made, so an object without
                // one is normal here.
                if (item != objectTreeItems.end()) {
                    treeItemObjects.erase(item->second);
                    QTreeWidgetItem* meshItem = item->second->parent();
                    // This import was given no parent item, so each mesh item holds exactly one
                    // instance. Deleting the mesh item removes both from the tree without touching
                    // another object's item.
                    delete (meshItem != nullptr ? meshItem : item->second);
                    objectTreeItems.erase(item);
                }
                if (node != nullptr)
                    cameraDialog->forgetNormals(node);
                sceneManager->destroyManualObject(object);
                if (node != nullptr)
                    sceneManager->destroySceneNode(node);
            }
            for (MeshInstanceSupport* support : entry.supports)
                delete support;
            delete entry.mesh;
            delete entry.indexModel;
        }
        meshList.entries.resize(std::min(entriesBefore, meshList.entries.size()));
        // The pointers collected so far name destroyed objects. The callers go on using these
        // lists after a failure, so they must be empty.
        objects.clear();
        nodes.clear();
        QStringList names;
        for (const QString& name : chosen)
            names << QFileInfo(name).fileName();
        SLOG_ERROR(Mesh) << caller << " not enough memory to import " << names.join(", ").toStdString()
                         << ": nothing of it kept";
        QMessageBox::critical(this, tr("Import"),
                              tr("There is not enough memory to import %1. Nothing of it was kept.")
                                  .arg(names.join(", ")),
                              QMessageBox::Ok);
        ogreWidget->requestRender();
        return false;
    } catch (const std::exception& e) {
        SLOG_ERROR(Mesh) << caller << " " << e.what();
        return false;
    }
    return true;
}

void OgreViewer::onImport(QStringList* files)
{
    QStringList chosen;
    if (files != nullptr) {
        // A caller that passes files skips the dialog. A cancelled dialog gives an empty list, for
        // which no file is read and no object is made.
        chosen = *files;
    } else {
        chosen = QFileDialog::getOpenFileNames(this, tr("Import files"), QString(),
                                               meshFileFilter(), nullptr,
                                               QFileDialog::DontUseNativeDialog);
    }
    std::vector<Ogre::ManualObject*> objects;
    std::vector<Ogre::SceneNode*> nodes;
    importChosen(chosen, true, "onImport", objects, nodes);
    rememberImported(slicerMain, meshList, chosen);
}

void OgreViewer::onImportKeepOrigin()
{
    const QStringList chosen = QFileDialog::getOpenFileNames(this, tr("Import files (keep origin)"), QString(),
                                                             meshFileFilter(), nullptr,
                                                             QFileDialog::DontUseNativeDialog);
    std::vector<Ogre::ManualObject*> objects;
    std::vector<Ogre::SceneNode*> nodes;
    // Neither centred nor arranged, so parts exported from one assembly keep their places relative
    // to each other.
    importChosen(chosen, false, "onImportKeepOrigin", objects, nodes);
    if (logging::enabled(LogLevel::Debug, LogCategory::Mesh))
        for (size_t i = 0; i < nodes.size(); ++i) {
            SLOG_DEBUG(Mesh) << "onImportKeepOrigin" << " position [" << i << "] = " << nodes[i]->getPosition();
            SLOG_DEBUG(Mesh) << "onImportKeepOrigin" << " man Position [" << i
                             << "] = " << objects[i]->getParentSceneNode()->getPosition();
        }
    rememberImported(slicerMain, meshList, chosen);
    if (objects.size() >= 2 &&
        QMessageBox::question(this, tr("Import Models (keep origin)"),
                              tr("Do you want to create a group on top of imported models ?"),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton) == QMessageBox::Yes) {
        // onGroup takes no arguments, so the new objects are handed to it by selecting their tree
        // items first.
        for (Ogre::ManualObject* object : objects)
            objectTreeItems[object]->setSelected(true);
        onGroup();
    }
}

void OgreViewer::clearBed()
{
    // an undo step brings the meshes back
    std::vector<PlateInstanceRecord> before = plateInstanceRecords(this);
    clearPlate();
    pushPlateInstancesStep(true, std::move(before), tr("Clear Bed"));
}

void OgreViewer::clearPlate()
{
    // Collected first: removing an instance also destroys its normals object, another
    // manual object of the same map. The wipe towers' objects are among them.
    std::vector<Ogre::ManualObject*> instances;
    for (const auto& entry : sceneManager->getMovableObjects("ManualObject"))
        if (entry.second->getQueryFlags() == 1)
            instances.push_back(static_cast<Ogre::ManualObject*>(entry.second));
    // the selection names nodes destroyed below: clearing the tree must not restore them
    resetSelectionState();
    for (Ogre::ManualObject* object : instances) {
        objectMaterials.erase(object);
        const auto item = objectTreeItems.find(object);
        if (item != objectTreeItems.end()) {
            // The reverse map is cleared first because its key comes from the entry erased next.
            // The items themselves are not deleted one by one: clearing the tree at the end does
            // that.
            treeItemObjects.erase(item->second);
            objectTreeItems.erase(item);
        }
        // Fetched before the object is destroyed, as the later steps and the removal of the node
        // need it. Everything that refers to the object or its node is told to forget it before
        // either goes.
        Ogre::SceneNode* node = object->getParentSceneNode();
        if (meshPropertiesDialog != nullptr)
            meshPropertiesDialog->forgetInstance(object);  // its part highlights go with it
        meshList.removeNode(object);
        forgetRayCastDisplays(object, node);
        if (node != nullptr)
            cameraDialog->forgetNormals(node);  // the instance's normal lines go with it
        sceneManager->destroyManualObject(object);
        if (node != nullptr)
            sceneManager->destroySceneNode(node);
    }
    if (QuickSliceDialog* quick = quickSliceDialog.existing())
        quick->clearPlater();
    if (SliceDialog* detailed = sliceDialog.existing())
        detailed->clearPlater();
    if (wipeTowersDialog != nullptr)
        wipeTowersDialog->removeAll();  // their objects went with the instances above
    ui->treeWidget->clear();
    resetSelectionState();
    ogreWidget->requestRender();
}
