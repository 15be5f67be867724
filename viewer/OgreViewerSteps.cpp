// The step buttons and keys of the transform views and the gizmos, and their typed values.
#include "viewer/OgreViewer.h"

#include <functional>
#include <algorithm>
#include <cmath>
#include <set>

#include <Ogre.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QTreeWidget>
#include <QUndoStack>

#include "geometry/MeshModel.h"
#include "ui_combinedTRS.h"
#include "ui_rotateDialog.h"
#include "ui_scaleDialog.h"
#include "ui_translateDialog.h"
#include "ui_viewerMainWindow.h"
#include "viewer/tools/ViewerCommands.h"
#include "viewer/QOgreWidget.h"
#include "viewer/TreeItemKind.h"

namespace {

// Climbs the parent links to the root of the item's branch. An item without a parent is returned
// as it is, so a top-level group is its own top; `item` must not be null, because its parent is
// read at once.
QTreeWidgetItem* topLevelOf(QTreeWidgetItem* item)
{
    while (item->parent() != nullptr)
        item = item->parent();
    return item;
}

// Every selected top-level group once, and every selected instance that is in no group;
// members of groups move only with their selected group. Nothing the operations do changes
// the selection, so the selected items are fetched once.
template <class GroupOp, class MeshOp>
void walkSelection(OgreViewer* viewer, const GroupOp& onGroup, const MeshOp& onMesh)
{
    // Holds the groups already handed to `onGroup`; `insert` reports false for one that is already
    // in it, so a group cannot be moved or scaled twice in one step.
    std::set<QTreeWidgetItem*> handled;
    for (QTreeWidgetItem* item : viewer->ui->treeWidget->selectedItems()) {
        // The kind of the top item decides who moves an instance. With a group and one of its
        // members both selected, the group passes the test below and the member is skipped;
        // without that skip the member would get the step twice.
        QTreeWidgetItem* top = topLevelOf(item);
        if (item->type() == TreeItemGroup) {
            // A group nested in another group has a different top item, so it fails this test and
            // is not handled on its own, even if it is the only thing selected.
            if (top == item && handled.insert(item).second)
                onGroup(item);
        } else if (item->type() == TreeItemMeshInstance && top->type() != TreeItemGroup) {
            onMesh(item);
        }
    }
}

// The base step times the presets field. A base of 10 with a preset of 0.5 gives 5; a null pointer
// means the caller has already worked out the whole step, which then passes through unchanged.
double stepOf(double increment, const double* presetsInc)
{
    return presetsInc != nullptr ? increment * *presetsInc : increment;
}

// The node of an instance item, or null (an item missing from the map yields null).
Ogre::SceneNode* nodeOfItem(OgreViewer* viewer, QTreeWidgetItem* item)
{
    Ogre::ManualObject* object = viewer->treeItemObjects[item];
    // A manual object that is not attached to a node has no parent node, so null comes back for it
    // too. Callers must test the result.
    return object != nullptr ? object->getParentSceneNode() : nullptr;
}

// An item with no node is passed over silently, so one such instance does not stop a step that
// covers many others.
void translateItem(OgreViewer* viewer, QTreeWidgetItem* item, const Ogre::Vector3& v)
{
    if (Ogre::SceneNode* node = nodeOfItem(viewer, item))
        viewer->onPerformTranslation(node, v, true, true);
}

// Every instance at or below `item`, the item first, then its children in order.
void translateTree(OgreViewer* viewer, QTreeWidgetItem* item, const Ogre::Vector3& v)
{
    if (item == nullptr)
        return;
    // The type test comes before the recursion, not instead of it: group items only pass the call
    // down, and nested groups are reached through their parents.
    if (item->type() == TreeItemMeshInstance)
        translateItem(viewer, item, v);
    for (int i = 0; i < item->childCount(); ++i)
        translateTree(viewer, item->child(i), v);
}

// Turns the instance about one of its axes (0 X: pitch, 1 Y: yaw, 2 Z: roll).
void rotateItem(OgreViewer* viewer, QTreeWidgetItem* item, int axis, double degrees)
{
    // The node is looked up once and tested before the angle is built, since the rotation call
    // below takes the node itself and not the tree item.
    Ogre::SceneNode* node = nodeOfItem(viewer, item);
    if (node == nullptr)
        return;
    Ogre::Degree angle{float(degrees)};
    // Just one of the three pointers is set, so the call is told about one axis and the other two
    // stay null, which is different from passing an angle of 0. `angle` is a local variable, so
    // the pointer is good only until this function returns.
    viewer->onPerformRotation(node, axis == 0 ? &angle : nullptr, axis == 1 ? &angle : nullptr,
                              axis == 2 ? &angle : nullptr, true, true);
}

// Each instance below the item gets its own call with the same angle, and no common pivot is
// passed along. It walks the tree in the same order as translateTree, and a null item ends it at
// once.
void rotateTree(OgreViewer* viewer, QTreeWidgetItem* item, int axis, double degrees)
{
    if (item == nullptr)
        return;
    if (item->type() == TreeItemMeshInstance)
        rotateItem(viewer, item, axis, degrees);
    for (int i = 0; i < item->childCount(); ++i)
        rotateTree(viewer, item->child(i), axis, degrees);
}

// A vector with one component set, converted from millimetres to scene units. With a sceneScale of
// 0.5, axis 2 and 10 mm give (0, 0, 5). The product is formed in double and narrowed to float
// last; `axis` must be 0, 1 or 2.
Ogre::Vector3 along(int axis, double millimetres, double sceneScale)
{
    Ogre::Vector3 v = Ogre::Vector3::ZERO;
    v[size_t(axis)] = float(millimetres * sceneScale);
    return v;
}

// A scale step's factor: up steps grow and down steps shrink whatever the presets field, so
// a field below 1 cannot turn a step around.
double scaleFactor(double increment, const double* presetsInc, bool up)
{
    // Up multiplies by the preset and down divides by it, so a larger preset makes both steps
    // stronger. With a preset of 2, up from 1.1 gives 2.2 and down from 0.9 gives 0.45.
    const double f = up ? stepOf(increment, presetsInc)
                        : (presetsInc != nullptr ? increment / *presetsInc : increment);
    // Written as a negated comparison so that NaN is caught as well. A preset of 0 gives 0 on the
    // way up and infinity on the way down; both end here as 1, a step that changes nothing.
    if (!(f > 0.0) || !std::isfinite(f))
        return 1.0;
    // Picks the factor or its inverse, whichever lies on the right side of 1. With a preset of
    // 0.5, up gives 0.55 and becomes about 1.82, while down gives 1.8 and becomes about 0.56.
    return up ? std::max(f, 1.0 / f) : std::min(f, 1.0 / f);
}

}  // namespace

// --- translation steps ---------------------------------------------------------------------

#define TRANSLATE_STEP(Name, axis, sign)                                                              \
    void OgreViewer::Name() { Name(10.0, &presets.TranslateIncrement); }                            \
    void OgreViewer::Name(double increment, double* presetsInc)                                     \
    {                                                                                                \
        const double step = stepOf(increment, presetsInc);                                          \
        walkSelection(                                                                               \
            this, [&](QTreeWidgetItem* group) { Name##Group(group, step); },                       \
            [&](QTreeWidgetItem* mesh) { Name##Mesh(mesh, step); });                               \
    }                                                                                                \
    void OgreViewer::Name##Group(QTreeWidgetItem* mesh, double increment)                            \
    {                                                                                                \
        translateTree(this, mesh, along(axis, (sign) * increment, sceneScale));                     \
    }                                                                                                \
    void OgreViewer::Name##Mesh(QTreeWidgetItem* mesh, double increment)                             \
    {                                                                                                \
        translateItem(this, mesh, along(axis, (sign) * increment, sceneScale));                     \
    }

// Each line defines four methods: the button slot with base step 10, the step with an explicit
// increment, and its Group and Mesh workers. The sign is applied in the workers, so callers pass a
// positive increment for down as well: onXDownTranslate with a preset of 0.5 computes 5 and moves
// by -5 mm. The rotation steps differ here, as there the caller brings the sign.
TRANSLATE_STEP(onXUpTranslate, 0, 1)
TRANSLATE_STEP(onXDownTranslate, 0, -1)
TRANSLATE_STEP(onYUpTranslate, 1, 1)
TRANSLATE_STEP(onYDownTranslate, 1, -1)
TRANSLATE_STEP(onZUpTranslate, 2, 1)
TRANSLATE_STEP(onZDownTranslate, 2, -1)
#undef TRANSLATE_STEP

// --- rotation steps: down is up with the caller's sign ----------------------------------------

#define ROTATE_STEP(Up, Down, axis)                                                                   \
    void OgreViewer::Up() { Up(10.0, &presets.RotateIncrement); }                                   \
    void OgreViewer::Down() { Up(-10.0, &presets.RotateIncrement); }                                \
    void OgreViewer::Up(double increment, double* presetsInc)                                       \
    {                                                                                                \
        const double step = stepOf(increment, presetsInc);                                          \
        walkSelection(                                                                               \
            this, [&](QTreeWidgetItem* group) { Up##Group(group, step); },                         \
            [&](QTreeWidgetItem* mesh) { Up##Mesh(mesh, step); });                                 \
    }                                                                                                \
    void OgreViewer::Down(double increment, double* presetsInc) { Up(increment, presetsInc); }      \
    void OgreViewer::Up##Group(QTreeWidgetItem* mesh, double increment) { rotateTree(this, mesh, axis, increment); } \
    void OgreViewer::Down##Group(QTreeWidgetItem* mesh, double increment) { Up##Group(mesh, increment); } \
    void OgreViewer::Up##Mesh(QTreeWidgetItem* mesh, double increment) { rotateItem(this, mesh, axis, increment); } \
    void OgreViewer::Down##Mesh(QTreeWidgetItem* mesh, double increment) { Up##Mesh(mesh, increment); }

ROTATE_STEP(onXUpRotate, onXDownRotate, 0)
ROTATE_STEP(onYUpRotate, onYDownRotate, 1)
ROTATE_STEP(onZUpRotate, onZDownRotate, 2)
#undef ROTATE_STEP

// --- scale steps -----------------------------------------------------------------------------

void OgreViewer::onScaleUp() { onScaleUp(1.1, &presets.ScaleIncrement); }
// Up and down start from 1.1 and 0.9, which are not inverses of each other. With a preset of 1,
// one step up followed by one step down leaves 0.99 of the size, not the size that was there
// before.
void OgreViewer::onScaleDown() { onScaleDown(0.9, &presets.ScaleIncrement); }

namespace {
// Shared end of the two uniform steps; `f` is expected to come from scaleFactor, so it is finite
// and above 0. The one-argument Vector3 puts the same factor on all three axes.
void uniformScaleStep(OgreViewer* viewer, double f)
{
    // selectedNode serves only as the test that something is selected. The job itself walks the
    // tree selection, so every selected group and ungrouped instance is scaled, not just this
    // node.
    if (viewer->selectedNode != nullptr)
        viewer->onScalePerformJob(Ogre::Vector3(float(f)), true, true);
    viewer->modified = true;
    viewer->updateAfterScaling();
    viewer->ogreWidget->requestRender();
}

void axisScaleStep(OgreViewer* viewer, int axis, double f)
{
    if (viewer->selectedNode != nullptr) {
        // Starting from (1, 1, 1) leaves the other two axes as they are, because the factors
        // multiply. A step of 1.1 on axis 1 gives (1, 1.1, 1).
        Ogre::Vector3 v = Ogre::Vector3::UNIT_SCALE;
        v[size_t(axis)] = float(f);
        viewer->onScalePerformJob(v, true, true);
    }
    viewer->modified = true;
    viewer->ogreWidget->requestRender();
    // A step on one axis makes sense only with separate factors, so the views are switched to
    // per-axis scaling; 2 is the checked state of the check box. The switch also refreshes the
    // scale tab, and updateAfterScaling runs after it so that it sees the new state.
    viewer->onScaleUniformScale(2);
    viewer->updateAfterScaling();
}
}  // namespace

void OgreViewer::onScaleUp(double increment, double* presetsInc)
{
    uniformScaleStep(this, scaleFactor(increment, presetsInc, true));
}

void OgreViewer::onScaleDown(double increment, double* presetsInc)
{
    uniformScaleStep(this, scaleFactor(increment, presetsInc, false));
}

// The no-argument slots serve the buttons and take the presets field; the overloads with an
// increment serve callers that bring their own step. Both end in axisScaleStep with a factor that
// scaleFactor has already brought to the right side of 1.
#define AXIS_SCALE_STEP(Up, Down, axis)                                                               \
    void OgreViewer::Up() { Up(1.1, &presets.ScaleIncrement); }                                     \
    void OgreViewer::Down() { Down(0.9, &presets.ScaleIncrement); }                                 \
    void OgreViewer::Up(double increment, double* presetsInc)                                       \
    {                                                                                                \
        axisScaleStep(this, axis, scaleFactor(increment, presetsInc, true));                        \
    }                                                                                                \
    void OgreViewer::Down(double increment, double* presetsInc)                                     \
    {                                                                                                \
        axisScaleStep(this, axis, scaleFactor(increment, presetsInc, false));                       \
    }

AXIS_SCALE_STEP(onScaleXUp, onScaleXDown, 0)
AXIS_SCALE_STEP(onScaleYUp, onScaleYDown, 1)
AXIS_SCALE_STEP(onScaleZUp, onScaleZDown, 2)
#undef AXIS_SCALE_STEP

void OgreViewer::onScalePerformJob(Ogre::Vector3 scaleVec, bool updateSupports, bool performUndo)
{
    // a factor that is not a finite number above 0 would collapse or poison the node
    for (size_t a = 0; a < 3; ++a)
        if (!(scaleVec[a] > 0.0f) || !std::isfinite(scaleVec[a]))
            scaleVec[a] = 1.0f;
    // The vector was cleaned above, before any item is touched, so every group and instance gets
    // the same factors. A vector of (2, 0, NaN) reaches them as (2, 1, 1).
    walkSelection(
        this, [&](QTreeWidgetItem* group) { onScalePerformJob_GROUP(scaleVec, updateSupports, group, performUndo); },
        [&](QTreeWidgetItem* mesh) { onScalePerformJob_MESH(scaleVec, updateSupports, mesh, performUndo); });
    // Runs once after the whole selection has been scaled, not once per item.
    onScaleTab();
}

// --- typed values ----------------------------------------------------------------------------

namespace {

// A typed number; text that is not a finite number counts as 0.
double typedValue(const QLineEdit* field)
{
    const double v = field->text().toDouble();
    return std::isfinite(v) ? v : 0.0;
}

// A scale factor the scene can take: finite and not 0.
bool usableFactor(double f) { return std::isfinite(f) && f * 100000.0 != 0.0; }

// Shows a modal box and returns after the user closes it. It changes nothing in the scene; the
// callers return false or stop after it, so a refused entry leaves the scale as it was.
void refuseScale(OgreViewer* viewer, bool perAxis)
{
    QMessageBox::critical(viewer, OgreViewer::tr("Scale"),
                          perAxis ? OgreViewer::tr("Scale cannot be 0 for at least a dimension")
                                  : OgreViewer::tr("Scale cannot be 0"),
                          QMessageBox::Ok);
}

// The single selected top-level group or ungrouped instance, as GETSINGLESELECTED gives
// them; false when the selection holds none, both, or two of a kind.
bool singleSelection(OgreViewer* viewer, QTreeWidgetItem*& group, QTreeWidgetItem*& mesh)
{
    // The callers declare both pointers without a value, so they are cleared before the lookup.
    // Otherwise a lookup that finds nothing could leave them comparing garbage against null.
    group = mesh = nullptr;
    return viewer->GETSINGLESELECTED(group, mesh);
}

// Gathers the nodes first so that callers can loop over them while changing the scene. Objects
// that are null or not attached to a node are dropped, so no entry in the result is null; the
// result may be empty.
std::vector<Ogre::SceneNode*> groupNodes(OgreViewer* viewer, QTreeWidgetItem* group)
{
    std::vector<Ogre::ManualObject*> objects;
    viewer->GETMESHINSTANCES(group, objects);
    std::vector<Ogre::SceneNode*> nodes;
    for (Ogre::ManualObject* object : objects)
        if (object != nullptr && object->getParentSceneNode() != nullptr)
            nodes.push_back(object->getParentSceneNode());
    return nodes;
}

void applyPosition(OgreViewer* viewer, QLineEdit* edit, int axis)
{
    QTreeWidgetItem *group, *mesh;
    // The second test insists on exactly one of the two: both null and both set are refused alike.
    if (!singleSelection(viewer, group, mesh) || (group != nullptr) == (mesh != nullptr))
        return;
    // An ungrouped instance and a group take different setters: the group setter also needs the
    // group item, in order to find its members.
    if (mesh != nullptr) {
        if (axis == 0)
            viewer->setPositionXFromEdit(edit);
        else if (axis == 1)
            viewer->setPositionYFromEdit(edit);
        else
            viewer->setPositionZFromEdit(edit);
        return;
    }
    if (axis == 0)
        viewer->setGroupPositionXFromEdit(edit, group);
    else if (axis == 1)
        viewer->setGroupPositionYFromEdit(edit, group);
    else
        viewer->setGroupPositionZFromEdit(edit, group);
}

// Treats the typed number as the new place of selectedNode on one axis and moves the whole group
// by the difference, so the members keep their distances. With the selected node at 20 and a
// target of 50, each member moves by 30.
void setGroupPosition(OgreViewer* viewer, QLineEdit* edit, QTreeWidgetItem* group, int axis)
{
    if (viewer->selectedNode == nullptr)
        return;
    const float target = float(typedValue(edit) * viewer->sceneScale);
    Ogre::Vector3 delta = Ogre::Vector3::ZERO;
    // Worked out once before the loop. selectedNode is usually among the members, and reading its
    // position again after it had moved would give the later members another distance.
    delta[size_t(axis)] = target - viewer->selectedNode->getPosition()[size_t(axis)];
    for (Ogre::SceneNode* node : groupNodes(viewer, group))
        viewer->onPerformTranslation(node, delta, true, true);
}

// The unscaled extents of the first manual object's mesh (micrometres); false without one.
bool meshExtents(OgreViewer* viewer, Ogre::SceneNode* node, float extents[3])
{
    // The assignment inside the condition leaves `object` at the first manual object, or at null
    // when there is none, so the search below may be made with null.
    Ogre::ManualObject* object = nullptr;
    for (Ogre::MovableObject* attached : node->getAttachedObjects())
        if ((object = dynamic_cast<Ogre::ManualObject*>(attached)) != nullptr)
            break;
    const ProjectMeshEntry* entry = viewer->meshList.findEntryByNode(object);
    if (entry == nullptr || entry->mesh == nullptr)
        return false;
    // These extents come from the mesh data and leave the node's scale out. That is why
    // scaleForSize can divide a typed size by them and get a full factor, not a correction to the
    // present one.
    const BoundingBox& b = entry->mesh->box;
    extents[0] = float(b.xMax - b.xMin);
    extents[1] = float(b.yMax - b.yMin);
    extents[2] = float(b.zMax - b.zMin);
    return true;
}

// The scale that gives the node's mesh the typed size; an axis of no extent keeps its
// factor. False (after the "Scale" box) when a factor would be 0 or not finite.
bool scaleForSize(OgreViewer* viewer, Ogre::SceneNode* node, QCheckBox* nonUniform, QLineEdit* fields[3],
                  const bool changed[3], Ogre::Vector3& scale)
{
    // Starts from the present scale, so that an axis that is skipped below keeps its factor.
    scale = node->getScale();
    float extents[3];
    if (!meshExtents(viewer, node, extents))
        return false;
    const bool perAxis = nonUniform->isChecked();
    for (int a = 0; a < 3; ++a) {
        // In uniform mode only the field that was edited counts, and its factor goes to all three
        // axes. In per-axis mode all three fields are read, whichever was edited.
        if (!perAxis && !changed[a])
            continue;
        if (extents[a] == 0.0f) {  // flat along this axis: no size to reach
            if (!perAxis)
                return true;
            continue;
        }
        // Typed size over unscaled size, both in the mesh's unit. With a unitFactor of 1000, a
        // typed 50 on an extent of 25000 gives 2. Text that is not a number reads as 0 and is
        // refused by the next test.
        const double f = fields[a]->text().toDouble() * viewer->unitFactor / extents[a];
        if (!usableFactor(f)) {
            refuseScale(viewer, perAxis);
            return false;
        }
        if (!perAxis) {
            // The first changed axis settles the uniform factor, so the loop ends here; the
            // callers in this file mark one axis as changed at a time.
            scale = Ogre::Vector3(float(f));
            return true;
        }
        scale[size_t(a)] = float(f);
    }
    return true;
}

}  // namespace

// Reads degrees and brings the angle into the range from -pi to pi. For 270 degrees, fmod leaves
// 4.71, which is above pi, so a full turn is taken off and -1.57 (-90 degrees) results. fmod keeps
// the sign of its input, so each branch needs a correction in one direction only.
float OgreViewer::typedRadians(const QLineEdit* field)
{
    float a = float(typedValue(field)) * Ogre::Math::fDeg2Rad;
    if (a < -Ogre::Math::PI) {
        a = std::fmod(a, Ogre::Math::TWO_PI);
        if (a < -Ogre::Math::PI)
            a += Ogre::Math::TWO_PI;
    } else if (a > Ogre::Math::PI) {
        a = std::fmod(a, Ogre::Math::TWO_PI);
        if (a > Ogre::Math::PI)
            a -= Ogre::Math::TWO_PI;
    }
    return a;
}

// The three axis entries differ only in the axis number. Each decides from the selection whether
// an instance or a group is moved.
void OgreViewer::applyPositionXFromEdit(QLineEdit* edit) { applyPosition(this, edit, 0); }
void OgreViewer::applyPositionYFromEdit(QLineEdit* edit) { applyPosition(this, edit, 1); }
void OgreViewer::applyPositionZFromEdit(QLineEdit* edit) { applyPosition(this, edit, 2); }
void OgreViewer::setGroupPositionXFromEdit(QLineEdit* edit, QTreeWidgetItem* group) { setGroupPosition(this, edit, group, 0); }
void OgreViewer::setGroupPositionYFromEdit(QLineEdit* edit, QTreeWidgetItem* group) { setGroupPosition(this, edit, group, 1); }
void OgreViewer::setGroupPositionZFromEdit(QLineEdit* edit, QTreeWidgetItem* group) { setGroupPosition(this, edit, group, 2); }

// One slot per field and view: the single dialog, the combined dialog and the dock each have their
// own edits. A slot must read the edit of the view it is wired to, since the other views may hold
// older text.
void OgreViewer::onXLineEditTranslate() { applyPositionXFromEdit(translateForm->lineEditX); }
void OgreViewer::onYLineEditTranslate() { applyPositionYFromEdit(translateForm->lineEditY); }
void OgreViewer::onZLineEditTranslate() { applyPositionZFromEdit(translateForm->lineEditZ); }
void OgreViewer::onXLineEditTranslateTRS() { applyPositionXFromEdit(trsForm->lineEditXT); }
void OgreViewer::onYLineEditTranslateTRS() { applyPositionYFromEdit(trsForm->lineEditYT); }
void OgreViewer::onZLineEditTranslateTRS() { applyPositionZFromEdit(trsForm->lineEditZT); }
void OgreViewer::onXLineEditTranslateDock() { applyPositionXFromEdit(ui->lineEditXT); }
void OgreViewer::onYLineEditTranslateDock() { applyPositionYFromEdit(ui->lineEditYT); }
void OgreViewer::onZLineEditTranslateDock() { applyPositionZFromEdit(ui->lineEditZT); }

void OgreViewer::applyRotationFromEdits(QLineEdit* x, QLineEdit* y, QLineEdit* z, bool performUndoStack)
{
    QTreeWidgetItem *group, *mesh;
    if (!singleSelection(this, group, mesh))
        return;
    // The instance path takes no item and works on selectedNode, while the group path needs the
    // group item to find its members.
    if (mesh != nullptr && group == nullptr)
        onLineEditRotateMesh(x, y, z, performUndoStack);
    else if (group != nullptr && mesh == nullptr)
        applyRotationToGroup(x, y, z, group, performUndoStack);
    modified = true;
    ogreWidget->requestRender();
}

void OgreViewer::applyRotationToGroup(QLineEdit* x, QLineEdit* y, QLineEdit* z, QTreeWidgetItem* group,
                                      bool performUndoStack)
{
    if (selectedNode == nullptr)
        return;
    const float yaw = typedRadians(y), pitch = typedRadians(x), roll = typedRadians(z);
    // The order yaw, pitch, roll must match onLineEditRotateMesh and the angles that writeRotation
    // shows. If one of the three changed alone, pressing Set on untouched fields would turn the
    // model.
    const Ogre::Quaternion q = Ogre::Quaternion(Ogre::Radian(yaw), Ogre::Vector3::UNIT_Y) *
                               Ogre::Quaternion(Ogre::Radian(pitch), Ogre::Vector3::UNIT_X) *
                               Ogre::Quaternion(Ogre::Radian(roll), Ogre::Vector3::UNIT_Z);
    // the turn that brings the selected node to q, given to every member from the left
    const Ogre::Quaternion r = q * selectedNode->getOrientation().Inverse();
    for (Ogre::SceneNode* node : groupNodes(this, group)) {
        // The selected node gets `q` itself, so it matches the typed angles without the rounding
        // of a product. Normalising keeps small errors from building up over repeated turns.
        Ogre::Quaternion n = node == selectedNode ? q : r * node->getOrientation();
        n.normalise();
        // The command is pushed before setOrientation, since it records the node's present
        // orientation as the old one. Each member gets its own command, and the undo stack takes
        // ownership of it.
        if (performUndoStack)
            undoStack->push(new RotateCommand(this, node, node->getOrientation(), n));
        node->setOrientation(n);
    }
}

// The three Set slots differ only in the fields they read. updateAfterRotation also runs when the
// selection was refused and nothing was turned.
void OgreViewer::onLineEditRotate()
{
    applyRotationFromEdits(rotateForm->lineEditX, rotateForm->lineEditY, rotateForm->lineEditZ, true);
    updateAfterRotation();
}

void OgreViewer::onLineEditRotateTRS()
{
    applyRotationFromEdits(trsForm->lineEditXR, trsForm->lineEditYR, trsForm->lineEditZR, true);
    updateAfterRotation();
}

void OgreViewer::onLineEditRotateDock()
{
    applyRotationFromEdits(ui->lineEditXR, ui->lineEditYR, ui->lineEditZR, true);
    updateAfterRotation();
}

// Turns the text fields into absolute factors and writes `factors` only on success. Here 0,
// unreadable text and infinity are refused with a message, while a negative number passes. In
// per-axis mode one bad field refuses all three.
bool OgreViewer::typedScaleFactors(QCheckBox* nonUniform, QLineEdit* scale, QLineEdit* x, QLineEdit* y, QLineEdit* z,
                                   Ogre::Vector3& factors)
{
    if (nonUniform->isChecked()) {
        const double v[3] = {x->text().toDouble(), y->text().toDouble(), z->text().toDouble()};
        if (!usableFactor(v[0]) || !usableFactor(v[1]) || !usableFactor(v[2])) {
            refuseScale(this, true);
            return false;
        }
        factors = Ogre::Vector3(float(v[0]), float(v[1]), float(v[2]));
    } else {
        const double f = scale->text().toDouble();
        if (!usableFactor(f)) {
            refuseScale(this, false);
            return false;
        }
        factors = Ogre::Vector3(float(f));
    }
    return true;
}

void OgreViewer::applyScaleFactorsToMesh(QCheckBox* nonUniform, QLineEdit* scale, QLineEdit* x, QLineEdit* y,
                                         QLineEdit* z, QTreeWidgetItem* item)
{
    Ogre::SceneNode* node = nodeOfItem(this, item);
    Ogre::Vector3 factors;
    // The node is tested first, so an instance without one does not bring up a message about its
    // typed factors.
    if (node == nullptr || !typedScaleFactors(nonUniform, scale, x, y, z, factors))
        return;
    onSetScalePerformJob(node, factors, false, true);
    onScaleTab();
}

void OgreViewer::applyScaleFactorsToGroup(QCheckBox* nonUniform, QLineEdit* scale, QLineEdit* x, QLineEdit* y,
                                          QLineEdit* z, QTreeWidgetItem* group)
{
    Ogre::Vector3 factors;
    if (!typedScaleFactors(nonUniform, scale, x, y, z, factors))
        return;  // checked before any member changes
    // Each member is set to the same factors, not multiplied by them: members at 1 and 3 both end
    // at 2 when 2 is typed.
    for (Ogre::SceneNode* node : groupNodes(this, group))
        onSetScalePerformJob(node, factors, true, true);
    onScaleTab();
}

void OgreViewer::applyScaleFactorsFromEdits(QCheckBox* nonUniform, QLineEdit* scale, QLineEdit* x, QLineEdit* y,
                                            QLineEdit* z)
{
    QTreeWidgetItem *group, *mesh;
    if (!singleSelection(this, group, mesh))
        return;
    if (mesh != nullptr && group == nullptr)
        applyScaleFactorsToMesh(nonUniform, scale, x, y, z, mesh);
    else if (group != nullptr && mesh == nullptr)
        applyScaleFactorsToGroup(nonUniform, scale, x, y, z, group);
    // Reached whenever the selection was a single one, including when the typed factors were
    // refused.
    modified = true;
    ogreWidget->requestRender();
}

void OgreViewer::applyObjectSizeToMesh(QTreeWidgetItem* item, QCheckBox* nonUniform, QLineEdit* width,
                                       QLineEdit* length, QLineEdit* height, bool widthChanged, bool lengthChanged,
                                       bool heightChanged)
{
    Ogre::SceneNode* node = nodeOfItem(this, item);
    if (node == nullptr)
        return;
    QLineEdit* fields[3] = {width, length, height};
    const bool changed[3] = {widthChanged, lengthChanged, heightChanged};
    Ogre::Vector3 scale;
    if (scaleForSize(this, node, nonUniform, fields, changed, scale))
        onSetScalePerformJob(node, scale, false, true);
}

// The factors come from selectedNode's mesh alone and are then set on every member. If that mesh
// is 20 mm wide and 40 is typed in uniform mode, the factor is 2, and a member with a 10 mm mesh
// becomes 20 mm wide, not 40.
void OgreViewer::applyObjectSizeToGroup(QTreeWidgetItem* group, QCheckBox* nonUniform, QLineEdit* width,
                                        QLineEdit* length, QLineEdit* height, bool widthChanged, bool lengthChanged,
                                        bool heightChanged)
{
    if (selectedNode == nullptr)
        return;
    QLineEdit* fields[3] = {width, length, height};
    const bool changed[3] = {widthChanged, lengthChanged, heightChanged};
    Ogre::Vector3 scale;
    if (!scaleForSize(this, selectedNode, nonUniform, fields, changed, scale))
        return;
    for (Ogre::SceneNode* node : groupNodes(this, group))
        onSetScalePerformJob(node, scale, true, true);
}

// The three flags say which field was edited; they matter only in uniform mode, where that one
// field decides the common factor.
void OgreViewer::applyObjectSizeFromEdits(QCheckBox* nonUniform, QLineEdit* width, QLineEdit* length,
                                          QLineEdit* height, bool widthChanged, bool lengthChanged,
                                          bool heightChanged)
{
    QTreeWidgetItem *group, *mesh;
    if (!singleSelection(this, group, mesh))
        return;
    if (mesh != nullptr && group == nullptr)
        applyObjectSizeToMesh(mesh, nonUniform, width, length, height, widthChanged, lengthChanged, heightChanged);
    else if (group != nullptr && mesh == nullptr)
        applyObjectSizeToGroup(group, nonUniform, width, length, height, widthChanged, lengthChanged,
                               heightChanged);
}

// Defines the four scale slots of one view. `Suffix` is pasted onto the slot names and may be
// empty, which gives the plain names of the single dialog. sizeTyped is expanded where
// SCALE_FIELDS is used, so it may be defined further down, as long as that is above the uses.
#define SCALE_FIELDS(Suffix, form)                                                                    \
    void OgreViewer::onScaleXYZLineEdit##Suffix()                                                     \
    {                                                                                                 \
        applyScaleFactorsFromEdits(form->checkBoxNonUniform, form->lineEditScale, form->lineEditScaleX, \
                                   form->lineEditScaleY, form->lineEditScaleZ);                       \
        updateAfterScaling();                                                                         \
        ogreWidget->requestRender();                                                                  \
    }                                                                                                 \
    void OgreViewer::onScaleObjectWidthLineEdit##Suffix() { sizeTyped(form, true, false, false); }    \
    void OgreViewer::onScaleObjectLengthLineEdit##Suffix() { sizeTyped(form, false, true, false); }   \
    void OgreViewer::onScaleObjectHeightLineEdit##Suffix() { sizeTyped(form, false, false, true); }

namespace {
// A template because the three forms are unrelated types that merely share their member names. A
// form used here must have checkBoxNonUniform and the width, length and height edits.
template <class Form>
void typedSize(OgreViewer* viewer, Form* form, bool w, bool l, bool h)
{
    viewer->applyObjectSizeFromEdits(form->checkBoxNonUniform, form->lineEditWidth, form->lineEditLength,
                                     form->lineEditHeight, w, l, h);
    viewer->updateAfterScaling();
    viewer->ogreWidget->requestRender();
}
}  // namespace
#define sizeTyped(form, w, l, h) typedSize(this, form, w, l, h)

SCALE_FIELDS(, scaleForm)
SCALE_FIELDS(TRS, trsForm)
SCALE_FIELDS(Dock, ui)
#undef sizeTyped
#undef SCALE_FIELDS

// --- Fit to Bed ------------------------------------------------------------------------------

void OgreViewer::onScaleFitToBed()
{
    if (selectedNode == nullptr)
        return;
    QLineEdit* fields[3] = {ui->lineEditWidth, ui->lineEditLength, ui->lineEditHeight};
    void (OgreViewer::*sizeSlots[3])() = {&OgreViewer::onScaleObjectWidthLineEditDock,
                                      &OgreViewer::onScaleObjectLengthLineEditDock,
                                      &OgreViewer::onScaleObjectHeightLineEditDock};
    // Both passes index these three arrays together, so width, length and height must stand in the
    // same order in each.
    const double bedSize[3] = {bed.volumeX, bed.volumeY, bed.volumeZ};
    // First pass: each axis is set to the bed's size through the dock's own slot, as if typed. In
    // per-axis mode that stretches the model to the bed on each axis; in uniform mode every slot
    // replaces the factor of the one before, so the height decides.
    for (int a = 0; a < 3; ++a) {
        fields[a]->setText(QString::number(bedSize[a], 'g', 6));
        std::invoke(sizeSlots[a], this);
    }
    // Second pass, for uniform mode: a 10 mm cube on a bed of 200 x 100 x 300 leaves the first
    // pass at 300 on each side. Width brings it down to 200 and length to 100, and height then
    // fits. It reads the fields back, so it relies on each slot having refreshed them.
    for (int a = 0; a < 3; ++a) {
        if (fields[a]->text().toDouble() > bedSize[a]) {
            fields[a]->setText(QString::number(bedSize[a], 'g', 6));
            std::invoke(sizeSlots[a], this);
        }
    }
    // Comes after the last resize, because every change of scale can move the model's lowest
    // point.
    onZZeroAlign(false);
    modified = true;
}
