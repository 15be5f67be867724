/*
 * Builds and runs the preview window for sliced tool paths: a Qt main window around an OGRE render
 * widget, with its own scene, bed, label and dialogs. The constructor works in a fixed order,
 * because the scene reads the slice count, materials and bed record prepared before it, and the
 * form's controls are connected only once the scene stands. After that, input from the render
 * widget moves the camera through the camera dialog and asks for a repaint. The OGRE root and
 * overlay system are shared with the rest of the program, so the destructor takes down only this
 * window's part.
 */
#include "toolpath/OgrePathViewer.h"
#include "app/WindowRaise.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include <Ogre.h>
#include <OgreFontManager.h>
#include <OgreOverlaySystem.h>

#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <QWheelEvent>

#include "app/SlicerMain.h"
#include "geometry/Log.h"
#include "slicing/CommonSlicer.h"
#include "slicing/SliceInfillData.h"
#include "slicing/SliceLayer.h"
#include "slicing/gcode/NaiveTimeEstimator.h"
#include "toolpath/OgreTextDisplay.h"
#include "toolpath/ToolheadModel.h"
#include "toolpath/ToolpathPlayback.h"
#include "toolpath/ToolpathStatusDialog.h"
#include "ui_toolpathMainWindow.h"
#include "viewer/OgreCommon.h"
#include "viewer/OgreViewer.h"
#include "viewer/QOgreWidget.h"
#include "viewer/tools/BedParametersDialog.h"
#include "viewer/tools/CameraDialog.h"
#include "viewer/tools/MaterialDialog.h"
#include "viewer/tools/OgreViewerPresetsDialog.h"
#include "viewer/tools/QCameraMan.h"

namespace {

// The label's print time: the whole total (days beyond a year too), then hours, minutes and
// seconds; a total that is negative or not finite is unknown.
std::string printTimeText(double seconds)
{
    const std::string title = QCoreApplication::translate("OgrePathViewer", "Total time").toStdString();
    // NaN would slip through both comparisons, so isfinite is needed as well. The upper bound
    // keeps the cast below within the range of int64_t, where a larger double would be undefined
    // behaviour.
    if (!std::isfinite(seconds) || seconds < 0.0 || seconds >= 1e15)
        return title + "\n" + QCoreApplication::translate("OgrePathViewer", "unknown").toStdString();
    // The cast drops the fraction. For example 93784.9 becomes 93784: one day of 86400 leaves
    // 7384, which is 2 h, 3 min and 4 s, shown as "1 d 02:03:04".
    const int64_t total = static_cast<int64_t>(seconds);
    char clock[32];
    std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", int(total % 86400 / 3600), int(total % 3600 / 60),
                  int(total % 60));
    const int64_t days = total / 86400;
    // Without a full day the day part is left out, so 59.9 seconds read "00:00:59".
    return title + "\n" + (days > 0 ? std::to_string(days) + " d " : std::string()) + clock;
}

template <class T>
void deleteAndForget(T*& pointer)
{
    // The pointer comes in by reference, so the caller's own variable becomes null and later null
    // checks or a second call are harmless. Deleting null does nothing.
    delete pointer;
    pointer = nullptr;
}

bool hasSlices(const CommonSlicer* slicer)
{
    // Each test guards the next one, as front() on an empty container is undefined. Only the first
    // layer of the first table is looked at.
    return slicer != nullptr && !slicer->slices.empty() && !slicer->slices.front().empty() &&
           slicer->slices.front().front() != nullptr;
}

}  // namespace

OgrePathViewer::OgrePathViewer(
    std::shared_ptr<CommonSlicer> slicer_, const std::string& platerMaterial_,
    const std::string& insetsMaterial_, const std::string& infillMaterial_,
    const std::string& topBottomMaterial_, const std::string& raftInsetsMaterial_,
    const std::string& raftInfillMaterial_, const std::string& brimInsetsMaterial_,
    const std::string& skirtInsetsMaterial_, const std::string& supportBedInsetsMaterial_,
    const std::string& supportBedInfillMaterial_, const std::string& supportObjectInsetsMaterial_,
    const std::string& supportObjectInfillMaterial_, const std::string& topMaterial_,
    const std::string& bottomMaterial_, const std::string& supportBedTopInfillsMaterial_,
    const std::string& supportObjectTopInfillsMaterial_,
    const std::string& supportObjectBottomInfillsMaterial_, OgreCommon* ogreCommon_,
    const std::string& renderWindowName, OgreViewer* viewer_, QWidget* parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags)
{
    // 1.
    setWindowFlags(Qt::Widget);
    setObjectName(QString::fromStdString(renderWindowName));

    // 2.
    ogreCommon = ogreCommon_;
    viewer = viewer_;
    // no name would draw the bed in the engine's white, where the grid's lines vanish
    platerMaterial = platerMaterial_.empty() ? std::string("KV/Metal") : platerMaterial_;
    insetsMaterial = insetsMaterial_;
    infillMaterial = infillMaterial_;
    topBottomMaterial = topBottomMaterial_;
    raftInsetsMaterial = raftInsetsMaterial_;
    raftInfillMaterial = raftInfillMaterial_;
    brimInsetsMaterial = brimInsetsMaterial_;
    skirtInsetsMaterial = skirtInsetsMaterial_;
    supportBedInsetsMaterial = supportBedInsetsMaterial_;
    supportBedInfillMaterial = supportBedInfillMaterial_;
    supportObjectInsetsMaterial = supportObjectInsetsMaterial_;
    supportObjectInfillMaterial = supportObjectInfillMaterial_;
    topMaterial = topMaterial_;
    bottomMaterial = bottomMaterial_;
    supportBedTopInfillsMaterial = supportBedTopInfillsMaterial_;
    supportObjectTopInfillsMaterial = supportObjectTopInfillsMaterial_;
    supportObjectBottomInfillsMaterial = supportObjectBottomInfillsMaterial_;

    playback = std::make_unique<ToolpathPlayback>();

    // 3. - 4.
    ui = new Ui::toolpathMainWindow;
    ui->setupUi(this);
    // Has to follow setupUi, whose central widget it replaces, and needs ogreCommon, set above.
    createRenderWidget(renderWindowName);

    // 5.
    slicer = std::move(slicer_);
    // Reads the member, because the parameter was emptied by the move.
    numberOfMeshInstances = slicer != nullptr ? slicer->getNumberOfMeshInstances() : 0;
    playbackLimit = -1;
    ToolpathMode = 2;
    ViewerMode = 0;

    // 6. slice check
    if (!hasSlices(slicer.get())) {
        // The box blocks until it is dismissed. Construction then carries on with zero slices and
        // no print order, so the scene and the dialogs are still made and code using
        // firstPrintOrderRoot has to allow for null.
        QMessageBox::critical(this, tr("PathViewer: not any slice found"),
                              tr("Cannot display any tool path, please check your slicing parameters"),
                              QMessageBox::Ok);
        numberOfSlices = 0;
        firstPrintOrderRoot = nullptr;
    } else {
        // Points into the first layer's print order, so it is valid only as long as those slices
        // are; the shared slicer member keeps them alive.
        firstPrintOrderRoot = &slicer->slices.front().front()->travelOrder.root();
        int index = 0;
        showAllItems_rec(firstPrintOrderRoot, index);
        numberOfSlices = sliceBound(slicer.get());
    }

    // 7.
    initFeatureMaterials();

    // 8.
    if (viewer != nullptr) {
        // These are copies, so a later change to the plate's bed does not reach them. Without a
        // viewer they keep the values they already have.
        sceneBedVolumeX = viewer->bed.volumeX;
        sceneBedVolumeY = viewer->bed.volumeY;
        sceneBedVolumeZ = viewer->bed.volumeZ;
        sceneBedGridX = viewer->bed.gridX;
        sceneBedGridY = viewer->bed.gridY;
        sceneBedShapeType = viewer->bed.bedShapeType;
    }
    // the camera rig's stored poses are made from the bed record, before the scene exists
    bedFromScene();

    // 9. - 11.
    createStatusDialog();
    // The dialog must exist before createScene, which has it build the camera, hands its viewport
    // to the label and selects its standard camera.
    createCameraDialog();
    createScene();

    // 12. - 13.
    ogreWidget->setContextMenuPolicy(Qt::CustomContextMenu);
    // Qt emits this signal only under the CustomContextMenu policy set just before.
    connect(ogreWidget, &QWidget::customContextMenuRequested, this, &OgrePathViewer::ogreShowContextMenu);
    strafing = false;
    ogreCommon->mRoot->renderOneFrame();
    show();

    // 14.
    onToolpathSliceStartLineEdit();
    // These four are called by hand because createQtWidgets connects their signals only
    // afterwards; this applies the texts the form starts with.
    onToolpathMaximumSlicesLineEdit();
    onToolpathSliceIncrementLineEdit();
    onToolpathSliceLineEdit();

    // 15. - 16.
    createQtWidgets();
    sliceTimer = new QTimer(this);
    moveTimer = new QTimer(this);
    connect(sliceTimer, &QTimer::timeout, this, &OgrePathViewer::updatePlayTimer);
    connect(moveTimer, &QTimer::timeout, this, &OgrePathViewer::updatePlaySliceTimer);

    // 17. - 19.
    ToolpathMode = 2;
    colourMaterial = "BaseWhiteNoLighting";
    getMaxMoveSpeed();
    meshFaceCounter = 0;
    createBedDialog();
    createPresetsDialog();
}

OgrePathViewer::~OgrePathViewer()
{
    // 1. off the lists first: nothing may reach a half-destroyed preview
    if (viewer != nullptr) {
        viewer->previewViewers.removeAll(this);
        if (viewer->slicerMain != nullptr)
            viewer->slicerMain->previewViewers.removeAll(this);
    }
    // 2.
    for (auto* map : {&tubeObjects, &tubeMoveObjects, &tubeRetractObjects, &tubeWipeBeforeRetractionObjects,
                      &tubeWipeAfterRetractionObjects, &tubeCutAtDistanceObjects,
                      &tubeWipeBeforeDeRetractionObjects, &tubeAvoidCrossingPerimetersObjects})
        map->clear();
    featureNodes.clear();
    treeIndexByName.clear();
    shownItems.clear();
    // 3.
    deleteAndForget(cameraDialog);
    deleteAndForget(bedDialog);
    // 4.
    writeMaterials.clear();
    moveMaterials.clear();
    // The list holds the addresses of the members, so each member itself is set to null and not a
    // copy of it.
    for (MaterialDialog** dialog : {&materialDialog, &materialMDialog, &materialRDialog, &materialWBRDialog,
                                    &materialWARDialog, &materialCADDialog, &materialWBDRDialog, &materialACPDialog})
        deleteAndForget(*dialog);
    // 5.
    pathManualObjects.clear();
    pathSceneNodes.clear();
    pathEntityObjects.clear();
    // 6. the render window goes with the widget, before the scene its viewport shows; the
    // label listens to that window and its overlay belongs to the overlay system, so it goes
    // first (without the set-up the overlay system went with it)
    if (ogreCommon == nullptr && overlayLabel != nullptr)
        overlayLabel->showOnlyIn(nullptr, nullptr);
    // The label may never have been made, for instance without an overlay system; then this does
    // nothing.
    deleteAndForget(overlayLabel);
    // The timers are children of this window. Deleting a child by hand takes it off its parent's
    // list, so the QObject destructor does not free it a second time.
    deleteAndForget(sliceTimer);
    deleteAndForget(moveTimer);
    deleteAndForget(ogreWidget);
    // 7.
    if (sceneManager != nullptr && ogreCommon != nullptr && ogreCommon->mRoot != nullptr) {
        // Undoes the registration made in createScene. The overlay system is shared and goes on
        // without this scene.
        if (ogreCommon->mOverlaySystem != nullptr)
            sceneManager->removeRenderQueueListener(ogreCommon->mOverlaySystem);
        // The name has to be copied while the entity exists, since destroying the scene manager
        // destroys the entity. The mesh itself is held by the mesh manager and would stay there
        // under its name, so it is removed afterwards, when the entity no longer uses it.
        const std::string floorMesh =
            bed.floorEntity != nullptr ? bed.floorEntity->getMesh()->getName() : std::string();
        ogreCommon->mRoot->destroySceneManager(sceneManager);
        if (!floorMesh.empty())
            Ogre::MeshManager::getSingleton().remove(floorMesh,
                                                     Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    }
    sceneManager = nullptr;
    ogreCommon = nullptr;
    // their node and models went with the scene; the meshes go with them
    toolheads.clear();
    deleteAndForget(bed.floorPlane);  // ours; the entity went with the scene
    // 8.
    deleteAndForget(statusDialog);
    toolColours.clear();
    // Frees only the structure of pointers. The form's widgets are children of this window and go
    // with the base class.
    deleteAndForget(ui);
}

int OgrePathViewer::sliceBound(const CommonSlicer* slicer)
{
    if (!hasSlices(slicer))
        return 0;
    size_t raft = 0;
    size_t model = 0;
    // The longest raft and the longest model may come from different tables, so the sum is an
    // upper bound for a single one. Rafts of 3 and 5 layers with models of 100 and 80 give 5 + 100
    // = 105.
    for (const SliceTable& table : slicer->raftSlices)
        raft = std::max(raft, table.size());
    for (const SliceTable& table : slicer->slices)
        model = std::max(model, table.size());
    return int(raft + model);
}

void OgrePathViewer::showAllItems_rec(const TravelOrderItem* item, int& index)
{
    if (item == nullptr)
        return;
    // The counter is shared by the whole recursion and raised before use, so the root gets 1 and
    // each item comes before its children. A root with children A and B, where A has a child A1,
    // numbers them root 1, A 2, A1 3, B 4.
    shownItems[++index] = true;
    for (const TravelOrderItem* child : item->children)
        showAllItems_rec(child, index);
}

void OgrePathViewer::createRenderWidget(const std::string& renderWindowName)
{
    ogreWidget = new QOgreWidget(renderWindowName, ogreCommon->mRoot, this, this);
    setCentralWidget(ogreWidget);  // replaces the form's central widget
    // Without tracking, Qt sends moves only while a button is held. With it lastMouseX and
    // lastMouseY follow the pointer all the time, so a drag starts from where the pointer really
    // is.
    ogreWidget->setMouseTracking(true);
}

void OgrePathViewer::createStatusDialog()
{
    statusDialog = new ToolpathStatusDialog(this, Qt::WindowFlags());
    statusDialog->pathViewer = this;
}

void OgrePathViewer::showStatusDialog()
{
    if (statusDialog != nullptr)
        showRaiseActivate(statusDialog);
}

// Only the dialog is made here; its create() is called from createScene, once there is a scene
// manager.
void OgrePathViewer::createCameraDialog() { cameraDialog = new CameraDialog(this); }

void OgrePathViewer::createScene()
{
    // 1. - 3. (the font is the set-up's, made once)
    sceneManager = ogreCommon->mRoot->createSceneManager();
    // Overlays are drawn in a scene only through this listener. The destructor takes it off again
    // under the same condition.
    if (ogreCommon->mOverlaySystem != nullptr)
        sceneManager->addRenderQueueListener(ogreCommon->mOverlaySystem);

    // 4.
    cameraDialog->create(this);

    // 5.
    sceneManager->setAmbientLight(Ogre::ColourValue(0.5f, 0.5f, 0.5f, 1.0f));
    // OGRE passes over groups that are already initialised, so opening another preview does not
    // repeat the work.
    Ogre::ResourceGroupManager::getSingleton().initialiseAllResourceGroups();

    // 6.
    createToolheads();
    showToolheads();

    // 7. - 9.
    updateToolpath(true);
    OgreViewer::createMainLights(sceneManager);
    // Must come before createOverlayLabel, which names the label after axesObject and makes none
    // while that pointer is null.
    ogreCommon->createAxes(sceneManager, axesObject, axesNode);

    // 10. - 14. (the bed objects are rebuilt together; the label first)
    createOverlayLabel();
    // Puts size, grid and shape back to the values copied in the constructor, so the display is
    // built from those.
    bedFromScene();
    rebuildBedDisplay();

    // 15.
    cameraDialog->onCameraHelper(cameraDialog->standardCamera);
}

void OgrePathViewer::rebuildBedDisplay()
{
    // The destructor sets both pointers to null, and before createScene there is no scene to build
    // in; in either state the call does nothing.
    if (sceneManager == nullptr || ogreCommon == nullptr)
        return;
    bed.buildDisplay(*ogreCommon, sceneManager, platerMaterial, "P", sceneScale);
}

void OgrePathViewer::createQtWidgets()
{
    for (MaterialDialog** dialog : {&materialDialog, &materialMDialog, &materialRDialog, &materialWBRDialog,
                                    &materialWARDialog, &materialCADDialog, &materialWBDRDialog, &materialACPDialog})
        *dialog = new MaterialDialog(this);
    const int n = numberOfSlices;
    // The ranges are set before the signals are connected. A range starting at 1 can push a slider
    // up from 0 and emit valueChanged, which must not run a handler yet. With no slices
    // setRange(1, 0) is allowed: Qt then accepts 1 as the only value.
    ui->sliceStartHorizontalSlider->setRange(0, n);
    ui->maximumSlicesHorizontalSlider->setRange(1, n);
    ui->sliceIncrementHorizontalSlider->setRange(1, n);
    ui->sliceHorizontalSlider->setRange(0, n);
    connect(ui->sliceStartLineEdit, &QLineEdit::editingFinished, this, &OgrePathViewer::onToolpathSliceStartLineEdit);
    connect(ui->maximumSlicesLineEdit, &QLineEdit::editingFinished, this,
            &OgrePathViewer::onToolpathMaximumSlicesLineEdit);
    connect(ui->sliceIncrementLineEdit, &QLineEdit::editingFinished, this,
            &OgrePathViewer::onToolpathSliceIncrementLineEdit);
    // a drag applies when let go; keys and clicks on the groove apply at once
    const auto rangeSlider = [this](QSlider* slider, void (OgrePathViewer::*apply)()) {
        connect(slider, &QSlider::sliderReleased, this, apply);
        // While the handle is held isSliderDown() is true and the changes are passed over, so a
        // long drag costs one update at sliderReleased instead of one for every step. With `this`
        // as context the connection ends with the window.
        connect(slider, &QSlider::valueChanged, this, [this, slider, apply] {
            if (!slider->isSliderDown())
                (this->*apply)();
        });
    };
    rangeSlider(ui->sliceStartHorizontalSlider, &OgrePathViewer::onToolpathSliceStartHorizontalSlider);
    rangeSlider(ui->maximumSlicesHorizontalSlider, &OgrePathViewer::onToolpathMaximumSlicesHorizontalSlider);
    rangeSlider(ui->sliceIncrementHorizontalSlider, &OgrePathViewer::onToolpathSliceIncrementHorizontalSlider);
    connect(ui->movesCheckBox, &QCheckBox::stateChanged, this, &OgrePathViewer::onToolpathMovesCheckBox);
    connect(ui->toolsCheckBox, &QCheckBox::stateChanged, this, &OgrePathViewer::onToolpathToolsCheckBox);
    connect(ui->sliceHorizontalSlider, &QSlider::sliderReleased, this, &OgrePathViewer::onToolpathSliceHorizontalSlider);
    connect(ui->sliceLineEdit, &QLineEdit::editingFinished, this, &OgrePathViewer::onToolpathSliceLineEdit);
    // Unlike the three range sliders, this one is followed during the drag as well: each change of
    // value goes to a handler of its own, apart from the one for the release.
    connect(ui->sliceHorizontalSlider, &QSlider::valueChanged, this, &OgrePathViewer::onToolpathSliceHorizontalSlider2);
    connect(ui->playButton, &QPushButton::released, this, &OgrePathViewer::play);
    connect(ui->stopButton, &QPushButton::released, this, &OgrePathViewer::stop);
    connect(ui->pauseButton, &QPushButton::released, this, &OgrePathViewer::pause);
    connect(ui->playSliceButton, &QPushButton::released, this, &OgrePathViewer::playSlice);
    connect(ui->playTimer, &QLineEdit::editingFinished, this, &OgrePathViewer::updateTimers);
    connect(ui->AccumulateSlicesCheckBox, &QCheckBox::stateChanged, this, &OgrePathViewer::onToolpathAccumulateSlices);
    createFeatureTree();
    connectMaterialDialogs();
    // toggled is emitted by a button going off as well as by one going on, so a single click can
    // run changeViewMode twice; it has to bear being repeated.
    connect(ui->viewLines, &QRadioButton::toggled, this, &OgrePathViewer::changeViewMode);
    connect(ui->viewLayers, &QRadioButton::toggled, this, &OgrePathViewer::changeViewMode);
    // The signal may be overloaded, for an index and for a text; qOverload picks the one with the
    // index.
    connect(ui->viewMode, qOverload<int>(&QComboBox::currentIndexChanged), this, &OgrePathViewer::onViewerMode);
    connect(ui->showAllSlices, &QPushButton::released, this, &OgrePathViewer::onViewerShowAllSlices);
}

void OgrePathViewer::createBedDialog()
{
    bedDialog = new BedParametersDialog(this);
    bedDialog->pathViewer = this;
    // Without a plate viewer the bed keeps its defaults (no bed model).
    if (viewer != nullptr) {
        // Copied field by field, since bed also holds floorPlane and floorEntity, which belong to
        // this preview's scene and must stay as they are.
        const OgreBed& plate = viewer->bed;
        bed.volumeX = plate.volumeX;
        bed.volumeY = plate.volumeY;
        bed.volumeZ = plate.volumeZ;
        bed.gridX = plate.gridX;
        bed.gridY = plate.gridY;
        bed.bedShapeType = plate.bedShapeType;
        bed.enableMesh = plate.enableMesh;
        bed.meshFile = plate.meshFile;
        bed.meshMaterial = plate.meshMaterial;
        bed.meshPositionX = plate.meshPositionX;
        bed.meshPositionY = plate.meshPositionY;
        bed.meshPositionZ = plate.meshPositionZ;
    }
    bedDialog->updateProperties(bed.volumeX, bed.volumeY, bed.volumeZ, bed.gridX, bed.gridY, bed.bedShapeType);
    // Format 'g' with 6 keeps six significant digits and drops trailing zeros, so 12.5 is shown as
    // "12.5" and 0 as "0".
    bedDialog->updateModelProperties(bed.enableMesh, QString::fromStdString(bed.meshFile),
                                     QString::fromStdString(bed.meshMaterial), QString::number(bed.meshPositionX, 'g', 6),
                                     QString::number(bed.meshPositionY, 'g', 6),
                                     QString::number(bed.meshPositionZ, 'g', 6));
    // Called last, when the dialog's fields already hold the values of this bed.
    bedDialog->onBedParameters();
}

void OgrePathViewer::createPresetsDialog()
{
    // A copied QSqlDatabase refers to the same connection, so no second one is opened. Without a
    // viewer or its database the dialog gets a default-constructed object, which is not valid.
    const QSqlDatabase database =
        viewer != nullptr && viewer->database != nullptr ? *viewer->database : QSqlDatabase();
    presetsDialog = new OgreViewerPresetsDialog(database, this);
    presetsDialog->pathViewer = this;
}

void OgrePathViewer::bedFromScene()
{
    // Covers size, grid and shape only; the settings of the bed model are left as they are.
    bed.volumeX = sceneBedVolumeX;
    bed.volumeY = sceneBedVolumeY;
    bed.volumeZ = sceneBedVolumeZ;
    bed.gridX = sceneBedGridX;
    bed.gridY = sceneBedGridY;
    bed.bedShapeType = sceneBedShapeType;
}

void OgrePathViewer::showPresetsDialog()
{
    presetsDialog->onShow();
    showRaiseActivate(presetsDialog);
}

void OgrePathViewer::ogreShowContextMenu(const QPoint& pos)
{
    QMenu menu(this);
    QAction* bedAction = menu.addAction(tr("Bed Parameters"));
    QAction* cameraAction = menu.addAction(tr("Camera"));
    QAction* presetsAction = menu.addAction(tr("Presets"));
    QAction* statusAction = menu.addAction(tr("Toolpath Status"));
    QAction* statisticsAction = menu.addAction(tr("Show Statistics"));
    // The position arrives in the render widget's coordinates, while exec wants screen
    // coordinates. The call blocks until the menu closes and returns null if nothing was picked.
    // The actions belong to the menu, which lives to the end of this function, so comparing them
    // below is valid.
    QAction* chosen = menu.exec(ogreWidget->mapToGlobal(pos));
    if (chosen == nullptr) {
        SLOG_DEBUG(View) << "Not selected";
    } else if (chosen == cameraAction) {
        showRaiseActivate(cameraDialog);
    } else if (chosen == presetsAction) {
        showPresetsDialog();
    } else if (chosen == bedAction) {
        showRaiseActivate(bedDialog);
    } else if (chosen == statusAction) {
        showStatusDialog();
    } else if (chosen == statisticsAction) {
        // Works as a switch: a visible label is hidden, a hidden one shown. Without a label the
        // argument is true, and showTextStatistics returns at once.
        showTextStatistics(overlayLabel == nullptr || !overlayLabel->isEnabled());
    } else {
        SLOG_ERROR(View) << "Error unmapped menu entry ... ";
    }
    if (ogreWidget != nullptr)
        ogreWidget->update();
}

void OgrePathViewer::createOverlayLabel()
{
    // the label needs the overlay system, its font and an object to be named after
    if (ogreCommon->mOverlaySystem == nullptr || axesObject == nullptr ||
        !Ogre::FontManager::getSingleton().resourceExists("BlueHighway", "Popular"))
        return;
    overlayLabel = new OgreTextDisplay(axesObject);
    overlayLabel->enable(false);
    overlayLabel->setText("XYZ Cross");
    // only in this preview's view, not in every viewport the overlay system draws
    overlayLabel->showOnlyIn(ogreWidget->getRenderWindow(), cameraDialog->viewport);
}

void OgrePathViewer::showTextStatistics(bool show)
{
    if (overlayLabel == nullptr)
        return;
    overlayLabel->enable(show);
    // The text is refreshed on every call, also when hiding, so it always matches the statistics
    // at the latest switch.
    if (slicer != nullptr)
        overlayLabel->setText(printTimeText(slicer->statistics.totalTime()));
    if (ogreWidget != nullptr)
        ogreWidget->update();
}

void OgrePathViewer::showTextStatistics() { showTextStatistics(true); }


void OgrePathViewer::ogrePaintEvent(QPaintEvent*) {}
void OgrePathViewer::ogreResizeEvent(QResizeEvent*) {}
void OgrePathViewer::ogreUpdate() {}
void OgrePathViewer::ogreMousePressEvent(QMouseEvent* event)
{
    cameraDialog->cameraMan->injectMouseDown(event);
    ogreWidget->update();
}

// Ends a strafe, so the next drag has to arm itself again.
void OgrePathViewer::ogreMouseReleaseEvent(QMouseEvent*) { strafing = false; }
void OgrePathViewer::ogreMouseDoubleClickEvent(QMouseEvent*) {}

void OgrePathViewer::ogreMouseMoveEvent(QMouseEvent* event)
{
    const QPoint position = event->localPos().toPoint();
    // Saved before the members are overwritten, as strafe needs the difference between the two
    // positions.
    const int previousX = lastMouseX;
    const int previousY = lastMouseY;
    lastMouseX = position.x();
    lastMouseY = position.y();
    // Control alone with the left button, or the middle button, strafes; the first move of
    // such a drag only arms it.
    const auto strafe = [&] {
        if (!strafing) {
            strafing = true;
            return;
        }
        // The offset runs against the pointer: going from x = 100 to 103 gives (100 - 103) x 10 =
        // -30, times the increment from the presets. The camera moves left, so the picture seems
        // to follow the hand.
        const float s = float(presets.StrafingIncrement);
        cameraDialog->onStrafing(
            Ogre::Vector3(float((previousX - lastMouseX) * 10) * s, float((previousY - lastMouseY) * 10) * s, 0.0f));
    };
    const Qt::MouseButtons buttons = event->buttons();
    if (buttons & Qt::LeftButton) {
        // Compared for equality and not tested as a bit, so Control together with Shift counts as
        // an ordinary drag and goes to the camera controller.
        if (event->modifiers() != Qt::ControlModifier)
            cameraDialog->cameraMan->injectMouseMove(event);
        else if (!(buttons & Qt::RightButton))
            strafe();
    } else if ((buttons & Qt::MiddleButton) && !(buttons & Qt::RightButton)) {
        strafe();
    }
    // Runs for every move, also with no button held, since tracking is on.
    cameraDialog->onCameraHelper(cameraDialog->currentCamera);
    ogreWidget->update();
}

void OgrePathViewer::ogreKeyPressEvent(QKeyEvent* event)
{
    // A null event skips the keys but still asks for a repaint.
    if (event != nullptr)
        handleCameraKeys(event);
    ogreWidget->update();
}

void OgrePathViewer::ogreKeyReleaseEvent(QKeyEvent* event)
{
    cameraDialog->cameraMan->injectKeyUp(event);
    ogreWidget->update();
}

void OgrePathViewer::handleCameraKeys(QKeyEvent* event)
{
    CameraDialog* c = cameraDialog;
    // Here a bit test is enough, so Control with further modifiers lands in this branch too. The
    // return at its end keeps Control with an arrow key from also rotating the camera in the
    // second switch.
    if (event->modifiers() & Qt::ControlModifier) {
        switch (event->key()) {
        case Qt::Key_Left: c->onLeft(); break;
        case Qt::Key_Right: c->onRight(); break;
        case Qt::Key_Up: c->onUp(); break;
        case Qt::Key_Down: c->onDown(); break;
        case Qt::Key_Plus: c->onZoomIn(); break;
        case Qt::Key_Minus: c->onZoomOut(); break;
        default: break;
        }
        return;
    }
    switch (event->key()) {
    case Qt::Key_Insert: c->onRollUp(); break;
    case Qt::Key_Delete: c->onRollDown(); break;
    case Qt::Key_Home: c->onPitchUp(); break;
    case Qt::Key_End: c->onPitchDown(); break;
    case Qt::Key_Left: c->onRotateXUp(10.0f); break;
    case Qt::Key_Right: c->onRotateXDown(-10.0f); break;
    case Qt::Key_Up: c->onRotateYUp(10.0f); break;
    case Qt::Key_Down: c->onRotateYDown(-10.0f); break;
    case Qt::Key_PageUp: c->onRotateZUp(10.0f); break;
    case Qt::Key_PageDown: c->onRotateZDown(-10.0f); break;
    default: break;
    }
}

void OgrePathViewer::ogreWheelEvent(QWheelEvent* event)
{
    // Turning the wheel in the middle of a strafe disarms it; the next move then only arms it
    // again.
    strafing = false;
    if (event == nullptr)
        return;
    // Only the sign is used, not the amount, so one event is one zoom step however far the wheel
    // was turned. Positive means turned away from the user.
    if (event->angleDelta().y() > 0)
        cameraDialog->onZoomIn();
    else
        cameraDialog->onZoomOut();
    // An accepted event is not passed on to the parent widget, which could otherwise scroll as
    // well.
    event->accept();
}
