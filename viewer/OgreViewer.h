#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QBrush>
#include <QList>
#include <QMainWindow>
#include <QStringList>

#include "geometry/MeshFacetAppender.h"
#include "geometry/MeshFileWalker.h"
#include "geometry/ProjectMeshList.h"
#include "geometry/StlReader.h"
#include "viewer/IOgreEventHandler.h"
#include "viewer/LazyWidget.h"
#include "viewer/tools/OgreBed.h"
#include "store/OgreViewerPresets.h"

#include <OgreQuaternion.h>
#include <OgreVector.h>


class AdaptiveSliceDialog;
class ArrangeDialog;
class MeshPropertiesDialog;
class OgreViewerPresetsDialog;
class QDialog;
class SupportDialog;
class Ui_combinedTRS;
class Ui_mirrorDialog;
class Ui_rotateDialog;
class Ui_scaleDialog;
class Ui_translateDialog;
class WipeTowersDialog;
class BedParametersDialog;
class CameraDialog;
class Gizmo;
class PolygonRayCaster;
class QMouseEvent;
class RotationGizmo;
class ScalingGizmo;
class TranslationGizmo;
class ImportFileErrorDialog;
class MeshModel;
struct ImportFailure;
class OgreCommon;
class PreferencesDialog;
class QOgreWidget;
class QSqlDatabase;
class QStatusBar;
class QSystemTrayIcon;
class QCheckBox;
class QLineEdit;
class QListWidgetItem;
class QTreeWidgetItem;
class QUndoStack;
struct PlateInstanceRecord;
class QuickSliceDialog;
class SliceDialog;
class SlicerMain;
class WipeTowersDialog;

namespace Ogre {
class AxisAlignedBox;
class Entity;
class ManualObject;
class MovableObject;
class RaySceneQuery;
class SceneManager;
class SceneNode;
}  // namespace Ogre

namespace Ui {
class viewerMainWindow;
}

// One project tab: the 3D view of a build plate with its meshes, the mesh tree and the
// transform docks, and the tool dialogs of this plate. Owns its scene manager (destroyed
// through the shared root while both pointers are set), its meshes and dialogs.
// GUI thread only.
class OgreViewer : public QMainWindow, public IOgreEventHandler, public StlReader<OgreViewer> {
    Q_OBJECT
public:
    OgreViewer(QSqlDatabase* database, const std::string& solidMaterial,
               const std::string& wireframeMaterial, const std::string& platerMaterial,
               const std::string& selectionMaterial, const std::string& layerFromMaterial,
               const std::string& layerToMaterial, const std::string& splitLayerFromMaterial,
               const std::string& splitLayerToMaterial, const std::string& supportPillarMaterial,
               const std::string& supportPlaterPillarMaterial,
               const std::string& supportSelectionPillarMaterial,
               const std::string& supportFaceMaterial, const std::string& supportFaceObjMaterial,
               const std::string& supportFacePlaterMaterial,
               const std::string& freeSupportSelectionMaterial,
               std::vector<std::string> initialStlFiles, OgreCommon* ogreCommon,
               const std::string& widgetName, QStatusBar* statusBar,
               PreferencesDialog* preferencesDialog, QWidget* parent = nullptr,
               Qt::WindowFlags flags = Qt::WindowFlags());
    ~OgreViewer() override;

    // Facet callback of the STL reader: file units, axis by axis.
    void addStlFacet(double x0, double x1, double x2, double y0, double y1, double y2, double z0,
                     double z1, double z2);
    // Told by the STL reader how many facets are coming.
    void reserveStlFacets(uint64_t facets);

    // OBJ and glTF files into the last entry's mesh (micrometres); the file's lower-case
    // SHA-1 goes to _sha1. 0, or -1 when the file cannot be used.
    int readObjFile(const std::string& fileName);
    int readGltfFile(const std::string& fileName);

    using InstanceKey = std::pair<uint32_t, uint32_t>;  // entry index, instance index
    template <class T>
    using Fixes = std::vector<std::pair<uint32_t, T>>;  // list position, accepted value

    // The one import of every road: phase 1 reads each name not held yet into a new entry
    // (checked against the expected SHA-1 and size where given) and offers the failures to
    // the repair dialog, whose repaired names are read in the same way; phase 2 gives every
    // name of the list one instance with its node, support state and tree items. Names are
    // compared as UTF-8 bytes. `newObjects` is emptied first; the other outputs are
    // appended to.
    void importFiles(QStringList files, QStringList expectedSha1s, std::vector<qulonglong> expectedSizes,
                     std::vector<Ogre::ManualObject*>& newObjects, std::vector<Ogre::SceneNode*>& newNodes,
                     std::vector<InstanceKey>& newInstanceKeys, bool arrangeOnBed, Fixes<QString>& fileFixes,
                     Fixes<QString>& sha1Fixes, Fixes<qulonglong>& sizeFixes, bool centreAndKeepBox,
                     QTreeWidgetItem* parentItem);
    // A mesh item with a "New instance" child per new object in the viewer's tree (under
    // parentItem, or at the top level); in both slicer dialogs' trees a "New instance" child
    // under the one mesh item of the object's plate mesh, made when the mesh is new there.
    void addImportedTreeItems(const QStringList& files, const std::vector<Ogre::ManualObject*>& newObjects,
                              QTreeWidgetItem* parentItem);
    // Takes every mesh instance off the plate, without a question; one undo step brings
    // them back.
    void clearBed();
    // Clear Bed without its undo step.
    void clearPlate();
    // The files without expectations, placed on the bed and centred, or at their own
    // coordinates; false after a library's exception, logged under `caller` (the instances
    // built before it are in `nodes`, without tree items).
    bool importChosen(const QStringList& chosen, bool onBed, const char* caller,
                      std::vector<Ogre::ManualObject*>& objects, std::vector<Ogre::SceneNode*>& nodes);

    void setProjectPK(bool valid, uint64_t pk);
    void updateOgreWidget();
    void syncToolbarState();

    ProjectMeshList meshList;
    std::map<Ogre::MovableObject*, std::string> objectMaterials;
    double sceneScale = 10.0;    // scene units per millimetre
    double unitFactor = 1000.0;  // micrometres per millimetre
    double displayScale = 10.0;  // factor of the wipe towers' display sizes
    PreferencesDialog* preferencesDialog = nullptr;  // borrowed
    std::string solidMaterial, wireframeMaterial, platerMaterial, selectionMaterial;
    std::string supportPillarMaterial, supportPlaterPillarMaterial, supportSelectionPillarMaterial;
    std::string supportFaceMaterial, supportFaceObjMaterial, supportFacePlaterMaterial;
    std::string freeSupportSelectionMaterial;
    std::string layerFromMaterial, layerToMaterial, splitLayerFromMaterial, splitLayerToMaterial;
    // The slicer dialogs are made when first asked for (LazyWidget), so a tab pays only for
    // the ones its user opens; owned.
    LazyWidget<QuickSliceDialog> quickSliceDialog;
    OgreCommon* ogreCommon = nullptr;              // borrowed; outlives the viewer
    QOgreWidget* ogreWidget = nullptr;             // owned
    Ogre::SceneManager* sceneManager = nullptr;    // owned, through the root
    QList<QWidget*> previewViewers;                // toolpath views of this plate, owned
    bool dragging = false;
    int lastMouseX = 0, lastMouseY = 0;
    Ogre::SceneNode* selectedNode = nullptr;
    std::list<Ogre::SceneNode*> selectionList;
    Ogre::SceneNode* translatePickNode = nullptr;
    Ogre::SceneNode* pickedPillarNode = nullptr;
    Ogre::SceneNode* hoveredPillarNode = nullptr;
    Ogre::RaySceneQuery* raySceneQuery = nullptr;  // the scene's
    Ogre::ManualObject* axesObject = nullptr;
    Ogre::SceneNode* axesNode = nullptr;
    QList<Ogre::ManualObject*> layerRangeObjects;
    QList<Ogre::SceneNode*> layerRangeNodes;
    CameraDialog* cameraDialog = nullptr;  // owned
    int selectionMode = 1;                 // select
    LazyWidget<SliceDialog> sliceDialog;  // owned, made when first asked for
    Ui::viewerMainWindow* ui = nullptr;    // owned
    std::optional<uint64_t> projectPK;
    QUndoStack* undoStack = nullptr;  // child
    std::map<Ogre::ManualObject*, QTreeWidgetItem*> objectTreeItems;
    std::map<QTreeWidgetItem*, Ogre::ManualObject*> treeItemObjects;
    QSystemTrayIcon* trayIcon = nullptr;  // child or null
    bool modified = false;
    QSqlDatabase* database = nullptr;  // borrowed
    QStatusBar* statusBar = nullptr;   // borrowed
    SlicerMain* slicerMain = nullptr;  // borrowed; set by the creator
    OgreBed bed;
    LazyWidget<ArrangeDialog> arrangeDialog;                  // owned, made when first asked for
    LazyWidget<ImportFileErrorDialog> importFileErrorDialog;  // owned, made when a file fails
    bool translateToolOpen = false, scaleToolOpen = false, rotateToolOpen = false;
    bool faceOrientationActive = false;
    QBrush defaultItemForeground, hiddenItemForeground;
    Ogre::ManualObject* faceOrientationObject = nullptr;
    Ogre::SceneNode* faceOrientationNode = nullptr;
    Ogre::SceneNode* supportPaintNode = nullptr;

    // tool dialogs and context menu
    OgreViewerPresets presets;                             // step sizes, all 1.0 at start
    OgreViewerPresetsDialog* presetsDialog = nullptr;      // child
    SupportDialog* supportsDialog = nullptr;               // owned
    WipeTowersDialog* wipeTowersDialog = nullptr;          // owned
    MeshPropertiesDialog* meshPropertiesDialog = nullptr;  // child
    LazyWidget<AdaptiveSliceDialog> adaptiveSliceDialog;  // child, made when first asked for
    QDialog* translationDialog = nullptr;                  // owned, with its form
    QDialog* rotationDialog = nullptr;
    QDialog* scalingDialog = nullptr;
    QDialog* mirrorDialog = nullptr;
    QDialog* trsDialog = nullptr;
    Ui_translateDialog* translateForm = nullptr;
    Ui_rotateDialog* rotateForm = nullptr;
    Ui_scaleDialog* scaleForm = nullptr;
    Ui_mirrorDialog* mirrorForm = nullptr;
    Ui_combinedTRS* trsForm = nullptr;

    void createTranslationDialog();
    void createRotationDialog();
    void createScalingDialog();
    void createMirrorDialog();
    void createTRSDialog();
    void createTRSDock();
    // The three slicer dialogs: each is set up to be made on first use with its creation
    // protocol (a child of the viewer, its window parented to it). One made late holds the
    // plate's instances in its mesh tree as one made with the viewer would.
    void createQuickSliceDialog();
    void createSliceDialog();
    void createAdaptiveSliceDialog();
    void createSupportsDialog();
    void createWipeTowersDialog();
    void createMeshPropertiesDialog();
    void createPresetsDialog();
    // Frees the dialogs above that the viewer owns (the Qt children go with the viewer).
    void deleteToolDialogs();
    // Builds the menu of the 3D view and the tree at globalPos, runs it, carries out the
    // chosen entry, and destroys every menu and action before returning.
    void showViewerContextMenu(const QPoint& globalPos);
    // end of tool dialogs and context menu

signals:
    void selectedSceneNodeChanged();

public slots:
    void ogrePaintEvent(QPaintEvent* pEvent) override;
    void ogreResizeEvent(QResizeEvent* rEvent) override;
    void ogreUpdate() override;
    void ogreMousePressEvent(QMouseEvent* event) override;
    void ogreMouseReleaseEvent(QMouseEvent* event) override;
    void ogreMouseMoveEvent(QMouseEvent* event) override;
    void ogreMouseDoubleClickEvent(QMouseEvent* event) override;
    void ogreWheelEvent(QWheelEvent* event) override;
    void ogreKeyPressEvent(QKeyEvent* event) override;
    void ogreKeyReleaseEvent(QKeyEvent* event) override;

    void setModified(bool value);
    void setModified();
    void onUndo();
    void onRedo();

    // Layer-range boxes over the whole bed, heights in millimetres.
    void addLayerRange(double zFrom, double zTop, std::string floorMaterial);
    void clearLayersRanges();

    // Tool modes and tool windows, attached to the main window's tool actions.
    void onSelectActionFromGUI();
    void onTranslateActionFromGUI();
    void onScaleActionFromGUI();
    void onRotateActionFromGUI();
    void onArrangeActionFromGUI();
    void onGizmoAction();
    void onFaceOrientationRayCastAction();
    // tool dialogs and context menu
    void showSupportsDialogFromGUI();
    void showWipeTowersDialog();
    void showMeshPropertiesDialog();
    void setModifiedCallbacks();
    void showQuickSliceDialog2();
    void showSliceDialog();
    void showAdaptiveSliceDialog();
    void showPresetsDialog();
    void ShowQuickSliceStatistics();
    void ShowSliceStatistics();
    void ShowQuickSliceStatusReports();
    void ShowSliceStatusReports();
    void showSupportsDialog();
    void updateSupportsDialog();
    void onCloseSupportsDialog();
    void manualSupportsDialog();
    void paintSupportsDialog();
    void clearPaintedSupportsDialog();
    void ogreShowContextMenu(const QPoint& pos);
    void meshContextMenu(const QPoint& pos);
    // end of tool dialogs and context menu

    // Imports the given files (an empty list imports nothing), or asks for them when null:
    // centred, on the bed, each name entered into the recent files.
    void onImport(QStringList* files = nullptr);
    // Asks for files and imports them at their own coordinates; offers to group them.
    void onImportKeepOrigin();
    void onGroup();

    // --- project meshes in the database (OgreViewerProjectMeshes.cpp) ---
    // Removes the mesh rows of a project and their instance rows (not the link rows):
    // 0, or -1 on a database error (rows deleted before it stay deleted).
    int Mesh_Delete(QSqlDatabase& myDB, qulonglong pk_project);
    // Stores every mesh file and instance of the plate for the project: 0, or the store's
    // non-zero result after a critical box. `modified` is cleared only on success.
    int Mesh_Save(QSqlDatabase& myDB, qulonglong pk_project);
    // Adds the project's stored meshes to the plate, files checked against their stored
    // digest and size and offered for repair; repairs are written back when the user agrees.
    // 0, or the store's non-zero result after a critical box (the plate unchanged).
    int Mesh_Load(QSqlDatabase& myDB, qulonglong pk_project);
public:
    // Instances of the last save or load: key to "New instance" item and back.
    std::map<qulonglong, QTreeWidgetItem*> savedInstanceItems;
    std::map<QTreeWidgetItem*, qulonglong> savedInstancePKs;
public slots:
    // --- end of project meshes ---
    // groups, visibility, deletion, materials
    // The single selected top-level group and/or ungrouped instance; false when a second,
    // different one of either kind is selected. Both outputs start null.
    bool GETSINGLESELECTED(QTreeWidgetItem*& myTopGroup, QTreeWidgetItem*& myMesh);
    // Box (scene units) of the placed meshes below `group`, merged into `result`.
    void GETAXISALIGNEDBOX(QTreeWidgetItem* group, Ogre::AxisAlignedBox& result);
    // Scene objects of the instance items below `group` (itself included), appended.
    void GETMESHINSTANCES(QTreeWidgetItem* group, std::vector<Ogre::ManualObject*>& result);
    // The first mesh object of the node and its instance item (null inside a group).
    void GETTREEITEM(Ogre::SceneNode* sceneNode, QTreeWidgetItem*& result, Ogre::ManualObject*& toAlign);


public slots:
    void onUnGroup();
    void onRenameGroup();
    void onHideAll();
    void onShowAll();
    void onHideSelection();
    void onShowSelection();
    void onHideAllExceptSelection();
    // The selection deleted, one undo step ("Delete") bringing it back.
    void onDelete();
    void deleteSelection();
    // Removes one instance node and everything that refers to it; null does nothing.
    void onDeleteHelper(Ogre::SceneNode* toDelete);
    // Removes a tree item and everything below it (children taken before they are visited).
    void onDeleteGroupHelper(QTreeWidgetItem* group);
    // Both ray casters drop the object's painted display before the object goes; the face
    // caster redraws the rest with the node's placement (null: no redraw).
    void forgetRayCastDisplays(Ogre::ManualObject* object, Ogre::SceneNode* node);
    // One copy of each selected instance, one undo step ("Duplicate") taking them away.
    void onDuplicate();
    void duplicateSelection();
    void onDuplicateMany();
    // `count` copies of one instance node through the import, their items under `parent`
    // (null: top level), with the node's scale, orientation, height, material and supports.
    void onDuplicateHelper(Ogre::SceneNode* toDuplicate, int count, QTreeWidgetItem* parent);
    // Copies a group (same name, same nesting), a mesh file or an instance under `parent`.
    void onDuplicateHelperNew(QTreeWidgetItem* t, QTreeWidgetItem* parent);
    // Every mesh object of the node gets `material` (section 0); one undo step per object.
    void onChangeMaterial(Ogre::SceneNode* selectedSceneNode, std::string material, bool performUndo);
    // A click in a material list: the selection takes the item's text as material.
    void onChangeMaterial(QListWidgetItem* item);
    // Moves the node by `positionIncrement` (scene units), its pillar exits too when asked;
    // records a step when asked; sets `modified`, repaints and refreshes (the dock turns to
    // its translate page for recorded moves only).
    void onPerformTranslation(Ogre::SceneNode* meshInstance, Ogre::Vector3 positionIncrement,
                              bool updateSupports, bool performUndoStack = true);
    // Moves the node to `absolutePosition`; flag, repaint and refresh only with
    // `updateTranslateTab`.
    void onPerformAbsTranslation(Ogre::SceneNode* meshInstance, Ogre::Vector3 absolutePosition,
                                 bool updateSupports, bool updateTranslateTab = true,
                                 bool performUndoStack = true);
    // Sets an absolute scale; unless mirroring, the node rises by half the growth of its
    // height. A recorded scale pushes the move ("Translate") and then the "Scale".
    void onSetScalePerformJob(Ogre::SceneNode* s, Ogre::Vector3 scaleVec, bool mirror = false,
                              bool performUndo = true);
    // The selection back to the origin, the identity orientation or the unit scale.
    void onResetTranslate();
    void onResetRotate();
    void onScaleReset();
    // The selection mirrored in all three axes, or in one.
    void onMirror();
    void onMirrorX();
    void onMirrorY();
    void onMirrorZ();
    // Refreshes of the transform dialogs and the dock from the scene: the selected node's
    // values, or every value field empty with nothing selected.
    void updateTranslationDialog();
    void updateRotationDialog();
    void updateScalingDialog();
    void updateTRSDialog();
    void updateTRSDock();

public:
    // One coordinate of the single selected mesh from a typed value in millimetres.
    void setPositionXFromEdit(QLineEdit* edit);
    void setPositionYFromEdit(QLineEdit* edit);
    void setPositionZFromEdit(QLineEdit* edit);
    // The support state of an instance node, or null.
    MeshInstanceSupport* supportOfNode(Ogre::SceneNode* node);

    // STL export (OgreViewerExport.cpp)
public slots:
    // Instance `instanceIndex` of entry `modelIndex` placed by its node's transform, in
    // micrometres (owned by the caller); null for indexes off the list. The node is not read.
    MeshModel* generateFromSceneNode(Ogre::SceneNode* _mySceneNode, uint modelIndex, uint instanceIndex);
    // Every instance on the plate into one binary STL file (millimetres); nothing without
    // instances. Written beside the target and renamed over it at the end: a file that
    // cannot be written is named in a critical box, and a file that was there before is
    // left as it was.
    void exportBedToSTL(QString fileName);
    // The selected instance, in select mode only; otherwise nothing.
    void exportSelectionToSTL(QString fileName);
    // end of STL export

    // input, picks and gizmos
public:
    Gizmo* gizmo = nullptr;                        // owned
    TranslationGizmo* translationGizmo = nullptr;  // owned
    RotationGizmo* rotationGizmo = nullptr;        // owned
    ScalingGizmo* scalingGizmo = nullptr;          // owned
    BedParametersDialog* bedParametersDialog = nullptr;  // owned
    PolygonRayCaster* faceOrientationRayCaster = nullptr;  // owned
    PolygonRayCaster* supportPaintRayCaster = nullptr;     // owned
    bool rotateHandlePicked = false;
    Ogre::Entity* rotateHandleEntity = nullptr;
    bool translateDragOnSelection = false;
    Ogre::Vector3 dragStartPoint = Ogre::Vector3::ZERO;
    bool scaleHandlePicked = false;
    Ogre::Entity* scaleHandleEntity = nullptr;

    void createGizmo();
    void createTranslationGizmo();
    void createRotationGizmo();
    void createScalingGizmo();
    void createBedParametersDialog();
    // The four point lights of a 3D view: "MainLight" above, "MainLight2" below, "MainLight3"
    // in front and "MainLight4" behind the bed, the last two attenuated.
    static void createMainLights(Ogre::SceneManager* sceneManager);

    // Routing of the 3D view's events by mode.
    void dispatchMouseDrag(QMouseEvent* event, int dx, int dy);
    void dispatchDoubleClick(QMouseEvent* event);
    void handleKeyPress(QKeyEvent* event);

    // The ray under the event's position, given to raySceneQuery (sorted, no limit) with
    // `mask`; the camera ray is returned.
    Ogre::Ray pickRay(QMouseEvent* event, uint32_t mask);
    // Box, selection material and tree item of every mesh object of `node` on or off.
    void showNodeSelected(Ogre::SceneNode* node, bool selected);
    void doubleClickSelect(QMouseEvent* event);
    void selectionJob_RestoreMaterials(QMouseEvent* event);
    void selectionJob_OBJECT_MouseJob(QMouseEvent* event, Ogre::SceneNode* selectedBefore);
    void selectionJob_UpdateBoundingBox();
    void selectionJob_OBJECT_ManualObject(Ogre::ManualObject* object);
    void startTranslateDrag(QMouseEvent* event);
    void selectionJob_TRANSLATE(QMouseEvent* event);
    void selectionJob_GIZMO(QMouseEvent* event);
    void selectionJob_ROTATE(QMouseEvent* event);
    void selectionJob_SCALE(QMouseEvent* event);
    void selectionJob_FREESUPPORT(QMouseEvent* event);
    void selectionJob_SUPPORT(QMouseEvent* event);
    void selectionJob_PAINT(QMouseEvent* event);
    void faceOrientationRayCast(QMouseEvent* event, bool release);

    void placeGizmo();
    void placeTranslationGizmo();
    void placeRotationGizmo();
    void placeScalingGizmo();
    // After the bed is rebuilt: the four gizmos over the selection, or with nothing
    // selected the combined one at the axes node, outside the new bed's corner.
    void followBedWithGizmos();

    // Room kept free around a copy that Duplicate places, millimetres: from the bed's edge
    // and from every other mesh. The default skirt reaches 5.8 mm from a part, the default
    // brim 4.5 mm.
    static constexpr double copyClearanceMm = 10.0;
    // Node positions (scene units; z that of `source`) for up to `count` copies of the
    // instance node `source`, each with its turn and scale, inside the bed and clear of
    // every plate mesh and of the copies before it by copyClearanceMm; the place nearest to
    // the source first. Fewer than `count`, or none, when the bed has no more room.
    std::vector<Ogre::Vector3> placesForCopies(Ogre::SceneNode* source, int count);
    // Keeps the new instance `node` where it stands when that is on the bed and clear of
    // every other plate mesh by copyClearanceMm, as copies are; else moves it to the nearest
    // such room to the bed's centre, along X before Y, so imports line up in rows. False, the
    // node left where it stands, when the bed has no such room.
    bool placeInFreeRoom(Ogre::SceneNode* node);
    // Pushes the undo step of the instances removed from the plate (or added), named `text`;
    // none for no instance.
    void pushPlateInstancesStep(bool removed, std::vector<PlateInstanceRecord> instances, const QString& text);
    // Imported meshes placed by importFiles that found no room on the bed, one line each;
    // shown in one box at the end of the import and emptied.
    QStringList importsWithoutRoom;

public slots:
    void onResetVisible();
    void onSelectAction();
    void onTranslateAction();
    void onRotateAction();
    void onScaleAction();
    void onMirrorAction();
    void onArrangeAction();
    void onCameraAction();
    void showBedParametersDialog();

    // Turns the node by pitch, yaw and roll (each may be null) in its own space, or its
    // parent's while the gizmo's rotationSpace is 4; the pillar exits and both gizmo
    // rotation nodes turn alike.
    void onPerformRotation(Ogre::SceneNode* meshInstance, Ogre::Degree* pitch, Ogre::Degree* yaw,
                           Ogre::Degree* roll, bool updateSupports, bool performUndoStack = true);
    // Sets the orientation; no flag, no refresh of its own.
    void onPerformAbsRotation(Ogre::SceneNode* meshInstance, Ogre::Quaternion quat,
                              bool updateSupports, bool performUndoStack = true);
    // One left-button move of a drag (dx, dy: previous minus current pixel position) on the
    // selection: one step of its transform, recorded for undo. A drag the press did not arm
    // on the selection or a handle turns the camera instead.
    void onMouseMoveTranslate(QMouseEvent* event, int dx, int dy);
    void onMouseMoveRotate(QMouseEvent* event, int dx, int dy);
    void onMouseMoveScale(QMouseEvent* event, int dx, int dy);
    void onMouseMoveGizmo(QMouseEvent* event, int dx, int dy);
    void onCloseTranslationDialog(int value = 0);
    void onCloseRotationDialog(int value = 0);
    void onScaleFinish(int value = 0);
    void onTranslateTab();
    void onRotateTab();
    void onScaleTab();
    // Drops the selection so that its lowest point lies on z = 0.
    void onZZeroAlign(bool updateTab = true);
    // Refreshes after a change: dialogs, dock, its page, and the four gizmos.
    void updateAfterTranslation(bool switchTab);
    void updateAfterRotation();
    void updateAfterScaling();

    // The mesh tree drives the scene selection.
    void meshChangeSelectedItems();
    void meshChangeSelectedItemsCleanup();
    void meshChangeSelectedItems_GROUP();
    void meshChangeSelectedItems_DESELECTGROUPS();
    void getMeshesFromGroup(QTreeWidgetItem* group, std::vector<QTreeWidgetItem*>& meshInstances);
    void onDeselectAll();
    // end of input, picks and gizmos

    // --- alignment, groups and fitting (OgreViewerAlign.cpp) ---
    void onXMinAlign();
    void onXMaxAlign();
    void onXCenterAlign();
    void onYMinAlign();
    void onYMaxAlign();
    void onYCenterAlign();
    void onZMinAlign();
    void onZMaxAlign();
    void onZCenterAlign();
    void onXMinAlignGroup(QTreeWidgetItem* item, Ogre::Vector3 shift);
    void onXMaxAlignGroup(QTreeWidgetItem* item, Ogre::Vector3 shift);
    void onXCenterAlignGroup(QTreeWidgetItem* item, Ogre::Vector3 shift);
    void onYMinAlignGroup(QTreeWidgetItem* item, Ogre::Vector3 shift);
    void onYMaxAlignGroup(QTreeWidgetItem* item, Ogre::Vector3 shift);
    void onYCenterAlignGroup(QTreeWidgetItem* item, Ogre::Vector3 shift);
    void onZMinAlignGroup(QTreeWidgetItem* item, Ogre::Vector3 shift);
    void onZMaxAlignGroup(QTreeWidgetItem* item, Ogre::Vector3 shift);
    void onZCenterAlignGroup(QTreeWidgetItem* item, Ogre::Vector3 shift);
    void onXMinAlignMesh(QTreeWidgetItem* item, Ogre::Vector3 shift);
    void onXMaxAlignMesh(QTreeWidgetItem* item, Ogre::Vector3 shift);
    void onXCenterAlignMesh(QTreeWidgetItem* item, Ogre::Vector3 shift);
    void onYMinAlignMesh(QTreeWidgetItem* item, Ogre::Vector3 shift);
    void onYMaxAlignMesh(QTreeWidgetItem* item, Ogre::Vector3 shift);
    void onYCenterAlignMesh(QTreeWidgetItem* item, Ogre::Vector3 shift);
    void onZMinAlignMesh(QTreeWidgetItem* item, Ogre::Vector3 shift);
    void onZMaxAlignMesh(QTreeWidgetItem* item, Ogre::Vector3 shift);
    void onZCenterAlignMesh(QTreeWidgetItem* item, Ogre::Vector3 shift);
    void onZZeroAlignGroup(QTreeWidgetItem* topGroup);
    void onZZeroAlignMesh(QTreeWidgetItem* item);
    void onScaleFitToBed();
    void onScalePerformJob(Ogre::Vector3 scaleVec, bool updateSupports, bool performUndo = true);
    void onScalePerformJob_MESH(Ogre::Vector3 scaleVec, bool updateSupports, QTreeWidgetItem* item,
                                bool performUndo = true);
    void onScalePerformJob_GROUP(Ogre::Vector3 scaleVec, bool updateSupports, QTreeWidgetItem* myTopGroup,
                                 bool performUndo = true);
    // --- mesh origins ---
    void onAlignMeshesOrigins();
    void onResetMeshesOrigins();
    void job_onResetMeshesOrigins(Ogre::ManualObject* entity, uint index, MeshModel* _meshModel);
    // --- end of alignment, groups and fitting ---

    // --- step buttons, keys and typed values (OgreViewerSteps.cpp) ---
    // Each step slot comes twice: the form's button (the presets' step) and the gizmo's
    // (`increment` times the preset `presetsInc` points to).
    void onXUpTranslate();
    void onXUpTranslate(double increment, double* presetsInc);
    void onXDownTranslate();
    void onXDownTranslate(double increment, double* presetsInc);
    void onYUpTranslate();
    void onYUpTranslate(double increment, double* presetsInc);
    void onYDownTranslate();
    void onYDownTranslate(double increment, double* presetsInc);
    void onZUpTranslate();
    void onZUpTranslate(double increment, double* presetsInc);
    void onZDownTranslate();
    void onZDownTranslate(double increment, double* presetsInc);
    void onXUpTranslateGroup(QTreeWidgetItem* mesh, double increment);
    void onXDownTranslateGroup(QTreeWidgetItem* mesh, double increment);
    void onYUpTranslateGroup(QTreeWidgetItem* mesh, double increment);
    void onYDownTranslateGroup(QTreeWidgetItem* mesh, double increment);
    void onZUpTranslateGroup(QTreeWidgetItem* mesh, double increment);
    void onZDownTranslateGroup(QTreeWidgetItem* mesh, double increment);
    void onXUpTranslateMesh(QTreeWidgetItem* mesh, double increment);
    void onXDownTranslateMesh(QTreeWidgetItem* mesh, double increment);
    void onYUpTranslateMesh(QTreeWidgetItem* mesh, double increment);
    void onYDownTranslateMesh(QTreeWidgetItem* mesh, double increment);
    void onZUpTranslateMesh(QTreeWidgetItem* mesh, double increment);
    void onZDownTranslateMesh(QTreeWidgetItem* mesh, double increment);
    void onXLineEditTranslate();
    void onYLineEditTranslate();
    void onZLineEditTranslate();
    void onXLineEditTranslateTRS();
    void onYLineEditTranslateTRS();
    void onZLineEditTranslateTRS();
    void onXLineEditTranslateDock();
    void onYLineEditTranslateDock();
    void onZLineEditTranslateDock();

    void onXUpRotate();
    void onXUpRotate(double increment, double* presetsInc);
    void onXDownRotate();
    void onXDownRotate(double increment, double* presetsInc);
    void onYUpRotate();
    void onYUpRotate(double increment, double* presetsInc);
    void onYDownRotate();
    void onYDownRotate(double increment, double* presetsInc);
    void onZUpRotate();
    void onZUpRotate(double increment, double* presetsInc);
    void onZDownRotate();
    void onZDownRotate(double increment, double* presetsInc);
    void onXUpRotateGroup(QTreeWidgetItem* mesh, double increment);
    void onXDownRotateGroup(QTreeWidgetItem* mesh, double increment);
    void onYUpRotateGroup(QTreeWidgetItem* mesh, double increment);
    void onYDownRotateGroup(QTreeWidgetItem* mesh, double increment);
    void onZUpRotateGroup(QTreeWidgetItem* mesh, double increment);
    void onZDownRotateGroup(QTreeWidgetItem* mesh, double increment);
    void onXUpRotateMesh(QTreeWidgetItem* mesh, double increment);
    void onXDownRotateMesh(QTreeWidgetItem* mesh, double increment);
    void onYUpRotateMesh(QTreeWidgetItem* mesh, double increment);
    void onYDownRotateMesh(QTreeWidgetItem* mesh, double increment);
    void onZUpRotateMesh(QTreeWidgetItem* mesh, double increment);
    void onZDownRotateMesh(QTreeWidgetItem* mesh, double increment);
    void onLineEditRotate();
    void onLineEditRotateTRS();
    void onLineEditRotateDock();

    void onScaleUp();
    void onScaleUp(double increment, double* presetsInc);
    void onScaleDown();
    void onScaleDown(double increment, double* presetsInc);
    void onScaleXUp();
    void onScaleXUp(double increment, double* presetsInc);
    void onScaleXDown();
    void onScaleXDown(double increment, double* presetsInc);
    void onScaleYUp();
    void onScaleYUp(double increment, double* presetsInc);
    void onScaleYDown();
    void onScaleYDown(double increment, double* presetsInc);
    void onScaleZUp();
    void onScaleZUp(double increment, double* presetsInc);
    void onScaleZDown();
    void onScaleZDown(double increment, double* presetsInc);
    void onScaleXYZLineEdit();
    void onScaleObjectWidthLineEdit();
    void onScaleObjectHeightLineEdit();
    void onScaleObjectLengthLineEdit();
    void onScaleXYZLineEditTRS();
    void onScaleObjectWidthLineEditTRS();
    void onScaleObjectHeightLineEditTRS();
    void onScaleObjectLengthLineEditTRS();
    void onScaleXYZLineEditDock();
    void onScaleObjectWidthLineEditDock();
    void onScaleObjectHeightLineEditDock();
    void onScaleObjectLengthLineEditDock();
    // --- end of step buttons, keys and typed values ---

public:
    // A typed angle in degrees as radians in [-pi, pi]; text that is not a finite number
    // counts as 0.
    static float typedRadians(const QLineEdit* field);
    // Typed values of one view on the single selected top-level group or ungrouped
    // instance; text that is not a finite number counts as 0. Scale factors that would be 0
    // or not finite are refused with a "Scale" box before anything changes.
    void applyPositionXFromEdit(QLineEdit* edit);
    void applyPositionYFromEdit(QLineEdit* edit);
    void applyPositionZFromEdit(QLineEdit* edit);
    // Every member moved by what brings the selected node to the typed coordinate.
    void setGroupPositionXFromEdit(QLineEdit* edit, QTreeWidgetItem* group);
    void setGroupPositionYFromEdit(QLineEdit* edit, QTreeWidgetItem* group);
    void setGroupPositionZFromEdit(QLineEdit* edit, QTreeWidgetItem* group);
    void applyRotationFromEdits(QLineEdit* x, QLineEdit* y, QLineEdit* z, bool performUndoStack);
    // The selected node gets the typed orientation q; every member turns by the same
    // rotation q * s^-1 (s the selected node's orientation before).
    void applyRotationToGroup(QLineEdit* x, QLineEdit* y, QLineEdit* z, QTreeWidgetItem* group,
                              bool performUndoStack);
    void applyScaleFactorsFromEdits(QCheckBox* nonUniform, QLineEdit* scale, QLineEdit* x, QLineEdit* y,
                                    QLineEdit* z);
    void applyScaleFactorsToMesh(QCheckBox* nonUniform, QLineEdit* scale, QLineEdit* x, QLineEdit* y,
                                 QLineEdit* z, QTreeWidgetItem* item);
    void applyScaleFactorsToGroup(QCheckBox* nonUniform, QLineEdit* scale, QLineEdit* x, QLineEdit* y,
                                  QLineEdit* z, QTreeWidgetItem* group);
    // The typed factors, per axis or uniform by the box; false after the refusal box.
    bool typedScaleFactors(QCheckBox* nonUniform, QLineEdit* scale, QLineEdit* x, QLineEdit* y, QLineEdit* z,
                           Ogre::Vector3& factors);
    // Typed sizes in millimetres of the mesh along its own axes; an axis the mesh has no
    // extent along keeps its factor.
    void applyObjectSizeFromEdits(QCheckBox* nonUniform, QLineEdit* width, QLineEdit* length, QLineEdit* height,
                                  bool widthChanged, bool lengthChanged, bool heightChanged);
    void applyObjectSizeToMesh(QTreeWidgetItem* item, QCheckBox* nonUniform, QLineEdit* width, QLineEdit* length,
                               QLineEdit* height, bool widthChanged, bool lengthChanged, bool heightChanged);
    void applyObjectSizeToGroup(QTreeWidgetItem* group, QCheckBox* nonUniform, QLineEdit* width,
                                QLineEdit* length, QLineEdit* height, bool widthChanged, bool lengthChanged,
                                bool heightChanged);

public slots:

    // The transform views' own controls (OgreViewerToolDialogs.cpp).
    // 0: uniform scaling in the three scale views, 1 or 2: per axis, other states change no
    // widget; the dock turns to its Scaling tab in every case.
    void onScaleUniformScale(int state);
    // Hides the mirror dialog and goes back to select mode; the tool bar is left alone.
    void onMirrorFinish();

public:
    // With exactly one node selected, sets its orientation (supports following, recorded
    // when asked) to the typed degrees about X, Y and Z composed as (qy * qx) * qz; text
    // that is not a number counts as 0.
    void onLineEditRotateMesh(QLineEdit* x, QLineEdit* y, QLineEdit* z, bool performUndoStack);

public slots:

private:
    void createQtWidgets(const std::string& widgetName);
    // No node selected or picked; the transform views are emptied.
    void resetSelectionState();
    // Copies that found no room on the bed, one line per source; shown in one box by the
    // Duplicate commands and emptied.
    QStringList copiesWithoutRoom;
    void reportCopiesWithoutRoom();
    // One warning box under `title` whose `text` gets the clearance (%1) and the lines (%2),
    // both translated in this class; the lines are emptied. Nothing for no line.
    void reportWithoutRoom(QStringList& lines, const char* title, const char* text);
    void createCameraDialog();
    void createScene(const std::vector<std::string>& initialStlFiles);
    // Adds one placed copy of entry `index`: scene object, node and support state.
    void addInstance(uint32_t index);
    // Every instance object of the plate, by list entry, then by instance.
    std::vector<Ogre::ManualObject*> plateInstanceObjects() const;
    // In a slicer dialog's tree, a "New instance" item per object under the one item of its
    // plate mesh, made at the end when the mesh has none there yet.
    void addDialogTreeItems(QuickSliceDialog* dialog, const std::vector<Ogre::ManualObject*>& objects);
    void addDialogTreeItems(SliceDialog* dialog, const std::vector<Ogre::ManualObject*>& objects);

    enum class ReadOutcome { Present, Read, Failed, Unsupported };
    // Phase 1 for one name at list position `position`: reads it into a new last entry and
    // keeps the entry when the read is good; else fills `failure` and drops the entry.
    ReadOutcome readNewEntry(const QString& name, int position, const QStringList& expectedSha1s,
                             const std::vector<qulonglong>& expectedSizes, ImportFailure& failure);

    MeshFacetAppender facetAppender_;
    MeshFileWalker meshFileWalker_;
};
