#include "dialogs/MeshInstanceSupport.h"

#include <Ogre.h>

#include "geometry/MeshModel.h"
#include "slicing/supports/FaceSupports.h"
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
    referenceOrientation = {q.w, q.x, q.y, q.z};
    referenceScale = {s.x, s.y, s.z};
}

MeshInstanceSupport::~MeshInstanceSupport() {
    if (sceneManager) {
        for (Ogre::MovableObject* object : supportObjects)
            if (object) sceneManager->destroyMovableObject(object);
        for (Ogre::SceneNode* node : sceneNodes)
            if (node) sceneManager->destroySceneNode(node);
    }
    supportObjects.clear();
    sceneNodes.clear();
    grid.clear();
    cells.clear();
    storedConfigurations.configurations.clear();
    if (cGrid) {
        cGrid->clear();
        delete cGrid;
        cGrid = nullptr;
    }
    pillarsCleared = false;
    delete placedModel;
    placedModel = nullptr;
}

void MeshInstanceSupport::setPlacedModel(MeshModel* mesh)
{
    if (cGrid)
        cGrid->setModel(mesh);
    if (mesh != placedModel)
        delete placedModel;
    placedModel = mesh;
}

void MeshInstanceSupport::showPillarsOnExit(OgreViewer* owner, bool bedPillars, bool objectPillars,
                                            const std::string& bedPillarMaterial,
                                            const std::string& objectPillarMaterial)
{
    showBedPillars = bedPillars;
    showObjectPillars = objectPillars;
    if (!sceneManager && owner)
        sceneManager = owner->sceneManager;
    if (!sceneManager)
        return;
    for (Ogre::MovableObject* object : supportObjects)
        if (object) sceneManager->destroyMovableObject(object);
    for (Ogre::SceneNode* shown : sceneNodes)
        if (shown) sceneManager->destroySceneNode(shown);
    supportObjects.clear();
    sceneNodes.clear();
    if (!cGrid)
        return;
    // one line list per kind, from the cell centre at startZ to endZ (micrometres)
    const double toScene = 0.01;
    for (int kind = 0; kind < 2; ++kind) {
        const bool bed = kind == 0;
        if ((bed && !bedPillars) || (!bed && !objectPillars))
            continue;
        Ogre::ManualObject* lines = sceneManager->createManualObject();
        lines->begin(bed ? bedPillarMaterial : objectPillarMaterial, Ogre::RenderOperation::OT_LINE_LIST);
        size_t count = 0;
        for (const auto& row : cGrid->grid)
            for (const SupportGridCell& cell : row)
                for (const SupportPillar& pillar : cell.pillars) {
                    if (!pillar.enabled || bool(pillar.onBed) != bed)
                        continue;
                    const float x = float((cell.xMin + cell.xMax) / 2 * toScene);
                    const float y = float((cell.yMin + cell.yMax) / 2 * toScene);
                    lines->position(x, y, float(pillar.startZ * toScene));
                    lines->position(x, y, float(pillar.endZ * toScene));
                    ++count;
                }
        if (count == 0) {
            // an empty section cannot be ended
            lines->position(0, 0, 0);
            lines->position(0, 0, 0);
        }
        lines->end();
        Ogre::SceneNode* shown = sceneManager->getRootSceneNode()->createChildSceneNode();
        shown->attachObject(lines);
        supportObjects.push_back(lines);
        sceneNodes.push_back(shown);
    }
}

void copyMeshInstanceSupport(const MeshInstanceSupport& from, MeshInstanceSupport& to)
{
    to.uiConf = from.uiConf;
    to.grid = from.grid;
    to.cells = from.cells;
    to.pillarsCleared = from.pillarsCleared;
    to.showBedPillars = from.showBedPillars;
    to.showObjectPillars = from.showObjectPillars;
    if (to.cGrid) {
        to.cGrid->clear();
        delete to.cGrid;
    }
    to.cGrid = from.cGrid ? from.cGrid->clone() : nullptr;
    delete to.placedModel;
    to.placedModel = nullptr;
}
