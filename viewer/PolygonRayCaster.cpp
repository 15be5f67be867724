#include "viewer/PolygonRayCaster.h"

#include <iostream>
#include <limits>

#include <Ogre.h>

namespace {
// Triangles of a triangle-list section, in scene coordinates.
void sectionTriangles(const Ogre::RenderOperation& op, const Ogre::Affine3& transform,
                      std::vector<PickTriangle>& out)
{
    if (op.operationType != Ogre::RenderOperation::OT_TRIANGLE_LIST || op.vertexData == nullptr)
        return;
    const Ogre::VertexElement* element =
        op.vertexData->vertexDeclaration->findElementBySemantic(Ogre::VES_POSITION);
    if (element == nullptr)
        return;
    Ogre::HardwareVertexBufferSharedPtr buffer = op.vertexData->vertexBufferBinding->getBuffer(element->getSource());
    const size_t count = op.vertexData->vertexCount;
    std::vector<Ogre::Vector3> vertices(count);
    {
        Ogre::HardwareBufferLockGuard lock(buffer, Ogre::HardwareBuffer::HBL_READ_ONLY);
        const auto* base = static_cast<const unsigned char*>(lock.pData) +
                           op.vertexData->vertexStart * buffer->getVertexSize();
        for (size_t i = 0; i < count; ++i) {
            float* p = nullptr;
            element->baseVertexPointerToElement(const_cast<unsigned char*>(base + i * buffer->getVertexSize()), &p);
            vertices[i] = transform * Ogre::Vector3(p[0], p[1], p[2]);
        }
    }
    if (op.useIndexes && op.indexData != nullptr && op.indexData->indexCount >= 3) {
        Ogre::HardwareIndexBufferSharedPtr indexes = op.indexData->indexBuffer;
        const bool wide = indexes->getType() == Ogre::HardwareIndexBuffer::IT_32BIT;
        Ogre::HardwareBufferLockGuard lock(indexes, Ogre::HardwareBuffer::HBL_READ_ONLY);
        const size_t start = op.indexData->indexStart;
        auto index = [&](size_t i) -> size_t {
            return wide ? static_cast<const uint32_t*>(lock.pData)[start + i]
                        : static_cast<const uint16_t*>(lock.pData)[start + i];
        };
        for (size_t i = 0; i + 2 < op.indexData->indexCount; i += 3) {
            const size_t a = index(i), b = index(i + 1), c = index(i + 2);
            if (a < count && b < count && c < count)
                out.push_back({vertices[a], vertices[b], vertices[c]});
        }
    } else {
        for (size_t i = 0; i + 2 < count; i += 3)
            out.push_back({vertices[i], vertices[i + 1], vertices[i + 2]});
    }
}
}  // namespace

PolygonRayCaster::~PolygonRayCaster()
{
    for (auto& entry : displays)
        delete entry.second;
    displays.clear();
}

bool PolygonRayCaster::raycast(const Ogre::Ray& ray, Ogre::Vector3& hit, std::vector<Ogre::Vector3>& triangle,
                               Ogre::MovableObject*& object)
{
    triangle.clear();
    object = nullptr;
    if (query == nullptr)
        return false;
    Ogre::Real closest = std::numeric_limits<Ogre::Real>::infinity();
    PickTriangle best{};
    for (const Ogre::RaySceneQueryResultEntry& entry : query->execute()) {
        Ogre::MovableObject* movable = entry.movable;
        if (movable == nullptr || movable->getMovableType() != "ManualObject" || entry.distance > closest)
            continue;
        auto* manual = static_cast<Ogre::ManualObject*>(movable);
        Ogre::Node* node = manual->getParentNode();
        const Ogre::Affine3 transform = node != nullptr ? node->_getFullTransform() : Ogre::Affine3::IDENTITY;
        std::vector<PickTriangle> triangles;
        for (Ogre::ManualObject::ManualObjectSection* section : manual->getSections())
            sectionTriangles(*section->getRenderOperation(), transform, triangles);
        for (const PickTriangle& t : triangles) {
            const std::pair<bool, Ogre::Real> cut = Ogre::Math::intersects(ray, t[0], t[1], t[2], true, true);
            if (cut.first && cut.second >= 0 && cut.second < closest) {
                closest = cut.second;
                best = t;
                object = movable;
            }
        }
    }
    if (object == nullptr)
        return false;
    hit = ray.getPoint(closest);
    triangle.assign(best.begin(), best.end());
    return true;
}

PickDisplay* PolygonRayCaster::getDisplay(Ogre::MovableObject* object)
{
    PickDisplay*& display = displays[object];
    if (display == nullptr)
        display = new PickDisplay;
    return display;
}

std::string PolygonRayCaster::nextDisplayName()
{
    return namePrefix + std::to_string(++displayCounter) + nameSuffix;
}

void PolygonRayCaster::removeTriangle(const std::vector<Ogre::Vector3>& triangle)
{
    if (triangle.size() != 3)
        return;
    const PickTriangle t{triangle[0], triangle[1], triangle[2]};
    for (auto& entry : displays)
        entry.second->removeTriangle(t);
}

void PolygonRayCaster::updateDisplays(const Ogre::Vector3& position, const Ogre::Quaternion& orientation,
                                      const Ogre::Vector3& scale)
{
    for (auto& entry : displays)
        entry.second->redraw(position, orientation, scale);
}

void PolygonRayCaster::forgetObject(Ogre::MovableObject* object)
{
    auto it = displays.find(object);
    if (it == displays.end())
        return;
    PickDisplay* display = it->second;
    displays.erase(it);
    // a display left behind would still show the painted faces of a mesh that is gone
    if (display->object != nullptr && display->object->_getManager() != nullptr)
        display->object->_getManager()->destroyManualObject(display->object);
    delete display;
}

void PickDisplay::createObject(Ogre::SceneManager* sceneManager, const std::string& name, Ogre::SceneNode* parent,
                               const std::string& material_)
{
    material = material_;
    object = sceneManager->createManualObject(name);
    object->setDynamic(true);
    if (parent != nullptr)
        parent->attachObject(object);
}

void PickDisplay::appendToShow(const std::vector<Ogre::Vector3>& triangle, const Ogre::Vector3& position,
                               const Ogre::Quaternion& orientation, const Ogre::Vector3& scale)
{
    if (triangle.size() < 3) {
        std::cout << "appendToShow" << " Error no vertices " << std::endl;
        return;
    }
    triangles.push_back({triangle[0], triangle[1], triangle[2]});
    redraw(position, orientation, scale);
}

bool PickDisplay::removeTriangle(const PickTriangle& triangle)
{
    const size_t before = triangles.size();
    triangles.erase(std::remove(triangles.begin(), triangles.end(), triangle), triangles.end());
    return triangles.size() != before;
}

void PickDisplay::redraw(const Ogre::Vector3&, const Ogre::Quaternion&, const Ogre::Vector3&)
{
    // The triangles are in scene coordinates already; the display object sits at the origin.
    if (object == nullptr)
        return;
    object->clear();
    if (triangles.empty())
        return;
    object->begin(material, Ogre::RenderOperation::OT_TRIANGLE_LIST);
    for (const PickTriangle& t : triangles) {
        const Ogre::Vector3 n = (t[1] - t[0]).crossProduct(t[2] - t[0]).normalisedCopy();
        for (const Ogre::Vector3& v : t) {
            object->position(v + n * 0.5f);  // a hair above the face
            object->normal(n);
        }
    }
    object->end();
}
