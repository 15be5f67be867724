#include "viewer/SceneMeshBuilder.h"

#include <Ogre.h>

#include "geometry/MeshModel.h"

void SceneMeshBuilder::build(Ogre::SceneManager* sceneManager, const MeshModel& model,
                             std::map<Ogre::MovableObject*, std::string>& objectMaterials,
                             const std::string& material, const std::string& objectName,
                             const std::string& nodeName, double scale, unsigned int queryFlags)
{
    object = sceneManager->createManualObject(objectName);
    object->estimateVertexCount(model.triangles.size() * 3);
    object->begin(material, Ogre::RenderOperation::OT_TRIANGLE_LIST);
    for (const MeshTriangle& t : model.triangles) {
        const Ogre::Vector3 a(float(t.x0 * scale), float(t.y0 * scale), float(t.z0 * scale));
        const Ogre::Vector3 b(float(t.x1 * scale), float(t.y1 * scale), float(t.z1 * scale));
        const Ogre::Vector3 c(float(t.x2 * scale), float(t.y2 * scale), float(t.z2 * scale));
        const Ogre::Vector3 normal = (b - a).crossProduct(c - a).normalisedCopy();
        for (const Ogre::Vector3& v : {a, b, c}) {
            object->position(v);
            object->normal(normal);
        }
    }
    object->end();
    objectMaterials[object] = material;
    node = sceneManager->getRootSceneNode()->createChildSceneNode(nodeName);
    node->attachObject(object);
    object->setQueryFlags(queryFlags);
}
