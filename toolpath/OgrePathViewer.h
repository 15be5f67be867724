#pragma once

// TBB ahead of Qt: its headers do not survive Qt's macros
#include "slicing/ConcurrentTable.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <OgrePrerequisites.h>
#include <QMainWindow>

#include "slicing/travel/TravelTSP.h"
#include "viewer/IOgreEventHandler.h"
#include "viewer/tools/OgreBed.h"
#include "store/OgreViewerPresets.h"

class BedParametersDialog;
class CameraDialog;
class CommonSlicer;
class GCodeExtruder;
class MaterialDialog;
class OgreCommon;
class OgreTextDisplay;
class OgreViewer;
class OgreViewerPresetsDialog;
class QLineEdit;
class QSlider;
class QListWidgetItem;
class QOgreWidget;
class QPoint;
class QTimer;
class QTreeWidgetItem;
class ToolheadModel;
class ToolpathPlayback;
class ToolpathStatusDialog;
class SliceLayer;
class TravelOrderItem;
class TravelOrderPath;
using SliceTable = ConcurrentTable<SliceLayer*>;
struct MultimaterialScheduling;
struct ToolState;
using ExtruderList = std::vector<GCodeExtruder*>;
using ToolStatePtr = std::shared_ptr<ToolState>;

namespace Ui {
class toolpathMainWindow;
}

namespace Ogre {
class Camera;
class ColourValue;
class Entity;
class ManualObject;
class SceneManager;
class SceneNode;
class Viewport;
}  // namespace Ogre

// The colour of `value` on a scale to `max`: blue at 0 and below, then cyan, green and
// yellow at each quarter, red from `max` on.
void toolpathColourRamp(const double& max, const double& value, Ogre::ColourValue& out);

// One print-preview tab: the toolpaths of a slicing result drawn layer by layer in its own
// scene, with the form's dock on the left and the render widget in the middle. The result
// is shared, never copied: the tab keeps the result it was opened on alive while it lives,
// whatever the slicer dialog does with its next run. The plate viewer that opened it
// deletes it; its scene goes through the shared root while both the set-up and the scene
// pointers are set (the main window clears them when it frees the root first). GUI thread
// only.
class OgrePathViewer : public QMainWindow, public IOgreEventHandler {
    Q_OBJECT
public:
    // The material names come in the preferences' order: plater, insets, infill,
    // top/bottom, raft insets, raft infill, brim insets, skirt insets, support bed insets,
    // support bed infill, support object insets, support object infill, top, bottom,
    // support bed top infills, support object top infills, support object bottom infills.
    // An empty or unknown name draws with a plain material. `viewer` may be null (the bed
    // then keeps its defaults). A result without slices shows one critical box and opens
    // an empty view. OGRE's exceptions of the render window creation pass through.
    OgrePathViewer(std::shared_ptr<CommonSlicer> slicer, const std::string& platerMaterial,
                   const std::string& insetsMaterial, const std::string& infillMaterial,
                   const std::string& topBottomMaterial, const std::string& raftInsetsMaterial,
                   const std::string& raftInfillMaterial, const std::string& brimInsetsMaterial,
                   const std::string& skirtInsetsMaterial, const std::string& supportBedInsetsMaterial,
                   const std::string& supportBedInfillMaterial,
                   const std::string& supportObjectInsetsMaterial,
                   const std::string& supportObjectInfillMaterial, const std::string& topMaterial,
                   const std::string& bottomMaterial, const std::string& supportBedTopInfillsMaterial,
                   const std::string& supportObjectTopInfillsMaterial,
                   const std::string& supportObjectBottomInfillsMaterial, OgreCommon* ogreCommon,
                   const std::string& renderWindowName, OgreViewer* viewer, QWidget* parent = nullptr,
                   Qt::WindowFlags flags = Qt::WindowFlags());
    ~OgrePathViewer() override;

    // The bound of the slice-index controls: the largest raft-slice count plus the largest
    // model-slice count over the instances, so every slice of every instance fits in a
    // range; 0 without slices.
    static int sliceBound(const CommonSlicer* slicer);

    // Rebuilds the bed objects of this scene ("Pfloor", "Pgrid", "_Phexagon"/"Phexagon",
    // "_Pcircle"/"Pcircle") from `bed`; nothing without a scene.
    void rebuildBedDisplay();

    std::map<std::string, int> treeIndexByName;  // feature-tree index per item name
    int towerFilterIndex = 0;  // the feature tree's "Wipe Towers" entry; 0 without a tree
    // Open tube objects of the current build, one map per piece kind, by feature.
    std::map<std::string, Ogre::ManualObject*> tubeObjects;
    std::map<std::string, Ogre::ManualObject*> tubeMoveObjects;
    std::map<std::string, Ogre::ManualObject*> tubeRetractObjects;
    std::map<std::string, Ogre::ManualObject*> tubeWipeBeforeRetractionObjects;
    std::map<std::string, Ogre::ManualObject*> tubeWipeAfterRetractionObjects;
    std::map<std::string, Ogre::ManualObject*> tubeCutAtDistanceObjects;
    std::map<std::string, Ogre::ManualObject*> tubeWipeBeforeDeRetractionObjects;
    std::map<std::string, Ogre::ManualObject*> tubeAvoidCrossingPerimetersObjects;
    std::map<std::string, Ogre::SceneNode*> featureNodes;  // by feature
    double sceneScale = 10.0;   // display units per millimetre
    double unitFactor = 1000.0;  // micrometres per millimetre
    double modelScale = 1000.0; // micrometres per millimetre
    OgreViewerPresets presets;
    OgreViewerPresetsDialog* presetsDialog = nullptr;  // child
    CameraDialog* cameraDialog = nullptr;              // child
    std::string platerMaterial;
    std::string insetsMaterial;
    std::string infillMaterial;
    std::string topBottomMaterial;
    std::string raftInsetsMaterial;
    std::string raftInfillMaterial;
    std::string brimInsetsMaterial;
    std::string skirtInsetsMaterial;
    std::string supportBedInsetsMaterial;
    std::string supportBedInfillMaterial;
    std::string supportObjectInsetsMaterial;
    std::string supportObjectInfillMaterial;
    std::string topMaterial;
    std::string bottomMaterial;
    std::string supportBedTopInfillsMaterial;
    std::string supportObjectTopInfillsMaterial;
    std::string supportObjectBottomInfillsMaterial;
    uint32_t numberOfMeshInstances = 0;
    OgreViewer* viewer = nullptr;          // the plate viewer this tab belongs to, may be null
    OgreCommon* ogreCommon = nullptr;      // borrowed; cleared by the main window
    Ogre::SceneManager* sceneManager = nullptr;  // owned, through the root
    OgreBed bed;                           // the bed of this scene
    QOgreWidget* ogreWidget = nullptr;     // central widget
    Ogre::SceneNode* axesNode = nullptr;
    Ogre::ManualObject* axesObject = nullptr;
    bool strafing = false;
    int lastMouseX = 0;  // window pixels
    int lastMouseY = 0;
    // Material of each feature, one table per piece kind; an empty name is the kind's default.
    std::map<std::string, std::string> writeMaterials;
    std::map<std::string, std::string> moveMaterials;
    std::map<std::string, std::string> retractionMaterials;
    std::map<std::string, std::string> wipeBeforeRetractionMaterials;
    std::map<std::string, std::string> wipeAfterRetractionMaterials;
    std::map<std::string, std::string> cutAtDistanceMaterials;
    std::map<std::string, std::string> wipeBeforeDeRetractionMaterials;
    std::map<std::string, std::string> avoidCrossingPerimetersMaterials;
    // One material picker per piece kind; null until the picker exists.
    MaterialDialog* materialDialog = nullptr;
    MaterialDialog* materialMDialog = nullptr;
    MaterialDialog* materialRDialog = nullptr;
    MaterialDialog* materialWBRDialog = nullptr;
    MaterialDialog* materialWARDialog = nullptr;
    MaterialDialog* materialCADDialog = nullptr;
    MaterialDialog* materialWBDRDialog = nullptr;
    MaterialDialog* materialACPDialog = nullptr;
    Ui::toolpathMainWindow* ui = nullptr;  // owned form
    BedParametersDialog* bedDialog = nullptr;  // child
    // The bed the scene is built with, the plate viewer's when there is one.
    double sceneBedVolumeX = 200.0;  // mm
    double sceneBedVolumeY = 200.0;  // mm
    double sceneBedVolumeZ = 200.0;  // mm
    double sceneBedGridX = 10.0;     // mm
    double sceneBedGridY = 10.0;     // mm
    int sceneBedShapeType = 0;       // 0 rectangle, 1 circle, 2 hexagon
    int sliceStart = 0;              // first slice shown
    int maximumSlices = 20;          // end of the shown range, exclusive
    int sliceIncrement = 1;
    bool showMoves = false;
    std::map<int, bool> shownItems;  // by feature-tree index, from 1
    TravelOrderItem* firstPrintOrderRoot = nullptr;  // slice 0 of the first instance; not owned
    int numberOfSlices = 0;          // sliceBound of the result
    std::shared_ptr<CommonSlicer> slicer;  // the result shown, shared
    std::vector<Ogre::ManualObject*> pathManualObjects;  // tube objects of the current build
    std::vector<Ogre::SceneNode*> pathSceneNodes;
    std::vector<Ogre::Entity*> pathEntityObjects;
    QTimer* sliceTimer = nullptr;  // child
    QTimer* moveTimer = nullptr;   // child
    int64_t playbackLimit = -1;    // pieces shown during move playback, -1 when none plays
    int64_t pieceCounter = 0;      // pieces counted in the current build
    int32_t ToolpathMode = 2;      // 2 lines, 3 solid layers
    int32_t ViewerMode = 0;        // 0 phases, 1 speeds, 2 tools, 3 temperatures, 4 heights
    uint64_t meshFaceCounter = 0;
    bool movePlaybackPaused = false;
    bool slicePlaybackPaused = false;
    OgreTextDisplay* overlayLabel = nullptr;  // null until the label exists
    std::vector<std::unique_ptr<ToolheadModel>> toolheads;  // owned; their scene objects are the scene's
    // Where and how the last counted piece ends; display units.
    GCodeExtruder* toolheadExtruder = nullptr;
    const TravelTSP* toolheadPath = nullptr;
    uint32_t toolheadSegment = 0;
    float toolheadX = 0.0f;
    float toolheadY = 0.0f;
    float toolheadZ = 0.0f;
    bool toolheadExtruding = false;
    bool toolheadRetracting = false;
    bool showTools = true;
    ToolpathStatusDialog* statusDialog = nullptr;  // null until the dialog exists
    int32_t maxMoveSpeed = 0;  // mm/min, top of the speed colour scale
    std::string colourMaterial = "BaseWhiteNoLighting";
    // One colour per tool name met, kept for the window's life (builds never clear it).
    std::map<std::string, std::unique_ptr<Ogre::ColourValue>> toolColours;
    // What the height fields show after a build that drew nothing: the smallest positive
    // normal double.
    static constexpr double kNoHeight = 2.2250738585072014e-308;

public slots:
    // Reads the start field, clamps it to the slices, moves the start slider to it and
    // draws the toolpath again.
    void onToolpathSliceStartLineEdit();
    void ogreShowContextMenu(const QPoint& pos);
    void showPresetsDialog();
    void onChangeMaterial(QListWidgetItem* item);
    void onChangeMMaterial(QListWidgetItem* item);
    void onChangeRMaterial(QListWidgetItem* item);
    void onChangeWBRMaterial(QListWidgetItem* item);
    void onChangeWARMaterial(QListWidgetItem* item);
    void onChangeCADMaterial(QListWidgetItem* item);
    void onChangeWBDRMaterial(QListWidgetItem* item);
    void onChangeACPMaterial(QListWidgetItem* item);
    void onCloseMaterialDialog(bool ok);
    void onCloseMaterialMDialog(bool ok);
    void onCloseMaterialRDialog(bool ok);
    void onCloseMaterialWBRDialog(bool ok);
    void onCloseMaterialWARDialog(bool ok);
    void onCloseMaterialCADDialog(bool ok);
    void onCloseMaterialWBDRDialog(bool ok);
    void onCloseMaterialACPDialog(bool ok);
    void onViewerMode(int mode);
    void updateToolpathCONTINUOUS(bool waitCursor);
    void updateToolpathCONTINUOUS();
    void updateToolpathSEQMODELS();
    void updateToolpathSEQFILES();
    // Draws the shown range again; `waitCursor` shows the wait cursor meanwhile.
    void updateToolpath(bool waitCursor);
    void onToolpathSliceStartHorizontalSlider();
    void onToolpathMaximumSlicesLineEdit();
    void onToolpathMaximumSlicesHorizontalSlider();
    void onToolpathSliceIncrementLineEdit();
    void onToolpathSliceIncrementHorizontalSlider();
    void onToolpathMovesCheckBox(int state);
    void onToolpathToolsCheckBox(int state);
    void onToolpathSliceLineEdit();
    void onToolpathSliceHorizontalSlider();
    void onToolpathSliceHorizontalSlider2(int value);
    void onToolpathAccumulateSlices(int state);
    void toolpathDialogItemChanged(QTreeWidgetItem* item, int column);
    void toolpathDialogContextMenu(const QPoint& pos);
    void updatePlayTimer();
    void updatePlaySliceTimer();
    void play();
    void playSlice();
    void stop();
    void pause();
    void updateTimers();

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

    void changeViewMode(bool checked);
    void onViewerShowAllSlices();
    // Shows (or hides) the print-time text of the overlay label.
    void showTextStatistics(bool show);
    void showTextStatistics();

public:
    // The range handlers' shared rules: start >= 0, increment >= 1, end <= the slice count;
    // the clamps of a typed or slid end and increment; the end and increment after the
    // player's slice; the player slider's action; the play timer field in milliseconds.
    void keepRangeInvariant();
    int clampedEnd(int v) const;
    int clampedIncrement(int v) const;
    void endAfterSlice(int s);
    void takeRangeValue(int& member, int value, QLineEdit* field, QSlider* slider);
    void sliceAction();
    int playInterval() const;

    void createScene();
    void createQtWidgets();
    // --- feature materials and the feature tree ---
    // The write, move and retraction materials of the sixteen printed features.
    void initFeatureMaterials();
    // One tree item per print-order item from `item` down, numbered in pre-order after
    // `counter`; `names` holds the names from the root to the parent.
    void createToolpathDialogTree_rec(std::vector<std::string>& names, const TravelOrderItem* item, int& counter,
                                      QTreeWidgetItem* parent);
    // The tree of the first slice, then its connections.
    void createFeatureTree();
    void connectMaterialDialogs();
    void createRenderWidget(const std::string& renderWindowName);
    // The bed record takes the scene bed's sizes and shape.
    void bedFromScene();
    void createStatusDialog();
    // The label over the view, named after the axes object, hidden, "XYZ Cross"; none
    // without the overlay system.
    void createOverlayLabel();
    void showStatusDialog();
    void createCameraDialog();
    // The presets dialog on the plate viewer's database connection (an invalid connection
    // without a plate viewer).
    void createPresetsDialog();
    // The bed dialog filled from the plate viewer's bed (the default bed without one),
    // applied to this scene.
    void createBedDialog();
    void handleCameraKeys(QKeyEvent* event);

    // --- the build: one slice's walk, the dispatchers and the tube builders ---
    // Every pointer argument may be null unless said otherwise; `objectCounter`, `stop` and
    // `holder` are the build's own and never null. Heights in mm.
    void createLayerNew(int32_t meshIndex, int32_t sliceIndex, uint32_t* objectCounter,
                        const std::vector<SliceTable>& tables, MultimaterialScheduling* schedule,
                        uint8_t* stop, ToolStatePtr* holder);
    void createLayerNew_rec(int32_t meshIndex, int32_t sliceIndex, uint32_t* objectCounter,
                            double accZHeight, TravelOrderItem* item, uint32_t* treeIndex,
                            double zHeight, MultimaterialScheduling* schedule, uint8_t* stop,
                            ToolStatePtr* holder);
    // `childLimit` is shared by every island of one item: -1 for all children. `itemIndex` is
    // the item's feature-tree index; its children follow it in pre-order.
    void createLayerNew_SequentialIslandHelper(int32_t meshIndex, int32_t sliceIndex,
                                               uint32_t* objectCounter, double accZHeight,
                                               TravelOrderItem* item, double zHeight,
                                               MultimaterialScheduling* schedule, uint8_t* stop,
                                               ToolStatePtr* holder, int32_t islandIndex,
                                               int32_t* childLimit, uint32_t itemIndex);
    void createPerimeters(int32_t meshIndex, int32_t sliceIndex, uint32_t* objectCounter,
                          std::vector<TravelOrderPath>* insetData, TourList* orderedInsets,
                          ExtruderList* extruders, double accZHeight, bool showMoves,
                          const std::string* feature, double zHeight, TravelOrderItem* item,
                          MultimaterialScheduling* schedule, uint8_t* stop, TravelBits* doneBits,
                          ToolStatePtr* holder);
    void createInfill(int32_t meshIndex, int32_t sliceIndex, uint32_t* objectCounter,
                      TravelOrderPath* infillData, TravelTSP* orderedInfill, GCodeExtruder* extruder,
                      double accZHeight, bool showMoves, const std::string* feature, double zHeight,
                      TravelOrderItem* item, MultimaterialScheduling* schedule, uint8_t* stop,
                      bool* done, ToolStatePtr* holder);
    // The forced wipe towers of each inset path record, record i with extruder i of
    // `extruders`; the record's own tower is createWipeTowersOfInsets'.
    void createForcedWipeTowersOfInsets(int32_t meshIndex, int32_t sliceIndex, uint32_t* objectCounter,
                                        double accZHeight, bool showMoves, const std::string* feature,
                                        double zHeight, TravelOrderItem* item,
                                        std::vector<TravelOrderPath>* insetData, ExtruderList* extruders,
                                        MultimaterialScheduling* schedule, uint8_t* stop,
                                        ToolStatePtr* holder);
    void createWipeTowersOfInsets(int32_t meshIndex, int32_t sliceIndex, uint32_t* objectCounter,
                                  double accZHeight, bool showMoves, const std::string* feature,
                                  double zHeight, TravelOrderItem* item,
                                  std::vector<TravelOrderPath>* insetData,
                                  MultimaterialScheduling* schedule, uint8_t* stop, ToolStatePtr* holder);
    void createForcedWipeTowerInfill(int32_t meshIndex, int32_t sliceIndex, uint32_t* objectCounter,
                                     double accZHeight, bool showMoves, const std::string* feature,
                                     double zHeight, TravelOrderItem* item, TravelOrderPath* infillData,
                                     GCodeExtruder* extruder, MultimaterialScheduling* schedule,
                                     uint8_t* stop, ToolStatePtr* holder);
    void createWipeTowerInfill(int32_t meshIndex, int32_t sliceIndex, uint32_t* objectCounter,
                               double accZHeight, bool showMoves, const std::string* feature,
                               double zHeight, TravelOrderItem* item, TravelOrderPath* infillData,
                               MultimaterialScheduling* schedule, uint8_t* stop, ToolStatePtr* holder);
    void createPerimetersAsLines(int32_t meshIndex, int32_t sliceIndex, uint32_t* objectCounter,
                                 TourList* orderedInsets, ExtruderList* extruders, double accZHeight,
                                 bool showMoves, const std::string* feature, double zHeight,
                                 TravelOrderItem* item, MultimaterialScheduling* schedule,
                                 uint8_t* stop, TravelBits* doneBits, ToolStatePtr* holder);
    void createPerimetersAsSolidLayers(int32_t meshIndex, int32_t sliceIndex, uint32_t* objectCounter,
                                       TourList* orderedInsets, ExtruderList* extruders,
                                       double accZHeight, bool showMoves, const std::string* feature,
                                       double zHeight, TravelOrderItem* item,
                                       MultimaterialScheduling* schedule, uint8_t* stop,
                                       TravelBits* doneBits, ToolStatePtr* holder);
    void createInfillAsLines(int32_t meshIndex, int32_t sliceIndex, uint32_t* objectCounter,
                             TravelTSP* orderedInfill, GCodeExtruder* extruder, double accZHeight,
                             bool showMoves, const std::string* feature, double zHeight,
                             TravelOrderItem* item, MultimaterialScheduling* schedule, uint8_t* stop,
                             bool* done, ToolStatePtr* holder);
    void createInfillAsSolidLayers(int32_t meshIndex, int32_t sliceIndex, uint32_t* objectCounter,
                                   TravelTSP* orderedInfill, GCodeExtruder* extruder, double accZHeight,
                                   bool showMoves, const std::string* feature, double zHeight,
                                   TravelOrderItem* item, MultimaterialScheduling* schedule,
                                   uint8_t* stop, bool* done, ToolStatePtr* holder);
    // The rising move of a helicoidal layer change before a node's paths: from `path` (else
    // the first of `paths`) with `extruder` (else the first of `extruders`); drawn whatever
    // Show Moves says, into one object per feature and mesh.
    void buildHelicoidalLayerChange(uint32_t meshIndex, uint32_t layerIndex, uint32_t* objectCounter, TravelTSP* path,
                                    GCodeExtruder* extruder, TourList* paths, ExtruderList* extruders,
                                    double accZHeight, bool showMoves, const std::string* feature, double zHeight,
                                    TravelOrderItem* item, ToolStatePtr* holder);
    // --- colouring ---
    // The colour of tool `tool`: the table's, else the first colour of a fixed sequence that
    // the table does not hold yet, entered under `tool`.
    void getToolColour(const std::string& tool, Ogre::ColourValue& out);
    // The top of the speed scale over every slice of the result, with its log line.
    void getMaxMoveSpeed();
    void getMaxMoveSpeed_helper(int32_t meshIndex, int32_t sliceIndex, const std::vector<SliceTable>& tables,
                                bool includeMoves);
    void getMaxMoveSpeed_helper_rec(int32_t meshIndex, int32_t sliceIndex, const TravelOrderItem* item,
                                    bool includeMoves);
    // One solid block from A to B (display units; only A's z counts) into the open triangle
    // section of `tube`, coloured by `ViewerMode` from the four candidates (any may be null).
    void appendSolidPiece(Ogre::ManualObject* tube, const Ogre::Vector3& A, const Ogre::Vector3& B, double width,
                          double height, const Ogre::ColourValue* speedColour, const Ogre::ColourValue* toolColour,
                          const Ogre::ColourValue* temperatureColour, const Ogre::ColourValue* layerHeightColour);
    // Toolhead 0 anew, its models read from the folder "extruder"; a toolhead dropped
    // leaves the scene.
    void createToolheads();
    void showToolheads();
    void hideToolheads();
    void setToolheadPosition(const Ogre::Vector3& position, int index);
    // Moves toolhead `index` to the toolhead state, switches its extruding and retracting
    // models and shows or hides it by Show Tools; nothing for an index it does not hold.
    void updateToolhead(int index);

    // What one tube pass draws from: a node's path list and the build's state.
    struct TubePassInput {
        uint32_t* objectCounter;
        TourList* paths;                  // null: nothing
        ExtruderList* extruders;          // path i: entry i outside in, else entry n - 1 - i
        bool outsideToInside;
        double accZHeight;                // mm
        double zHeight;                   // mm
        bool showMoves;
        const std::string* feature;
        TravelOrderItem* item;
        MultimaterialScheduling* schedule;  // may be null
        uint8_t* stop;
        TravelBits* doneBits;             // one per path
        ToolStatePtr* holder;
        const char* writeDefault;         // write material without a feature's own
        size_t writeHint;                 // vertices expected in the write object
        const char* wipeDeRetractionPrefix;  // null: "tubeWipeBeforeDeRetraction_"
        int32_t meshIndex = 0;            // for the helicoidal layer change
        int32_t sliceIndex = 0;
    };
    // The perimeter pass over `in.paths`, and the infill pass over one path with one
    // extruder and the node's done byte.
    void runTubePass(const TubePassInput& in);
    void runInfillTubePass(const TubePassInput& in, TravelTSP* path, GCodeExtruder* extruder, bool* done);

private:
    struct TubePass;
    void prepareTubePass(TubePass& pass);
    // The forced towers (`forced`) or the normal tower of one path record; `recordExtruder`
    // prints the record itself.
    void runTowerPass(bool forced, int32_t meshIndex, uint32_t* objectCounter, double accZHeight, bool showMoves,
                      const std::string* feature, double zHeight, TravelOrderItem* item, TravelOrderPath* record,
                      GCodeExtruder* recordExtruder, MultimaterialScheduling* schedule, uint8_t* stop,
                      ToolStatePtr* holder);
    // Follows the tool of a path; false when the path waits for a later pass.
    bool trackTool(const TubePassInput& in, GCodeExtruder* extruder, size_t pathIndex);
    // The playback position for the status dialog.
    void updateStatus(TravelOrderItem* item, GCodeExtruder* extruder);

    // --- move playback from one recorded build ---
    std::unique_ptr<ToolpathPlayback> playback;  // owned; cleared by every build that is not a replay
    bool recordingPlayback = false;
    // What a build stopped at the next counted piece reports: set by the tube passes before
    // they count (`reportMade` false: nothing).
    bool reportMade = false;
    TravelOrderItem* reportItem = nullptr;
    GCodeExtruder* reportExtruder = nullptr;
    void setReport(bool made, TravelOrderItem* item, GCodeExtruder* extruder);
    // Called after each counted piece and for each object drawn into, while recording.
    void notePiece();
    void noteDrawn(Ogre::ManualObject* object);
    // Shows the build stopped at `playbackLimit` from the record, recording it first;
    // false when the range must be built again instead.
    bool replayPlayback();
    // The build without touching the record; false when it threw and drew only in part.
    bool buildToolpath(bool waitCursor);
    // The tool tracking writes these into the result's extruders, which the G-code writer
    // reads again: a build puts them back when it ends.
    struct SavedExtruderFields {
        GCodeExtruder* extruder;
        std::string name;
        std::string tool;
        double lastContinuousExtrusionDistance;
    };
    std::vector<SavedExtruderFields> savedExtruders;
    void keepExtruderFields(GCodeExtruder* extruder);
    void restoreExtruderFields();

    // The parts of one build (the traversals' shared start, check and height fields).
    void startTraversal(MultimaterialScheduling& schedule, uint8_t& stop, ToolStatePtr& holder,
                        uint32_t& objectCounter);
    void checkAfterLayer(const char* traversal, MultimaterialScheduling& schedule, uint8_t stop);
    void showHeights(double zHeight, double accZHeight);
    // The build proper, between the removal of the last one and the frame.
    void rebuildToolpath();
    Ogre::SceneNode* featureNode(const std::string& feature, uint32_t* objectCounter);

    // The preview and closing slots of the material pickers, on the selected feature's
    // entry of `table`; the write and move kinds keep a previewed material on Cancel.
    void previewMaterial(std::map<std::string, std::string>& table, QListWidgetItem* item);
    void closeMaterial(const char* slot, MaterialDialog* dialog, std::map<std::string, std::string>& table, bool ok,
                       bool keepsPreview);

    // Numbers the print-order tree from `item` in pre-order, marking every item shown.
    void showAllItems_rec(const TravelOrderItem* item, int& index);
};
