// The step buttons and keys of the transform views and the gizmos, and their typed values.
#include "viewer/OgreViewer.h"

#include <algorithm>
#include <cmath>
#include <set>

#include <Ogre.h>

#include <QTreeWidget>

#include "ui_viewerMainWindow.h"
#include "viewer/QOgreWidget.h"
#include "viewer/TreeItemKind.h"

namespace {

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
    std::set<QTreeWidgetItem*> handled;
    for (QTreeWidgetItem* item : viewer->ui->treeWidget->selectedItems()) {
        QTreeWidgetItem* top = topLevelOf(item);
        if (item->type() == TreeItemGroup) {
            if (top == item && handled.insert(item).second)
                onGroup(item);
        } else if (item->type() == TreeItemMeshInstance && top->type() != TreeItemGroup) {
            onMesh(item);
        }
    }
}

double stepOf(double increment, const double* presetsInc)
{
    return presetsInc != nullptr ? increment * *presetsInc : increment;
}

// The node of an instance item, or null (an item missing from the map yields null).
Ogre::SceneNode* nodeOfItem(OgreViewer* viewer, QTreeWidgetItem* item)
{
    Ogre::ManualObject* object = viewer->treeItemObjects[item];
    return object != nullptr ? object->getParentSceneNode() : nullptr;
}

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
    if (item->type() == TreeItemMeshInstance)
        translateItem(viewer, item, v);
    for (int i = 0; i < item->childCount(); ++i)
        translateTree(viewer, item->child(i), v);
}

// Turns the instance about one of its axes (0 X: pitch, 1 Y: yaw, 2 Z: roll).
void rotateItem(OgreViewer* viewer, QTreeWidgetItem* item, int axis, double degrees)
{
    Ogre::SceneNode* node = nodeOfItem(viewer, item);
    if (node == nullptr)
        return;
    Ogre::Degree angle{float(degrees)};
    viewer->onPerformRotation(node, axis == 0 ? &angle : nullptr, axis == 1 ? &angle : nullptr,
                              axis == 2 ? &angle : nullptr, true, true);
}

void rotateTree(OgreViewer* viewer, QTreeWidgetItem* item, int axis, double degrees)
{
    if (item == nullptr)
        return;
    if (item->type() == TreeItemMeshInstance)
        rotateItem(viewer, item, axis, degrees);
    for (int i = 0; i < item->childCount(); ++i)
        rotateTree(viewer, item->child(i), axis, degrees);
}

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
    const double f = up ? stepOf(increment, presetsInc)
                        : (presetsInc != nullptr ? increment / *presetsInc : increment);
    if (!(f > 0.0) || !std::isfinite(f))
        return 1.0;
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
void OgreViewer::onScaleDown() { onScaleDown(0.9, &presets.ScaleIncrement); }

namespace {
void uniformScaleStep(OgreViewer* viewer, double f)
{
    if (viewer->selectedNode != nullptr)
        viewer->onScalePerformJob(Ogre::Vector3(float(f)), true, true);
    viewer->modified = true;
    viewer->updateAfterScaling();
    viewer->ogreWidget->requestRender();
}

void axisScaleStep(OgreViewer* viewer, int axis, double f)
{
    if (viewer->selectedNode != nullptr) {
        Ogre::Vector3 v = Ogre::Vector3::UNIT_SCALE;
        v[size_t(axis)] = float(f);
        viewer->onScalePerformJob(v, true, true);
    }
    viewer->modified = true;
    viewer->ogreWidget->requestRender();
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
    walkSelection(
        this, [&](QTreeWidgetItem* group) { onScalePerformJob_GROUP(scaleVec, updateSupports, group, performUndo); },
        [&](QTreeWidgetItem* mesh) { onScalePerformJob_MESH(scaleVec, updateSupports, mesh, performUndo); });
    onScaleTab();
}

// --- typed values ----------------------------------------------------------------------------

void OgreViewer::onXLineEditTranslate() {}
void OgreViewer::onYLineEditTranslate() {}
void OgreViewer::onZLineEditTranslate() {}
void OgreViewer::onXLineEditTranslateTRS() {}
void OgreViewer::onYLineEditTranslateTRS() {}
void OgreViewer::onZLineEditTranslateTRS() {}
void OgreViewer::onXLineEditTranslateDock() {}
void OgreViewer::onYLineEditTranslateDock() {}
void OgreViewer::onZLineEditTranslateDock() {}

void OgreViewer::onLineEditRotate() {}
void OgreViewer::onLineEditRotateTRS() {}
void OgreViewer::onLineEditRotateDock() {}

void OgreViewer::onScaleXYZLineEdit() {}
void OgreViewer::onScaleObjectWidthLineEdit() {}
void OgreViewer::onScaleObjectHeightLineEdit() {}
void OgreViewer::onScaleObjectLengthLineEdit() {}
void OgreViewer::onScaleXYZLineEditTRS() {}
void OgreViewer::onScaleObjectWidthLineEditTRS() {}
void OgreViewer::onScaleObjectHeightLineEditTRS() {}
void OgreViewer::onScaleObjectLengthLineEditTRS() {}
void OgreViewer::onScaleXYZLineEditDock() {}
void OgreViewer::onScaleObjectWidthLineEditDock() {}
void OgreViewer::onScaleObjectHeightLineEditDock() {}
void OgreViewer::onScaleObjectLengthLineEditDock() {}
