/*
 * Creates, switches and destroys the scene objects that show a print bed: a floor, a grid and two
 * polygon plates. buildDisplay clears what an earlier call made, creates everything from the
 * current sizes and ends in setBedShapeType, which leaves one plate visible. The pointers double
 * as the record of what exists, so each is null whenever its object is gone.
 */
#include "viewer/tools/OgreBed.h"

#include <algorithm>

#include <Ogre.h>

#include "viewer/OgreCommon.h"

void OgreBed::setBedShapeType(unsigned int shape)
{
    bedShapeType = int(std::min(shape, 2u));
    // All plates are hidden before one is shown, so the former shape needs no remembering. The
    // second argument of the node calls passes the state on to child nodes.
    if (circleNode != nullptr)
        circleNode->setVisible(false, true);
    if (floorEntity != nullptr)
        floorEntity->setVisible(false);
    if (hexagonNode != nullptr)
        hexagonNode->setVisible(false, true);
    if (bedShapeType == 1 && circleNode != nullptr)
        circleNode->setVisible(true, true);
    else if (bedShapeType == 2 && hexagonNode != nullptr)
        hexagonNode->setVisible(true, true);
    else if (bedShapeType == 0 && floorEntity != nullptr)
        floorEntity->setVisible(true);
}

// Safe to repeat: every pointer is reset, so a second call finds nothing to do. It needs the scene
// manager that created the objects.
void OgreBed::destroyDisplay(Ogre::SceneManager* sceneManager)
{
    if (floorEntity != nullptr) {
        Ogre::SceneNode* node = floorEntity->getParentSceneNode();
        // The node and the mesh name can be read only while the entity exists. The mesh is removed
        // after the entity that uses it, which frees its name for the next buildDisplay.
        const std::string mesh = floorEntity->getMesh()->getName();
        sceneManager->destroyEntity(floorEntity);
        if (node != nullptr)
            sceneManager->destroySceneNode(node);
        Ogre::MeshManager::getSingleton().remove(mesh, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
        floorEntity = nullptr;
    }
    delete floorPlane;
    floorPlane = nullptr;
    if (gridObject != nullptr)
        sceneManager->destroyManualObject(gridObject);
    if (gridNode != nullptr)
        sceneManager->destroySceneNode(gridNode);
    gridObject = nullptr;
    gridNode = nullptr;
    // The objects go before the nodes they are attached to.
    for (Ogre::ManualObject** object : {&hexagonObject, &circleObject}) {
        if (*object != nullptr)
            sceneManager->destroyManualObject(*object);
        *object = nullptr;
    }
    for (Ogre::SceneNode** node : {&hexagonNode, &circleNode}) {
        if (*node != nullptr)
            sceneManager->destroySceneNode(*node);
        *node = nullptr;
    }
}

void OgreBed::buildDisplay(OgreCommon& ogreCommon, Ogre::SceneManager* sceneManager, const std::string& material,
                           const std::string& prefix, double sceneScale)
{
    destroyDisplay(sceneManager);
    ogreCommon.createFloorPlane(sceneManager, prefix + "floor", material, floorPlane, floorEntity, int(volumeX),
                                int(volumeY));
    ogreCommon.createGrid(sceneManager, prefix + "grid", "KV/Metal1", volumeX, volumeY, 0.1, gridX, gridY, gridNode,
                          gridObject);
    // Half the X size, from millimetres to scene units: 200 mm at a scale of 10 gives 1000.
    const double radius = volumeX * 0.5 * sceneScale;
    Ogre::SceneNode* root = sceneManager->getRootSceneNode();
    hexagonNode = root->createChildSceneNode("_" + prefix + "hexagon");
    hexagonObject = ogreCommon.createRegularPolygon(sceneManager, material, prefix + "hexagon", radius, 6, 0);
    hexagonNode->attachObject(hexagonObject);
    circleNode = root->createChildSceneNode("_" + prefix + "circle");
    // The circle comes from the same polygon function as the hexagon, with 600 sides to look
    // round.
    circleObject = ogreCommon.createRegularPolygon(sceneManager, material, prefix + "circle", radius, 600, 0);
    circleNode->attachObject(circleObject);
    // New objects start visible, so the stored shape is applied again to hide the other plates.
    setBedShapeType(bedShapeType);
}
