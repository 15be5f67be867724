#pragma once

#include <array>
#include <cstdint>
#include <memory>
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
    // display switches of the support dialog
    bool showSupportsSurfaces = false;
    bool showPillarSupportsSurfaces = false;
    bool showReverseSupportsSurfaces = false;
    bool showBedPillars = false;
    bool showObjPillars = false;
    bool showNormalValues = false;
};

class ProjectMeshEntry;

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
    // Whether the node's orientation (relative float test) or scale (exact) left the
    // reference; a translation alone is not a transformation.
    bool isTransformed() const;
    // Whether the generator has a pillar switched on; false without a generator.
    bool hasEnabledPillars() const;
    // Every pillar switched off; `pillarsCleared` set.
    void clearPillars();
    // After clearPillars, every pillar on again and the Z-height filters applied; a
    // missing generator is generated first (asking nothing only when there is none).
    void restorePillars();
    // restorePillars, then only the pillars standing on the bed that pass its filter.
    void keepOnlyBedPillars();
    // Moves the grid cells with the node after a translation, pillars and flags kept;
    // nothing without a generator, when the node did not move or for a grid step <= 0.
    void updateGridPosition();

    // Builds the two exit-pillar objects "pillarExit_"n (bed pillars) and "pillarExit_"n"_"
    // (model pillars), query flags 16, one box per enabled pillar of a shown kind, each on a
    // node of the same name under the root; earlier ones go. Without a generator both are
    // empty. n counts the builds of the process (exitPillarCounter), so names never repeat.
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
    // The current settings and every pillar of the grid (rows, cells, pillars), PK 0, not
    // modified, not saved.
    void buildConfiguration(bool isDefault, const QString& name, const QString& description,
                            GridSupportConfiguration& configuration) const;
    void addConfiguration(bool isDefault, const QString& name, const QString& description);
    // Replaces configuration `index` by the current state, keeping its PK, modified and
    // saved; a bad index is logged and changes nothing.
    void updateConfigurationAtIndex(int index, bool isDefault, const QString& name, const QString& description);
    // Removes configuration `index` (the store's rows stay); a bad index is logged.
    void deleteConfigurationAtIndex(int index);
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

    // The instance's support configurations, copied into and out of its record when a
    // project's meshes are saved and loaded; empty, not modified, not stored when new.
    std::unique_ptr<GridSupportConfigurationStore> configurations = std::make_unique<GridSupportConfigurationStore>();
    GridSupportSettings uiConf;
    FaceSupports* cGrid = nullptr; // owned; null until generated
    bool pillarsCleared = false;   // every pillar was switched off by the user
    int currentConfiguration = -1; // the configuration last added or updated
    bool showBedPillars = true;    // display flags of the pillars
    bool showObjectPillars = true;
    MeshModel* placedModel = nullptr;  // owned; the generator's mesh, or null
    Ogre::SceneManager* sceneManager = nullptr;       // not owned; may be null
    // Before a support-surface object is destroyed or rebuilt, the support-painting ray
    // caster's `releaseDisplay` is called on it: the caster keys its records by address,
    // and a new object may take a destroyed one's.
    std::vector<Ogre::MovableObject*> supportObjects;  // the exit pillars (bed, model), destroyed by us
    std::vector<Ogre::SceneNode*> sceneNodes;          // their nodes, destroyed by us
    static int exitPillarCounter;
    std::vector<double> grid;                          // micrometres
    std::vector<int> cells;

private:
    // The entry holding this instance (found by its node: positions shift when an earlier
    // file leaves the list) and the instance's slot; null when there is none.
    const ProjectMeshEntry* heldEntry(size_t& slot) const;
    // The entry's mesh placed by the node's transform (micrometres), owned by the caller.
    MeshModel* placedCopy(const ProjectMeshEntry& entry, size_t slot) const;
};

// Colour (red, green, blue, alpha) of a face angle `value` on the scale up to `maximum`
// (radians): four bands blue to green to yellow to red, the remainder in the value's unit;
// blue below the first band, red from the fifth on.
std::array<float, 4> normalValueColour(double maximum, double value);

// Copies the grid settings of `from` into `to` and gives `to` a clone of its face supports
// (without a mesh; `to`'s earlier generator goes).
void copyMeshInstanceSupport(const MeshInstanceSupport& from, MeshInstanceSupport& to);
