#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "store/DAOGridSupport.h"

class FaceSupports;
class MeshModel;
class OgreViewer;

namespace Ogre {
class MovableObject;
class SceneManager;
class SceneNode;
}  // namespace Ogre

// Grid settings of the face-support generator, micrometres (square micrometres for the
// area), the angle in degrees.
struct GridSupportSettings {
    int64_t gridXInc = 4000;
    int64_t gridYInc = 4000;
    double supportAngle = 45.0;
    int64_t bedMinimumZHeight = 0;
    int64_t modelMinimumZHeight = 4000;
    int64_t mergeMaximumZHeight = 4000;
    int64_t minSupportSurfaceArea = 1000000;
};

// The support state of one mesh instance: the support objects generated for it, the scene
// nodes that show them, and its grid, cell and stored-configuration tables. The destructor
// removes the objects and nodes from `sceneManager` (when set), then frees the tables and
// the generator.
class MeshInstanceSupport {
public:
    MeshInstanceSupport() = default;
    // The state of instance `instanceIndex` of entry `entryIndex` of the viewer's mesh list,
    // shown by `node`; its support objects live in the viewer's scene.
    MeshInstanceSupport(OgreViewer* viewer, uint32_t entryIndex, uint32_t instanceIndex, Ogre::SceneNode* node);
    MeshInstanceSupport(const MeshInstanceSupport&) = delete;
    MeshInstanceSupport& operator=(const MeshInstanceSupport&) = delete;
    ~MeshInstanceSupport();

    // Takes the node's current position, orientation and scale as the reference the
    // supports were placed for.
    void saveTransform();

    // Builds the scene objects that show the generator's enabled pillars (bed pillars when
    // `showBedPillars`, object pillars when `showObjectPillars`), replacing earlier ones.
    void showPillarsOnExit(OgreViewer* viewer, bool showBedPillars, bool showObjectPillars,
                           const std::string& bedPillarMaterial, const std::string& objectPillarMaterial);
    // Gives the generator `mesh` (placed, micrometres), which this state then owns.
    void setPlacedModel(MeshModel* mesh);

    // --- stored configurations (MeshInstanceSupportConfigurations.cpp) ---
    // Rebuilds the generator from uiConf for the node's current placement; with an existing
    // generator and !noQuestion, asks first (No changes nothing). Tells the user when nothing
    // needs support.
    void generateFacesSupports(bool noQuestion);
    // Takes stored configuration `index`: its settings, a regenerated grid, then its pillar
    // flags by index; a stored pillar outside the new grid sets `desynchronized`.
    // An index outside the list sets `desynchronized` and changes nothing.
    void loadConfigurationAtIndex(int index, bool& desynchronized);
    // Whether the list has entries, whether one is the default and the position of the
    // default (the last one when several are); index -1 without a default.
    static void findDefaultSupportConfiguration(const QVector<GridSupportConfiguration>& configurations, bool& any,
                                                bool& hasDefault, bool& severalDefaults, int& index);
    // --- end of stored configurations ---

    OgreViewer* viewer = nullptr;     // not owned; may be null
    uint32_t entryIndex = 0;
    uint32_t instanceIndex = 0;
    Ogre::SceneNode* node = nullptr;  // the instance's node; the scene's
    std::array<float, 3> referencePosition{{0, 0, 0}};        // scene units
    std::array<float, 4> referenceOrientation{{1, 0, 0, 0}};  // w, x, y, z
    std::array<float, 3> referenceScale{{1, 1, 1}};

    // The instance's stored support configurations, copied into and out of its record when
    // a project's meshes are saved and loaded; empty, not modified, not stored when new.
    GridSupportConfigurationStore storedConfigurations;
    GridSupportSettings uiConf;
    FaceSupports* cGrid = nullptr; // owned; null until generated
    bool pillarsCleared = false;   // every pillar was switched off by the user
    bool showBedPillars = true;    // display flags of the pillars
    bool showObjectPillars = true;
    MeshModel* placedModel = nullptr;  // owned; the generator's mesh, or null
    Ogre::SceneManager* sceneManager = nullptr;       // not owned; may be null
    // Before a support-surface object is destroyed or rebuilt, the support-painting ray
    // caster's `releaseDisplay` is called on it: the caster keys its records by address,
    // and a new object may take a destroyed one's.
    std::vector<Ogre::MovableObject*> supportObjects;  // generated, destroyed by us
    std::vector<Ogre::SceneNode*> sceneNodes;          // created for them, destroyed by us
    std::vector<double> grid;                          // micrometres
    std::vector<int> cells;
};

// Copies the grid settings of `from` into `to` and gives `to` a clone of its face supports
// (without a mesh; `to`'s earlier generator goes).
void copyMeshInstanceSupport(const MeshInstanceSupport& from, MeshInstanceSupport& to);
