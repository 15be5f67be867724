#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "store/DAOGridSupport.h"

class FaceSupports;
class MeshModel;
class OgreViewer;
class PolygonRayCaster;

namespace Ogre {
class ManualObject;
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

// The grid position of one displayed pillar: what a picked pillar object stands for.
struct PillarReference {
    uint32_t entry = 0;
    uint32_t instance = 0;
    uint32_t row = 0;
    uint32_t cell = 0;
    uint32_t pillar = 0;
};
using PillarPickMap = std::map<Ogre::MovableObject*, PillarReference>;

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

    // --- scene displays (MeshInstanceSupportDisplay.cpp) ---
    // Each build destroys its earlier objects first and, without a generator, stops there.
    // Surfaces are drawn from the entry's own mesh on a child node of the instance's node;
    // pillars from the generator's placed mesh on nodes under the root. A name the scene
    // already holds gets a counter suffix.
    // Every face needing support, red; the n-th triangle shows face supportSurfaceFaces[n].
    void buildSupportSurfaceDisplay(const std::string& material);
    // Every face that does not face upwards, coloured by its angle (normalValueColour).
    void buildNormalValuesDisplay(const std::string& material);
    // One object per support surface of every cell, colours cycling per cell.
    void showBedSupportSurfaces(const std::string& material);
    void showReverseSupportSurfaces(const std::string& material);
    // One box per shown pillar (bed pillars with showBed, the others with showObj), each on
    // its own node under the root, a switched-off one hidden; every object lands in
    // `pickMap` (the dialog's, shared so that a record outliving it forgets it), and the
    // instance's earlier entries leave it. A null map builds nothing.
    void buildPillarDisplay(const std::string& objectPillarMaterial, bool showObj,
                            const std::string& bedPillarMaterial, bool showBed,
                            const std::shared_ptr<PillarPickMap>& pickMap);
    void destroySupportSurface();
    void destroyNormalValues();
    void destroyBedSupportSurfaces();
    void destroyReverseSupportSurfaces();
    // The pillar objects and nodes and the node table; the objects' entries leave the map
    // of the last build while it lives.
    void destroyPillarDisplay();
    void destroyExitPillars();
    // Switches on every pillar whose cell and Z range a painted support-surface triangle
    // reaches; switches nothing off. Nothing without a surface display, a generator, a
    // positive grid step or painted triangles.
    void enablePillarsUnderPaintedFaces(PolygonRayCaster* rayCaster);
    // Forgets the triangles painted on the support-surface display and empties what shows them.
    void clearPaintedFaces(PolygonRayCaster* rayCaster);
    // Shows or hides pillar (row, cell, pillar)'s node, if it has one; false otherwise.
    bool showPillarNode(size_t row, size_t cell, size_t pillar, bool visible);
    // --- end of scene displays ---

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
    MeshModel* placedModel = nullptr;  // owned; the generator's mesh, or null
    Ogre::SceneManager* sceneManager = nullptr;       // not owned; may be null
    // Before a support-surface object is destroyed or rebuilt, the support-painting ray
    // caster's `releaseDisplay` is called on it: the caster keys its records by address,
    // and a new object may take a destroyed one's.
    std::vector<Ogre::MovableObject*> supportObjects;  // the exit pillars (bed, model), destroyed by us
    std::vector<Ogre::SceneNode*> sceneNodes;          // their nodes, destroyed by us
    static int exitPillarCounter;

    // Scene displays; the objects and nodes are the scene manager's, destroyed by us.
    Ogre::ManualObject* supportSurface = nullptr;
    std::vector<uint32_t> supportSurfaceFaces;  // mesh face of each triangle of supportSurface
    std::vector<Ogre::ManualObject*> bedSupportSurfaceObjects;
    std::vector<Ogre::ManualObject*> reverseSupportSurfaceObjects;
    std::vector<Ogre::MovableObject*> pillarObjects;
    std::vector<Ogre::SceneNode*> pillarNodes;
    Ogre::ManualObject* normalValuesObject = nullptr;
    // rows, cells, pillars: the node showing each pillar, null where none is shown
    std::vector<std::vector<std::vector<Ogre::SceneNode*>>> pillarNodeTable;
    std::weak_ptr<PillarPickMap> pillarPickMap;  // the map of the last pillar build

private:
    // The entry holding this instance (found by its node: positions shift when an earlier
    // file leaves the list) and the instance's slot; null when there is none.
    const ProjectMeshEntry* heldEntry(size_t& slot) const;
    // The entry's mesh placed by the node's transform (micrometres), owned by the caller.
    MeshModel* placedCopy(const ProjectMeshEntry& entry, size_t slot) const;
    // `base`, or base + "_" + a counter when the scene already has an object or node so named.
    std::string freeName(const std::string& base) const;
    // Detaches `object`, forgets its material and paint record and destroys it, with the
    // node carrying it when `withNode`.
    void destroyDisplayObject(Ogre::MovableObject* object, bool withNode);
    // Builds one surface object of `faces` of the entry's mesh, the n-th coloured
    // colourOf(n), on a new child node of the instance's node; indexed triangles or three
    // vertices per triangle.
    Ogre::ManualObject* buildSurfaceObject(const std::string& name, const std::string& material,
                                           const std::vector<uint32_t>& faces,
                                           const std::function<std::array<float, 4>(size_t)>& colourOf,
                                           uint32_t queryFlags, bool indexed);
    // The support surfaces (bed) or reverse support surfaces of every cell into `kept`.
    void showCellSurfaces(bool bed, const std::string& material, std::vector<Ogre::ManualObject*>& kept);
};

// Colour (red, green, blue, alpha) of a face angle `value` on the scale up to `maximum`
// (radians): four bands blue to green to yellow to red, the remainder in the value's unit;
// blue below the first band, red from the fifth on.
std::array<float, 4> normalValueColour(double maximum, double value);

// Copies the grid settings and display switches of `from` into `to`; when `from` has face
// supports, `to` gets a clone of them (without a mesh; `to`'s earlier generator goes), and
// otherwise keeps its own. Nothing when either is null.
void copyMeshInstanceSupport(const MeshInstanceSupport* from, MeshInstanceSupport* to);
