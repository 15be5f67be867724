// Left-button drags of the transform modes: the selection follows the bed point under the
// cursor, turns on a rotation ring, scales on a scaling handle, or takes one step slot of
// the combined gizmo per move event. The press handler arms each drag.
#include "viewer/OgreViewer.h"

#include <functional>
#include <cstdlib>

#include <Ogre.h>

#include <QMouseEvent>
#include <QUndoStack>

#include "viewer/QOgreWidget.h"
#include "viewer/tools/CameraDialog.h"
#include "viewer/tools/Gizmo.h"
#include "viewer/tools/QCameraMan.h"
#include "viewer/tools/RotationGizmo.h"
#include "viewer/tools/ScalingGizmo.h"
#include "viewer/tools/ViewerCommands.h"

namespace {

// Fallback of the drag handlers when there is no armed drag to carry out: the move goes to the
// camera instead. `cameraDialog` must exist by then, while a null `cameraMan` just drops the
// event.
void toCamera(OgreViewer* viewer, QMouseEvent* event)
{
    if (viewer->cameraDialog->cameraMan != nullptr)
        viewer->cameraDialog->cameraMan->injectMouseMove(event);
}

// Can be called without a selection or before the gizmos exist: each placing method checks its own
// pointers and then leaves its gizmo where it is.
void placeGizmos(OgreViewer* viewer)
{
    viewer->placeGizmo();
    viewer->placeTranslationGizmo();
    viewer->placeRotationGizmo();
    viewer->placeScalingGizmo();
}

// Any modifier turns the rotations of a drag in the parent's space.
bool anyModifier(const QMouseEvent* event) { return event->modifiers() != Qt::NoModifier; }

using Turn = void (Ogre::Node::*)(const Ogre::Radian&, Ogre::Node::TransformSpace);

// --- the combined gizmo's handles ---------------------------------------------------------

// The sign test one component of the move must pass for the first call.
enum class Test { Negative, Positive, NotNegative, NotPositive };

// Zero passes NotNegative and NotPositive but fails Negative and Positive, so the choice of test
// also decides which call a motionless component leads to.
bool passes(Test test, int value)
{
    switch (test) {
    case Test::Negative: return value < 0;
    case Test::Positive: return value > 0;
    case Test::NotNegative: return value >= 0;
    case Test::NotPositive: return value <= 0;
    }
    // Reached only by a value outside the enumerators, since each of them returns from the switch.
    return false;
}

using StepSlot = void (OgreViewer::*)(double, double*);

// Selects which of the three gizmo increments in `presets` is passed to the slot, see
// onMouseMoveGizmo.
enum class Increment { Rotate, Translate, Scale };

// A slot with its first argument; the increment pointer is added when it is invoked. Rotation rows
// use one slot with +1 or -1, while translation and scaling rows name a separate slot for each
// direction.
struct StepCall {
    StepSlot slot;
    double value;
};

// One handle of the combined gizmo. `verticalFirst`: the vertical component decides when it
// is strictly larger (ties go to the horizontal one); otherwise the horizontal one decides
// when strictly larger (ties go to the vertical one). `first` is the test of the component
// named first, `other` the test of the other one.
struct HandleRow {
    // Compared with `gizmo->state` by rowOf, which takes the first match, so a second row with the
    // same state would have no effect.
    uint32_t state;
    bool verticalFirst;
    Test first, other;
    StepCall whenPassed, otherwise;
    Increment increment;
};

// The parameter type picks the overload taking (double, double*), so the table still compiles if a
// slot name has other overloads.
constexpr StepSlot stepSlot(void (OgreViewer::*s)(double, double*)) { return s; }

// Example for TranslateXUp: a move of dx = -4, dy = 1 is mainly horizontal, -4 passes Negative,
// and onXUpTranslate runs with 1. With dx = 1, dy = -4 the vertical component decides, -4 fails
// Positive, and onXDownTranslate runs.
const HandleRow handleRows[] = {
    {RotationX, false, Test::Negative, Test::Negative, {stepSlot(&OgreViewer::onXUpRotate), +1}, {stepSlot(&OgreViewer::onXUpRotate), -1}, Increment::Rotate},
    {RotationY, false, Test::Negative, Test::Negative, {stepSlot(&OgreViewer::onYUpRotate), +1}, {stepSlot(&OgreViewer::onYUpRotate), -1}, Increment::Rotate},
    {RotationZ, true, Test::Negative, Test::Negative, {stepSlot(&OgreViewer::onZUpRotate), +1}, {stepSlot(&OgreViewer::onZUpRotate), -1}, Increment::Rotate},
    {TranslateXUp, false, Test::Negative, Test::Positive, {stepSlot(&OgreViewer::onXUpTranslate), 1}, {stepSlot(&OgreViewer::onXDownTranslate), 1}, Increment::Translate},
    {TranslateXDown, false, Test::Negative, Test::NotNegative, {stepSlot(&OgreViewer::onXUpTranslate), 1}, {stepSlot(&OgreViewer::onXDownTranslate), 1}, Increment::Translate},
    {TranslateYUp, false, Test::Positive, Test::Positive, {stepSlot(&OgreViewer::onYUpTranslate), 1}, {stepSlot(&OgreViewer::onYDownTranslate), 1}, Increment::Translate},
    {TranslateYDown, false, Test::Positive, Test::NotNegative, {stepSlot(&OgreViewer::onYUpTranslate), 1}, {stepSlot(&OgreViewer::onYDownTranslate), 1}, Increment::Translate},
    {TranslateZUp, true, Test::Positive, Test::Positive, {stepSlot(&OgreViewer::onZUpTranslate), 1}, {stepSlot(&OgreViewer::onZDownTranslate), 1}, Increment::Translate},
    {TranslateZDown, true, Test::NotNegative, Test::NotNegative, {stepSlot(&OgreViewer::onZUpTranslate), 1}, {stepSlot(&OgreViewer::onZDownTranslate), 1}, Increment::Translate},
    {ScaleXUp, false, Test::Negative, Test::Positive, {stepSlot(&OgreViewer::onScaleXUp), 1.01}, {stepSlot(&OgreViewer::onScaleXDown), 0.99}, Increment::Scale},
    {ScaleXDown, false, Test::Positive, Test::NotNegative, {stepSlot(&OgreViewer::onScaleXUp), 1.01}, {stepSlot(&OgreViewer::onScaleXDown), 0.99}, Increment::Scale},
    {ScaleYUp, true, Test::Positive, Test::Positive, {stepSlot(&OgreViewer::onScaleYUp), 1.01}, {stepSlot(&OgreViewer::onScaleYDown), 0.99}, Increment::Scale},
    {ScaleYDown, true, Test::NotNegative, Test::NotPositive, {stepSlot(&OgreViewer::onScaleYUp), 1.01}, {stepSlot(&OgreViewer::onScaleYDown), 0.99}, Increment::Scale},
    {ScaleZUp, true, Test::Positive, Test::Positive, {stepSlot(&OgreViewer::onScaleZUp), 1.01}, {stepSlot(&OgreViewer::onScaleZDown), 0.99}, Increment::Scale},
    {ScaleZDown, true, Test::NotNegative, Test::NotNegative, {stepSlot(&OgreViewer::onScaleZUp), 1.01}, {stepSlot(&OgreViewer::onScaleZDown), 0.99}, Increment::Scale},
    {ScaleSelection, true, Test::Positive, Test::Negative, {stepSlot(&OgreViewer::onScaleUp), 1.01}, {stepSlot(&OgreViewer::onScaleDown), 0.99}, Increment::Scale},
};

// Null means that the state has no row, which the caller must check. Otherwise the pointer refers
// to the static table and stays valid.
const HandleRow* rowOf(uint32_t state)
{
    for (const HandleRow& row : handleRows)
        if (row.state == state)
            return &row;
    return nullptr;
}

bool firstCallWanted(const HandleRow& row, int dx, int dy)
{
    // `named` is the component that the row's `first` test belongs to, and `other` the remaining
    // one, so one comparison serves both kinds of row.
    const int named = row.verticalFirst ? dy : dx, other = row.verticalFirst ? dx : dy;
    // For RotationX, dx = -5, dy = 3 tests -5 with `first`. A tie such as dx = 3, dy = -3 is not
    // strictly larger, so -3 is tested with `other`.
    return std::abs(named) > std::abs(other) ? passes(row.first, named) : passes(row.other, other);
}

}  // namespace

// The two move distances are ignored: the step comes from where the cursor's ray meets the bed
// plane, so perspective and zoom are accounted for.
void OgreViewer::onMouseMoveTranslate(QMouseEvent* event, int, int)
{
    if (selectedNode == nullptr || !translateDragOnSelection) {
        toCamera(this, event);
        return;
    }
    if (bed.floorPlane == nullptr)
        return;
    const QRect g = ogreWidget->geometry();
    // QRect::right() is left + width - 1, hence the + 1: a widget 800 pixels wide at left 0 has
    // right 799 and gives 800. The divisions below then yield the 0 to 1 viewport coordinates that
    // getCameraToViewportRay expects.
    const float width = float(g.right() - g.left() + 1), height = float(g.bottom() - g.top() + 1);
    const Ogre::Ray ray = cameraDialog->currentCamera->getCameraToViewportRay(
        float(qRound(event->localPos().x())) / width, float(qRound(event->localPos().y())) / height);
    // The pair holds whether the plane was hit and, if so, the distance along the ray, which
    // getPoint turns into a position.
    const std::pair<bool, Ogre::Real> hit = ray.intersects(*bed.floorPlane);
    if (!hit.first)
        return;  // the ray runs above the bed: the camera stays too
    const Ogre::Vector3 h = ray.getPoint(hit.second);
    const float m = float(presets.MouseTranslateIncrement);
    // The bed movement since the last event, scaled by the preset: from x = 10 to x = 14 with an
    // increment of 0.5 gives a step of 2. Zero in z keeps the height of the nodes.
    const Ogre::Vector3 step((h.x - dragStartPoint.x) * m, (h.y - dragStartPoint.y) * m, 0.0f);
    onPerformAbsTranslation(selectedNode, selectedNode->getPosition() + step, true, false, true);
    // Each node is moved from its own position by the same step, so the distances within the
    // selection are kept.
    for (Ogre::SceneNode* node : selectionList)
        onPerformAbsTranslation(node, node->getPosition() + step, true, false, true);
    // Moves the anchor to the current hit, so the next event measures only its own movement.
    // Without this the distance already covered would be added again on every event.
    dragStartPoint = Ogre::Vector3(h.x, h.y, selectedNode->getPosition().z);
    modified = true;
    updateAfterTranslation(true);
}

void OgreViewer::onMouseMoveRotate(QMouseEvent* event, int dx, int dy)
{
    // onPerformRotation reads this field: 4 means the parent's space, other values the node's own.
    // Setting it on each move lets a pressed or released modifier take effect with the next event.
    if (gizmo != nullptr)
        gizmo->rotationSpace = anyModifier(event) ? 4 : 0;
    placeGizmos(this);
    if (selectedNode == nullptr || !rotateHandlePicked || rotateHandleEntity == nullptr || rotationGizmo == nullptr) {
        toCamera(this, event);
        return;
    }
    const Ogre::Node::TransformSpace space = anyModifier(event) ? Ogre::Node::TS_PARENT : Ogre::Node::TS_LOCAL;
    const float k = float(presets.MouseRotateIncrement);
    Turn turn = nullptr;
    float degrees = 0.0f;
    // The picked ring selects both the axis and the mouse component: X and Z follow dx, Y follows
    // dy. With an increment of 1, a move of 20 pixels turns X or Y by 2 degrees but Z by 1. An
    // entity that is none of the rings leaves `turn` null and nothing rotates.
    if (rotateHandleEntity == rotationGizmo->rotateXEntity) {
        turn = &Ogre::Node::yaw;
        degrees = float(dx) * k * 0.1f;
    } else if (rotateHandleEntity == rotationGizmo->rotateYEntity) {
        turn = &Ogre::Node::pitch;
        degrees = float(dy) * k * 0.1f;
    } else if (rotateHandleEntity == rotationGizmo->rotateZEntity) {
        turn = &Ogre::Node::roll;
        degrees = float(dx) * k * 0.05f;
    }
    if (turn != nullptr) {
        const Ogre::Radian angle(degrees * Ogre::Math::fDeg2Rad);
        // Must be read before the turn below, as the undo command needs the orientation from both
        // sides of it.
        const Ogre::Quaternion before = selectedNode->getOrientation();
        // the gizmos turn with the first node only
        for (Ogre::SceneNode* node : {selectedNode, gizmo != nullptr ? gizmo->rotateNode : nullptr,
                                      rotationGizmo->gizmoNode})
            if (node != nullptr)
                (node->*turn)(angle, space);
        // QUndoStack::push runs the command's redo() at once, when the node already has its new
        // orientation.
        undoStack->push(new RotateCommand(this, selectedNode, before, selectedNode->getOrientation()));
        for (Ogre::SceneNode* node : selectionList) {
            // Each further node starts from its own orientation and so needs its own old value and
            // command.
            const Ogre::Quaternion old = node->getOrientation();
            (node->*turn)(angle, space);
            undoStack->push(new RotateCommand(this, node, old, node->getOrientation()));
        }
        // a command's first run gives the rings its node's orientation: they stay on the first
        if (gizmo != nullptr && gizmo->rotateNode != nullptr && !selectionList.empty())
            gizmo->rotateNode->setOrientation(selectedNode->getOrientation());
    }
    modified = true;
    updateAfterRotation();
}

void OgreViewer::onMouseMoveScale(QMouseEvent* event, int dx, int dy)
{
    placeGizmos(this);
    if (selectedNode == nullptr || !scaleHandlePicked || scaleHandleEntity == nullptr || scalingGizmo == nullptr) {
        toCamera(this, event);
        return;
    }
    // Only the direction of the move counts, not its length, and zero counts as positive. With an
    // increment of 1, dx = -7 gives a factor of 0.99 and dx = 0 gives 1.01; an increment of 2
    // widens these to 0.98 and 1.02.
    const double sx = dx < 0 ? -0.01 : 0.01, sy = dy < 0 ? -0.01 : 0.01;
    const double m = presets.MouseScaleIncrement;
    const float fx = float(1.0 + sx * m), fy = float(1.0 + sy * m);
    // One row for each handle. The Y handle follows the vertical move and the others the
    // horizontal one. The single-axis rows carry state 2, the row with three equal factors state
    // 0.
    struct {
        Ogre::Entity* handle;
        int uniformState;
        Ogre::Vector3 factors;
    } const handles[] = {
        {scalingGizmo->scaleXEntity, 2, {fx, 1.0f, 1.0f}},
        {scalingGizmo->scaleYEntity, 2, {1.0f, fy, 1.0f}},
        {scalingGizmo->scaleZEntity, 2, {1.0f, 1.0f, fx}},
        {scalingGizmo->scaleAllEntity, 0, {fx, fx, fx}},
    };
    for (const auto& h : handles) {
        if (h.handle == nullptr || h.handle != scaleHandleEntity)
            continue;
        // The state belonging to the handle is set before the factors are applied.
        onScaleUniformScale(h.uniformState);
        onScalePerformJob(h.factors, true, true);
        break;
    }
    modified = true;
    updateAfterScaling();
}

void OgreViewer::onMouseMoveGizmo(QMouseEvent* event, int dx, int dy)
{
    if (gizmo == nullptr)
        return;
    // Set before the slot is invoked, so that a rotation started by it already finds the space
    // chosen by the modifiers.
    gizmo->rotationSpace = anyModifier(event) ? 4 : 0;
    placeGizmos(this);
    if (gizmo->state == NoneSelection) {
        toCamera(this, event);
        return;
    }
    const HandleRow* row = rowOf(gizmo->state);
    if (row == nullptr)
        return;  // the planes move nothing
    // The slot receives the address of the preset itself, not a copy, so `presets` must outlive
    // the call.
    double* increment = row->increment == Increment::Rotate      ? &presets.GizmoRotateIncrement
                        : row->increment == Increment::Translate ? &presets.GizmoTranslateIncrement
                                                                 : &presets.GizmoScaleIncrement;
    // One call per event whatever the distance: dx = -3 and dx = -30 with dy = 0 take the same
    // single step.
    const StepCall& call = firstCallWanted(*row, dx, dy) ? row->whenPassed : row->otherwise;
    std::invoke(call.slot, this, call.value, increment);
}
