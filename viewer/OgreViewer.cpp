/*
 * Builds one build-plate view with its own OGRE scene and takes it down again. The constructor
 * stores borrowed pointers and material names, makes the 3D widget and camera dialog, fills the
 * scene, then sets up tool dialogs, signals and the undo stack, since later steps use what earlier
 * ones made. Mesh files flow from readStlFile through the addStlFacet callback into the mesh
 * facetAppender_ targets, and addInstance turns a mesh entry into a scene object with node and
 * support state. The slicer dialogs are registered as factories that read the plate when first
 * used. The destructor releases dialogs, gizmos and support states while the scene still exists.
 */
#include "viewer/OgreViewer.h"

#include <botan/hash.h>
#include <Ogre.h>

#include <QFileInfo>
#include <QMessageBox>
#include <QSystemTrayIcon>
#include <QTreeWidget>
#include <QStatusBar>
#include <QUndoStack>

#include "store/DebugLog.h"
#include "app/PreferencesDialog.h"
#include "adaptive/AdaptiveSliceDialog.h"
#include "app/SlicerMain.h"
#include "dialogs/MeshInstanceSupport.h"
#include "dialogs/QuickSliceDialog.h"
#include "dialogs/SliceDialog.h"
#include "dialogs/WipeTowersDialog.h"
#include "geometry/MeshModel.h"
#include "ui_viewerMainWindow.h"
#include "viewer/OgreCommon.h"
#include "viewer/PolygonRayCaster.h"
#include "viewer/tools/BedParametersDialog.h"
#include "viewer/tools/Gizmo.h"
#include "viewer/tools/RotationGizmo.h"
#include "viewer/tools/ScalingGizmo.h"
#include "viewer/tools/TranslationGizmo.h"
#include "viewer/QOgreWidget.h"
#include "viewer/SceneMeshBuilder.h"
#include "viewer/ImportFileErrorDialog.h"
#include "viewer/tools/ArrangeDialog.h"
#include "viewer/tools/CameraDialog.h"

namespace {
// Layer-range boxes of every viewer of the process share one counter; it never goes back.
uint32_t layerRangeCounter = 0;

// Only an empty string selects the fallback; a name that is not empty is returned unchecked, even
// if no such material exists.
std::string orDefault(const std::string& value, const char* fallback)
{
    return value.empty() ? std::string(fallback) : value;
}
}  // namespace

OgreViewer::OgreViewer(QSqlDatabase* database_, const std::string& solidMaterial_,
                       const std::string& wireframeMaterial_, const std::string& platerMaterial_,
                       const std::string& selectionMaterial_, const std::string& layerFromMaterial_,
                       const std::string& layerToMaterial_, const std::string& splitLayerFromMaterial_,
                       const std::string& splitLayerToMaterial_, const std::string& supportPillarMaterial_,
                       const std::string& supportPlaterPillarMaterial_,
                       const std::string& supportSelectionPillarMaterial_,
                       const std::string& supportFaceMaterial_, const std::string& supportFaceObjMaterial_,
                       const std::string& supportFacePlaterMaterial_,
                       const std::string& freeSupportSelectionMaterial_,
                       std::vector<std::string> initialStlFiles, OgreCommon* ogreCommon_,
                       const std::string& widgetName, QStatusBar* statusBar_,
                       PreferencesDialog* preferencesDialog_, QWidget* parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags), facetAppender_(1000.0)
{
    _sha1.clear();
    _hash = Botan::HashFunction::create("SHA-1");
    // Together these give 10 / 1000 = 0.01 scene units per micrometre, the factor addInstance
    // hands to the mesh builder.
    sceneScale = 10.0;
    unitFactor = 1000.0;

    DebugLog::write("Before setWindowFlags");
    // QMainWindow makes itself a top-level window in its own constructor. Plain Qt::Widget undoes
    // that, so the viewer can sit inside a parent as a tab, and it also replaces whatever was
    // passed in `flags`.
    setWindowFlags(Qt::Widget);
    database = database_;
    ogreCommon = ogreCommon_;
    statusBar = statusBar_;
    preferencesDialog = preferencesDialog_;

    DebugLog::write("Before setMouseTracking");
    // Without tracking, Qt delivers mouse moves only while a button is held down.
    setMouseTracking(true);
    translateToolOpen = scaleToolOpen = rotateToolOpen = faceOrientationActive = false;

    solidMaterial = orDefault(solidMaterial_, "Templates/RadioactiveGreen");
    wireframeMaterial = orDefault(wireframeMaterial_, "Templates/toto");
    platerMaterial = orDefault(platerMaterial_, "KV/Metal");
    selectionMaterial = orDefault(selectionMaterial_, "red_widget");
    supportPillarMaterial = orDefault(supportPillarMaterial_, "green_widget");
    supportPlaterPillarMaterial = orDefault(supportPlaterPillarMaterial_, "yellow_widget");
    supportSelectionPillarMaterial = orDefault(supportSelectionPillarMaterial_, "red_widget");
    supportFaceMaterial = orDefault(supportFaceMaterial_, "yellow_widget");
    supportFaceObjMaterial = orDefault(supportFaceObjMaterial_, "blue_widget");
    supportFacePlaterMaterial = orDefault(supportFacePlaterMaterial_, "Ogre/Tusks");
    freeSupportSelectionMaterial = orDefault(freeSupportSelectionMaterial_, "Template/Red50");
    // The four layer materials have no fallback: an empty argument stays empty.
    layerFromMaterial = layerFromMaterial_;
    layerToMaterial = layerToMaterial_;
    splitLayerFromMaterial = splitLayerFromMaterial_;
    splitLayerToMaterial = splitLayerToMaterial_;

    // The bed needs its size and grid before createScene, which builds the bed display from them.
    bed.volumeX = bed.volumeY = bed.volumeZ = 200.0;
    bed.gridX = bed.gridY = 10.0;
    bed.bedShapeType = 0;
    if (preferencesDialog != nullptr)
        preferencesDialog->setOgreBed(bed);

    DebugLog::write("Before Ui_viewerMainWindow");
    ui = new Ui::viewerMainWindow;
    ui->setupUi(this);

    DebugLog::write("Before createQtWidgets");
    createQtWidgets(widgetName);
    // Runs before the create...Dialog calls further down, while the form pointers are still null,
    // so the update methods it calls have to cope with missing forms.
    resetSelectionState();
    createCameraDialog();

    DebugLog::write("Before createScene");
    createScene(initialStlFiles);
    // The ray given here is a placeholder that pickRay replaces for each pick. The mask has all 32
    // bits set, so it excludes no object except those whose query flags are 0.
    raySceneQuery = sceneManager->createRayQuery(Ogre::Ray(Ogre::Vector3::ZERO, Ogre::Vector3::UNIT_Z),
                                                 0xFFFFFFFF);
    // With this policy Qt emits customContextMenuRequested instead of sending the widget a context
    // menu event, which is what brings right clicks to ogreShowContextMenu.
    ogreWidget->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ogreWidget, &QWidget::customContextMenuRequested, this, &OgreViewer::ogreShowContextMenu);

    DebugLog::write("Before createTranslateDialog");
    createTranslationDialog();
    createRotationDialog();
    createScalingDialog();
    createMirrorDialog();
    createTRSDialog();
    createTRSDock();
    // The first callable makes the dialog, the second sets it up. qOverload<> picks the
    // setModified() without arguments, since the name alone would be ambiguous with
    // setModified(bool).
    arrangeDialog.setFactory([this] { return new ArrangeDialog(this); },
                             [this](ArrangeDialog* dialog) {
                                 dialog->viewer = this;
                                 connect(dialog, &ArrangeDialog::modified, this,
                                         qOverload<>(&OgreViewer::setModified));
                             });
    createGizmo();
    createTranslationGizmo();
    createRotationGizmo();
    createScalingGizmo();
    createBedParametersDialog();
    createQuickSliceDialog();
    createSliceDialog();
    createAdaptiveSliceDialog();

    dragging = false;
    selectionMode = 1;
    createSupportsDialog();
    importFileErrorDialog.setFactory([this] { return new ImportFileErrorDialog(this); },
                                     [](ImportFileErrorDialog*) {});
    createWipeTowersDialog();
    createMeshPropertiesDialog();

    // On a desktop without a system tray trayIcon stays null, so code that uses it has to check
    // first.
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        trayIcon = new QSystemTrayIcon(QIcon(":/icons/Meat_cleaver_128.png"), this);
        trayIcon->setVisible(true);
    }
    projectPK.reset();
    // One signal refreshes six views. They are connected after their dialogs were created, so an
    // emission cannot reach a view that is not built yet.
    for (void (OgreViewer::*update)() : {&OgreViewer::updateTranslationDialog, &OgreViewer::updateRotationDialog,
                                         &OgreViewer::updateScalingDialog, &OgreViewer::updateTRSDialog,
                                         &OgreViewer::updateTRSDock, &OgreViewer::updateSupportsDialog})
        connect(this, &OgreViewer::selectedSceneNodeChanged, this, update);

    // A throwaway item shows which foreground a fresh tree item carries, so that a hidden item's
    // gray can later be turned back to it. Deleting the item also takes it out of the tree.
    auto* probe = new QTreeWidgetItem(ui->treeWidget, QStringList("test"));
    defaultItemForeground = probe->data(0, Qt::ForegroundRole).value<QBrush>();
    delete probe;
    hiddenItemForeground = QBrush(Qt::gray, Qt::SolidPattern);

    // undoStack is null up to this point, so nothing called earlier in the constructor may push a
    // step.
    undoStack = new QUndoStack(this);
    createPresetsDialog();

    ogreCommon->mRoot->renderOneFrame();
    show();
    // Set as the last step, so a new viewer starts out as modified even when it was given no
    // files.
    modified = true;
}

// Nothing is built here. The set-up callable reads `database` and calls plateInstanceObjects()
// when the dialog is first made, so meshes added to the plate in the meantime appear in its tree.
void OgreViewer::createQuickSliceDialog()
{
    quickSliceDialog.setFactory([this] { return new QuickSliceDialog(this, Qt::WindowFlags()); },
                                [this](QuickSliceDialog* dialog) {
                                    dialog->viewer = this;
                                    dialog->db = database;
                                    dialog->createWindow(this);
                                    dialog->createDialogs();
                                    dialog->SetCore(false);
                                    addDialogTreeItems(dialog, plateInstanceObjects());
                                });
}

// Follows the same order as the quick slice dialog: the back pointers are set before the window
// and its inner dialogs are created, and the tree is filled last.
void OgreViewer::createSliceDialog()
{
    sliceDialog.setFactory([this] { return new SliceDialog(this); },
                           [this](SliceDialog* dialog) {
                               dialog->viewer = this;
                               dialog->database = database;
                               dialog->createWindow(this);
                               dialog->createDialogs();
                               dialog->setCore(false);
                               addDialogTreeItems(dialog, plateInstanceObjects());
                           });
}

// Parts tied to the scene are freed by hand in a fixed order. Left to Qt's parent-child clean-up
// they would go in the base class destructor, after the scene manager was destroyed. Pointers are
// nulled as their objects go, so a destructor that looks back at the viewer finds null instead of
// a freed object.
OgreViewer::~OgreViewer()
{
    // a dialog never opened is not made while the others go
    quickSliceDialog.stopMaking();
    sliceDialog.stopMaking();
    adaptiveSliceDialog.stopMaking();
    arrangeDialog.stopMaking();
    importFileErrorDialog.stopMaking();
    // Each preview takes itself off the list as it goes.
    while (!previewViewers.isEmpty())
        delete previewViewers.takeLast();
    // Takes the viewer off the main window's list, which would otherwise keep a dangling pointer.
    // removeAll does nothing when the viewer is not on it.
    if (slicerMain != nullptr)
        slicerMain->viewers.removeAll(this);

    objectMaterials.clear();
    delete cameraDialog;
    cameraDialog = nullptr;
    deleteToolDialogs();
    // its displays and range boxes leave the scene while the plate still holds them
    adaptiveSliceDialog.destroy();
    quickSliceDialog.destroy();
    arrangeDialog.destroy();
    sliceDialog.destroy();
    delete bedParametersDialog;
    bedParametersDialog = nullptr;
    delete gizmo;
    gizmo = nullptr;
    delete translationGizmo;
    translationGizmo = nullptr;
    delete rotationGizmo;
    rotationGizmo = nullptr;
    delete scalingGizmo;
    scalingGizmo = nullptr;
    importFileErrorDialog.destroy();

    // These containers do not own what they point to, so clearing them frees nothing. Layer-range
    // boxes still in the scene go with the scene manager; clearLayersRanges is not used here, as
    // it would also render a frame.
    layerRangeObjects.clear();
    layerRangeNodes.clear();
    objectTreeItems.clear();
    treeItemObjects.clear();

    // The support states remove their objects from the scene, so they go while it lives;
    // without a scene (a viewer made without the OGRE set-up) they must not touch it.
    for (ProjectMeshEntry& entry : meshList.entries) {
        delete entry.mesh;
        entry.mesh = nullptr;
        for (MeshInstanceSupport*& support : entry.supports) {
            if (support != nullptr && (sceneManager == nullptr || ogreCommon == nullptr))
                support->sceneManager = nullptr;
            delete support;
            support = nullptr;
        }
    }

    // Deleting a child widget by hand also removes it from its Qt parent, so the base class
    // destructor does not delete it a second time.
    delete ogreWidget;
    ogreWidget = nullptr;
    // The manager can be destroyed only through the root that created it, hence the test of both
    // pointers. The query belongs to the manager and has to go first.
    if (sceneManager != nullptr && ogreCommon != nullptr) {
        if (raySceneQuery != nullptr)
            sceneManager->destroyQuery(raySceneQuery);
        ogreCommon->mRoot->destroySceneManager(sceneManager);
    }
    raySceneQuery = nullptr;
    sceneManager = nullptr;
    ogreCommon = nullptr;
    delete faceOrientationRayCaster;
    faceOrientationRayCaster = nullptr;
    delete supportPaintRayCaster;
    supportPaintRayCaster = nullptr;
    delete bed.floorPlane;  // ours; the scene objects went with the scene
    bed.floorPlane = nullptr;
    projectPK.reset();
    // Frees just the struct of widget pointers. The widgets themselves are Qt children of the
    // viewer and go in the base class destructor.
    delete ui;
    ui = nullptr;
}

void OgreViewer::createQtWidgets(const std::string& widgetName)
{
    ogreWidget = new QOgreWidget(widgetName, ogreCommon->mRoot, this, this);
    DebugLog::write("After QOgreWidget");
    // The main window takes ownership of the central widget here; the destructor still deletes it
    // early, ahead of the scene.
    setCentralWidget(ogreWidget);
    // Mouse tracking is set per widget, so the viewer's own setting does not reach this child.
    ogreWidget->setAttribute(Qt::WA_MouseTracking);
    ogreWidget->setMouseTracking(true);
    DebugLog::write("End createQtWidgets");
}

void OgreViewer::resetSelectionState()
{
    selectedNode = nullptr;
    selectionList.clear();
    translatePickNode = nullptr;
    pickedPillarNode = nullptr;
    hoveredPillarNode = nullptr;
    // no view keeps the numbers of a mesh that is gone
    updateTranslationDialog();
    updateRotationDialog();
    updateScalingDialog();
    updateTRSDialog();
    updateTRSDock();
}

void OgreViewer::createCameraDialog() { cameraDialog = new CameraDialog(this); }

// Call it once per scene manager: the light names are fixed, and OGRE throws when a name is used
// twice in one scene.
void OgreViewer::createMainLights(Ogre::SceneManager* sceneManager)
{
    struct LightRow {
        const char* name;
        Ogre::Vector3 position;
        bool attenuated;
    };
    // At 10 scene units per millimetre, 100000 units are 10 metres, while a 200 mm bed spans 2000
    // units. From that far the light falls almost parallel on the plate.
    const LightRow lights[] = {{"MainLight", {0, 0, 100000}, false},
                               {"MainLight2", {0, 0, -100000}, false},
                               {"MainLight3", {0, -100000, 0}, true},
                               {"MainLight4", {0, 100000, 0}, true}};
    for (const LightRow& row : lights) {
        Ogre::Light* light = sceneManager->createLight(row.name);
        light->setType(Ogre::Light::LT_POINT);
        light->setDiffuseColour(0.5f, 0.5f, 0.5f);
        light->setSpecularColour(1.0f, 1.0f, 0.0f);
        light->setVisible(true);
        // The arguments are range, constant, linear and quadratic factor. The two lights that skip
        // this call keep OGRE's default, which does not fade with distance.
        if (row.attenuated)
            light->setAttenuation(100000.0f, 1.0f, 0.045f, 0.0075f);
        Ogre::SceneNode* node = sceneManager->getRootSceneNode()->createChildSceneNode();
        node->setPosition(row.position);
        node->attachObject(light);
    }
}

// Needs ogreCommon and a cameraDialog that was already constructed. The camera dialog's scene part
// is created before any mesh, because addInstance reads its faceNormals setting.
void OgreViewer::createScene(const std::vector<std::string>& initialStlFiles)
{
    sceneManager = ogreCommon->mRoot->createSceneManager();
    cameraDialog->create(this);
    sceneManager->setAmbientLight(Ogre::ColourValue(0.5f, 0.5f, 0.5f, 1.0f));
    // Parses the material scripts, so it has to run before meshes are built with material names.
    // Groups that are already initialised, as when a second viewer opens, are skipped by OGRE.
    Ogre::ResourceGroupManager::getSingleton().initialiseAllResourceGroups();

    for (const std::string& name : initialStlFiles) {
        uint32_t index = 0;
        // A name already held is not read again; `index` then points to the existing entry, which
        // gets one more instance. The list a.stl, b.stl, a.stl gives two entries and three
        // instances, two of them sharing the mesh of a.stl.
        if (!meshList.findByName(name, index)) {
            ProjectMeshEntry entry;
            entry.name = name;
            entry.mesh = new MeshModel();
            // Facets arriving through addStlFacet land in this mesh. The target is reset on both
            // paths below, so the appender never keeps a pointer to a mesh that was deleted or is
            // already finished.
            facetAppender_.setTarget(entry.mesh);
            // Any result other than 0 is a failure: the user is told, the half-read mesh is
            // deleted, and loading goes on with the next name without creating an entry.
            if (readStlFile(name.c_str()) != 0) {
                QMessageBox::critical(this, tr("Viewer: cannot open STL file"),
                                      tr("Cannot open the following file %1").arg(QString::fromStdString(name)),
                                      QMessageBox::Ok);
                facetAppender_.setTarget(nullptr);
                delete entry.mesh;
                continue;
            }
            facetAppender_.setTarget(nullptr);
            // Copied now because _sha1 is a single member shared by all reads, and the next file
            // would overwrite it.
            entry.sha1 = _sha1;
            entry.fileSize = QFileInfo(QString::fromStdString(name)).size();
            // The box is copied before centring, so originalBox keeps the extents in the file's
            // own coordinates.
            entry.mesh->originalBox = new BoundingBox(entry.mesh->box);
            entry.mesh->centerAtOrigin();
            // The list receives a copy of the entry with the same mesh pointer. From here the list
            // owns the mesh, and the destructor frees it.
            meshList.entries.push_back(entry);
            index = uint32_t(meshList.entries.size() - 1);
        }
        addInstance(index);
    }

    createMainLights(sceneManager);

    ogreCommon->createAxes(sceneManager, axesObject, axesNode);
    bed.buildDisplay(*ogreCommon, sceneManager, platerMaterial, "", sceneScale);

    // Fixed names do not clash between tabs, because OGRE requires them to be unique only within
    // one scene manager and each viewer has its own.
    faceOrientationNode =
        sceneManager->getRootSceneNode()->createChildSceneNode("_QUINTREL3D_SceneNode_FaceOrientationRayCast");
    faceOrientationObject =
        sceneManager->createManualObject("_QUINTREL3D_SceneNode_FaceOrientationRayCast_MO");
    faceOrientationObject->setQueryFlags(0);  // never picked, not even by its own tool
    faceOrientationNode->attachObject(faceOrientationObject);
    faceOrientationRayCaster = new PolygonRayCaster;
    supportPaintRayCaster = new PolygonRayCaster;
    supportPaintRayCaster->displayCounter = 0;
    supportPaintRayCaster->namePrefix = "_QUINTREL3D_SPRAYCAST_";
    supportPaintRayCaster->nameInfix = "__";
    supportPaintNode = sceneManager->getRootSceneNode()->createChildSceneNode("_QUINTREL3D_SPRAYCAST_SceneNode_");

    cameraDialog->onCameraHelper(cameraDialog->standardCamera);
}

// `index` is not checked and the entry's mesh must not be null. No tree item is made here, and the
// modified flag is left alone.
void OgreViewer::addInstance(uint32_t index)
{
    ProjectMeshEntry& entry = meshList.entries[index];
    std::string objectName, nodeName;
    meshList.stlDebug(objectName, nodeName);
    SceneMeshBuilder builder;
    // sceneScale / unitFactor converts mesh micrometres to scene units: a 20 mm edge is 20000
    // micrometres, times 0.01 gives 200 scene units.
    builder.build(sceneManager, *entry.mesh, objectMaterials, solidMaterial, wireframeMaterial, objectName,
                  nodeName, sceneScale / unitFactor, 1, nullptr, nullptr, cameraDialog->faceNormals);
    // instances and supports run in parallel, so both get one element per call. The object goes in
    // first, which makes size() - 1 the new instance's own index: 0 for the first, 1 for the
    // second.
    entry.instances.push_back(builder.object);
    entry.supports.push_back(
        new MeshInstanceSupport(this, index, uint32_t(entry.instances.size() - 1), builder.node));
}

// Null instances are left out, so a position in the result need not equal an instance index.
std::vector<Ogre::ManualObject*> OgreViewer::plateInstanceObjects() const
{
    std::vector<Ogre::ManualObject*> objects;
    for (const ProjectMeshEntry& entry : meshList.entries)
        for (Ogre::ManualObject* object : entry.instances)
            if (object != nullptr)
                objects.push_back(object);
    return objects;
}

// Values come grouped by axis, so the first corner is (x0, y0, z0) and not the first three
// arguments. A target mesh must be set on the appender before reading starts.
void OgreViewer::addStlFacet(double x0, double x1, double x2, double y0, double y1, double y2, double z0,
                             double z1, double z2)
{
    facetAppender_.add(x0, x1, x2, y0, y1, y2, z0, z1, z2);
}

void OgreViewer::reserveStlFacets(uint64_t facets) { facetAppender_.reserve(facets); }

void OgreViewer::addLayerRange(double zFrom, double zTop, std::string floorMaterial)
{
    // The counter is raised before use, so the first name is FFFadd_1, and a name is not reused
    // after the boxes are cleared.
    const std::string name = "FFFadd_" + std::to_string(++layerRangeCounter);
    Ogre::ManualObject* box = sceneManager->createManualObject(name);
    // A box has 6 faces of 2 triangles with 3 vertices each, which makes 36. This is a size hint
    // that spares the object from growing its buffers.
    box->estimateVertexCount(36);
    box->begin("BaseWhiteNoLighting", Ogre::RenderOperation::OT_TRIANGLE_LIST,
               Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    // Section 0 is the one begin() just opened; its built-in unlit material is replaced with the
    // requested one.
    box->setMaterialName(0, floorMaterial);
    // The corner at minus half the bed size centres the box on the origin: a 200 mm bed reaches
    // from -100 to 100 in X and Y.
    ogreCommon->createBox(box, int(bed.volumeX), int(bed.volumeY), int(zTop - zFrom), -(bed.volumeX * 0.5),
                          -(bed.volumeY * 0.5), zFrom);
    box->end();
    // A scene query reports the box only when its mask shares the bit of value 16.
    box->setQueryFlags(16);
    Ogre::SceneNode* node = sceneManager->getRootSceneNode()->createChildSceneNode();
    node->attachObject(box);
    // Both lists are needed by clearLayersRanges, as destroying the object does not destroy its
    // node.
    layerRangeObjects.append(box);
    layerRangeNodes.append(node);
}

// Each box is detached before it is destroyed, so no node is left holding a freed object, and the
// nodes follow once they are empty. With no boxes present this just renders a frame.
void OgreViewer::clearLayersRanges()
{
    for (Ogre::ManualObject* box : layerRangeObjects) {
        box->detachFromParent();
        sceneManager->destroyManualObject(box);
    }
    for (Ogre::SceneNode* node : layerRangeNodes)
        sceneManager->destroySceneNode(node);
    layerRangeObjects.clear();
    layerRangeNodes.clear();
    if (ogreCommon != nullptr)
        ogreCommon->mRoot->renderOneFrame();
}

// `pk` is ignored when `valid` is false. Because the member is optional, a key of 0 remains
// distinct from having no project.
void OgreViewer::setProjectPK(bool valid, uint64_t pk)
{
    if (valid)
        projectPK = pk;
    else
        projectPK.reset();
}

void OgreViewer::updateOgreWidget() { ogreWidget->requestRender(); }

// slicerMain is set by the creator after construction, so a call made before that does nothing.
void OgreViewer::syncToolbarState()
{
    if (slicerMain != nullptr)
        slicerMain->restoreToolbarState(this);
}

void OgreViewer::setModified(bool value) { modified = value; }
void OgreViewer::setModified() { modified = true; }
// A step that moved the stack changed the plate (a dropped obsolete step moves it too); the
// status bar names the step, or says there is none.
void OgreViewer::onUndo()
{
    // Index and count are both taken before the undo and compared afterwards. A normal undo at
    // index 3 of 3 steps gives 2 of 3; on an empty stack neither changes.
    const int index = undoStack->index(), count = undoStack->count();
    // Read before undoing, since afterwards undoText() would name the step below.
    const QString step = undoStack->undoText();
    undoStack->undo();
    const bool moved = undoStack->index() != index || undoStack->count() != count;
    if (moved)
        modified = true;
    if (statusBar != nullptr)
        statusBar->showMessage(moved ? tr("Undone: %1").arg(step) : tr("Nothing to undo"));
}

void OgreViewer::onRedo()
{
    // The count matters most here: when a redone step turns out obsolete, Qt deletes it and leaves
    // the index alone, so 2 of 3 becomes 2 of 2 and the index by itself would show no change.
    const int index = undoStack->index(), count = undoStack->count();
    const QString step = undoStack->redoText();
    undoStack->redo();
    const bool moved = undoStack->index() != index || undoStack->count() != count;
    if (moved)
        modified = true;
    if (statusBar != nullptr)
        statusBar->showMessage(moved ? tr("Redone: %1").arg(step) : tr("Nothing to redo"));
}

// These three events of the handler interface are accepted without any action.
void OgreViewer::ogrePaintEvent(QPaintEvent*) {}
void OgreViewer::ogreResizeEvent(QResizeEvent*) {}
void OgreViewer::ogreUpdate() {}

