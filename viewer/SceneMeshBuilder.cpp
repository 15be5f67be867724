#include "viewer/SceneMeshBuilder.h"

#include <Ogre.h>

#include <QProgressDialog>

#include "geometry/MeshModel.h"

namespace {
// Length of a normal line, scene units (1 mm).
constexpr float normalLength = 10.0f;
}  // namespace

void SceneMeshBuilder::build(Ogre::SceneManager* sceneManager, const MeshModel& model,
                             std::map<Ogre::MovableObject*, std::string>& objectMaterials, const std::string& material,
                             const std::string& normalsMaterial, const std::string& objectName,
                             const std::string& nodeName, double scale, unsigned int queryFlags,
                             QProgressDialog* progress, QStatusBar*, std::map<Ogre::SceneNode*, Ogre::ManualObject*>& normals)
{
    const size_t count = model.triangles.size();
    // a modal progress dialog processes events on every setValue: advance it in steps
    const size_t step = std::max<size_t>(1, count / 100);

    object = sceneManager->createManualObject(objectName);
    Ogre::ManualObject* normalsObject = sceneManager->createManualObject(objectName + "_QUINTREL3D_Normals");
    object->estimateVertexCount(count * 3);
    normalsObject->estimateVertexCount(count * 2);
    object->begin(material, Ogre::RenderOperation::OT_TRIANGLE_LIST);
    normalsObject->begin(normalsMaterial, Ogre::RenderOperation::OT_LINE_LIST);
    for (size_t i = 0; i < count; ++i) {
        const MeshTriangle& t = model.triangles[i];
        const Ogre::Vector3 a(float(t.x0 * scale), float(t.y0 * scale), float(t.z0 * scale));
        const Ogre::Vector3 b(float(t.x1 * scale), float(t.y1 * scale), float(t.z1 * scale));
        const Ogre::Vector3 c(float(t.x2 * scale), float(t.y2 * scale), float(t.z2 * scale));
        const Ogre::Vector3 normal = (b - a).crossProduct(c - a).normalisedCopy();
        for (const Ogre::Vector3& v : {a, b, c}) {
            object->position(v);
            object->normal(normal);
        }
        const Ogre::Vector3 centre = (a + b + c) / 3.0f;
        normalsObject->position(centre);
        normalsObject->position(centre + normal * normalLength);
        if (progress != nullptr && (i + 1) % step == 0)
            progress->setValue(int(i + 1));
    }
    object->end();
    normalsObject->end();
    normalsObject->setQueryFlags(0x10);
    objectMaterials[object] = material;
    node = sceneManager->getRootSceneNode()->createChildSceneNode(nodeName);
    normals[node] = normalsObject;
    node->attachObject(object);
    object->setQueryFlags(queryFlags);
    if (progress != nullptr)
        progress->setValue(int(count));
}
