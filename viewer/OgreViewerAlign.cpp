// Alignment of the selection, its groups and meshes; Fit to Bed and the scale jobs of whole
// groups; the mesh origins. Filled with their tools; until then they change nothing.
#include "viewer/OgreViewer.h"

#include <limits>
#include <vector>

#include <Ogre.h>

#include <QUndoStack>

#include "dialogs/MeshInstanceSupport.h"
#include "viewer/tools/ViewerCommands.h"

namespace {

// Minimum X and Y and the height of a world box (scene units); an empty box gives 0s, an
// infinite one 0s and an infinite height.
struct Footprint {
    double minX = 0, minY = 0, height = 0;
};

Footprint footprintOf(const Ogre::AxisAlignedBox& box)
{
    Footprint f;
    if (box.isNull())
        return f;
    if (box.isInfinite()) {
        f.height = std::numeric_limits<double>::infinity();
        return f;
    }
    f.minX = box.getMinimum().x;
    f.minY = box.getMinimum().y;
    f.height = double(box.getMaximum().z) - double(box.getMinimum().z);
    return f;
}

Ogre::AxisAlignedBox worldBoxOf(Ogre::SceneNode* node)
{
    node->_update(true, false);
    return node->_getWorldAABB();
}

}  // namespace

void OgreViewer::onXMinAlign() {}
void OgreViewer::onXMaxAlign() {}
void OgreViewer::onXCenterAlign() {}
void OgreViewer::onYMinAlign() {}
void OgreViewer::onYMaxAlign() {}
void OgreViewer::onYCenterAlign() {}
void OgreViewer::onZMinAlign() {}
void OgreViewer::onZMaxAlign() {}
void OgreViewer::onZCenterAlign() {}
void OgreViewer::onXMinAlignGroup(QTreeWidgetItem*, Ogre::Vector3) {}
void OgreViewer::onXMaxAlignGroup(QTreeWidgetItem*, Ogre::Vector3) {}
void OgreViewer::onXCenterAlignGroup(QTreeWidgetItem*, Ogre::Vector3) {}
void OgreViewer::onYMinAlignGroup(QTreeWidgetItem*, Ogre::Vector3) {}
void OgreViewer::onYMaxAlignGroup(QTreeWidgetItem*, Ogre::Vector3) {}
void OgreViewer::onYCenterAlignGroup(QTreeWidgetItem*, Ogre::Vector3) {}
void OgreViewer::onZMinAlignGroup(QTreeWidgetItem*, Ogre::Vector3) {}
void OgreViewer::onZMaxAlignGroup(QTreeWidgetItem*, Ogre::Vector3) {}
void OgreViewer::onZCenterAlignGroup(QTreeWidgetItem*, Ogre::Vector3) {}
void OgreViewer::onXMinAlignMesh(QTreeWidgetItem*, Ogre::Vector3) {}
void OgreViewer::onXMaxAlignMesh(QTreeWidgetItem*, Ogre::Vector3) {}
void OgreViewer::onXCenterAlignMesh(QTreeWidgetItem*, Ogre::Vector3) {}
void OgreViewer::onYMinAlignMesh(QTreeWidgetItem*, Ogre::Vector3) {}
void OgreViewer::onYMaxAlignMesh(QTreeWidgetItem*, Ogre::Vector3) {}
void OgreViewer::onYCenterAlignMesh(QTreeWidgetItem*, Ogre::Vector3) {}
void OgreViewer::onZMinAlignMesh(QTreeWidgetItem*, Ogre::Vector3) {}
void OgreViewer::onZMaxAlignMesh(QTreeWidgetItem*, Ogre::Vector3) {}
void OgreViewer::onZCenterAlignMesh(QTreeWidgetItem*, Ogre::Vector3) {}
void OgreViewer::onZZeroAlignGroup(QTreeWidgetItem*) {}
void OgreViewer::onZZeroAlignMesh(QTreeWidgetItem*) {}

void OgreViewer::onScaleFitToBed() {}

void OgreViewer::onScalePerformJob_MESH(Ogre::Vector3 scaleVec, bool updateSupports, QTreeWidgetItem* item,
                                        bool performUndo)
{
    Ogre::ManualObject* object = treeItemObjects[item];
    Ogre::SceneNode* node = object != nullptr ? object->getParentSceneNode() : nullptr;
    if (node == nullptr)
        return;
    const Footprint mesh = footprintOf(worldBoxOf(node));
    const double shift = 0.5 * double(scaleVec.z * float(mesh.height)) - 0.5 * mesh.height;
    const Ogre::Vector3 oldScale = node->getScale();
    const Ogre::Vector3 newScale = oldScale * scaleVec;
    node->setScale(newScale);
    if (performUndo)
        undoStack->push(new ScaleCommand(this, node, oldScale, newScale, node->getPosition()));
    Ogre::Vector3 p = node->getPosition();
    p.z = float(double(p.z) + shift);
    onPerformAbsTranslation(node, p, false, false, true);
    MeshInstanceSupport* support = updateSupports ? supportOfNode(node) : nullptr;
    if (support == nullptr)
        return;
    for (Ogre::SceneNode* exit : support->sceneNodes) {
        if (exit == nullptr)
            continue;
        const Footprint pillar = footprintOf(worldBoxOf(exit));
        // the exits end at the mesh's own scale, however often a command set it before
        exit->setScale(newScale);
        exit->translate(Ogre::Vector3(float(mesh.minX - pillar.minX), float(mesh.minY - pillar.minY), 0));
    }
}

void OgreViewer::onScalePerformJob_GROUP(Ogre::Vector3 scaleVec, bool updateSupports, QTreeWidgetItem* myTopGroup,
                                         bool performUndo)
{
    std::vector<Ogre::ManualObject*> objects;
    GETMESHINSTANCES(myTopGroup, objects);
    for (Ogre::ManualObject* object : objects) {
        Ogre::SceneNode* node = object != nullptr ? object->getParentSceneNode() : nullptr;
        if (node == nullptr)
            continue;
        const Ogre::Vector3 oldScale = node->getScale();
        const Ogre::Vector3 newScale = oldScale * scaleVec;
        node->scale(scaleVec);
        if (MeshInstanceSupport* support = updateSupports ? supportOfNode(node) : nullptr)
            for (Ogre::SceneNode* exit : support->sceneNodes)
                if (exit != nullptr)
                    exit->scale(scaleVec);
        if (performUndo)
            undoStack->push(new ScaleCommand(this, node, oldScale, newScale, node->getPosition()));
    }
}

void OgreViewer::onAlignMeshesOrigins() {}
void OgreViewer::onResetMeshesOrigins() {}
void OgreViewer::job_onResetMeshesOrigins(Ogre::ManualObject*, uint, MeshModel*) {}
