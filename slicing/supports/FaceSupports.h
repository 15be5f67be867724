#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <boost/dynamic_bitset.hpp>

class MeshModel;

// One cell of the face-support grid, micrometres.
struct SupportGridCell {
    int64_t xMin = 0;
    int64_t yMin = 0;
    int64_t xMax = 0;
    int64_t yMax = 0;
    std::vector<uint32_t> faces; // faces whose XY box reaches the cell, ascending
};

using FaceBits = boost::dynamic_bitset<uint32_t>;

// Face-based support generator of one placed mesh instance: classifies the faces by
// vertical ray tests and lists them in a grid of cells. Lengths in micrometres. The mesh
// is borrowed (the caller keeps it alive).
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
    FaceBits reverseFaces;
};
