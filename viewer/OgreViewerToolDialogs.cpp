// The plate viewer's tool dialogs: creation, the slots that show them, the two support
// modes, the modified callbacks of the transform forms, and the context menu of the 3D
// view and the mesh tree.
#include "viewer/OgreViewer.h"

#include <functional>
#include <memory>
#include <vector>

#include <Ogre.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QUndoStack>

#include "app/PreferencesDialog.h"
#include "dialogs/QuickSliceDialog.h"
#include "dialogs/SliceDialog.h"
#include "dialogs/WipeTowersDialog.h"
#include "ui_combinedTRS.h"
#include "ui_mirrorDialog.h"
#include "ui_rotateDialog.h"
#include "ui_scaleDialog.h"
#include "ui_translateDialog.h"
#include "ui_viewerMainWindow.h"
#include "viewer/OgreCommon.h"
#include "viewer/QOgreWidget.h"
#include "viewer/tools/AdaptiveSliceDialog.h"
#include "viewer/tools/Gizmo.h"
#include "viewer/tools/MeshPropertiesDialog.h"
#include "viewer/tools/OgreViewerPresetsDialog.h"
#include "viewer/tools/SupportDialog.h"
#include "app/WindowRaise.h"

namespace {

// One override cursor for the support modes: changed in place once set, so switching modes
// never stacks cursors.
void setModeCursor(Qt::CursorShape shape)
{
    if (QApplication::overrideCursor() != nullptr)
        QApplication::changeOverrideCursor(QCursor(shape));
    else
        QApplication::setOverrideCursor(QCursor(shape));
}

// Every material the engine knows, one list entry each.
void fillMaterialList(QListWidget* list)
{
    list->clear();
    if (!Ogre::MaterialManager::getSingletonPtr())
        return;
    auto it = Ogre::MaterialManager::getSingleton().getResourceIterator();
    while (it.hasMoreElements()) {
        Ogre::ResourcePtr material = it.getNext();
        list->addItem(QString::fromStdString(material->getName()));
    }
}

// Buttons and line edits of a transform form whose edits mark the plate as changed.
const char* const translateEdits[] = {"pushButtonXUp", "pushButtonXDown", "pushButtonYUp", "pushButtonYDown",
                                      "pushButtonZUp", "pushButtonZDown", "lineEditX",     "lineEditY",
                                      "lineEditZ"};
const char* const scaleEdits[] = {"pushButtonReset",     "pushButtonScaleUp",    "pushButtonScaleDown",
                                  "pushButtonScaleXUp",  "pushButtonScaleXDown", "pushButtonScaleYUp",
                                  "pushButtonScaleYDown", "pushButtonScaleZUp",  "pushButtonScaleZDown",
                                  "lineEditScale",       "lineEditScaleX",       "lineEditScaleY",
                                  "lineEditScaleZ",      "lineEditWidth",        "lineEditLength",
                                  "lineEditHeight"};
const char* const mirrorEdits[] = {"pushButtonMirror", "pushButtonMirrorX", "pushButtonMirrorY",
                                   "pushButtonMirrorZ", "pushButtonReset"};
const char* const combinedEdits[] = {
    "pushButtonXUpT",       "pushButtonXDownT",   "pushButtonYUpT",       "pushButtonYDownT",
    "pushButtonZUpT",       "pushButtonZDownT",   "pushButtonResetT",     "pushButtonXUpR",
    "pushButtonXDownR",     "pushButtonYUpR",     "pushButtonYDownR",     "pushButtonZUpR",
    "pushButtonZDownR",     "pushButtonResetR",   "pushButtonSetR",       "pushButtonScaleUp",
    "pushButtonScaleDown",  "pushButtonScaleXUp", "pushButtonScaleXDown", "pushButtonScaleYUp",
    "pushButtonScaleYDown", "pushButtonScaleZUp", "pushButtonScaleZDown", "pushButtonResetS",
    "pushButtonMirror",     "pushButtonMirrorX",  "pushButtonMirrorY",    "pushButtonMirrorZ",
    "pushButtonResetM",     "lineEditXT",         "lineEditYT",           "lineEditZT",
    "lineEditXR",           "lineEditYR",         "lineEditZR",           "lineEditScale",
    "lineEditScaleX",       "lineEditScaleY",     "lineEditScaleZ",       "lineEditWidth",
    "lineEditLength",       "lineEditHeight"};

template <size_t N>
void connectEdits(OgreViewer* viewer, QWidget* form, const char* const (&names)[N])
{
    for (const char* name : names) {
        if (auto* button = form->findChild<QPushButton*>(QLatin1String(name)))
            QObject::connect(button, &QPushButton::released, viewer, qOverload<>(&OgreViewer::setModified));
        else if (auto* edit = form->findChild<QLineEdit*>(QLatin1String(name)))
            QObject::connect(edit, &QLineEdit::textEdited, viewer, qOverload<>(&OgreViewer::setModified));
    }
}

// A dialog of the viewer with its designer form, both owned by the viewer.
template <class Form>
void makeFormDialog(OgreViewer* viewer, QDialog*& dialog, Form*& form)
{
    dialog = new QDialog(viewer);
    form = new Form;
    form->setupUi(dialog);
}

// Runs a viewer slot by its name, for the align entries whose slots come with their tool;
// a slot that is not there does nothing.
std::function<void()> slotByName(OgreViewer* viewer, const char* name)
{
    return [viewer, name] { QMetaObject::invokeMethod(viewer, name, Qt::DirectConnection); };
}

}  // namespace

// --- creation ---------------------------------------------------------------------------

void OgreViewer::createTranslationDialog() { makeFormDialog(this, translationDialog, translateForm); }

void OgreViewer::createRotationDialog() { makeFormDialog(this, rotationDialog, rotateForm); }

void OgreViewer::createScalingDialog() { makeFormDialog(this, scalingDialog, scaleForm); }

void OgreViewer::createMirrorDialog() { makeFormDialog(this, mirrorDialog, mirrorForm); }

void OgreViewer::createTRSDialog()
{
    makeFormDialog(this, trsDialog, trsForm);
    fillMaterialList(trsForm->materialListWidget);
    connect(trsForm->materialListWidget, &QListWidget::itemClicked, this,
            qOverload<QListWidgetItem*>(&OgreViewer::onChangeMaterial));
}

void OgreViewer::createTRSDock()
{
    fillMaterialList(ui->materialListWidget);
    connect(ui->materialListWidget, &QListWidget::itemClicked, this,
            qOverload<QListWidgetItem*>(&OgreViewer::onChangeMaterial));
    ui->treeWidget->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui->treeWidget, &QWidget::customContextMenuRequested, this, &OgreViewer::meshContextMenu);
}

void OgreViewer::createAdaptiveSliceDialog()
{
    adaptiveSliceDialog = new AdaptiveSliceDialog(this);
    adaptiveSliceDialog->viewer = this;
    adaptiveSliceDialog->database = database;
    adaptiveSliceDialog->createSliceDialog();
    if (preferencesDialog != nullptr) {
        if (auto* box = preferencesDialog->findChild<QComboBox*>(QStringLiteral("viewerAdaptativeRangeMaterial")))
            adaptiveSliceDialog->setRangeMaterial(box->currentText());
    }
}

void OgreViewer::createSupportsDialog()
{
    supportsDialog = new SupportDialog(this);
    supportsDialog->setViewer(this);
    supportsDialog->pillarMaterial = supportPillarMaterial;
    supportsDialog->platerPillarMaterial = supportPlaterPillarMaterial;
    supportsDialog->selectedPillarMaterial = supportSelectionPillarMaterial;
    supportsDialog->faceMaterial = supportFaceMaterial;
    supportsDialog->platerFaceMaterial = supportFacePlaterMaterial;
    connect(supportsDialog, &QDialog::accepted, this, &OgreViewer::onCloseSupportsDialog);
    connect(supportsDialog, &QDialog::rejected, this, &OgreViewer::onCloseSupportsDialog);
    connect(supportsDialog->manualSupports, &QPushButton::released, this, &OgreViewer::manualSupportsDialog);
    connect(supportsDialog->paintSupports, &QPushButton::released, this, &OgreViewer::paintSupportsDialog);
    connect(supportsDialog->clearPaintedSupports, &QPushButton::released, this,
            &OgreViewer::clearPaintedSupportsDialog);
    connect(supportsDialog, &SupportDialog::modified, this, qOverload<>(&OgreViewer::setModified));
}

void OgreViewer::createWipeTowersDialog()
{
    wipeTowersDialog = new WipeTowersDialog(sceneManager, &objectMaterials, this);
    connect(wipeTowersDialog, &WipeTowersDialog::modified, this, qOverload<>(&OgreViewer::setModified));
}

void OgreViewer::createMeshPropertiesDialog()
{
    meshPropertiesDialog = new MeshPropertiesDialog(this);
    meshPropertiesDialog->setViewer(this);
    connect(meshPropertiesDialog, &MeshPropertiesDialog::modified, this, qOverload<>(&OgreViewer::setModified));
}

void OgreViewer::createPresetsDialog()
{
    presetsDialog = new OgreViewerPresetsDialog(database != nullptr ? *database : QSqlDatabase(), this);
    presetsDialog->viewer = this;
}

void OgreViewer::deleteToolDialogs()
{
    delete translationDialog;
    delete rotationDialog;
    delete scalingDialog;
    delete mirrorDialog;
    delete trsDialog;
    translationDialog = rotationDialog = scalingDialog = mirrorDialog = trsDialog = nullptr;
    delete translateForm;
    delete rotateForm;
    delete scaleForm;
    delete mirrorForm;
    delete trsForm;
    translateForm = nullptr;
    rotateForm = nullptr;
    scaleForm = nullptr;
    mirrorForm = nullptr;
    trsForm = nullptr;
    delete supportsDialog;
    supportsDialog = nullptr;
    delete wipeTowersDialog;  // its towers leave the scene, which still lives
    wipeTowersDialog = nullptr;
}

// --- show slots -------------------------------------------------------------------------

void OgreViewer::showQuickSliceDialog2()
{
    if (quickSliceDialog != nullptr)
        quickSliceDialog->showQuickSliceDialog(false);
}

void OgreViewer::showSliceDialog()
{
    if (sliceDialog != nullptr)
        sliceDialog->showSliceDialog();
}

void OgreViewer::showAdaptiveSliceDialog()
{
    if (adaptiveSliceDialog != nullptr)
        adaptiveSliceDialog->showSliceDialog();
}

void OgreViewer::showPresetsDialog()
{
    if (presetsDialog == nullptr)
        return;
    presetsDialog->onShow();
    showRaiseActivate(presetsDialog);
}

void OgreViewer::showWipeTowersDialog()
{
    if (wipeTowersDialog != nullptr)
        showRaiseActivate(wipeTowersDialog);
}

void OgreViewer::showMeshPropertiesDialog()
{
    if (meshPropertiesDialog != nullptr)
        showRaiseActivate(meshPropertiesDialog);
}

void OgreViewer::ShowQuickSliceStatistics()
{
    if (quickSliceDialog != nullptr)
        quickSliceDialog->ShowStatistics();
}

void OgreViewer::ShowSliceStatistics()
{
    if (sliceDialog != nullptr)
        sliceDialog->ShowStatistics();
}

void OgreViewer::ShowQuickSliceStatusReports()
{
    if (quickSliceDialog != nullptr)
        quickSliceDialog->ShowStatusReports();
}

void OgreViewer::ShowSliceStatusReports()
{
    if (sliceDialog != nullptr)
        sliceDialog->ShowStatusReports();
}

// --- supports ---------------------------------------------------------------------------

void OgreViewer::showSupportsDialog()
{
    if (selectedNode == nullptr) {
        QMessageBox::information(this, tr("Supports"), tr("Please select a model before"), QMessageBox::Ok);
        return;
    }
    if (supportsDialog == nullptr)
        return;
    showRaiseActivate(supportsDialog);
    updateSupportsDialog();
    supportsDialog->hidePillarsOnExit();
    supportsDialog->showPillars();
}

void OgreViewer::showSupportsDialogFromGUI()
{
    showSupportsDialog();
    if (ogreCommon != nullptr)
        ogreCommon->mRoot->renderOneFrame();
}

void OgreViewer::updateSupportsDialog()
{
    if (supportsDialog == nullptr || selectedNode == nullptr)
        return;
    for (Ogre::MovableObject* attached : selectedNode->getAttachedObjects()) {
        auto* object = dynamic_cast<Ogre::ManualObject*>(attached);
        std::array<uint32_t, 2> indexes{};
        if (object != nullptr && meshList.findIndexesByNode(object, indexes)) {
            supportsDialog->setSelectedMesh({indexes[0], indexes[1]});
            return;
        }
    }
}

void OgreViewer::onCloseSupportsDialog()
{
    if (supportsDialog != nullptr) {
        supportsDialog->clearPillars();
        supportsDialog->showPillarsOnExit();
        if (ogreWidget != nullptr)
            ogreWidget->requestRender();
    }
    selectionMode = 1;
    pickedPillarNode = nullptr;
    hoveredPillarNode = nullptr;
    if (supportsDialog != nullptr)
        supportsDialog->setWindowTitle(tr("Supports"));
    setModeCursor(Qt::ArrowCursor);
    syncToolbarState();
}

namespace {
// A support mode's button: into the mode, or back to select mode when it is on.
void toggleSupportMode(OgreViewer* viewer, int mode, const QString& title, Qt::CursorShape cursor)
{
    if (viewer->selectionMode == mode) {
        viewer->selectionMode = 1;
        viewer->pickedPillarNode = nullptr;
        viewer->hoveredPillarNode = nullptr;
        viewer->supportsDialog->setWindowTitle(OgreViewer::tr("Supports"));
        setModeCursor(Qt::ArrowCursor);
    } else {
        viewer->selectionMode = mode;
        viewer->supportsDialog->setWindowTitle(title);
        setModeCursor(cursor);
    }
}
}  // namespace

void OgreViewer::manualSupportsDialog()
{
    if (supportsDialog != nullptr)
        toggleSupportMode(this, 32, tr("Supports - Manual Selection"), Qt::CrossCursor);
}

void OgreViewer::paintSupportsDialog()
{
    if (supportsDialog == nullptr)
        return;
    supportsDialog->showSupportsSurfaces->setCheckState(Qt::Checked);
    toggleSupportMode(this, 256, tr("Supports - Paint Selection"), Qt::OpenHandCursor);
}

void OgreViewer::clearPaintedSupportsDialog()
{
    if (supportsDialog != nullptr)
        supportsDialog->clearPaintedFaces();
}

// --- the views' own controls -----------------------------------------------------------

void OgreViewer::onScaleUniformScale(int) {}

void OgreViewer::onMirrorFinish() {}

// --- modified callbacks -----------------------------------------------------------------

void OgreViewer::setModifiedCallbacks()
{
    if (translationDialog != nullptr)
        connectEdits(this, translationDialog, translateEdits);
    if (rotationDialog != nullptr)
        connectEdits(this, rotationDialog, translateEdits);  // the same step buttons and fields
    if (scalingDialog != nullptr)
        connectEdits(this, scalingDialog, scaleEdits);
    if (mirrorDialog != nullptr)
        connectEdits(this, mirrorDialog, mirrorEdits);
    if (trsDialog != nullptr)
        connectEdits(this, trsDialog, combinedEdits);
    connectEdits(this, ui->dockWidgetTRS, combinedEdits);
}

// --- context menu -----------------------------------------------------------------------

void OgreViewer::ogreShowContextMenu(const QPoint& pos) { showViewerContextMenu(ogreWidget->mapToGlobal(pos)); }

void OgreViewer::meshContextMenu(const QPoint& pos) { showViewerContextMenu(ui->treeWidget->mapToGlobal(pos)); }

void OgreViewer::showViewerContextMenu(const QPoint& globalPos)
{
    std::unique_ptr<QMenu> menu(new QMenu(this));
    QMenu* editMenu = new QMenu(tr("Edit"), menu.get());
    QMenu* toolsMenu = new QMenu(tr("Tools"), menu.get());
    QMenu* showMenu = new QMenu(tr("Show and Hide"), menu.get());

    std::vector<std::unique_ptr<QAction>> actions;
    std::map<QAction*, std::function<void()>> runs;
    auto entry = [&](QMenu* into, const QString& text, const char* icon, std::function<void()> run) {
        auto* action = new QAction(text, this);
        if (icon != nullptr)
            action->setIcon(QIcon(QString::fromLatin1(icon)));
        actions.emplace_back(action);
        runs[action] = std::move(run);
        into->addAction(action);
        return action;
    };

    const bool gizmoShown = gizmo != nullptr && gizmo->isVisible();
    const bool translateShown = translationDialog != nullptr && translationDialog->isVisible();
    const bool scaleShown = scalingDialog != nullptr && scalingDialog->isVisible();
    const bool rotateShown = rotationDialog != nullptr && rotationDialog->isVisible();

    entry(menu.get(), tr("Import Models"), ":/icons/import.png", [this] { onImport(); });
    entry(menu.get(), tr("Import Models (keep origin)"), ":/icons/import.png", [this] { onImportKeepOrigin(); });

    entry(editMenu, tr("Undo"), nullptr, [this] { undoStack->undo(); });
    entry(editMenu, tr("Redo"), nullptr, [this] { undoStack->redo(); });
    editMenu->addSeparator();
    entry(editMenu, tr("Duplicate"), nullptr, [this] { onDuplicate(); });
    entry(editMenu, tr("Duplicate Many"), nullptr, [this] { onDuplicateMany(); });
    entry(editMenu, tr("Delete"), ":/icons/delete.png", [this] { onDelete(); });
    editMenu->addSeparator();
    entry(editMenu, tr("Group"), nullptr, [this] { onGroup(); });
    entry(editMenu, tr("UnGroup"), nullptr, [this] { onUnGroup(); });
    entry(editMenu, tr("Rename Group"), nullptr, [this] { onRenameGroup(); });
    entry(editMenu, tr("Deselect All"), nullptr, [this] { onDeselectAll(); });
    entry(editMenu, tr("Align Meshes Origins"), nullptr, slotByName(this, "onAlignMeshesOrigins"));
    entry(editMenu, tr("Reset Meshes Origins"), nullptr, slotByName(this, "onResetMeshesOrigins"));
    editMenu->addSeparator();
    QMenu* alignMenu = editMenu->addMenu(tr("Align"));
    entry(alignMenu, tr("X Min"), nullptr, slotByName(this, "onXMinAlign"));
    entry(alignMenu, tr("Y Min"), nullptr, slotByName(this, "onYMinAlign"));
    entry(alignMenu, tr("Z Min"), nullptr, slotByName(this, "onZMinAlign"));
    entry(alignMenu, tr("X Max"), nullptr, slotByName(this, "onXMaxAlign"));
    entry(alignMenu, tr("Y Max"), nullptr, slotByName(this, "onYMaxAlign"));
    entry(alignMenu, tr("Z Max"), nullptr, slotByName(this, "onZMaxAlign"));
    entry(alignMenu, tr("X Center"), nullptr, slotByName(this, "onXCenterAlign"));
    entry(alignMenu, tr("Y Center"), nullptr, slotByName(this, "onYCenterAlign"));
    entry(alignMenu, tr("Z Center"), nullptr, slotByName(this, "onZCenterAlign"));
    entry(alignMenu, tr("Z Zero"), nullptr,
          [this] { onZZeroAlign(true); });

    entry(toolsMenu, tr("Select"), ":/icons/arrow.png", [this] {
        onResetVisible();
        syncToolbarState();
    });
    entry(toolsMenu, gizmoShown ? tr("Hide Gizmo") : tr("Show Gizmo"), nullptr, [this] { onGizmoAction(); });
    QAction* translate = entry(toolsMenu, translateShown ? tr("Finish Translate") : tr("Translate"),
                               ":/icons/arrows86.png", [this] { onTranslateAction(); });
    QAction* scale = entry(toolsMenu, scaleShown ? tr("Finish Scale") : tr("Scale"), ":/icons/arrows16.png",
                           [this] { onScaleAction(); });
    QAction* rotate = entry(toolsMenu, rotateShown ? tr("Finish Rotate") : tr("Rotate"), ":/icons/rotating11.png",
                            [this] { onRotateAction(); });
    entry(toolsMenu, tr("Arrange"), ":/icons/interface-design-structure-outline.png",
          [this] { onArrangeAction(); });
    entry(toolsMenu, tr("Select Face, Align to Bed"), ":/icons/triangle4.png",
          [this] { onFaceOrientationRayCastAction(); });
    entry(toolsMenu, tr("Clear Bed"), nullptr, [this] { clearBed(); });
    QAction* supports = entry(toolsMenu, tr("Supports"), ":/icons/house67.png", [this] { showSupportsDialog(); });
    entry(toolsMenu, tr("Wipe Towers"), ":/icons/eraser.png", [this] { showWipeTowersDialog(); });
    entry(toolsMenu, tr("Mesh Properties"), ":/icons/model.png", [this] { showMeshPropertiesDialog(); });

    QAction* hideSelection = entry(showMenu, tr("Hide Selection"), nullptr, [this] { onHideSelection(); });
    entry(showMenu, tr("Hide All"), nullptr, [this] { onHideAll(); });
    QAction* hideAllExcept = entry(showMenu, tr("Hide All Except Selection"), nullptr,
                                   [this] { onHideAllExceptSelection(); });
    entry(showMenu, tr("Show All"), nullptr, [this] { onShowAll(); });
    QAction* showSelection = entry(showMenu, tr("Show Selection"), nullptr, [this] { onShowSelection(); });

    menu->addMenu(editMenu);
    menu->addMenu(toolsMenu);
    menu->addMenu(showMenu);
    entry(menu.get(), tr("Bed Parameters"), nullptr, [this] { showBedParametersDialog(); });
    entry(menu.get(), tr("Camera"), ":/icons/video-camera.png", [this] { onCameraAction(); });
    entry(menu.get(), tr("Show Presets"), nullptr, [this] { showPresetsDialog(); });

    if (selectedNode == nullptr) {
        for (QAction* action : {translate, scale, rotate, supports, hideSelection, hideAllExcept, showSelection})
            action->setEnabled(false);
    }

    QAction* chosen = menu->exec(globalPos);
    if (chosen != nullptr) {
        auto found = runs.find(chosen);
        if (found != runs.end())
            found->second();
    }
    if (ogreWidget != nullptr)
        ogreWidget->requestRender();
    // actions first: the menus only refer to them
    actions.clear();
    menu.reset();
}
