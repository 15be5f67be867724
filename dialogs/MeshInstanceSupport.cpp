/*
 * Keeps the grid of support pillars of one mesh instance in step with the scene node that shows
 * the mesh. The node's transform is saved as a reference; later calls compare against it to detect
 * a rotation or scaling, or to shift the grid cells after a plain move. Pillars are switched on
 * and off through flags in the generator's grid, which the exit display then turns into boxes. The
 * generator and its placed mesh are shared state owned here, so replacing or freeing one has to
 * respect the other.
 */
#include "dialogs/MeshInstanceSupport.h"

#include <cmath>
#include <limits>

#include <Ogre.h>

#include "geometry/Log.h"
#include "geometry/MeshModel.h"
#include "slicing/supports/FaceSupports.h"
#include "viewer/OgreCommon.h"
#include "viewer/OgreViewer.h"

MeshInstanceSupport::MeshInstanceSupport(OgreViewer* viewer_, uint32_t entryIndex_, uint32_t instanceIndex_,
                                         Ogre::SceneNode* node_)
    : viewer(viewer_), entryIndex(entryIndex_), instanceIndex(instanceIndex_), node(node_),
      sceneManager(viewer_ != nullptr ? viewer_->sceneManager : nullptr)
{
}

void MeshInstanceSupport::saveTransform()
{
    if (node == nullptr)
        return;
    const Ogre::Vector3 p = node->getPosition();
    const Ogre::Quaternion q = node->getOrientation();
    const Ogre::Vector3 s = node->getScale();
    referencePosition = {p.x, p.y, p.z};
    // Stored w first, whereas isTransformed reads x, y, z, w; the indices there undo this order.
    referenceOrientation = {q.w, q.x, q.y, q.z};
    referenceScale = {s.x, s.y, s.z};
}

namespace {

// Equal within twice the float epsilon relative to the sum, or both below the smallest
// normal float apart.
bool nearlyEqual(float a, float b)
{
    const float d = std::fabs(a - b);
    // For two values near 1 the sum is about 2, so the tolerance is about 4.8e-7. The second test
    // covers tiny values of opposite sign, whose sum, and with it the tolerance, shrinks towards
    // zero. A NaN fails both tests and counts as different.
    return d <= 2.0f * std::numeric_limits<float>::epsilon() * std::fabs(a + b) ||
           d < std::numeric_limits<float>::min();
}

template <class F>
void forEachPillar(FaceSupports* grid, F f)
{
    if (grid == nullptr)
        return;
    for (auto& row : grid->grid)
        for (SupportGridCell& cell : row)
            for (SupportPillar& pillar : cell.pillars)
                f(pillar);
}

}  // namespace

bool MeshInstanceSupport::isTransformed() const
{
    if (node == nullptr)
        return false;
    const Ogre::Quaternion q = node->getOrientation();
    const float now[4] = {q.x, q.y, q.z, q.w};
    const float saved[4] = {referenceOrientation[1], referenceOrientation[2], referenceOrientation[3],
                            referenceOrientation[0]};
    for (int k = 0; k < 4; ++k)
        if (!nearlyEqual(now[k], saved[k]))
            return true;
    const Ogre::Vector3 scale = node->getScale();
    for (int k = 0; k < 3; ++k)
        if (!(scale[k] == referenceScale[size_t(k)]))  // a NaN differs
            return true;
    return false;
}

bool MeshInstanceSupport::hasEnabledPillars() const
{
    bool any = false;
    forEachPillar(cGrid, [&any](SupportPillar& pillar) { any = any || pillar.enabled != 0; });
    return any;
}

void MeshInstanceSupport::clearPillars()
{
    destroyPillarDisplay();
    // Only the flags change; the pillars stay in the grid, which is what lets restorePillars bring
    // them back without generating again.
    forEachPillar(cGrid, [](SupportPillar& pillar) { pillar.enabled = 0; });
    pillarsCleared = true;
}

void MeshInstanceSupport::restorePillars()
{
    if (cGrid == nullptr)
        generateFacesSupports(false);
    // Without a preceding clearPillars the flags are left alone, so pillars switched off one by
    // one stay off.
    if (!pillarsCleared || cGrid == nullptr)
        return;
    forEachPillar(cGrid, [](SupportPillar& pillar) { pillar.enabled = 1; });
    pillarsCleared = false;
    // Has to follow the loop, which switches on even pillars the filters reject.
    cGrid->applyZHeightFilters();
}

void MeshInstanceSupport::keepOnlyBedPillars()
{
    restorePillars();
    // Still possible after restorePillars, since generating may leave no grid.
    if (cGrid == nullptr)
        return;
    // Writes both states, so a bed pillar that was switched off individually comes back on; the
    // filters then run again over the new flags.
    forEachPillar(cGrid, [](SupportPillar& pillar) { pillar.enabled = pillar.startZ == 0 ? 1 : 0; });
    cGrid->applyZHeightFilters();
}

const ProjectMeshEntry* MeshInstanceSupport::heldEntry(size_t& slot) const
{
    if (viewer == nullptr || node == nullptr)
        return nullptr;
    for (const ProjectMeshEntry& entry : viewer->meshList.entries)
        for (size_t k = 0; k < entry.instances.size(); ++k)
            if (entry.instances[k] != nullptr && entry.instances[k]->getParentSceneNode() == node) {
                // Set even when the entry has no mesh and null is returned; without a match the
                // caller's value is untouched.
                slot = k;
                return entry.mesh != nullptr ? &entry : nullptr;
            }
    return nullptr;
}

MeshModel* MeshInstanceSupport::placedCopy(const ProjectMeshEntry& entry, size_t slot) const
{
    Ogre::Matrix4 transform = Ogre::Matrix4::IDENTITY;
    viewer->meshList.nodeTransform(transform, entry.instances[slot]);
    // Row by row: element (1, 3), Ogre's y translation, lands in matrix[7].
    double matrix[16];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            matrix[r * 4 + c] = transform[r][c];
    // transformedCopy takes the translation in scene units and scales it itself
    return entry.mesh->transformedCopy(matrix);
}

void MeshInstanceSupport::updateGridPosition()
{
    if (cGrid == nullptr || node == nullptr || placedModel == nullptr)
        return;
    const Ogre::Vector3 p = node->getPosition();
    if (p.x == referencePosition[0] && p.y == referencePosition[1] && p.z == referencePosition[2])
        return;
    // A zero step would put every cell on the same coordinate, and a negative one would place xMax
    // below xMin.
    if (cGrid->gridXInc <= 0 || cGrid->gridYInc <= 0) {
        SLOG_WARNING(Supports) << "updateGridPosition" << " grid step not positive, grid left as it was";
        return;
    }
    size_t slot = 0;
    const ProjectMeshEntry* entry = heldEntry(slot);
    if (entry == nullptr)
        return;
    std::unique_ptr<MeshModel> moved(placedCopy(*entry, slot));
    // A different triangle count means the entry's mesh no longer matches the one the grid was
    // placed for. The reference position stays old, so the next call tries again.
    if (moved->triangles.size() != placedModel->triangles.size())
        return;
    // Updated in place, so the pointer handed to the generator in setPlacedModel stays valid.
    placedModel->box = moved->box;
    placedModel->triangles = moved->triangles;
    const int64_t xFirst = int64_t(moved->box.xMin), xLast = int64_t(moved->box.xMax);
    const int64_t yFirst = int64_t(moved->box.yMin), yLast = int64_t(moved->box.yMax);
    size_t r = 0;
    // Rows advance along y and cells along x from the box's minimum corner. With a step of 4000
    // and a box from x 10000 to 17000, the cells start at 10000 and 14000; 18000 lies past the box
    // and ends the row.
    for (int64_t y = yFirst; y <= yLast && r < cGrid->grid.size(); y += cGrid->gridYInc, ++r) {
        auto& row = cGrid->grid[r];
        size_t c = 0;
        for (int64_t x = xFirst; x <= xLast && c < row.size(); x += cGrid->gridXInc, ++c) {
            row[c].xMin = x;
            row[c].yMin = y;
            row[c].xMax = x + cGrid->gridXInc;
            row[c].yMax = y + cGrid->gridYInc;
        }
    }
    // Recorded only once the cells have moved; the early returns above leave the move pending.
    referencePosition = {p.x, p.y, p.z};
}

MeshInstanceSupport::~MeshInstanceSupport() {
    // The generator goes before the mesh it was given. The display teardown below therefore runs
    // with both pointers null and can't rely on the grid.
    if (cGrid) {
        cGrid->clear();
        delete cGrid;
        cGrid = nullptr;
    }
    delete placedModel;
    placedModel = nullptr;
    destroyPillarDisplay();
    destroyBedSupportSurfaces();
    destroyReverseSupportSurfaces();
    destroySupportSurface();
    destroyNormalValues();
    destroyExitPillars();
    pillarsCleared = false;
    configurations.reset();
}

void MeshInstanceSupport::setPlacedModel(MeshModel* mesh)
{
    // The generator gets the new mesh before the old one is freed, so it isn't left with a
    // dangling pointer. Passing the current mesh again must not delete it, hence the comparison.
    if (cGrid)
        cGrid->setModel(mesh);
    if (mesh != placedModel)
        delete placedModel;
    placedModel = mesh;
}

int MeshInstanceSupport::exitPillarCounter = 0;

void MeshInstanceSupport::showPillarsOnExit(OgreViewer* owner, bool bedPillars, bool objectPillars,
                                            const std::string& bedPillarMaterial,
                                            const std::string& objectPillarMaterial)
{
    // A default-constructed state has no scene yet; it adopts the owner's and keeps it for the
    // later teardown.
    if (!sceneManager && owner)
        sceneManager = owner->sceneManager;
    if (!sceneManager)
        return;
    // a name something else took is skipped: the scene refuses a taken name with an exception
    std::string name;
    // One number serves two objects and two nodes, so all four names must be free: if
    // "pillarExit_3_" is taken, 3 is skipped entirely and 4 is tried.
    do
        name = "pillarExit_" + std::to_string(++exitPillarCounter);
    while (sceneManager->hasManualObject(name) || sceneManager->hasManualObject(name + "_") ||
           sceneManager->hasSceneNode(name) || sceneManager->hasSceneNode(name + "_"));
    destroyPillarDisplay();
    destroyExitPillars();

    // bed pillars, then model pillars; boxes in whole millimetres at the generator's
    // placed coordinates, so the nodes stay at the origin
    Ogre::ManualObject* objects[2] = {nullptr, nullptr};
    for (int kind = 0; kind < 2; ++kind) {
        objects[kind] = sceneManager->createManualObject(kind == 0 ? name : name + "_");
        objects[kind]->setQueryFlags(16);
        objects[kind]->begin("BaseWhiteNoLighting", Ogre::RenderOperation::OT_TRIANGLE_LIST);
    }
    OgreCommon* common = owner != nullptr ? owner->ogreCommon : (viewer != nullptr ? viewer->ogreCommon : nullptr);
    if (cGrid != nullptr && common != nullptr) {
        // Brings the cells to the node's current position before their corners are read below.
        updateGridPosition();
        // Micrometres to whole millimetres, fraction dropped: 4000 and 4900 both give 4. The box
        // corners below are divided as doubles and keep their fraction.
        const int width = int(cGrid->gridXInc / 1000);
        const int depth = int(cGrid->gridYInc / 1000);
        for (const auto& row : cGrid->grid)
            for (const SupportGridCell& cell : row)
                for (const SupportPillar& pillar : cell.pillars) {
                    if (!pillar.enabled)
                        continue;
                    const bool bed = pillar.startZ == 0;
                    if ((bed && !bedPillars) || (!bed && !objectPillars))
                        continue;
                    // A model pillar from 2000 to 9500 gives 7500 / 1000, so a height of 7.
                    const int height = int((bed ? pillar.endZ : pillar.endZ - pillar.startZ) / 1000);
                    common->createBox(objects[bed ? 0 : 1], width, depth, height, double(cell.xMin) / 1000.0,
                                      double(cell.yMin) / 1000.0, double(pillar.startZ) / 1000.0);
                }
    }
    const std::string* materials[2] = {&bedPillarMaterial, &objectPillarMaterial};
    for (int kind = 0; kind < 2; ++kind) {
        objects[kind]->end();  // an empty section is dropped
        // Section 0 exists only if a box was added; naming a material on an empty object would
        // throw.
        if (!objects[kind]->getSections().empty())
            objects[kind]->setMaterialName(0, *materials[kind],
                                           Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
        if (owner)
            owner->objectMaterials[objects[kind]] = *materials[kind];
        Ogre::SceneNode* shown = sceneManager->getRootSceneNode()->createChildSceneNode(objects[kind]->getName());
        shown->attachObject(objects[kind]);
        supportObjects.push_back(objects[kind]);
        sceneNodes.push_back(shown);
    }
}

std::array<float, 4> normalValueColour(double maximum, double value)
{
    // With maximum 1 a band is 0.25 wide; value 0.6 gives quotient 2 and remainder 0.1, hence
    // {0.1, 1, 0, 1}.
    const double band = 0.25 * maximum;
    const double quotient = std::trunc(value / band);
    if (quotient < 0)
        return {0, 0, 1, 1};
    const float r = float(value - band * quotient);
    if (quotient == 0)
        return {0, r, 1, 1};
    if (quotient == 1)
        return {0, 1, 1 - r, 1};
    if (quotient == 2)
        return {r, 1, 0, 1};
    if (quotient == 3)
        return {1, 1 - r, 0, 1};
    // Reached from value == maximum upwards (quotient 4). A zero maximum with a value of zero or
    // more also ends here, as the quotient is NaN or infinite and matches no band.
    return {1, 0, 0, 1};
}

void copyMeshInstanceSupport(const MeshInstanceSupport* from, MeshInstanceSupport* to)
{
    // Copying onto itself must stop here: the generator would be deleted below before being
    // cloned.
    if (from == nullptr || to == nullptr || from == to)
        return;
    to->uiConf = from->uiConf;
    if (from->cGrid == nullptr)
        return;
    if (to->cGrid) {
        to->cGrid->clear();
        delete to->cGrid;
    }
    to->cGrid = from->cGrid->clone();
    to->pillarsCleared = from->pillarsCleared;
    // the placed mesh was the old generator's
    delete to->placedModel;
    // Until setPlacedModel supplies a mesh, updateGridPosition does nothing for the copy.
    to->placedModel = nullptr;
}
