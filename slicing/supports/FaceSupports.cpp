/*
 * Turns a triangle mesh into vertical support pillars, cell by cell. Faces are first marked by
 * which way they look, then listed in grid cells and grouped there into surfaces with sorted Z
 * ranges. Vertical rays between a cell's support and reverse surfaces decide whether a pillar
 * starts on the bed or on the model. Each step reads what earlier ones left in the shared grid and
 * bit sets, so the order of calls counts. Hits are stored as positions in the cell's reverse list,
 * which must not change until the pillar ranges have been read.
 */
#include "slicing/supports/FaceSupports.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>

#include "geometry/Log.h"
#include "geometry/MeshModel.h"
#include "geometry/PerfTimer.h"

namespace {

void sub(const double a[3], const double b[3], double out[3])
{
    for (int k = 0; k < 3; ++k)
        out[k] = a[k] - b[k];
}

// The result must not share storage with an input: out[0] is written before a[0] and b[0] are read
// for the other components.
void cross(const double a[3], const double b[3], double out[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

double dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Any index other than 0 or 1 gives the third corner, so callers keep k within 0 to 2.
void vertex(const MeshTriangle& f, int k, double out[3])
{
    switch (k) {
    case 0: out[0] = f.x0; out[1] = f.y0; out[2] = f.z0; break;
    case 1: out[0] = f.x1; out[1] = f.y1; out[2] = f.z1; break;
    default: out[0] = f.x2; out[1] = f.y2; out[2] = f.z2; break;
    }
}

struct FaceBox {
    double xMin, xMax, yMin, yMax;
};

FaceBox boxOf(const MeshTriangle& f)
{
    return {std::min({f.x0, f.x1, f.x2}), std::max({f.x0, f.x1, f.x2}),
            std::min({f.y0, f.y1, f.y2}), std::max({f.y0, f.y1, f.y2})};
}

// Touching edges count as overlap. castSurfaceRays uses this to skip pairs before the ray test,
// whose own bounds are inclusive, so a strict comparison would lose hits on a shared border.
bool boxesOverlap(const FaceBox& a, const FaceBox& b)
{
    return a.xMax >= b.xMin && b.xMax >= a.xMin && a.yMax >= b.yMin && b.yMax >= a.yMin;
}

// Relies on bounds already clipped by computeSurfaceBounds, so both surfaces must belong to the
// same cell and have been through that step.
bool surfacesOverlap(const SupportSurface& c, const SupportSurface& s)
{
    return c.xMax >= s.xMin && s.xMax >= c.xMin && c.yMax >= s.yMin && s.yMax >= c.yMin;
}

// Ascending zMin lets one forward pass merge the ranges and lets castSurfaceRays stop at the first
// candidate that is too high. Full ties keep their face order through the stable sort.
bool surfaceOrder(const SupportSurface& a, const SupportSurface& b)
{
    return a.zMin != b.zMin ? a.zMin < b.zMin : a.zMax < b.zMax;
}

// The casts truncate toward zero, so a face spanning 0.4 to 0.9 gets the range 0..0 and later
// counts as not above the bed. XY bounds stay unset until the merged surface is measured.
SupportSurface oneFaceSurface(const MeshTriangle& f, uint32_t index)
{
    SupportSurface s;
    s.zMin = int64_t(std::min({f.z0, f.z1, f.z2}));
    s.zMax = int64_t(std::max({f.z0, f.z1, f.z2}));
    s.faces.push_back(index);
    return s;
}

// Merges the sorted one-face surfaces of a cell into chained Z ranges.
std::vector<SupportSurface> mergeSupportList(std::vector<SupportSurface>& a)
{
    // Needs a non-empty list sorted by surfaceOrder, since a[cur] is read after the loop without a
    // check. One open range, a[cur], grows while the next one touches it: 0..10, 5..20 and 30..40
    // become 0..20 and 30..40. The result is sorted, with a gap between neighbours, and the input
    // is used up by the moves.
    std::vector<SupportSurface> k;
    if (a.size() == 1) {
        if (a[0].zMax > 0)
            k.push_back(std::move(a[0]));
        return k;
    }
    size_t cur = 0;
    for (size_t next = 1; next < a.size(); ++next) {
        // Sorting by zMin does not put all ranges below the bed first: -8..-2 can follow -10..5.
        // Checking both the open range and the next one keeps such faces out of a surface that
        // rises above the bed.
        if (a[cur].zMax <= 0) {
            cur = next;
        } else if (a[next].zMax <= 0) {
            // dropped
        } else if (mergeSurfaces(a[cur], a[next])) {
            a[next].faces.clear();
        } else {
            k.push_back(std::move(a[cur]));
            cur = next;
        }
    }
    if (a[cur].zMax > 0)
        k.push_back(std::move(a[cur]));
    return k;
}

// Reverse faces: only the last surface must lie above the bed.
std::vector<SupportSurface> mergeReverseList(std::vector<SupportSurface>& c)
{
    // Same pass as mergeSupportList, with the same need for a sorted, non-empty list, but no bed
    // check inside the loop: -20..-10 followed by 5..8 yields both surfaces. The order of the
    // result matters later, because faceHitSurface stores positions in it.
    std::vector<SupportSurface> k;
    k.reserve(c.size() / 4);
    if (c.size() == 1) {
        if (c[0].zMax > 0)
            k.push_back(std::move(c[0]));
        return k;
    }
    size_t cur = 0;
    for (size_t next = 1; next < c.size(); ++next) {
        if (mergeSurfaces(c[cur], c[next])) {
            c[next].faces.clear();
        } else {
            k.push_back(std::move(c[cur]));
            cur = next;
        }
    }
    if (c[cur].zMax > 0)
        k.push_back(std::move(c[cur]));
    return k;
}

} // namespace

// A memberwise copy is deep here because the cell holds only numbers and vectors; a pointer member
// would end up shared.
SupportGridCell copySupportGridCell(const SupportGridCell& cell) { return cell; }

// Joins b into a when the Z ranges overlap or touch: 0..10 and 10..20 give 0..20, while 0..10 and
// 11..20 return false and leave a as it was. Faces are appended without a search for duplicates,
// and XY bounds are not updated, so those must be computed after merging.
bool mergeSurfaces(SupportSurface& a, SupportSurface& b)
{
    if (b.zMin > a.zMax || b.zMax < a.zMin)
        return false;
    a.zMin = std::min(a.zMin, b.zMin);
    a.zMax = std::max(a.zMax, b.zMax);
    a.faces.insert(a.faces.end(), b.faces.begin(), b.faces.end());
    return true;
}

// Takes the union of the face boxes and cuts it to the cell: faces spanning x 400 to 900 in a cell
// from 0 to 500 give xMin 400 and xMax 500. With no faces the start values survive and leave xMin
// above xMax.
void computeSurfaceBounds(SupportSurface& surface, const MeshModel& mesh,
                          const SupportGridCell& cell)
{
    double xMin = std::numeric_limits<double>::max(), yMin = std::numeric_limits<double>::max();
    double xMax = std::numeric_limits<double>::lowest();
    double yMax = std::numeric_limits<double>::lowest();
    for (uint32_t face : surface.faces) {
        const FaceBox b = boxOf(mesh.triangles[face]);
        xMin = std::min(xMin, b.xMin);
        xMax = std::max(xMax, b.xMax);
        yMin = std::min(yMin, b.yMin);
        yMax = std::max(yMax, b.yMax);
    }
    surface.xMin = std::max(xMin, double(cell.xMin));
    surface.yMin = std::max(yMin, double(cell.yMin));
    surface.xMax = std::min(xMax, double(cell.xMax));
    surface.yMax = std::min(yMax, double(cell.yMax));
}

// faceHit and faceHitSurface are matched to faces by position and do not move along, so this
// belongs before generateSurfacesPillars sizes them.
void sortUniqueFaces(SupportSurface& surface)
{
    std::sort(surface.faces.begin(), surface.faces.end());
    surface.faces.erase(std::unique(surface.faces.begin(), surface.faces.end()),
                        surface.faces.end());
}

bool anyFaceHit(const SupportSurface& surface) { return surface.faceHit.any(); }

// A surface without faces counts as fully hit, so castSurfaceRays skips its second pass.
bool allFacesHit(const SupportSurface& surface) { return surface.faceHit.all(); }

void resetIntervalFlags(SupportPillar& pillar)
{
    pillar.onBed = 0;
    pillar.enabled = 0;
}

// Shared end points count, so 0..10 and 10..20 overlap. With sameKind set, pillars whose onBed
// values differ do not overlap at any height.
bool intervalsOverlap(const SupportPillar& a, const SupportPillar& b, bool sameKind)
{
    if (sameKind && a.onBed != b.onBed)
        return false;
    return b.startZ <= a.endZ && b.endZ >= a.startZ;
}

// Also drops earlier results and the mesh pointer, so setModel has to follow; without it
// computeBasicModel sees zero triangles and buildGridCells returns at once. The int64_t arguments
// can be swapped without a compile error, so keep their order in step with clone.
void FaceSupports::init(int64_t xInc, int64_t yInc, double angle, int64_t bedMinimum,
                        int64_t modelMinimum, int64_t mergeMaximum, int64_t minArea)
{
    gridXInc = xInc;
    gridYInc = yInc;
    supportAngle = angle;
    bedMinimumZHeight = bedMinimum;
    modelMinimumZHeight = modelMinimum;
    mergeMaximumZHeight = mergeMaximum;
    minSupportSurfaceArea = minArea;
    clear();
    model = nullptr;
}

// Settings and the mesh pointer stay. The grid and the per-face data go together, because the face
// numbers stored in the cells index the per-face bit sets.
void FaceSupports::clear()
{
    grid.clear();
    grid.shrink_to_fit();
    facesNeedingSupport.clear();
    normalValues.clear();
    normalValues.shrink_to_fit();
    faceBoxes.clear();
    faceBoxes.shrink_to_fit();
    faceGroups.clear();
    faceGroups.shrink_to_fit();
    markedFaces.clear();
    reverseFaces.clear();
}

// Solves O + tD = A + u(B - A) + v(C - A) with the Möller–Trumbore method. det equals minus the
// dot product of D and the unnormalised face normal; for a vertical unit D its size is twice the
// face's area in XY.
bool FaceSupports::rayTriangleIntersection(const double O[3], const double D[3],
                                           const double A[3], const double B[3],
                                           const double C[3], double& t, double& u,
                                           double& v) const
{
    double e1[3], e2[3], p[3], s[3], q[3];
    sub(B, A, e1);
    sub(C, A, e2);
    cross(D, e2, p);
    const double det = dot(e1, p);
    // One comparison rejects faces seen from behind, faces parallel to the ray and nearly
    // degenerate ones, and keeps the division away from zero. With D pointing up, only downward
    // faces pass.
    if (det < 1e-8)
        return false;
    const double inv = 1.0 / det;
    sub(O, A, s);
    u = dot(s, p) * inv;
    if (u < 0.0 || u > 1.0)
        return false;
    cross(s, e1, q);
    v = dot(D, q) * inv;
    if (v < 0.0 || u + v > 1.0)
        return false;
    // The sign of t is not tested, so a triangle behind O is a hit too. Callers that care about
    // above and below must settle it by other means, as castSurfaceRays does with Z ranges.
    t = dot(e2, q) * inv;
    return true;
}

// Each face is tested only against itself: the vertical line passes through its own corner, so a
// hit tells which way the face looks. Up rays accept downward faces, down rays upward ones, and a
// face cannot be both. Without a model the three containers become empty.
void FaceSupports::computeBasicModel()
{
    PerfTimer timer("computeBasicModel");
    const size_t n = model ? model->triangles.size() : 0;
    const double angle = supportAngle * M_PI / 180.0;
    // Sizes are set before the parallel loop, since resizing inside it would move storage under
    // other threads. Only new entries are filled, so a face without a hit reads 0.0 if the
    // container was cleared beforehand.
    facesNeedingSupport.resize(n, false);
    reverseFaces.resize(n, false);
    normalValues.resize(n, 0.0);
    // one 32-face word per iteration: no two threads touch one word of the bit vectors
    const int64_t words = int64_t((n + 31) / 32);
#pragma omp parallel for schedule(static)
    for (int64_t w = 0; w < words; ++w) {
        // With 70 faces there are 3 words, covering 0..31, 32..63 and 64..69; the last one is cut
        // to n.
        const size_t end = std::min(n, size_t(w + 1) * 32);
        for (size_t i = size_t(w) * 32; i < end; ++i) {
            const MeshTriangle& f = model->triangles[i];
            const double a[3] = {f.x0, f.y0, f.z0}, b[3] = {f.x1, f.y1, f.z1},
                         c[3] = {f.x2, f.y2, f.z2};
            double ab[3], ac[3], N[3];
            sub(b, a, ab);
            sub(c, a, ac);
            cross(ab, ac, N);
            double t = 0, u = 0, v = 0;
            const double up[3] = {0, 0, 1}, down[3] = {0, 0, -1};
            // The start height does not decide the hit, because the test covers the whole line;
            // only the XY position counts.
            const double origin[3] = {a[0], a[1], 0.0};
            bool needs = false;
            if (rayTriangleIntersection(origin, up, a, b, c, t, u, v)) {
                const double length = std::sqrt(dot(N, N));
                const double theta = std::acos(dot(up, N) / std::max(1e-8, length));
                normalValues[i] = theta;
                // theta lies between 90 degrees, nearly vertical, and 180, looking straight down.
                // With supportAngle 45 the limit is 135: a flat underside has 180 and needs
                // support, while a normal of (0, 2, -1) gives about 117 and does not.
                needs = theta > angle + M_PI / 2.0;
            }
            facesNeedingSupport[i] = needs;
            bool reverse = false;
            for (const double* vertex : {a, b, c}) {
                const double from[3] = {vertex[0], vertex[1], 1.1 * vertex[2]};
                // N[2] is twice the face's area in XY, so an upward face must project to at least
                // half a square micrometre to act as a blocker.
                if (rayTriangleIntersection(from, down, a, b, c, t, u, v) && N[2] >= 1.0) {
                    reverse = true;
                    break;
                }
            }
            reverseFaces[i] = reverse;
        }
    }
    timer.stop();
    timer.print();
}

void FaceSupports::buildGridCells()
{
    // empty() means size zero, not that no bit is set: a mesh without overhangs still gets its
    // grid, but computeBasicModel must have run first.
    if (facesNeedingSupport.empty() || !model)
        return;
    if (gridXInc <= 0 || gridYInc <= 0) {
        SLOG_ERROR(Supports) << "buildGridCells" << " Error : grid increments must be positive ";
        grid.clear();
        return;
    }
    const int64_t xOrigin = int64_t(model->box.xMin), xLast = int64_t(model->box.xMax);
    const int64_t yOrigin = int64_t(model->box.yMin), yLast = int64_t(model->box.yMax);
    grid.clear();
    // The upper bound is inclusive, so a point on the far edge still has a cell: 0 to 1000 in
    // steps of 500 gives cells starting at 0, 500 and 1000.
    for (int64_t y = yOrigin; y <= yLast; y += gridYInc) {
        grid.emplace_back();
        for (int64_t x = xOrigin; x <= xLast; x += gridXInc) {
            SupportGridCell cell;
            cell.xMin = x;
            cell.yMin = y;
            cell.xMax = x + gridXInc;
            cell.yMax = y + gridYInc;
            grid.back().push_back(cell);
        }
    }
    for (size_t i = 0; i < model->triangles.size(); ++i) {
        const MeshTriangle& f = model->triangles[i];
        const double minX = std::min({f.x0, f.x1, f.x2}), maxX = std::max({f.x0, f.x1, f.x2});
        const double minY = std::min({f.y0, f.y1, f.y2}), maxY = std::max({f.y0, f.y1, f.y2});
        // A face goes into each cell its XY box reaches, even one the triangle itself misses. With
        // origin 0 and step 500, x from 400 to 600 gives columns 0 and 1.
        const int64_t r0 = int64_t((minY - double(yOrigin)) / double(gridYInc));
        const int64_t r1 = int64_t((maxY - double(yOrigin)) / double(gridYInc));
        const int64_t c0 = int64_t((minX - double(xOrigin)) / double(gridXInc));
        const int64_t c1 = int64_t((maxX - double(xOrigin)) / double(gridXInc));
        for (int64_t r = std::max<int64_t>(r0, 0); r <= r1 && r < int64_t(grid.size()); ++r)
            for (int64_t c = std::max<int64_t>(c0, 0); c <= c1 && c < int64_t(grid[r].size()); ++c)
                grid[size_t(r)][size_t(c)].faces.push_back(uint32_t(i));
    }
}

// A face spanning several cells joins a surface in each of them. The bit sets are indexed by the
// face numbers in the cells, so both must come from the same mesh. Rows can run in parallel
// because each thread writes only to cells of its own rows.
void FaceSupports::computeSupportSurfaces()
{
    PerfTimer timer("computeSupportSurfaces");
    if (model) {
        const MeshModel& mesh = *model;
        const int64_t rows = int64_t(grid.size());
#pragma omp parallel for schedule(static)
        for (int64_t r = 0; r < rows; ++r) {
            for (SupportGridCell& cell : grid[size_t(r)]) {
                std::vector<SupportSurface> a, c;
                for (uint32_t f : cell.faces) {
                    if (facesNeedingSupport[f])
                        a.push_back(oneFaceSurface(mesh.triangles[f], f));
                    if (reverseFaces[f])
                        c.push_back(oneFaceSurface(mesh.triangles[f], f));
                }
                if (!a.empty()) {
                    std::stable_sort(a.begin(), a.end(), surfaceOrder);
                    cell.supportSurfaces = mergeSupportList(a);
                    for (SupportSurface& s : cell.supportSurfaces)
                        computeSurfaceBounds(s, mesh, cell);
                }
                if (!c.empty()) {
                    std::stable_sort(c.begin(), c.end(), surfaceOrder);
                    cell.reverseSupportSurfaces = mergeReverseList(c);
                    for (SupportSurface& s : cell.reverseSupportSurfaces)
                        computeSurfaceBounds(s, mesh, cell);
                }
            }
        }
    }
    timer.stop();
    timer.print();
}

// Has to run before generateSurfacesPillars, which pairs pillar ranges with support surfaces by
// position. Reverse surfaces are kept however small they are.
void FaceSupports::prepareSurfaces()
{
    for (std::vector<SupportGridCell>& row : grid)
        for (SupportGridCell& cell : row) {
            auto small = [this](const SupportSurface& s) {
                // This is the area of the clipped box, not of the faces, truncated before a strict
                // comparison. With a minimum of 1000, a box of 20 by 49.9 goes and one of 20 by 50
                // stays.
                return int64_t((s.xMax - s.xMin) * (s.yMax - s.yMin)) < minSupportSurfaceArea;
            };
            cell.supportSurfaces.erase(std::remove_if(cell.supportSurfaces.begin(),
                                                      cell.supportSurfaces.end(), small),
                                       cell.supportSurfaces.end());
        }
}

namespace {

// Blocks the faces of every support surface of one cell by the reverse surfaces below it.
void castSurfaceRays(const FaceSupports& g, SupportGridCell& cell,
                     const std::vector<FaceBox>& boxes)
{
    // A hit only shows that two faces meet in XY, since the rays are whole lines; the Z scan below
    // picks which surfaces count as lying under s. Writes go to this cell's support surfaces
    // alone, which lets the caller run rows in parallel.
    const MeshModel* model = g.model;
    const std::vector<SupportSurface>& reverse = cell.reverseSupportSurfaces;
    const double up[3] = {0, 0, 1}, down[3] = {0, 0, -1};
    for (SupportSurface& s : cell.supportSurfaces) {
        // The reverse list is sorted by zMin, so if its first entry does not start below s, none
        // does.
        if (reverse.empty() || reverse[0].zMin >= s.zMin)
            continue;
        // candidates lie below s in Z order; one reaching above s ends the scan
        size_t m = 0;
        while (m < reverse.size() && reverse[m].zMin < s.zMin && reverse[m].zMax <= s.zMax)
            ++m;
        // Going down from the highest candidate gives each face its nearest blocker, and faceHit
        // keeps lower surfaces from replacing it. For s at 30..50 and reverse ranges 0..5, 10..20
        // and 40..60, m is 2 and ci takes 1, then 0. With m at 0 the loop does not run.
        for (size_t ci = m; ci-- > 0;) {
            const SupportSurface& c = reverse[ci];
            if (!surfacesOverlap(c, s))
                continue;
            // an upward vertex below the support face
            for (size_t j = 0; j < s.faces.size(); ++j) {
                if (s.faceHit[j])
                    continue;
                const MeshTriangle& T = model->triangles[s.faces[j]];
                double ta[3], tb[3], tc[3];
                vertex(T, 0, ta);
                vertex(T, 1, tb);
                vertex(T, 2, tc);
                for (size_t k = 0; k < c.faces.size() && !s.faceHit[j]; ++k) {
                    if (!boxesOverlap(boxes[s.faces[j]], boxes[c.faces[k]]))
                        continue;
                    const MeshTriangle& U = model->triangles[c.faces[k]];
                    for (int corner = 0; corner < 3; ++corner) {
                        double o[3], t, u, v;
                        vertex(U, corner, o);
                        if (g.rayTriangleIntersection(o, up, ta, tb, tc, t, u, v)) {
                            s.faceHit[j] = true;
                            s.faceHitSurface[j] = int64_t(ci);
                            break;
                        }
                    }
                }
            }
            // The pass above misses a support face lying wholly inside a larger upward face, as no
            // corner of the large face falls within it. Casting the support corners down covers
            // that case.
            if (allFacesHit(s) || c.faces.empty())
                continue;
            // a support vertex above the upward face
            for (size_t k = 0; k < c.faces.size(); ++k) {
                const MeshTriangle& U = model->triangles[c.faces[k]];
                double ua[3], ub[3], uc[3];
                vertex(U, 0, ua);
                vertex(U, 1, ub);
                vertex(U, 2, uc);
                for (size_t j = 0; j < s.faces.size(); ++j) {
                    if (s.faceHit[j] || !boxesOverlap(boxes[s.faces[j]], boxes[c.faces[k]]))
                        continue;
                    const MeshTriangle& T = model->triangles[s.faces[j]];
                    for (int corner = 0; corner < 3; ++corner) {
                        double o[3], t, u, v;
                        vertex(T, corner, o);
                        if (g.rayTriangleIntersection(o, down, ua, ub, uc, t, u, v)) {
                            s.faceHit[j] = true;
                            s.faceHitSurface[j] = int64_t(ci);
                            break;
                        }
                    }
                }
            }
        }
    }
}

} // namespace

// Hit entries are sized to the face lists before any ray is cast, because castSurfaceRays writes
// them by position. Boxes are computed once for the mesh, as a face can occur in several cells.
// Without a model nothing is hit and every range starts at 0.
void FaceSupports::generateSurfacesPillars()
{
    PerfTimer timer("generateSurfacesPillars");
    for (std::vector<SupportGridCell>& row : grid)
        for (SupportGridCell& cell : row) {
            cell.pillarSupportSurfaces.clear();
            cell.pillarSupportSurfaces.resize(cell.supportSurfaces.size());
            for (SupportSurface& s : cell.supportSurfaces) {
                s.faceHit.clear();
                s.faceHit.resize(s.faces.size(), false);
                s.faceHitSurface.assign(s.faces.size(), SupportSurface::unblocked);
            }
        }
    if (model) {
        std::vector<FaceBox> boxes(model->triangles.size());
        for (size_t f = 0; f < boxes.size(); ++f)
            boxes[f] = boxOf(model->triangles[f]);
        const int64_t rows = int64_t(grid.size());
#pragma omp parallel for schedule(static)
        for (int64_t r = 0; r < rows; ++r)
            for (SupportGridCell& cell : grid[size_t(r)])
                castSurfaceRays(*this, cell, boxes);
    }
    for (std::vector<SupportGridCell>& row : grid)
        for (SupportGridCell& cell : row)
            for (size_t k = 0; k < cell.supportSurfaces.size(); ++k) {
                const SupportSurface& s = cell.supportSurfaces[k];
                SupportSurface& range = cell.pillarSupportSurfaces[k];
                range.zMax = s.zMax;
                range.zMin = 0;
                bool hit = false;
                for (size_t j = 0; j < s.faces.size(); ++j) {
                    // An entry that was not hit still holds the unblocked marker, which must not
                    // be used as an index.
                    if (!s.faceHit[j])
                        continue;
                    const int64_t z = cell.reverseSupportSurfaces[size_t(s.faceHitSurface[j])].zMin;
                    // The lowest blocker sets the start for the whole surface: hits on surfaces
                    // starting at 300 and 120 give 120, even if other faces are unblocked. The
                    // flag lets the first value replace the initial 0, which std::min would
                    // otherwise keep over any positive start.
                    range.zMin = hit ? std::min(range.zMin, z) : z;
                    hit = true;
                }
            }
    timer.stop();
    timer.print();
}

void FaceSupports::computeSurfacesPillars()
{
    PerfTimer timer("computeSurfacesPillars");
    for (std::vector<SupportGridCell>& row : grid)
        for (SupportGridCell& cell : row) {
            cell.pillars.clear();
            for (const SupportSurface& range : cell.pillarSupportSurfaces) {
                SupportPillar pillar;
                resetIntervalFlags(pillar);
                pillar.startZ = range.zMin;
                pillar.endZ = range.zMax;
                // Exactly 0 counts as the bed, both when nothing blocked the surface and when the
                // lowest blocker itself starts at 0.
                pillar.onBed = range.zMin == 0;
                pillar.enabled = 1;
                cell.pillars.push_back(pillar);
            }
        }
    timer.stop();
    timer.print();
}

// Short pillars are switched off but stay in the list, so positions still match
// pillarSupportSurfaces. Nothing here sets enabled back to 1, so a second run with lower limits
// revives none.
void FaceSupports::applyZHeightFilters()
{
    SLOG_DEBUG(Supports) << "applyZHeightFilters" << " bedMinimumZHeight = " << bedMinimumZHeight
                         << " modelMinimumZHeight " << modelMinimumZHeight;
    // The reduction gives each thread its own counters and adds them up after the loop, so the
    // logged totals need no lock.
    uint32_t bedCount = 0, modelCount = 0;
    const int64_t rows = int64_t(grid.size());
#pragma omp parallel for schedule(static) reduction(+ : bedCount, modelCount)
    for (int64_t r = 0; r < rows; ++r)
        for (SupportGridCell& cell : grid[size_t(r)])
            for (SupportPillar& pillar : cell.pillars) {
                const int64_t length = pillar.endZ - pillar.startZ;
                if (pillar.startZ <= 0) {
                    // A length equal to the minimum passes: with a bed minimum of 500, 0..400 is
                    // disabled and 0..500 is kept.
                    if (bedMinimumZHeight > length) {
                        pillar.enabled = 0;
                        ++bedCount;
                    }
                } else if (modelMinimumZHeight > length) {
                    pillar.enabled = 0;
                    ++modelCount;
                }
            }
    SLOG_DEBUG(Supports) << "applyZHeightFilters" << " Filter out bed pillars = " << bedCount;
    SLOG_DEBUG(Supports) << "applyZHeightFilters" << " Filter out model pillars = " << modelCount;
}

// With a maximum gap of 100, pillars 0..200, 250..400 and 600..700 become 0..400 and 600..700, the
// gaps being 50 and 200. Afterwards pillars may no longer match pillarSupportSurfaces by position.
void FaceSupports::mergePillarsZHeightFilter()
{
    SLOG_DEBUG(Supports) << "mergePillarsZHeightFilter"
                         << " mergePillarsZHeight = " << mergeMaximumZHeight;
    for (std::vector<SupportGridCell>& row : grid)
        for (SupportGridCell& cell : row) {
            std::vector<SupportPillar>& pillars = cell.pillars;
            if (pillars.size() < 2)
                continue;
            std::stable_sort(pillars.begin(), pillars.end(),
                             [](const SupportPillar& a, const SupportPillar& b) {
                                 return a.startZ != b.startZ ? a.startZ < b.startZ
                                                             : a.endZ < b.endZ;
                             });
            std::vector<SupportPillar> merged;
            // Starting from a copy of the lowest pillar means the merged one carries that pillar's
            // onBed and enabled values.
            SupportPillar current = pillars[0];
            for (size_t j = 1; j < pillars.size(); ++j) {
                // gap between the merged pillar so far and the next one
                if (pillars[j].startZ - current.endZ <= mergeMaximumZHeight) {
                    // The next pillar may end lower, such as 100..300 inside 0..500, so the larger
                    // end is kept.
                    current.endZ = std::max(current.endZ, pillars[j].endZ);
                } else {
                    merged.push_back(current);
                    current = pillars[j];
                }
            }
            merged.push_back(current);
            pillars = std::move(merged);
        }
}

// Looks at pillars, not at supportSurfaces, so the answer is false before computeSurfacesPillars
// has run and also when the filters disabled every pillar.
bool FaceSupports::hasSupportSurfaces() const
{
    for (const std::vector<SupportGridCell>& row : grid)
        for (const SupportGridCell& cell : row)
            for (const SupportPillar& pillar : cell.pillars)
                if (pillar.enabled)
                    return true;
    return false;
}

FaceSupports* FaceSupports::clone() const
{
    auto* copy = new FaceSupports();
    // init comes first because it empties the containers filled below. The copy needs setModel
    // before it can cast rays again.
    copy->init(gridXInc, gridYInc, supportAngle, bedMinimumZHeight, modelMinimumZHeight,
               mergeMaximumZHeight, minSupportSurfaceArea);
    copy->grid.reserve(grid.size());
    for (const std::vector<SupportGridCell>& row : grid) {
        copy->grid.emplace_back();
        copy->grid.back().reserve(row.size());
        for (const SupportGridCell& cell : row)
            copy->grid.back().push_back(copySupportGridCell(cell));
    }
    copy->facesNeedingSupport = facesNeedingSupport;
    copy->normalValues = normalValues;
    copy->faceBoxes = faceBoxes;
    copy->faceGroups = faceGroups;
    copy->markedFaces = markedFaces;
    copy->reverseFaces = reverseFaces;
    return copy;
}

void FaceSupports::dumpGridSvg(const std::string& name) const
{
    std::ofstream file(name + ".svg", std::ios::app);
    if (!file)
        return;
    file << "<svg width=\"2000px\" height=\"2000px\" viewBox=\"0 0 2000 2000\">\n";
    for (const std::vector<SupportGridCell>& row : grid)
        for (const SupportGridCell& c : row)
            file << "<path fill=\"none\" d=\"M" << c.xMin << " " << c.yMin << " L " << c.xMax
                 << " " << c.yMin << " L " << c.xMax << " " << c.yMax << " L " << c.xMin << " "
                 << c.yMax << " Z\" stroke=\"blue\" stroke-width=\"50\" />\n";
    file << "</svg>\n";
}

void FaceSupports::dumpGridText(const std::string& name) const
{
    std::ofstream file(name + ".debug", std::ios::app);
    if (!file)
        return;
    uint64_t countFace = 0;
    for (size_t r = 0; r < grid.size(); ++r)
        for (size_t c = 0; c < grid[r].size(); ++c) {
            const SupportGridCell& cell = grid[r][c];
            file << "Grid[" << r << "][" << c << "] : (" << cell.xMin << "," << cell.yMin
                 << ") faces = " << cell.faces.size() << "\n";
            // A face counts once for each cell that lists it, so this sum can exceed the number of
            // triangles.
            countFace += cell.faces.size();
        }
    file << "countFace = " << countFace << "\n";
    file << " Total number of faces = " << (model ? model->triangles.size() : 0) << "\n";
}
