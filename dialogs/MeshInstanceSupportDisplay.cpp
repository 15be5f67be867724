// Scene displays of one mesh instance's supports: the surfaces that need support, the face
// angles, the support surfaces of every grid cell and the pillars, with their destruction.
#include "dialogs/MeshInstanceSupport.h"

#include <cmath>

#include <Ogre.h>

#include "geometry/Log.h"
#include "geometry/MeshModel.h"
#include "slicing/supports/FaceSupports.h"
#include "viewer/OgreCommon.h"
#include "viewer/OgreViewer.h"
#include "viewer/PolygonRayCaster.h"

namespace {

constexpr Ogre::uint8 kSupportQueueGroup = 102;  // OGRE asserts above 105
// Each query flag is a bit of its own, because OGRE tests query flags against a bit mask; a scene
// query can thus select pillars without the surfaces.
constexpr uint32_t kSurfaceQueryFlags = 256;
constexpr uint32_t kNormalValuesQueryFlags = 16;
constexpr uint32_t kPillarQueryFlags = 32;

// Scene units per micrometre.
double displayScale(const OgreViewer* viewer)
{
    // mSceneScale counts scene units per millimetre, while mesh coordinates are in micrometres.
    // With the fallback of 10.0 the result is 0.01, so 25000 micrometres become 250 scene units.
    const double perMillimetre =
        viewer != nullptr && viewer->ogreCommon != nullptr ? viewer->ogreCommon->mSceneScale : 10.0;
    return perMillimetre / 1000.0;
}

// One of three colours per surface: the position restarts at every cell from its index.
class SurfaceColourCycle {
public:
    explicit SurfaceColourCycle(const std::array<std::array<float, 4>, 3>& colours) : colours(colours) {}
    // Cells 0 to 5 start at colours 0, 1, 0, 2, 0, 1. Even and odd cells start differently, so the
    // first surfaces of two neighbours in a row differ in colour.
    void startCell(size_t cell) { position = cell % 2 == 0 ? 0 : (cell % 3 == 0 ? 2 : 1); }
    std::array<float, 4> next()
    {
        // The colour is read before the position advances, so a cell starting at 2 hands out 2, 0,
        // 1, 2.
        const std::array<float, 4> colour = colours[position];
        position = (position + 1) % 3;
        return colour;
    }

private:
    std::array<std::array<float, 4>, 3> colours;
    size_t position = 0;
};

const std::array<std::array<float, 4>, 3> kBedSurfaceColours{{{0, 0, 1, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}}};
const std::array<std::array<float, 4>, 3> kReverseSurfaceColours{
    {{0, 0.5f, 1, 1}, {0.8f, 0, 0.5f, 1}, {0.5f, 0.5f, 0, 1}}};

}  // namespace

// OGRE throws on a duplicate name, so base, base_1, base_2 and so on are tried until one is free.
// Nodes are checked too, because buildPillarDisplay gives an object and its node the same name.
std::string MeshInstanceSupport::freeName(const std::string& base) const
{
    if (sceneManager == nullptr)
        return base;
    std::string name = base;
    for (int n = 1; sceneManager->hasManualObject(name) || sceneManager->hasSceneNode(name); ++n)
        name = base + "_" + std::to_string(n);
    return name;
}

// Removes one object from the viewer's bookkeeping, the scene graph and the scene manager, in that
// order. Null is accepted. Pillar callers pass withNode false because they keep their nodes in a
// list and destroy them afterwards.
void MeshInstanceSupport::destroyDisplayObject(Ogre::MovableObject* object, bool withNode)
{
    if (object == nullptr || sceneManager == nullptr)
        return;
    if (viewer != nullptr) {
        // The address is the key here, so the entry must go before the object does; a later object
        // at the same address would otherwise meet the old material.
        viewer->objectMaterials.erase(object);
        if (viewer->supportPaintRayCaster != nullptr)
            viewer->supportPaintRayCaster->releaseDisplay(object);
    }
    // The parent is fetched before detaching, as a detached object no longer knows its node.
    Ogre::SceneNode* parent = object->getParentSceneNode();
    if (parent != nullptr)
        parent->detachObject(object);
    sceneManager->destroyMovableObject(object);
    if (withNode && parent != nullptr && parent != sceneManager->getRootSceneNode())
        sceneManager->destroySceneNode(parent);
}

// Draws the given mesh faces as one object on a new child of node. Callers have already checked
// sceneManager, viewer and node for null. colourOf receives the position in faces, not the mesh
// face number. Without a mesh entry the object is still returned, empty, so it can be kept and
// destroyed like the others.
Ogre::ManualObject* MeshInstanceSupport::buildSurfaceObject(const std::string& name, const std::string& material,
                                                            const std::vector<uint32_t>& faces,
                                                            const std::function<std::array<float, 4>(size_t)>& colourOf,
                                                            uint32_t queryFlags, bool indexed)
{
    size_t slot = 0;
    const ProjectMeshEntry* entry = heldEntry(slot);
    const double s = displayScale(viewer);
    Ogre::ManualObject* object = sceneManager->createManualObject(freeName(name));
    viewer->objectMaterials[object] = material;
    object->begin(material, Ogre::RenderOperation::OT_TRIANGLE_LIST);
    if (entry != nullptr) {
        const std::vector<MeshTriangle>& triangles = entry->mesh->triangles;
        // k counts vertices written and n counts positions in faces, and they part when a face is
        // skipped: for faces 4, 9999, 7 of a mesh with 100 triangles, face 7 takes colour 2 but
        // vertices 3 to 5.
        uint32_t k = 0;
        for (size_t n = 0; n < faces.size(); ++n) {
            if (faces[n] >= triangles.size())
                continue;
            const MeshTriangle& t = triangles[faces[n]];
            const Ogre::Vector3 a(float(t.x0 * s), float(t.y0 * s), float(t.z0 * s));
            const Ogre::Vector3 b(float(t.x1 * s), float(t.y1 * s), float(t.z1 * s));
            const Ogre::Vector3 c(float(t.x2 * s), float(t.y2 * s), float(t.z2 * s));
            Ogre::Vector3 normal = (b - a).crossProduct(c - a);
            // A triangle without area has a zero cross product; it keeps the zero normal instead
            // of being divided by zero.
            if (normal.length() > 0)
                normal /= normal.length();
            const std::array<float, 4> rgba = colourOf(n);
            const Ogre::ColourValue colour(rgba[0], rgba[1], rgba[2], rgba[3]);
            // Corners are not shared between faces, so each face keeps its own flat normal and
            // colour.
            for (const Ogre::Vector3& corner : {a, b, c}) {
                object->position(corner);
                object->normal(normal);
                object->colour(colour);
            }
            // Without indices a triangle list takes its vertices three at a time, which gives the
            // same triangles.
            if (indexed)
                object->triangle(k, k + 1, k + 2);
            k += 3;
        }
    }
    object->end();  // no vertex: the section is dropped
    object->setRenderQueueGroup(kSupportQueueGroup);
    object->setQueryFlags(queryFlags);
    node->createChildSceneNode()->attachObject(object);
    return object;
}

void MeshInstanceSupport::buildSupportSurfaceDisplay(const std::string& material)
{
    // Comes before the null tests, so a call without a grid still takes the old display away.
    destroySupportSurface();
    if (cGrid == nullptr || sceneManager == nullptr || viewer == nullptr || node == nullptr)
        return;
    std::vector<uint32_t> faces;
    for (size_t i = cGrid->facesNeedingSupport.find_first(); i != FaceBits::npos;
         i = cGrid->facesNeedingSupport.find_next(i))
        faces.push_back(uint32_t(i));
    const std::string name = "supportSurface_t_" + std::to_string(entryIndex) + "_" + std::to_string(instanceIndex);
    const auto red = [](size_t) { return std::array<float, 4>{{1, 0, 0, 1}}; };
    supportSurface = buildSurfaceObject(name, material, faces, red, kSurfaceQueryFlags, true);
    // The list is moved only after buildSurfaceObject has read it. It turns a triangle of the
    // display back into a mesh face: if the list starts with 12 and 40, a pick on triangle 1 means
    // face 40. enablePillarsUnderPaintedFaces depends on this order.
    supportSurfaceFaces = std::move(faces);
}

void MeshInstanceSupport::buildNormalValuesDisplay(const std::string& material)
{
    destroyNormalValues();
    if (cGrid == nullptr || sceneManager == nullptr || viewer == nullptr || node == nullptr)
        return;
    // The support angle in radians plus a right angle: 45 degrees give about 0.785 + 1.571 =
    // 2.356.
    const double maximum = cGrid->supportAngle * M_PI / 180.0 + M_PI / 2.0;
    std::vector<uint32_t> faces;
    std::vector<std::array<float, 4>> colours;
    for (size_t i = 0; i < cGrid->facesNeedingSupport.size(); ++i) {
        // Reverse faces are left out. A face beyond the end of reverseFaces counts as not reverse,
        // and one without a stored normal value is coloured as 0.0.
        if (i < cGrid->reverseFaces.size() && cGrid->reverseFaces[i])
            continue;
        faces.push_back(uint32_t(i));
        colours.push_back(normalValueColour(maximum, i < cGrid->normalValues.size() ? cGrid->normalValues[i] : 0.0));
    }
    const std::string name =
        "supportNormalValues_t_" + std::to_string(entryIndex) + "_" + std::to_string(instanceIndex);
    // colours and faces are filled in step, so position n fits both. The lambda holds colours by
    // reference, which works because buildSurfaceObject uses it only during the call.
    normalValuesObject = buildSurfaceObject(
        name, material, faces, [&colours](size_t n) { return colours[n]; }, kNormalValuesQueryFlags, true);
}

void MeshInstanceSupport::showBedSupportSurfaces(const std::string& material)
{
    // showCellSurfaces appends to the list it is given, so the old objects must be destroyed and
    // the list emptied first.
    destroyBedSupportSurfaces();
    showCellSurfaces(true, material, bedSupportSurfaceObjects);
}

void MeshInstanceSupport::showReverseSupportSurfaces(const std::string& material)
{
    destroyReverseSupportSurfaces();
    showCellSurfaces(false, material, reverseSupportSurfaceObjects);
}

// Makes one box per pillar of the wanted kind and enters each in four places: the viewer's
// materials, the pick map, the object and node lists used for destruction, and the node table used
// by showPillarNode.
void MeshInstanceSupport::buildPillarDisplay(const std::string& objectPillarMaterial, bool showObj,
                                             const std::string& bedPillarMaterial, bool showBed,
                                             const std::shared_ptr<PillarPickMap>& pickMap)
{
    destroyPillarDisplay();
    if (cGrid == nullptr || sceneManager == nullptr || viewer == nullptr || viewer->ogreCommon == nullptr ||
        cGrid->model == nullptr || pickMap == nullptr)
        return;
    updateGridPosition();
    // Held weakly: destroyPillarDisplay locks it to take its entries out and skips that when the
    // map no longer exists.
    pillarPickMap = pickMap;
    const double s = displayScale(viewer);
    const double xMin = cGrid->model->box.xMin, yMin = cGrid->model->box.yMin;
    // millimetres, fractions kept: a box covers its cell and its pillar's height
    const double width = double(cGrid->gridXInc) / 1000.0, depth = double(cGrid->gridYInc) / 1000.0;
    Ogre::SceneNode* root = sceneManager->getRootSceneNode();
    const std::string prefix = "support_" + std::to_string(entryIndex) + "_" + std::to_string(instanceIndex) + "_";
    // The table has the shape of the grid, with null for each pillar not drawn, so grid indices
    // can be used on it directly.
    pillarNodeTable.resize(cGrid->grid.size());
    for (size_t r = 0; r < cGrid->grid.size(); ++r) {
        pillarNodeTable[r].resize(cGrid->grid[r].size());
        for (size_t c = 0; c < cGrid->grid[r].size(); ++c) {
            const std::vector<SupportPillar>& pillars = cGrid->grid[r][c].pillars;
            pillarNodeTable[r][c].assign(pillars.size(), nullptr);
            for (size_t k = 0; k < pillars.size(); ++k) {
                const SupportPillar& pillar = pillars[k];
                // A pillar starting at height 0 stands on the bed; others stand on the model and
                // take the other material and switch.
                const bool bed = pillar.startZ == 0;
                if ((bed && !showBed) || (!bed && !showObj))
                    continue;
                const std::string name =
                    freeName(prefix + std::to_string(c) + "_" + std::to_string(r) + "_" + std::to_string(k));
                Ogre::ManualObject* object = viewer->ogreCommon->createPillar(
                    sceneManager, name, width, depth, double(pillar.endZ - pillar.startZ) / 1000.0);
                object->setQueryFlags(kPillarQueryFlags);
                const std::string& material = bed ? bedPillarMaterial : objectPillarMaterial;
                // Material 0 can be set only on an object that has a section, so an empty one is
                // left alone.
                if (!object->getSections().empty())
                    object->setMaterialName(0, material, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
                viewer->objectMaterials[object] = material;
                (*pickMap)[object] = {entryIndex, instanceIndex, uint32_t(r), uint32_t(c), uint32_t(k)};
                pillarObjects.push_back(object);
                Ogre::SceneNode* shown = root->createChildSceneNode(name);
                shown->attachObject(object);
                // The boxes hang on the scene root, so the cell's corner is computed from the
                // placed model's box. With xMin -3000, a step of 2500 and scale 0.01, cell 2 lies
                // at (-3000 + 5000) * 0.01 = 20 scene units.
                shown->translate(Ogre::Vector3(float((xMin + double(c) * double(cGrid->gridXInc)) * s),
                                               float((yMin + double(r) * double(cGrid->gridYInc)) * s),
                                               float(double(pillar.startZ) * s)),
                                 Ogre::Node::TS_PARENT);
                pillarNodes.push_back(shown);
                pillarNodeTable[r][c][k] = shown;
                // A disabled pillar is built all the same and merely hidden, so showPillarNode can
                // switch it on without a rebuild.
                if (!pillar.enabled)
                    shown->setVisible(false);
            }
        }
    }
}

// Changes visibility alone and leaves the pillar's enabled state to the caller. False means the
// indices lie outside the table or that pillar was not drawn.
bool MeshInstanceSupport::showPillarNode(size_t row, size_t cell, size_t pillar, bool visible)
{
    if (row >= pillarNodeTable.size() || cell >= pillarNodeTable[row].size() ||
        pillar >= pillarNodeTable[row][cell].size() || pillarNodeTable[row][cell][pillar] == nullptr)
        return false;
    pillarNodeTable[row][cell][pillar]->setVisible(visible);
    return true;
}

void MeshInstanceSupport::destroySupportSurface()
{
    destroyDisplayObject(supportSurface, true);
    supportSurface = nullptr;
    // The face list describes the display just destroyed, so it must not outlive it.
    supportSurfaceFaces.clear();
}

void MeshInstanceSupport::destroyNormalValues()
{
    destroyDisplayObject(normalValuesObject, true);
    normalValuesObject = nullptr;
}

void MeshInstanceSupport::destroyBedSupportSurfaces()
{
    for (Ogre::ManualObject* object : bedSupportSurfaceObjects)
        destroyDisplayObject(object, true);
    bedSupportSurfaceObjects.clear();
}

void MeshInstanceSupport::destroyReverseSupportSurfaces()
{
    for (Ogre::ManualObject* object : reverseSupportSurfaceObjects)
        destroyDisplayObject(object, true);
    reverseSupportSurfaceObjects.clear();
}

void MeshInstanceSupport::destroyPillarDisplay()
{
    // Lives through the loop, so the map cannot vanish between two erasures.
    const std::shared_ptr<PillarPickMap> pickMap = pillarPickMap.lock();
    for (Ogre::MovableObject* object : pillarObjects) {
        if (pickMap != nullptr)
            pickMap->erase(object);
        destroyDisplayObject(object, false);
    }
    // The nodes go after the objects, which destroyDisplayObject has detached by then. Without a
    // scene manager the lists are just emptied.
    if (sceneManager != nullptr)
        for (Ogre::SceneNode* shown : pillarNodes)
            sceneManager->destroySceneNode(shown);
    pillarObjects.clear();
    pillarNodes.clear();
    pillarNodeTable.clear();
}

void MeshInstanceSupport::destroyExitPillars()
{
    for (Ogre::MovableObject* object : supportObjects)
        destroyDisplayObject(object, false);
    if (sceneManager != nullptr)
        for (Ogre::SceneNode* shown : sceneNodes)
            if (shown != nullptr)
                sceneManager->destroySceneNode(shown);
    supportObjects.clear();
    sceneNodes.clear();
}

// Switches on the pillars that meet the painted triangles. Each pick leads through
// supportSurfaceFaces to a mesh face, whose bounding box gives the grid cells and the height range
// to search. It sets enabled states and does not touch the pillar display.
void MeshInstanceSupport::enablePillarsUnderPaintedFaces(PolygonRayCaster* rayCaster)
{
    if (rayCaster == nullptr || supportSurface == nullptr || cGrid == nullptr || cGrid->model == nullptr)
        return;
    // Both steps are divisors below.
    if (cGrid->gridXInc <= 0 || cGrid->gridYInc <= 0) {
        SLOG_WARNING(Supports) << "enablePillarsUnderPaintedFaces" << " grid step not positive, nothing switched on";
        return;
    }
    const PickDisplay* display = rayCaster->getDisplay(supportSurface);
    if (display == nullptr || display->pickedIndexes.empty())
        return;
    const MeshModel& model = *cGrid->model;
    const double xFirst = std::trunc(model.box.xMin), yFirst = std::trunc(model.box.yMin);
    for (const std::vector<IndexPair>& pick : display->pickedIndexes) {
        if (pick.empty())
            continue;
        const uint32_t triangle = pick[0].triangle;
        if (triangle >= supportSurfaceFaces.size() || supportSurfaceFaces[triangle] >= model.triangles.size())
            return;
        const MeshTriangle& t = model.triangles[supportSurfaceFaces[triangle]];
        const double minX = std::min({t.x0, t.x1, t.x2}), maxX = std::max({t.x0, t.x1, t.x2});
        const double minY = std::min({t.y0, t.y1, t.y2}), maxY = std::max({t.y0, t.y1, t.y2});
        const int64_t low = int64_t(std::min({t.z0, t.z1, t.z2})), high = int64_t(std::max({t.z0, t.z1, t.z2}));
        // The box of the face is used, not its exact outline. With yFirst 1000 and a step of 2000,
        // a face from 5200 to 7300 covers rows 2 (4200 / 2000) to 3 (6300 / 2000).
        const int64_t rowFirst = int64_t((minY - yFirst) / double(cGrid->gridYInc));
        const int64_t rowLast = int64_t((maxY - yFirst) / double(cGrid->gridYInc));
        const int64_t cellFirst = int64_t((minX - xFirst) / double(cGrid->gridXInc));
        const int64_t cellLast = int64_t((maxX - xFirst) / double(cGrid->gridXInc));
        // Both loops are clamped to the grid, so a face reaching past its edge causes no access
        // outside. Height ranges that merely touch count as meeting: a pillar from 0 to 4000 is
        // switched on by a face from 4000 to 5200.
        for (int64_t r = std::max<int64_t>(rowFirst, 0); r <= rowLast && r < int64_t(cGrid->grid.size()); ++r) {
            auto& row = cGrid->grid[size_t(r)];
            for (int64_t c = std::max<int64_t>(cellFirst, 0); c <= cellLast && c < int64_t(row.size()); ++c)
                for (SupportPillar& pillar : row[size_t(c)].pillars)
                    if (pillar.startZ <= high && pillar.endZ >= low)
                        pillar.enabled = 1;
        }
    }
}

void MeshInstanceSupport::clearPaintedFaces(PolygonRayCaster* rayCaster)
{
    if (rayCaster == nullptr || supportSurface == nullptr || cGrid == nullptr)
        return;
    PickDisplay* display = rayCaster->getDisplay(supportSurface);
    if (display == nullptr)
        return;
    // Clears the picked triangles, and then the drawn marks if there are any, so the two stay in
    // agreement.
    display->clear();
    if (display->display != nullptr)
        display->display->clear();
}

// Shared by the bed and the reverse display: bed chooses the surface list, the colours and the
// names. One object is made per surface and appended to kept.
void MeshInstanceSupport::showCellSurfaces(bool bed, const std::string& material,
                                           std::vector<Ogre::ManualObject*>& kept)
{
    if (cGrid == nullptr || sceneManager == nullptr || viewer == nullptr || node == nullptr)
        return;
    const char* function = bed ? "showBedSupportSurfaces" : "showReverseSupportSurfaces";
    const std::string prefix = std::string(bed ? "facesBedSupportSurface_Mesh_" : "facesReverseSupportSurface_Mesh_") +
                               std::to_string(entryIndex) + "_" + std::to_string(instanceIndex);
    SurfaceColourCycle cycle(bed ? kBedSurfaceColours : kReverseSurfaceColours);
    size_t faceCount = 0;
    for (size_t r = 0; r < cGrid->grid.size(); ++r)
        for (size_t c = 0; c < cGrid->grid[r].size(); ++c) {
            const SupportGridCell& cell = cGrid->grid[r][c];
            const std::vector<SupportSurface>& surfaces = bed ? cell.supportSurfaces : cell.reverseSupportSurfaces;
            cycle.startCell(c);
            for (size_t k = 0; k < surfaces.size(); ++k) {
                // Taken before the empty check, so an empty surface uses up a colour as well; it
                // is logged and still gets an object, one without vertices.
                const std::array<float, 4> colour = cycle.next();
                if (surfaces[k].faces.empty())
                    SLOG_WARNING(Supports) << function << " Probable issue :  cGrid->grid[" << r << "][" << c
                                           << (bed ? "].bedSupportSurfaces[" : "].reverseSupportSurfaces[") << k
                                           << "].faceIndex.size() == 0";
                const std::string name =
                    prefix + "__" + std::to_string(c) + "__" + std::to_string(r) + "__" + std::to_string(k);
                kept.push_back(buildSurfaceObject(
                    name, material, surfaces[k].faces, [&colour](size_t) { return colour; }, kSurfaceQueryFlags,
                    false));
                faceCount += surfaces[k].faces.size();
            }
        }
    SLOG_DEBUG(Supports) << function << " faceCount = " << faceCount;
}
