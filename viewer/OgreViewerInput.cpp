// Mouse, wheel and key events of the 3D view, routed by the interaction mode, and the
// slots that switch the mode.
#include "viewer/OgreViewer.h"

#include <Ogre.h>

#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QUndoStack>
#include <QWheelEvent>

#include "geometry/Log.h"
#include "ui_viewerMainWindow.h"
#include "viewer/OgreCommon.h"
#include "viewer/QOgreWidget.h"
#include "viewer/tools/ArrangeDialog.h"
#include "viewer/tools/CameraDialog.h"
#include "viewer/tools/Gizmo.h"
#include "viewer/tools/RotationGizmo.h"
#include "viewer/tools/ScalingGizmo.h"
#include "viewer/tools/TranslationGizmo.h"
#include "viewer/tools/QCameraMan.h"

namespace {
// The values are powers of two, yet selectionMode holds one of them at a time: the handlers
// compare with == or switch on it, so combining two values would match no branch. The enum is
// unscoped so that its values convert to the int the viewer stores.
enum Mode : int {
    SELECT = 1, TRANSLATE = 2, ROTATE = 4, SCALE = 8, SUPPORT_MANUAL = 32, GIZMO = 64, FACE_ON_BED = 128,
    SUPPORT_PAINT = 256
};

// Equality, not a bit test: Ctrl together with Shift or Alt does not count, and such a drag goes
// to the active tool instead of panning.
bool ctrlAlone(const QInputEvent* event) { return event->modifiers() == Qt::ControlModifier; }

// Accepts null, so callers can pass the result of a failed findChild directly. A dialog being
// shown is also raised and activated, since show() alone may leave it behind another window.
void toggle(QWidget* dialog)
{
    if (dialog == nullptr)
        return;
    if (dialog->isVisible()) {
        dialog->hide();
    } else {
        dialog->show();
        dialog->raise();
        dialog->activateWindow();
    }
}

// Draws synchronously, unlike requestRender on the widget. Both pointers are checked because a GUI
// action may arrive while no Ogre root exists, and then nothing is drawn.
void renderFrame(OgreCommon* common)
{
    if (common != nullptr && common->mRoot != nullptr)
        common->mRoot->renderOneFrame();
}
}  // namespace

// Gives the press to the camera controller first and then to the job of the current mode. Moves
// and the release are routed by the same selectionMode, so a mode changed between them sends the
// rest of the gesture to another tool.
void OgreViewer::ogreMousePressEvent(QMouseEvent* event)
{
    if (event == nullptr)
        return;
    // Laying a face on the bed and painting supports use the press for themselves, so the camera
    // controller must not begin a movement from it.
    if (selectionMode != FACE_ON_BED && selectionMode != SUPPORT_PAINT && cameraDialog->cameraMan != nullptr)
        cameraDialog->cameraMan->injectMouseDown(event);
    if (selectionMode == GIZMO)
        selectionJob_GIZMO(event);
    if (selectionMode == SUPPORT_MANUAL)
        selectionJob_FREESUPPORT(event);
    if (selectionMode == TRANSLATE) {
        // Cleared before the test, so that a flag left from an earlier drag cannot survive a press
        // that starts none.
        translateDragOnSelection = false;
        if ((event->buttons() & Qt::LeftButton) && selectedNode != nullptr) {
            startTranslateDrag(event);
        } else {
            ogreWidget->requestRender();
            return;
        }
    }
    if (selectionMode == ROTATE)
        selectionJob_ROTATE(event);
    else if (selectionMode == SCALE)
        selectionJob_SCALE(event);
    if (selectionMode == FACE_ON_BED)
        faceOrientationRayCast(event, false);
    if (selectionMode == SUPPORT_PAINT)
        selectionJob_PAINT(event);
    ogreWidget->requestRender();
}

// Turns a move into a pan, a camera movement or a tool drag, depending on buttons, modifiers and
// mode. Left alone goes to camera or tool; left with only Ctrl, or the middle button, pans; right
// without left does nothing of its own.
void OgreViewer::ogreMouseMoveEvent(QMouseEvent* event)
{
    if (event == nullptr)
        return;
    const int x = event->pos().x(), y = event->pos().y();
    // The delta is last minus current, so its sign is opposite to the pointer's movement: going
    // from x = 100 to x = 105 gives dx = -5. The tools' drag handlers receive it with this sign.
    const int dx = lastMouseX - x, dy = lastMouseY - y;
    lastMouseX = x;
    lastMouseY = y;

    bool pan = false;
    if (event->buttons() & Qt::LeftButton) {
        if (ctrlAlone(event)) {
            // With the right button held as well, Ctrl and left neither pan nor reach a tool.
            pan = !(event->buttons() & Qt::RightButton);
        } else {
            // Only these two modes let a plain left drag move the camera; in the others the same
            // drag belongs to the tool chosen in dispatchMouseDrag.
            if ((selectionMode == SELECT || selectionMode == SUPPORT_MANUAL) && cameraDialog->cameraMan != nullptr)
                cameraDialog->cameraMan->injectMouseMove(event);
            dispatchMouseDrag(event, dx, dy);
        }
    } else if (event->buttons() & Qt::RightButton) {
        // the camera controller saw the press; nothing more here
    } else if (event->buttons() & Qt::MiddleButton) {
        pan = true;
    }
    if (pan) {
        // The first move of a pan only arms the flag, because its delta is measured from a
        // position recorded before the pan began and could make the view jump. From the second
        // move on, dx = -5 with an increment of 0.5 strafes by -25.
        if (!dragging) {
            dragging = true;
        } else {
            const float s = float(presets.StrafingIncrement);
            cameraDialog->onStrafing(Ogre::Vector3(float(dx * 10.0) * s, float(dy * 10.0) * s, 0.0f));
        }
    }

    // Runs on every move in this mode, with or without a button held.
    if (selectionMode == SUPPORT_MANUAL)
        selectionJob_FREESUPPORT(event);
    cameraDialog->onCameraHelper(cameraDialog->currentCamera);
    ogreWidget->requestRender();
}

// Reached only with the left button down and Ctrl not held alone. SELECT and SUPPORT_MANUAL fall
// to the default, since the move handler has already served them.
void OgreViewer::dispatchMouseDrag(QMouseEvent* event, int dx, int dy)
{
    switch (selectionMode) {
    case GIZMO: onMouseMoveGizmo(event, dx, dy); break;
    case TRANSLATE: onMouseMoveTranslate(event, dx, dy); break;
    case ROTATE: onMouseMoveRotate(event, dx, dy); break;
    case SCALE: onMouseMoveScale(event, dx, dy); break;
    case FACE_ON_BED: faceOrientationRayCast(event, false); break;
    case SUPPORT_PAINT: selectionJob_PAINT(event); break;
    default: break;
    }
}

void OgreViewer::ogreMouseReleaseEvent(QMouseEvent* event)
{
    SLOG_DEBUG(View) << "ogreMouseReleaseEvent";
    if (event != nullptr) {
        // A generic lambda, since the three gizmos are separate pointer types sharing these
        // members. The material is restored while the gizmo still has its selected entity;
        // clearing the selection first would take that away.
        auto releaseHandle = [](auto* g) {
            if (g == nullptr)
                return;
            g->restoreSelectedEntityMaterial();
            g->setSelectedEntity(nullptr, "BaseWhiteNoLighting");
            g->state = 0;
        };
        if (selectionMode == GIZMO)
            releaseHandle(gizmo);
        if (selectionMode == ROTATE)
            releaseHandle(rotationGizmo);
        if (selectionMode == SCALE)
            releaseHandle(scalingGizmo);
        if (selectionMode == SUPPORT_MANUAL)
            selectionJob_SUPPORT(event);
        if (selectionMode == FACE_ON_BED) {
            // The index is read before the cast, so the comparison tells whether the cast added an
            // undo step: 3 then 4 marks the project modified, 3 then 3 leaves the flag as it was.
            const int steps = undoStack->index();
            faceOrientationRayCast(event, true);
            if (undoStack->index() != steps)  // a face was laid on the bed
                modified = true;
        }
        ogreWidget->requestRender();
    }
    // Outside the null check, so that any release ends the pan and the next one arms itself
    // afresh.
    dragging = false;
}

void OgreViewer::ogreMouseDoubleClickEvent(QMouseEvent* event)
{
    dispatchDoubleClick(event);
    ogreWidget->requestRender();
}

void OgreViewer::dispatchDoubleClick(QMouseEvent* event)
{
    if (event == nullptr)
        return;
    // A copy, because selectionMode is overwritten below and the original value is needed to
    // restore it and to pick the job.
    const int mode = selectionMode;
    switch (mode) {
    case SELECT:
        doubleClickSelect(event);
        break;
    case GIZMO:
    case TRANSLATE:
    case ROTATE:
    case SCALE:
        // The pick runs as if in SELECT mode, then the tool's mode is put back before its job
        // runs, so the job works on the new selection under its own mode. In TRANSLATE, for
        // example, the sequence is 2, 1, 2.
        selectionMode = SELECT;
        doubleClickSelect(event);
        selectionMode = mode;
        if (mode == GIZMO)
            selectionJob_GIZMO(event);
        else if (mode == TRANSLATE)
            selectionJob_TRANSLATE(event);
        else if (mode == ROTATE)
            selectionJob_ROTATE(event);
        else
            selectionJob_SCALE(event);
        break;
    case SUPPORT_PAINT:
        selectionJob_PAINT(event);
        break;
    case FACE_ON_BED:
        faceOrientationRayCast(event, false);
        break;
    default:
        break;
    }
}

void OgreViewer::ogreWheelEvent(QWheelEvent* event)
{
    if (event != nullptr) {
        if (event->angleDelta().y() > 0)
            cameraDialog->onZoomIn();
        else
            cameraDialog->onZoomOut();
        // Accepting keeps Qt from passing the wheel event on to the parent widget.
        event->accept();
    }
    dragging = false;
}

void OgreViewer::ogreKeyPressEvent(QKeyEvent* event)
{
    handleKeyPress(event);
    ogreWidget->requestRender();
}

// Modifiers are tested in order, Shift before Ctrl, and each block returns even when no key
// matched. So Ctrl+Shift+G ungroups, and Shift+R does not fall through to the rotate tool.
void OgreViewer::handleKeyPress(QKeyEvent* event)
{
    if (event == nullptr)
        return;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const int key = event->key();
    if (modifiers & Qt::ShiftModifier) {
        if (key == Qt::Key_G)
            onUnGroup();
        else if (key == Qt::Key_S)
            showSupportsDialog();
        return;
    }
    if (modifiers & Qt::ControlModifier) {
        switch (key) {
        case Qt::Key_R: onRenameGroup(); break;
        case Qt::Key_Plus: cameraDialog->onZoomIn(); break;
        case Qt::Key_Minus: cameraDialog->onZoomOut(); break;
        case Qt::Key_0: onZZeroAlign(true); break;
        case Qt::Key_G: onGroup(); break;
        case Qt::Key_Left: cameraDialog->onLeft(); break;
        case Qt::Key_Up: cameraDialog->onUp(); break;
        case Qt::Key_Right: cameraDialog->onRight(); break;
        case Qt::Key_Down: cameraDialog->onDown(); break;
        default: break;
        }
        return;
    }
    switch (key) {
    case Qt::Key_A: onArrangeAction(); break;
    case Qt::Key_C: onCameraAction(); break;
    case Qt::Key_G: onGizmoAction(); break;
    case Qt::Key_M: onMirrorAction(); break;
    case Qt::Key_P: showMeshPropertiesDialog(); break;
    case Qt::Key_R: onRotateAction(); break;
    case Qt::Key_S: onScaleAction(); break;
    case Qt::Key_T: onTranslateAction(); break;
    case Qt::Key_W: showWipeTowersDialog(); break;
    case Qt::Key_Delete: onDelete(); break;
    default: break;
    }
}

void OgreViewer::ogreKeyReleaseEvent(QKeyEvent* event)
{
    if (cameraDialog->cameraMan != nullptr)
        cameraDialog->cameraMan->injectKeyUp(event);
    ogreWidget->requestRender();
}

// Brings the viewer back to plain selection: open tools are closed through their own handlers,
// then gizmos are hidden. Callers set a new mode only after this call, as it ends with SELECT, and
// then synchronise the toolbar.
void OgreViewer::onResetVisible()
{
    if (translateToolOpen)
        onCloseTranslationDialog(0);
    if (rotateToolOpen)
        onCloseRotationDialog(0);
    if (scaleToolOpen)
        onScaleFinish(0);
    // The close handlers leave these flags alone, so they are cleared here.
    translateToolOpen = rotateToolOpen = scaleToolOpen = false;
    if (gizmo != nullptr)
        gizmo->hide();
    if (translationGizmo != nullptr)
        translationGizmo->hide();
    if (rotationGizmo != nullptr)
        rotationGizmo->hide();
    if (scalingGizmo != nullptr)
        scalingGizmo->hide();
    selectionMode = SELECT;
}

void OgreViewer::onSelectAction()
{
    onResetVisible();
    syncToolbarState();
}

void OgreViewer::onSelectActionFromGUI()
{
    onSelectAction();
    renderFrame(ogreCommon);
}

void OgreViewer::onGizmoAction()
{
    // Must be read before onResetVisible, which hides the gizmo; read afterwards it would be false
    // each time and the action could never switch the gizmo off.
    const bool wasVisible = gizmo != nullptr && gizmo->isVisible();
    onResetVisible();
    if (gizmo != nullptr) {
        if (wasVisible) {
            gizmo->hide();
            selectionMode = SELECT;
        } else {
            gizmo->show();
            selectionMode = GIZMO;
        }
    }
    syncToolbarState();
    ogreWidget->requestRender();
}

namespace {
// The common road of the three transform tools.
template <class G>
void transformTool(OgreViewer* viewer, bool& toolOpen, void (OgreViewer::*close)(int), int mode,
                   void (OgreViewer::*tab)(), G* toolGizmo, bool gizmoSetsMode)
{
    if (viewer->selectedNode == nullptr) {
        viewer->syncToolbarState();
        return;
    }
    if (toolOpen) {
        (viewer->*close)(0);
        toolOpen = false;
    } else {
        // The reset comes first because it sets SELECT and clears all three flags, including the
        // one toolOpen refers to. Mode and flag set before it would be lost.
        viewer->onResetVisible();
        viewer->selectionMode = mode;
        toolOpen = true;
        (viewer->*tab)();
    }
    if (toolGizmo != nullptr) {
        // After a fresh opening the reset has hidden the gizmo, so it is shown here; on closing a
        // visible one is hidden. Rotate pressed twice thus goes from ROTATE with its gizmo to
        // SELECT without it.
        if (toolGizmo->isVisible()) {
            toolGizmo->hide();
            if (gizmoSetsMode)
                viewer->selectionMode = SELECT;
        } else {
            toolGizmo->show();
            if (gizmoSetsMode)
                viewer->selectionMode = mode;
        }
    }
    viewer->syncToolbarState();
}
}  // namespace

void OgreViewer::onTranslateAction()
{
    // The last argument is false: the translation gizmo's visibility does not touch the mode,
    // which comes from opening or closing the tool alone.
    transformTool(this, translateToolOpen, &OgreViewer::onCloseTranslationDialog, TRANSLATE,
                  &OgreViewer::onTranslateTab, translationGizmo, false);
}

void OgreViewer::onTranslateActionFromGUI()
{
    onTranslateAction();
    renderFrame(ogreCommon);
}

void OgreViewer::onRotateAction()
{
    transformTool(this, rotateToolOpen, &OgreViewer::onCloseRotationDialog, ROTATE, &OgreViewer::onRotateTab,
                  rotationGizmo, true);
}

void OgreViewer::onRotateActionFromGUI()
{
    onRotateAction();
    onRotateTab();
    renderFrame(ogreCommon);
}

void OgreViewer::onScaleAction()
{
    transformTool(this, scaleToolOpen, &OgreViewer::onScaleFinish, SCALE, &OgreViewer::onScaleTab, scalingGizmo,
                  true);
}

void OgreViewer::onScaleActionFromGUI()
{
    onScaleAction();
    renderFrame(ogreCommon);
}

void OgreViewer::onMirrorAction()
{
    if (selectedNode == nullptr) {
        syncToolbarState();
        return;
    }
    // The dialog is looked up by its object name; if no such child exists, findChild gives null
    // and toggle ignores it.
    toggle(findChild<QDialog*>(QStringLiteral("mirrorDialog")));
}

void OgreViewer::onArrangeAction() { toggle(arrangeDialog); }

void OgreViewer::onArrangeActionFromGUI()
{
    onArrangeAction();
    renderFrame(ogreCommon);
}

void OgreViewer::onCameraAction() { toggle(cameraDialog); }

void OgreViewer::onFaceOrientationRayCastAction()
{
    if (faceOrientationActive) {
        faceOrientationActive = false;
        selectionMode = SELECT;
    } else {
        selectionMode = FACE_ON_BED;
        faceOrientationActive = true;
        if (selectedNode == nullptr) {
            QMessageBox::information(this, tr("Select Mesh, Align To Bed"), tr("Please select a model before"),
                                     QMessageBox::Ok);
            // The mode was entered before the selection was checked, so both flag and mode are
            // taken back once the message is dismissed.
            faceOrientationActive = false;
            selectionMode = SELECT;
        }
    }
    syncToolbarState();
}

// The transform tools' dialog closings (their drags: OgreViewerDrags.cpp).
void OgreViewer::onCloseTranslationDialog(int)
{
    translatePickNode = nullptr;  // its box stays shown
    if (translationDialog != nullptr)
        translationDialog->hide();
    selectionMode = SELECT;
    syncToolbarState();
}

void OgreViewer::onCloseRotationDialog(int)
{
    if (rotationDialog != nullptr)
        rotationDialog->hide();
    selectionMode = SELECT;
    syncToolbarState();
}

void OgreViewer::onScaleFinish(int)
{
    if (scalingDialog != nullptr)
        scalingDialog->hide();
    selectionMode = SELECT;
    syncToolbarState();
}

// The page first, then the index, as the dock's users expect both set.
void OgreViewer::onTranslateTab()
{
    ui->tabWidget->setCurrentWidget(ui->translate);
    // The index is set last and decides the page shown, so the tab order must keep translate at 0,
    // rotate at 1 and scale at 2.
    ui->tabWidget->setCurrentIndex(0);
}

void OgreViewer::onRotateTab()
{
    ui->tabWidget->setCurrentWidget(ui->rotate);
    ui->tabWidget->setCurrentIndex(1);
}

void OgreViewer::onScaleTab()
{
    ui->tabWidget->setCurrentWidget(ui->scale);
    ui->tabWidget->setCurrentIndex(2);
}
