#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <boost/dynamic_bitset.hpp>
#include "slicing/ConcurrentTable.h"

class MeshModel;
struct MeshTriangle;

using FaceBits = boost::dynamic_bitset<uint32_t>;

// A group of faces of one grid cell with its Z range (micrometres, truncated) and its XY
// bounds clipped to the cell.
struct SupportSurface {
    static constexpr int64_t unblocked = std::numeric_limits<int64_t>::max();

    int64_t zMin = 0;
    int64_t zMax = 0;
    double xMin = 0.0;
    double xMax = 0.0;
    double yMin = 0.0;
    double yMax = 0.0;
    std::vector<uint32_t> faces;        // each once; order carries no meaning
    FaceBits faceHit;                   // per entry of faces: blocked from below
    std::vector<int64_t> faceHitSurface; // per entry of faces: blocking reverse surface
    double area = 0.0;                   // square micrometres; unused by the generation
};

// A vertical support interval, micrometres.
struct SupportPillar {
    int64_t startZ = 0;
    int64_t endZ = 0;
    uint8_t onBed = 0;
    uint8_t enabled = 0;
};

// One cell of the face-support grid, micrometres.
struct SupportGridCell {
    int64_t xMin = 0;
    int64_t yMin = 0;
    int64_t xMax = 0;
    int64_t yMax = 0;
    std::vector<uint32_t> faces; // faces whose XY box reaches the cell, ascending
    std::vector<SupportSurface> supportSurfaces;        // sorted by (zMin, zMax)
    std::vector<SupportSurface> pillarSupportSurfaces;  // one per support surface: Z range
    std::vector<SupportSurface> reverseSupportSurfaces; // sorted by (zMin, zMax)
    std::vector<SupportPillar> pillars;                 // one per pillar support surface
};

// Face box record of six values and a face group; kept with the generator, unused by it.
struct FaceSupportBox {
    int64_t values[6] = {0, 0, 0, 0, 0, 0};
};
using FaceSupportGroup = std::pair<int64_t, ConcurrentTable<int64_t>>;

// Deep copy of a cell: rectangle, faces, the three surface lists and the pillars.
SupportGridCell copySupportGridCell(const SupportGridCell& cell);

// Surface and pillar helpers.
bool mergeSurfaces(SupportSurface& a, SupportSurface& b);
void computeSurfaceBounds(SupportSurface& surface, const MeshModel& mesh,
                          const SupportGridCell& cell);
void sortUniqueFaces(SupportSurface& surface);
bool anyFaceHit(const SupportSurface& surface);
bool allFacesHit(const SupportSurface& surface);
void resetIntervalFlags(SupportPillar& pillar);
bool intervalsOverlap(const SupportPillar& a, const SupportPillar& b, bool sameKind);

// Face-based support generator of one placed mesh instance: classifies the faces by
// vertical ray tests, lists them in a grid of cells, groups them into support and reverse
// surfaces per cell and places one pillar per support surface, on the bed or on the
// model. Lengths in micrometres. The mesh is borrowed (the caller keeps it alive).
// The generation sequence: init, setModel, computeBasicModel, buildGridCells,
// computeSupportSurfaces, prepareSurfaces, generateSurfacesPillars,
// computeSurfacesPillars, applyZHeightFilters.
class FaceSupports {
public:
    void init(int64_t gridXInc, int64_t gridYInc, double supportAngle, int64_t bedMinimumZHeight,
              int64_t modelMinimumZHeight, int64_t mergeMaximumZHeight,
              int64_t minSupportSurfaceArea);
    void clear();
    void setModel(MeshModel* mesh) { model = mesh; }

    // One-sided test of the whole line O + tD against triangle ABC (front side facing
    // against D); bounds inclusive. u and v may be written on a miss.
    bool rayTriangleIntersection(const double O[3], const double D[3], const double A[3],
                                 const double B[3], const double C[3], double& t, double& u,
                                 double& v) const;
    // Fills facesNeedingSupport, normalValues and reverseFaces (parallel over faces).
    void computeBasicModel();
    // Builds the grid over the model's box and lists every face in the cells its XY box
    // reaches. Increments of 0 or below leave the grid empty (with a log line).
    void buildGridCells();
    bool hasFacesNeedingSupport() const { return facesNeedingSupport.any(); }

    // Support and reverse surfaces of every cell (parallel by rows).
    void computeSupportSurfaces();
    // Drops support surfaces whose clipped bounding area is below minSupportSurfaceArea.
    void prepareSurfaces();
    // Blocks support faces by the reverse surfaces below them (ray casts parallel by rows)
    // and gives every support surface its pillar range.
    void generateSurfacesPillars();
    // One enabled pillar per pillar range.
    void computeSurfacesPillars();

    // Disables pillars shorter than the minimum of their kind (parallel by rows).
    void applyZHeightFilters();
    // Merges each cell's sorted pillars whose gap is at most mergeMaximumZHeight.
    void mergePillarsZHeightFilter();
    bool hasSupportSurfaces() const;
    // A deep copy with a null model, owned by the caller.
    FaceSupports* clone() const;

    // Debug dumps, appended to name + ".svg" / name + ".debug".
    void dumpGridSvg(const std::string& name) const;
    void dumpGridText(const std::string& name) const;

    MeshModel* model = nullptr;
    int64_t gridXInc = 0;
    int64_t gridYInc = 0;
    double supportAngle = 0.0; // degrees
    int64_t bedMinimumZHeight = 0;
    int64_t modelMinimumZHeight = 0;
    int64_t mergeMaximumZHeight = 0;
    int64_t minSupportSurfaceArea = 0; // square micrometres
    std::vector<std::vector<SupportGridCell>> grid; // rows along Y, cells along X
    FaceBits facesNeedingSupport;
    std::vector<double> normalValues; // radians from +Z, for faces whose overhang ray hit
    std::vector<FaceSupportBox> faceBoxes;
    std::vector<FaceSupportGroup> faceGroups;
    FaceBits markedFaces;
    FaceBits reverseFaces;
};
