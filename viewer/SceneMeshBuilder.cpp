/*
 * Turns a triangle mesh into OGRE vertex data: one manual object for the faces or their edges, and
 * a second one with a short line per face along its normal. build() tests the mesh's box, opens
 * both objects, fills them side by side in one pass over the triangles, then ends them and hangs
 * the first on a new node. Each output map gets its entry only once the object concerned has been
 * ended. polygonNormal() stands apart and shares no state with the build.
 */
#include "viewer/SceneMeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <stdexcept>

#include <Ogre.h>

#include <QProgressDialog>
#include <QStatusBar>

#include "geometry/Log.h"
#include "geometry/MeshModel.h"
#include "geometry/PerfTimer.h"

namespace {
// A console line and a progress step once per this many faces: a modal progress dialog
// processes events on every new value.
constexpr size_t kFacesPerReport = 100000;
}  // namespace

void SceneMeshBuilder::build(Ogre::SceneManager* sceneManager, const MeshModel& mesh,
                             std::map<Ogre::MovableObject*, std::string>& materialOf,
                             const std::string& material, const std::string& wireframeMaterial,
                             const std::string& objectName, const std::string& nodeName,
                             double scale, unsigned int queryFlags, QProgressDialog* progress,
                             QStatusBar* statusBar,
                             std::map<Ogre::SceneNode*, Ogre::ManualObject*>& normalsOf) {
    const size_t count = mesh.triangles.size();
    // OGRE asserts on a box it cannot hold in floats: such a mesh is refused before any
    // scene object is made. The readers never hand one on; this guards every other way in.
    if (count > 0) {
        // The six limits stand for all vertices, so the box must enclose every triangle. The
        // product is tested after narrowing: 1e42 at a scale of 0.01 gives 1e40, finite as a
        // double but infinite as a float.
        const BoundingBox& b = mesh.box;
        for (double v : {b.xMin, b.xMax, b.yMin, b.yMax, b.zMin, b.zMax})
            if (!std::isfinite(v) || !std::isfinite(float(v * scale)))
                throw std::range_error("SceneMeshBuilder::build: the mesh of " + objectName +
                                       " does not fit the scene's numbers");
    }
    if (progress != nullptr) {
        progress->setValue(0);
        // The dialog counts in int. The loop below clamps its value in the same way, so the value
        // cannot pass this maximum.
        progress->setMaximum(int(std::min<size_t>(count, size_t(INT32_MAX))));
    }
    if (statusBar != nullptr)
        statusBar->showMessage(QStringLiteral("STL File Importing in progress"));

    // The hints are the vertices written (3 or 6 per face, 2 per normal line), so the
    // buffers never grow during the build.
    object = sceneManager->createManualObject(objectName);
    object->estimateVertexCount(count * (wireframe ? 6 : 3));
    // The wireframe is drawn straight from the order of its vertices and never calls triangle(),
    // so it has no indices to reserve room for.
    if (!wireframe) object->estimateIndexCount(count * 3);
    Ogre::ManualObject* normals =
        sceneManager->createManualObject(objectName + "_QUINTREL3D_Normals");
    normals->estimateVertexCount(count * 2);
    normals->begin("BaseWhiteNoLighting", Ogre::RenderOperation::OT_LINE_LIST,
                   Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    if (wireframe)
        object->begin(wireframeMaterial, Ogre::RenderOperation::OT_LINE_LIST,
                      Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    else
        object->begin(material, Ogre::RenderOperation::OT_TRIANGLE_LIST,
                      Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    std::unique_ptr<PerfTimer> timer;
    if (!wireframe) timer = std::make_unique<PerfTimer>("Geometry Setup");

    const Ogre::ColourValue green(0, 1, 0, 1);
    const Ogre::ColourValue lineStart(0.5f, 1, 1, 1);
    const Ogre::ColourValue lineEnd(0, 1, 1, 1);
    // At a scale of 0.01 this is 10 scene units.
    const float lineLength = float(scale) * 1000.0f;  // 1 mm of model length
    for (size_t f = 0; f < count; ++f) {
        const MeshTriangle& t = mesh.triangles[f];
        // Multiplied in double and narrowed to float last, so that the rounding to float happens
        // once per coordinate.
        const Ogre::Vector3 a(float(t.x0 * scale), float(t.y0 * scale), float(t.z0 * scale));
        const Ogre::Vector3 b(float(t.x1 * scale), float(t.y1 * scale), float(t.z1 * scale));
        const Ogre::Vector3 c(float(t.x2 * scale), float(t.y2 * scale), float(t.z2 * scale));
        // The direction follows the order of the corners: (0,0,0), (1,0,0), (0,1,0) gives (0,0,1),
        // and swapping two corners turns it round.
        Ogre::Vector3 n = (b - a).crossProduct(c - a);
        const float length = float(std::sqrt(double(n.squaredLength())));
        if (length > 0.0f) n /= length;  // a degenerate face keeps its zero normal
        if (wireframe) {
            // A line list takes its vertices in pairs, so the edges a-b, b-c and c-a are spelled
            // out as six entries.
            for (const Ogre::Vector3* p : {&a, &b, &b, &c, &c, &a}) {
                // position() starts a new vertex; the colour and normal that follow belong to it,
                // so it has to come first.
                object->position(*p);
                object->colour(green);
                object->normal(n);
            }
        } else {
            for (const Ogre::Vector3* p : {&a, &b, &c}) {
                object->position(*p);
                object->normal(n);
                object->colour(green);
            }
            // Faces share no vertices, because each corner carries the flat normal of its own
            // face. Face 2 uses the vertices 6, 7 and 8.
            const Ogre::uint32 first = Ogre::uint32(3 * f);
            object->triangle(first, first + 1, first + 2);
        }
        // The line starts at the centroid. For a degenerate face n is zero and both ends coincide,
        // yet two vertices are still written, which keeps the count at two per face.
        const Ogre::Vector3 centre = (a + b + c) * (1.0f / 3.0f);
        normals->position(centre);
        normals->colour(lineStart);
        normals->normal(n);
        normals->position(centre + n * lineLength);
        normals->colour(lineEnd);
        normals->normal(n);
        if (f % kFacesPerReport == 0) {
            SLOG_DEBUG(View) << "Face " << f << "/" << count;
            if (progress != nullptr)
                progress->setValue(int(std::min<size_t>(f, size_t(INT32_MAX))));
        }
    }
    if (timer) {
        timer->stop();
        timer->print();
    }
    object->end();
    object->setQueryFlags(queryFlags);
    // The filled material is recorded even when the object was begun with the wireframe one.
    materialOf[object] = material;
    node = sceneManager->getRootSceneNode()->createChildSceneNode(nodeName);
    node->attachObject(object);
    normals->end();
    normals->setQueryFlags(16);
    normalsOf[node] = normals;
    if (statusBar != nullptr)
        statusBar->showMessage(QStringLiteral("STL File successfully imported"));
}

// The sum has twice the polygon's area as its length, so no single corner decides the result and
// collinear neighbours do no harm. For the square (0,0,0), (1,0,0), (1,1,0), (0,1,0) only the
// third edge adds to z, (1 - 0) * (1 + 1) = 2, which is normalised to (0,0,1). `normal` must not
// refer to an element of `points`, since it is zeroed before they are read.
void polygonNormal(const std::vector<Ogre::Vector3>& points, Ogre::Vector3& normal) {
    normal = Ogre::Vector3::ZERO;
    for (size_t i = 0; i < points.size(); ++i) {
        const Ogre::Vector3& p = points[i];
        const Ogre::Vector3& q = points[(i + 1) % points.size()];
        normal.x += (p.y - q.y) * (p.z + q.z);
        normal.y += (p.z - q.z) * (p.x + q.x);
        normal.z += (p.x - q.x) * (p.y + q.y);
    }
    const float length = normal.length();
    if (length > 0.0f) normal /= length;
}
