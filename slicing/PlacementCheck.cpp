/*
 * Tests whether placed models stay on the bed, and whether wipe towers stand on it clear of the
 * models and of one another. Each mesh is reduced to the convex hull of its placed points, so a
 * notch in its outline counts as filled. modelsOffBed grows that hull by the adhesion reach and
 * subtracts the bed; misplacedTowers intersects tower footprints with the hulls and with the
 * towers already met. Nothing is kept between calls, and slivers up to kNegligibleArea are
 * ignored.
 */
#include "slicing/PlacementCheck.h"

#include <algorithm>
#include <cmath>

#include "geometry/MeshModel.h"
#include "slicing/BrimConfiguration.h"
#include "slicing/MultiMaterialRecord.h"
#include "slicing/RaftConfiguration.h"
#include "slicing/SkirtConfiguration.h"
#include "slicing/SlicerConfiguration.h"
#include "slicing/SlicerProject.h"
#include "slicing/SlicerProjectInstance.h"
#include "slicing/SlicerProjectMesh.h"
#include "slicing/WipeTowerConfiguration.h"

namespace {

// Rounding of the offsets and of the clipping grid: a difference smaller than this (square
// micrometres) is no move off the bed.
constexpr double kNegligibleArea = 100.0;

// A count of zero or less reaches as far as one ring. Distance 3000, width 400 and 3 rings give
// 3000 + 200 + 2 * 400 = 4000.
int64_t ringsReach(int64_t distance, int64_t width, int64_t rings)
{
    // the generators' arithmetic: half a width out, then one width per further ring
    return distance + width / 2 + std::max<int64_t>(0, rings - 1) * width;
}

// Positive when o, a, b turn left, negative when they turn right, zero on one line. Coordinate
// differences must stay below about 2e9 for the products and their difference to fit 64 bits.
int64_t cross(const ClipperLib::IntPoint& o, const ClipperLib::IntPoint& a, const ClipperLib::IntPoint& b)
{
    return (a.X - o.X) * (b.Y - o.Y) - (a.Y - o.Y) * (b.X - o.X);
}

ClipperLib::IntPoint grid(double x, double y)
{
    return ClipperLib::IntPoint(ClipperLib::cInt(std::llround(x)), ClipperLib::cInt(std::llround(y)));
}

}  // namespace

// Andrew's monotone chain.
ClipperLib::Path convexHull(std::vector<ClipperLib::IntPoint> points)
{
    std::sort(points.begin(), points.end(), [](const ClipperLib::IntPoint& a, const ClipperLib::IntPoint& b) {
        return a.X < b.X || (a.X == b.X && a.Y < b.Y);
    });
    points.erase(std::unique(points.begin(), points.end()), points.end());
    if (points.size() < 3)
        return points;
    ClipperLib::Path hull(2 * points.size());
    size_t k = 0;
    for (const ClipperLib::IntPoint& p : points) {
        // Zero is popped too, so points in the middle of a straight edge do not stay in the hull.
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p) <= 0)
            --k;
        hull[k++] = p;
    }
    // The way back starts at the last point but one, as the last already ends the lower chain.
    // `lower` keeps the pops from eating into that chain.
    for (size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i]) <= 0)
            --k;
        hull[k++] = points[i];
    }
    // The way back ends on the starting point, which is dropped here. Points all on one line, such
    // as (0,0), (1,0), (2,0), shrink to the two ends, and leavesBed handles them as a segment.
    hull.resize(k - 1);
    return hull;
}

AdhesionReach adhesionReach(const SlicerConfiguration& c)
{
    AdhesionReach reach;
    if (c.skirt != nullptr && c.skirt->perimeters > 0)
        reach.skirt = ringsReach(c.skirt->distance, c.skirt->extrusionWidth, c.skirt->perimeters);
    // Brim and raft lines start half a width further out than skirt lines: distance 0, width 400
    // and 2 perimeters reach 200 + 200 + 400 = 800.
    if (c.brim != nullptr && c.brim->perimeters > 0)
        reach.own = std::max(reach.own, ringsReach(int64_t(c.brim->distance) + c.brim->extrusionWidth / 2,
                                                   c.brim->extrusionWidth, c.brim->perimeters));
    // A raft counts at least one ring, even with no perimeters set.
    if (c.raft != nullptr)
        reach.own = std::max(reach.own, ringsReach(int64_t(c.raft->distance) + c.raft->extrusionWidth / 2,
                                                   c.raft->extrusionWidth, std::max(1, c.raft->perimeters)));
    return reach;
}

// Gives an empty path when there are no triangles and the box is inverted (xMin above xMax);
// leavesBed takes that as on the bed.
ClipperLib::Path placedOutline(const MeshModel& mesh, const double transform[16])
{
    std::vector<ClipperLib::IntPoint> points;
    if (!mesh.triangles.empty()) {
        points.reserve(3 * mesh.triangles.size());
        MeshTriangle placed;
        for (const MeshTriangle& t : mesh.triangles) {
            MeshModel::placeTriangle(transform, t, placed);
            for (const auto& [x, y] : {std::pair{placed.x0, placed.y0}, std::pair{placed.x1, placed.y1},
                                       std::pair{placed.x2, placed.y2}})
                if (std::isfinite(x) && std::isfinite(y))
                    points.push_back(grid(x, y));
        }
    } else if (mesh.box.xMin <= mesh.box.xMax) {
        // the eight corners of the box, placed as a triangle's corners are
        const BoundingBox& b = mesh.box;
        // Each height needs four corners and a triangle carries three, so the first corner is
        // moved to (xMin, yMax) and placed in a second call.
        for (double z : {b.zMin, b.zMax}) {
            MeshTriangle corners{}, placed{};
            corners.x0 = b.xMin, corners.y0 = b.yMin, corners.z0 = z;
            corners.x1 = b.xMax, corners.y1 = b.yMin, corners.z1 = z;
            corners.x2 = b.xMax, corners.y2 = b.yMax, corners.z2 = z;
            MeshModel::placeTriangle(transform, corners, placed);
            points.push_back(grid(placed.x0, placed.y0));
            points.push_back(grid(placed.x1, placed.y1));
            points.push_back(grid(placed.x2, placed.y2));
            corners.x0 = b.xMin, corners.y0 = b.yMax;
            MeshModel::placeTriangle(transform, corners, placed);
            points.push_back(grid(placed.x0, placed.y0));
        }
    }
    return convexHull(std::move(points));
}

bool leavesBed(const ClipperLib::Path& outline, int64_t reach, const ClipperLib::Paths& bed)
{
    if (bed.empty() || outline.empty())
        return false;
    ClipperLib::Paths grown;
    if (outline.size() < 3 || reach > 0) {
        // the generators grow with mitred corners; a point or a segment grows square
        ClipperLib::ClipperOffset offset(2.0, 0.25);
        offset.AddPath(outline, outline.size() < 3 ? ClipperLib::jtSquare : ClipperLib::jtMiter,
                       outline.size() < 3 ? ClipperLib::etOpenSquare : ClipperLib::etClosedPolygon);
        // An open path offset by 0 yields nothing, hence at least 1. A lone point grown by 1
        // covers 2 * 2 = 4 square micrometres, below kNegligibleArea, so without a reach it is not
        // reported.
        offset.Execute(grown, double(std::max<int64_t>(reach, 1)));
    } else {
        grown.push_back(outline);
    }
    ClipperLib::Clipper clipper;
    clipper.AddPaths(grown, ClipperLib::ptSubject, true);
    clipper.AddPaths(bed, ClipperLib::ptClip, true);
    ClipperLib::Paths outside;
    clipper.Execute(ClipperLib::ctDifference, outside, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    // Pieces are judged one by one, not summed: an overhang of 1 by 90 micrometres passes, 1 by
    // 200 does not. Holes have a negative area, hence fabs.
    for (const ClipperLib::Path& part : outside)
        if (std::fabs(ClipperLib::Area(part)) > kNegligibleArea)
            return true;
    return false;
}

// Meshes and instances must not be null. A mesh without geometry is passed over, though its
// instances still count for the skirt.
std::vector<std::string> modelsOffBed(const SlicerProject& project, const ClipperLib::Paths& bed)
{
    std::vector<std::string> names;
    if (bed.empty())
        return names;
    // the skirt goes around all the models once any of them asks for it
    int64_t skirt = 0;
    for (const SlicerProjectMesh* mesh : project.meshes)
        for (const SlicerProjectInstance* instance : mesh->instances)
            for (const SlicerConfiguration* c : instance->configurations)
                if (c != nullptr)
                    skirt = std::max(skirt, adhesionReach(*c).skirt);
    for (const SlicerProjectMesh* mesh : project.meshes) {
        if (mesh->mesh == nullptr)
            continue;
        for (const SlicerProjectInstance* instance : mesh->instances) {
            int64_t own = 0;
            for (const SlicerConfiguration* c : instance->configurations)
                if (c != nullptr)
                    own = std::max(own, adhesionReach(*c).own);
            // Skirt and own adhesion are not added up; the one reaching further decides.
            if (!leavesBed(placedOutline(*mesh->mesh, instance->transform), std::max(skirt, own), bed))
                continue;
            if (std::find(names.begin(), names.end(), mesh->name) == names.end())
                names.push_back(mesh->name);
            break;
        }
    }
    return names;
}

// The bed, model and earlier-tower tests are independent, so one entry can carry several findings.
// An empty bed turns off only the first of them.
std::vector<MisplacedTower> misplacedTowers(const SlicerProject& project,
                                            const ClipperLib::Paths& bed) {
    std::vector<MisplacedTower> found;
    std::vector<std::string> seen;
    std::vector<ClipperLib::Paths> footprints;  // of the towers in `seen`
    const MultiMaterialRecord scales;
    const auto overlap = [](const ClipperLib::Paths& a, const ClipperLib::Paths& b) {
        ClipperLib::Clipper clipper;
        clipper.AddPaths(a, ClipperLib::ptSubject, true);
        clipper.AddPaths(b, ClipperLib::ptClip, true);
        ClipperLib::Paths common;
        clipper.Execute(ClipperLib::ctIntersection, common, ClipperLib::pftNonZero,
                        ClipperLib::pftNonZero);
        double area = 0.0;
        for (const ClipperLib::Path& part : common) area += std::fabs(ClipperLib::Area(part));
        return area > kNegligibleArea;
    };
    for (const SlicerProjectMesh* mesh : project.meshes)
        for (const SlicerProjectInstance* instance : mesh->instances)
            for (const SlicerConfiguration* c : instance->configurations) {
                if (c == nullptr || !c->wipeTowers) continue;
                for (const WipeTowerEntry& tower : c->wipeTowers->towers) {
                    const std::string key = tower.id.toString();
                    if (std::find(seen.begin(), seen.end(), key) != seen.end()) continue;
                    const ClipperLib::Paths footprint = towerFootprint(scales, tower);
                    // A tower without a footprint is not added to `seen`, so a later one with the
                    // same key is still tested.
                    if (footprint.empty() || footprint.front().empty()) continue;
                    MisplacedTower misplaced;
                    misplaced.key = key;
                    misplaced.offBed = leavesBed(footprint.front(), 0, bed);
                    for (const SlicerProjectMesh* other : project.meshes) {
                        if (other->mesh == nullptr || !misplaced.model.empty()) continue;
                        for (const SlicerProjectInstance* placed : other->instances)
                            if (overlap(footprint,
                                        {placedOutline(*other->mesh, placed->transform)})) {
                                misplaced.model = other->name;
                                break;
                            }
                    }
                    for (size_t k = 0; k < seen.size() && misplaced.tower.empty(); ++k)
                        if (overlap(footprint, footprints[k])) misplaced.tower = seen[k];
                    // Recorded after the comparison, so a tower never meets itself, and
                    // well-placed towers are recorded as well. Of two that overlap, only the later
                    // one is reported for it. Both lists must grow together, since k indexes both.
                    seen.push_back(key);
                    footprints.push_back(footprint);
                    if (misplaced.offBed || !misplaced.model.empty() || !misplaced.tower.empty())
                        found.push_back(misplaced);
                }
            }
    return found;
}
