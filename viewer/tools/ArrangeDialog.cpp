#include "viewer/tools/ArrangeDialog.h"

#include <algorithm>
#include <iostream>

#include <Ogre.h>

#include <QMessageBox>

#include "viewer/OgreViewer.h"

ArrangeDialog::ArrangeDialog(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setObjectName("arrangeDialog");
    setWindowTitle(tr("Arrange"));
}

namespace {
Ogre::AxisAlignedBox worldBox(Ogre::SceneNode* node, Ogre::MovableObject* object)
{
    node->_update(true, false);
    return object->getWorldBoundingBox(true);
}
}  // namespace

void ArrangeDialog::importFilesBasicArrange(const std::string& nodeName, const std::string& objectName)
{
    Ogre::SceneManager* scene = viewer->sceneManager;
    if (!scene->hasSceneNode(nodeName) || !scene->hasManualObject(objectName))
        return;
    Ogre::SceneNode* node = scene->getSceneNode(nodeName);
    Ogre::ManualObject* object = scene->getManualObject(objectName);
    Ogre::AxisAlignedBox box = worldBox(node, object);
    if (box.isNull() || box.isInfinite()) {
        std::cout << "importFilesBasicArrange" << " Issue with bounding box on this mesh " << '\n';
        QMessageBox::critical(viewer, tr("Import File"),
                              tr("Issue with the mesh the axis aligned box is either null or infinite."),
                              QMessageBox::Ok);
        return;
    }
    const Ogre::Vector3 centre = box.getCenter();
    Ogre::Vector3 position = node->getPosition() - Ogre::Vector3(centre.x, centre.y, box.getMinimum().z);
    node->setPosition(position);
    box = worldBox(node, object);

    // The other placed instances: mesh objects (query flags 1) on a node.
    std::vector<Ogre::AxisAlignedBox> others;
    for (const auto& entry : scene->getMovableObjects("ManualObject")) {
        Ogre::MovableObject* other = entry.second;
        if (other == object || other->getQueryFlags() != 1 || other->getParentSceneNode() == nullptr)
            continue;
        const Ogre::AxisAlignedBox otherBox = other->getWorldBoundingBox(true);
        if (!otherBox.isNull() && !otherBox.isInfinite())
            others.push_back(otherBox);
    }
    for (bool moved = true; moved;) {
        moved = false;
        for (const Ogre::AxisAlignedBox& other : others) {
            if (!box.intersects(other))
                continue;
            // a flat neighbour still pushes us on, one unit at least
            const float step = std::max(other.getSize().x * 0.5f, 1.0f);
            position.x += step;
            box = Ogre::AxisAlignedBox(box.getMinimum() + Ogre::Vector3(step, 0, 0),
                                       box.getMaximum() + Ogre::Vector3(step, 0, 0));
            moved = true;
            break;  // check every object again from the first
        }
    }
    node->setPosition(position);
}
