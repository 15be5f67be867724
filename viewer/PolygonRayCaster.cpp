/*
 * Picks the nearest front-facing triangle under a ray by testing CPU copies of manual objects'
 * buffers, and paints picked triangles into separate manual objects. `cast` fills an object's
 * record when it first examines the object and then works from that copy, so geometry edited later
 * is not seen until the record is released. Each hit is stored as a pick in its record; `redraw`
 * rebuilds the picture from those picks, the copied vertices and the transform passed in. Drawing
 * does nothing until `createDisplay` has made a display object. Removing picks changes only the
 * stored list, so a redraw must follow to update the screen.
 */
#include "viewer/PolygonRayCaster.h"

#include <cstring>

#include <Ogre.h>

#include "geometry/Log.h"

namespace {
struct NodeTransform {
    Ogre::Vector3 position = Ogre::Vector3::ZERO;
    Ogre::Quaternion orientation = Ogre::Quaternion::IDENTITY;
    Ogre::Vector3 scale = Ogre::Vector3::UNIT_SCALE;
};

// The values are the node's own, relative to its parent node, so they serve as world values when
// the nodes above it are untransformed. An object attached to no node keeps the identity defaults.
NodeTransform nodeTransform(const Ogre::MovableObject* object)
{
    NodeTransform t;
    if (const Ogre::Node* node = object->getParentNode()) {
        t.position = node->getPosition();
        t.orientation = node->getOrientation();
        t.scale = node->getScale();
    }
    return t;
}

// A scale with a negative product mirrors the mesh: its world triangles are wound the
// other way, so they are taken as (A, C, B) to keep facing outwards.
bool mirrors(const Ogre::Vector3& scale) { return scale.x * scale.y * scale.z < 0; }

// q × (v ∘ s) + p as one matrix, made once per object: rotating by the quaternion
// vertex by vertex costs more than the triangle test.
class WorldTransform {
public:
    WorldTransform(const Ogre::Vector3& p, const Ogre::Quaternion& q, const Ogre::Vector3& s) : p(p)
    {
        Ogre::Matrix3 rotation;
        q.ToRotationMatrix(rotation);
        // Multiplying column c by s[c] applies the scale before the rotation. With scale (2, 1, 1)
        // and a quarter turn about z, (1, 0, 0) becomes (0, 2, 0), and the position is added last.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                m[r][c] = rotation[r][c] * s[c];
    }
    Ogre::Vector3 operator()(const Ogre::Vector3& v) const
    {
        return Ogre::Vector3(m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z + p.x,
                             m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z + p.y,
                             m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z + p.z);
    }

private:
    float m[3][3];
    Ogre::Vector3 p;
};
}  // namespace

void PickDisplay::readBuffers(Ogre::ManualObject* manual)
{
    object = manual;
    for (Ogre::ManualObject::ManualObjectSection* section : manual->getSections()) {
        const Ogre::RenderOperation& op = *section->getRenderOperation();
        if (op.vertexData == nullptr)
            continue;
        const Ogre::VertexElement* element =
            op.vertexData->vertexDeclaration->findElementBySemantic(Ogre::VES_POSITION, 0);
        if (element == nullptr)
            continue;
        const bool indexedList = op.useIndexes && op.indexData != nullptr && op.indexData->indexBuffer &&
                                 op.operationType == Ogre::RenderOperation::OT_TRIANGLE_LIST;
        if (!indexedList)
            continue;  // its vertices would be dropped anyway
        const Ogre::HardwareVertexBufferSharedPtr& buffer =
            op.vertexData->vertexBufferBinding->getBuffer(element->getSource());
        const size_t count = op.vertexData->vertexCount;
        // Vertex numbers are local to a section, so they are shifted by the vertices already
        // copied: after a section of 4 vertices, index 2 of the next one becomes 6.
        const size_t offset = vertices.size();
        vertices.resize(offset + count);
        {
            Ogre::HardwareBufferLockGuard lock(buffer, Ogre::HardwareBuffer::HBL_READ_ONLY);
            const auto* base = static_cast<const unsigned char*>(lock.pData) + element->getOffset();
            const size_t stride = buffer->getVertexSize();
            // Positions may be interleaved with other attributes, hence the stride: with 24 bytes
            // per vertex, vertex 2 starts 48 bytes after the first. Three floats are taken, so the
            // position element must hold at least that.
            for (size_t j = 0; j < count; ++j)
                std::memcpy(vertices[offset + j].ptr(), base + j * stride, 3 * sizeof(float));
        }
        const Ogre::HardwareIndexBufferSharedPtr& indexBuffer = op.indexData->indexBuffer;
        const size_t indexCount = op.indexData->indexCount;
        const size_t first = indexes.size();
        indexes.resize(first + indexCount);
        bool outside = false;
        {
            Ogre::HardwareBufferLockGuard lock(indexBuffer, Ogre::HardwareBuffer::HBL_READ_ONLY);
            if (indexBuffer->getType() == Ogre::HardwareIndexBuffer::IT_32BIT) {
                const auto* in = static_cast<const uint32_t*>(lock.pData);
                for (size_t k = 0; k < indexCount; ++k) {
                    // Compared before the shift: once the offset is added, a bad number could fall
                    // inside a later section's vertices and go unnoticed.
                    outside |= in[k] >= count;
                    indexes[first + k] = in[k] + uint32_t(offset);
                }
            } else {
                const auto* in = static_cast<const uint16_t*>(lock.pData);
                for (size_t k = 0; k < indexCount; ++k) {
                    outside |= in[k] >= count;
                    indexes[first + k] = in[k] + uint32_t(offset);
                }
            }
        }
        // The whole section is undone by cutting both arrays back to their former sizes, so the
        // next section takes its place in the numbering and the earlier ones stay usable.
        if (outside) {
            // a vertex number past the section would read past the copy
            SLOG_ERROR(View) << "readBuffers" << " Error index out of range in " << manual->getName();
            vertices.resize(offset);
            indexes.resize(first);
        }
    }
}

void PickDisplay::createDisplay(const std::string& name, Ogre::SceneManager* sceneManager, Ogre::SceneNode* node)
{
    // Set even without a scene manager; `display` then stays null, which is why the drawing
    // methods test both.
    enabled = true;
    if (sceneManager != nullptr)
        display = sceneManager->createManualObject(name);
    if (node != nullptr && display != nullptr)
        node->attachObject(display);
}

// Adds to what is already shown and does not store `pairs`; a later `redraw` shows them only if
// they are also in `pickedIndexes`, where `cast` puts its hits.
void PickDisplay::appendToShow(const std::vector<IndexPair>& pairs, const Ogre::Vector3& position,
                               const Ogre::Quaternion& orientation, const Ogre::Vector3& scale)
{
    if (!enabled || display == nullptr)
        return;
    if (vertices.empty()) {
        SLOG_ERROR(View) << "appendToShow" << " Error no vertices ";
        return;
    }
    drawSection({&pairs}, position, orientation, scale);
}

void PickDisplay::redraw(const Ogre::Vector3& position, const Ogre::Quaternion& orientation,
                         const Ogre::Vector3& scale)
{
    if (!enabled || display == nullptr)
        return;
    // Without this the new section would be added on top of the old ones, and removed picks would
    // stay visible.
    display->clear();
    std::vector<const std::vector<IndexPair>*> picks;
    picks.reserve(pickedIndexes.size());
    for (const std::vector<IndexPair>& pick : pickedIndexes)
        picks.push_back(&pick);
    drawSection(picks, position, orientation, scale);
}

// The vertices are written in world coordinates, so a transform on the display's own node would be
// applied a second time on top, and a moved object needs a redraw to carry its painted faces
// along.
void PickDisplay::drawSection(const std::vector<const std::vector<IndexPair>*>& picks,
                              const Ogre::Vector3& position, const Ogre::Quaternion& orientation,
                              const Ogre::Vector3& scale)
{
    const bool mirrored = mirrors(scale);
    const WorldTransform world(position, orientation, scale);
    display->begin("BaseWhiteNoLighting", Ogre::RenderOperation::OT_TRIANGLE_LIST,
                   Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    for (const std::vector<IndexPair>* pick : picks) {
        // Written as t + 2 < size because size - 2 would wrap round for the empty picks that
        // `removeTriangles` leaves behind.
        for (size_t t = 0; t + 2 < pick->size(); t += 3) {
            const IndexPair* p = pick->data() + t;
            const IndexPair* corners[3] = {p, mirrored ? p + 2 : p + 1, mirrored ? p + 1 : p + 2};
            for (const IndexPair* corner : corners)
                if (corner->vertex < vertices.size())
                    display->position(world(vertices[corner->vertex]));
        }
    }
    display->end();
    // drawn after the scene, like the face highlight: OGRE's queue groups end at 105
    display->setRenderQueueGroup(Ogre::RENDER_QUEUE_MAX);
    display->setVisible(true);
}

// Compares vertex numbers only, not triangle ordinals, and only the first triangle of each pick.
// Order matters: (4, 5, 6) does not match (5, 6, 4). A matching pick stays in the list as an empty
// entry, and repeated picks of one triangle are all emptied.
void PickDisplay::removeTriangles(const std::vector<IndexPair>& pairs)
{
    for (std::vector<IndexPair>& pick : pickedIndexes) {
        if (pick.size() < 3)
            continue;
        for (size_t t = 0; t + 2 < pairs.size(); t += 3) {
            if (pick[0].vertex == pairs[t].vertex && pick[1].vertex == pairs[t + 1].vertex &&
                pick[2].vertex == pairs[t + 2].vertex) {
                pick.clear();
                // The pick is empty now, so another comparison would read elements that no longer
                // exist.
                break;
            }
        }
    }
}

bool PolygonRayCaster::cast(const Ogre::Ray& ray, Ogre::Vector3& hit, std::vector<Ogre::Vector3>& triangle,
                            std::vector<IndexPair>& pairs, Ogre::MovableObject*& object)
{
    if (query == nullptr)
        return false;
    query->setRay(ray);
    const Ogre::RaySceneQueryResult& results = query->execute();
    if (results.empty())
        return false;
    // Negative means no hit yet, since 0 is a valid distance.
    Ogre::Real closest = -1;
    PickDisplay* best = nullptr;
    Ogre::Vector3 corners[3];
    uint32_t bestAt = 0;  // index position of the best triangle
    for (const Ogre::RaySceneQueryResultEntry& entry : results) {
        // The entry's distance is to the object's bounding box, and no triangle can be nearer than
        // its box. With a hit at 12, a box at 10 is still examined and one at 15 ends the search;
        // this relies on results sorted by distance.
        if (closest >= 0 && entry.distance > closest)
            break;
        Ogre::MovableObject* movable = entry.movable;
        if (movable == nullptr || movable->getMovableType() != "ManualObject")
            continue;
        std::unique_ptr<PickDisplay>& record = displays[movable];
        // Tests the pointer, not the key: `getDisplay` and `releaseDisplay` can leave an entry
        // with no record, which is filled here.
        if (!record) {
            record = std::make_unique<PickDisplay>();
            record->readBuffers(static_cast<Ogre::ManualObject*>(movable));
        }
        const std::vector<uint32_t>& indexes = record->indexes;
        if (indexes.empty())
            continue;
        const std::vector<Ogre::Vector3>& vertices = record->vertices;
        const NodeTransform n = nodeTransform(movable);
        const bool mirrored = mirrors(n.scale);
        const WorldTransform world(n.position, n.orientation, n.scale);
        for (size_t t = 0; t + 2 < indexes.size(); t += 3) {
            // No bounds check is needed, because `readBuffers` keeps only sections whose indexes
            // lie inside their vertices.
            const Ogre::Vector3 a = world(vertices[indexes[t]]);
            Ogre::Vector3 b = world(vertices[indexes[t + 1]]);
            Ogre::Vector3 c = world(vertices[indexes[t + 2]]);
            if (mirrored)
                std::swap(b, c);
            // The last two arguments accept hits on the front side and reject the back side, so
            // the winding corrected above decides what can be picked.
            const std::pair<bool, Ogre::Real> cut = Ogre::Math::intersects(ray, a, b, c, true, false);
            // On equal distances the triangle found first is kept.
            if (!cut.first || cut.second < 0 || (closest >= 0 && cut.second >= closest))
                continue;
            closest = cut.second;
            corners[0] = a;
            corners[1] = b;
            corners[2] = c;
            bestAt = uint32_t(t);
            best = record.get();
        }
    }
    if (best == nullptr)
        return false;
    hit = ray.getOrigin() + ray.getDirection() * closest;
    triangle.assign(corners, corners + 3);
    const uint32_t ordinal = bestAt / 3;
    // The pairs keep the buffer's order even for a mirrored object, whereas `triangle` holds the
    // swapped corners; `drawSection` does its own swap, so swapping here would turn the painted
    // face round. Index position 9 gives ordinal 3.
    pairs = {{best->indexes[bestAt], ordinal}, {best->indexes[bestAt + 1], ordinal},
             {best->indexes[bestAt + 2], ordinal}};
    object = best->object;
    best->pickedIndexes.push_back(pairs);
    return true;
}

PickDisplay* PolygonRayCaster::getDisplay(Ogre::MovableObject* object)
{
    return displays[object].get();
}

void PolygonRayCaster::releaseDisplay(Ogre::MovableObject* object)
{
    if (object == nullptr)
        return;
    // The key stays in the map with an empty pointer after the release. The display must be
    // destroyed before the reset, since the record's destructor leaves it alone.
    std::unique_ptr<PickDisplay>& record = displays[object];
    // a display left behind would show the painted faces of a mesh that is gone
    if (record && record->display != nullptr && record->display->_getManager() != nullptr)
        record->display->_getManager()->destroyManualObject(record->display);
    record.reset();
}

std::string PolygonRayCaster::nextDisplayName()
{
    // The counter is raised before use: prefix "a", infix "b" and counter 0 give "a_b1".
    return namePrefix + "_" + nameInfix + std::to_string(++displayCounter);
}

void PolygonRayCaster::removePicked(Ogre::MovableObject* object, const std::vector<IndexPair>& pairs)
{
    // `find` adds no entry for an unknown object, unlike the index operator.
    auto it = displays.find(object);
    if (it != displays.end() && it->second)
        it->second->removeTriangles(pairs);
}

void PolygonRayCaster::redrawAll()
{
    for (auto& entry : displays) {
        // A released entry's key may point to an object already destroyed, so it must be skipped
        // before `nodeTransform` reads through it.
        if (!entry.second)
            continue;
        const NodeTransform n = nodeTransform(entry.first);
        entry.second->redraw(n.position, n.orientation, n.scale);
    }
}
