/*
 * Finds parts that the head or gantry would strike when meshes print one after another, and words
 * the findings as translated sentences. A plate is filled either from the project's meshes and
 * settings or from a job's sliced layers; both list the parts in print order with an outline, a
 * height and a reach in micrometres. The check then widens the outlines by their reach, measures
 * the gaps between pairs and compares heights with the gantry limit.
 */
#include "slicing/SequentialPlateCheck.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>

#include <QCoreApplication>

#include "geometry/MeshModel.h"
#include "slicing/BrimConfiguration.h"
#include "slicing/CommonSlicer.h"
#include "slicing/PlacementCheck.h"
#include "slicing/RaftConfiguration.h"
#include "slicing/SkirtConfiguration.h"
#include "slicing/SliceLayer.h"
#include "slicing/SlicerConfiguration.h"
#include "slicing/SlicerProjectInstance.h"
#include "slicing/SlicerProjectMesh.h"
#include "slicing/gcode/GCodeFormat.h"

namespace {

std::string tr(const char* text) {
    return QCoreApplication::translate("QObject", text).toStdString();
}

int64_t micrometres(double mm) {
    // Clamping to 1e9 mm caps the result at 1e12, so llround cannot overflow; NaN and infinities
    // give 0.
    return std::isfinite(mm) ? std::llround(std::clamp(mm, -1e9, 1e9) * 1000.0) : 0;
}

// Where the outer edge of the outermost ring lies beyond the model's outline, as the skirt,
// brim and raft generators place their rings (micrometres, never below 0).
int64_t ringsEdge(int64_t distance, int64_t width, int64_t rings, bool halfWidthOut) {
    // For example distance 3000, width 400 and 2 rings give 3800, or 4000 with the half width.
    const int64_t edge = distance + rings * width + (halfWidthOut ? width / 2 : 0);
    return std::max<int64_t>(0, edge);
}

// The outer edge of the skirt that `mesh`'s instances share and of `instance`'s own brim
// and raft, beyond its outline.
int64_t adhesionEdge(const SlicerProjectMesh& mesh, const SlicerProjectInstance& instance) {
    int64_t edge = 0;
    // printed part after part, a mesh's skirt goes round its own instances, any of them asking
    for (const SlicerProjectInstance* sibling : mesh.instances)
        if (sibling != nullptr)
            for (const SlicerConfiguration* c : sibling->configurations)
                if (c != nullptr && c->skirt != nullptr && c->skirt->perimeters > 0)
                    edge = std::max(edge, ringsEdge(c->skirt->distance, c->skirt->extrusionWidth,
                                                    c->skirt->perimeters, false));
    for (const SlicerConfiguration* c : instance.configurations) {
        if (c == nullptr) continue;
        if (c->brim != nullptr && c->brim->perimeters > 0)
            edge = std::max(edge, ringsEdge(c->brim->distance, c->brim->extrusionWidth,
                                            c->brim->perimeters, true));
        // Unlike a skirt or brim, a raft with zero perimeters still counts as one ring.
        if (c->raft != nullptr)
            edge = std::max(edge, ringsEdge(c->raft->distance, c->raft->extrusionWidth,
                                            std::max(1, c->raft->perimeters), true));
    }
    return edge;
}

// The height of the raft every instance stands on once any of them asks for one.
int64_t raftHeight(const std::vector<SlicerProjectMesh*>& meshes) {
    double highest = 0.0;
    for (const SlicerProjectMesh* mesh : meshes)
        for (const SlicerProjectInstance* instance : mesh->instances)
            if (instance != nullptr)
                for (const SlicerConfiguration* c : instance->configurations)
                    if (c != nullptr && c->raft != nullptr) {
                        const RaftConfiguration& r = *c->raft;
                        // With RaftConfiguration's defaults this is 0 * 0.2 + 1 * 0.1 + 0.2 = 0.3
                        // mm, returned as 300.
                        highest =
                            std::max(highest, std::max(0, r.thickSlices) * r.thickSliceHeight +
                                                  std::max(0, r.thinSlices) * r.thinSliceHeight +
                                                  r.separation);
                    }
    return micrometres(highest);
}

// The top of a placed mesh above the bed (micrometres): of its triangles, or of its box
// once they are gone.
int64_t placedTop(const MeshModel& mesh, const double transform[16]) {
    double top = 0.0;
    MeshTriangle placed;
    auto take = [&](const MeshTriangle& t) {
        MeshModel::placeTriangle(transform, t, placed);
        for (double z : {placed.z0, placed.z1, placed.z2})
            if (std::isfinite(z)) top = std::max(top, z);
    };
    if (!mesh.triangles.empty()) {
        for (const MeshTriangle& t : mesh.triangles) take(t);
    } else if (mesh.box.xMin <= mesh.box.xMax) {
        const BoundingBox& b = mesh.box;
        for (double x : {b.xMin, b.xMax})
            for (double y : {b.yMin, b.yMax})
                for (double z : {b.zMin, b.zMax}) {
                    // placeTriangle takes triangles, so each corner is passed as one collapsed to
                    // a point. All eight are needed, since a rotation can make any of them the
                    // highest.
                    MeshTriangle corner{};
                    corner.x0 = corner.x1 = corner.x2 = x;
                    corner.y0 = corner.y1 = corner.y2 = y;
                    corner.z0 = corner.z1 = corner.z2 = z;
                    take(corner);
                }
    }
    return std::llround(std::min(top, 1e15));
}

// Each part's name as the tree shows it; where several parts share one (instances of one
// mesh), their rank among them in print order.
void nameInstances(std::vector<SequentialPart>& parts) {
    // Counting finishes before the first rename, because both maps are keyed by the unranked name.
    // Two parts named Cube become "Cube (instance 1)" and "Cube (instance 2)"; a single one keeps
    // its plain name.
    std::map<std::string, int> count, seen;
    for (const SequentialPart& p : parts) ++count[p.name];
    for (SequentialPart& p : parts)
        if (count[p.name] > 1)
            p.name += " (" + tr("instance") + " " + std::to_string(++seen[p.name]) + ")";
}

// The outline grown to the outer edge of its adhesion, with mitred corners as the
// generators grow theirs; a point or a segment grows square.
ClipperLib::Path grownOutline(const SequentialPart& part) {
    if (part.outline.size() >= 3 && part.reach <= 0) return part.outline;
    ClipperLib::ClipperOffset offset(2.0, 0.25);
    const bool flat = part.outline.size() < 3;
    offset.AddPath(part.outline, flat ? ClipperLib::jtSquare : ClipperLib::jtMiter,
                   flat ? ClipperLib::etOpenSquare : ClipperLib::etClosedPolygon);
    ClipperLib::Paths grown;
    // Clipper yields nothing for an open path offset by 0, so a point or segment grows by at least
    // 1 micrometre.
    offset.Execute(grown, double(std::max<int64_t>(part.reach, 1)));
    ClipperLib::Path largest;
    // Area is signed by orientation, hence the absolute values. Starting at -1 lets even a
    // zero-area path be chosen.
    double area = -1.0;
    for (const ClipperLib::Path& p : grown)
        if (std::fabs(ClipperLib::Area(p)) > area) {
            area = std::fabs(ClipperLib::Area(p));
            largest = p;
        }
    return largest;
}

using Box = std::array<int64_t, 4>;  // x0, y0, x1, y1

// An empty path leaves the box inverted at the integer limits, where boxGap's subtractions would
// overflow, so callers must rule it out first.
Box boxOf(const ClipperLib::Path& path) {
    Box box{INT64_MAX, INT64_MAX, INT64_MIN, INT64_MIN};
    for (const ClipperLib::IntPoint& p : path) {
        box[0] = std::min<int64_t>(box[0], p.X), box[1] = std::min<int64_t>(box[1], p.Y);
        box[2] = std::max<int64_t>(box[2], p.X), box[3] = std::max<int64_t>(box[3], p.Y);
    }
    return box;
}

// The distance between two boxes, never more than the gap between the outlines inside them. Gaps
// of 3000 in x and 4000 in y give 5000.
double boxGap(const Box& a, const Box& b) {
    const double dx = double(std::max<int64_t>({0, b[0] - a[2], a[0] - b[2]}));
    const double dy = double(std::max<int64_t>({0, b[1] - a[3], a[1] - b[3]}));
    return std::hypot(dx, dy);
}

// Projects p onto the line and clamps the foot to the segment. With a (0,0), b (10,0) and p
// (13,4), t is 1.3, clamped to 1, and the distance is 5. A zero-length segment measures to a.
double pointToSegment(const ClipperLib::IntPoint& p, const ClipperLib::IntPoint& a,
                      const ClipperLib::IntPoint& b) {
    const double dx = double(b.X - a.X), dy = double(b.Y - a.Y);
    const double length = dx * dx + dy * dy;
    double t = length > 0.0 ? (double(p.X - a.X) * dx + double(p.Y - a.Y) * dy) / length : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(double(p.X) - (double(a.X) + t * dx), double(p.Y) - (double(a.Y) + t * dy));
}

// The modulo joins the last point to the first, so the closing edge is measured too. An empty path
// gives infinity.
double vertexToEdges(const ClipperLib::Path& from, const ClipperLib::Path& to) {
    double nearest = std::numeric_limits<double>::infinity();
    for (const ClipperLib::IntPoint& p : from)
        for (size_t i = 0; i < to.size(); ++i)
            nearest = std::min(nearest, pointToSegment(p, to[i], to[(i + 1) % to.size()]));
    return nearest;
}

// The gap between two outlines (micrometres): 0 where they touch or overlap.
double gapBetween(const ClipperLib::Path& a, const ClipperLib::Path& b) {
    // Overlap is ruled out first, because crossing or nested outlines can still have their
    // vertices at a positive distance from the other's edges.
    ClipperLib::Clipper clipper;
    clipper.AddPath(a, ClipperLib::ptSubject, true);
    clipper.AddPath(b, ClipperLib::ptClip, true);
    ClipperLib::Paths common;
    clipper.Execute(ClipperLib::ctIntersection, common, ClipperLib::pftNonZero,
                    ClipperLib::pftNonZero);
    if (!common.empty()) return 0.0;
    // The shortest distance between separate polygons ends at a vertex of at least one of them, so
    // both directions are needed. Outlines that merely touch share no area and get their 0 here.
    return std::min(vertexToEdges(a, b), vertexToEdges(b, a));
}

std::string millimetresText(double microns) { return generalNumber(std::round(microns) / 1000.0); }

std::string tooCloseSentence(const SequentialPlate& plate) {
    const double clearance = double(micrometres(plate.clearanceMm));
    if (!(clearance > 0.0)) return std::string();
    std::vector<ClipperLib::Path> grown;
    std::vector<Box> boxes;
    for (const SequentialPart& part : plate.parts) {
        // An empty outline still adds an entry, keeping grown, boxes and plate.parts on the same
        // index.
        grown.push_back(part.outline.empty() ? ClipperLib::Path() : grownOutline(part));
        boxes.push_back(boxOf(grown.back()));
    }
    std::string pairs;
    for (size_t a = 0; a < grown.size(); ++a)
        for (size_t b = a + 1; b < grown.size(); ++b) {
            // The emptiness tests must precede boxGap. The cheap box distance spares the clipping
            // for pairs plainly far enough apart.
            if (grown[a].empty() || grown[b].empty() || boxGap(boxes[a], boxes[b]) >= clearance)
                continue;
            // Rounding comes before the comparison so that the test agrees with the printed
            // figure: with a clearance of 5000, a gap of 4999.6 passes instead of being reported
            // as 5 mm.
            const double gap = std::round(gapBetween(grown[a], grown[b]));
            if (gap >= clearance) continue;
            pairs += (pairs.empty() ? "" : "; ") + plate.parts[a].name + tr(" and ") +
                     plate.parts[b].name + ", " + millimetresText(gap) + tr(" mm apart");
        }
    if (pairs.empty()) return std::string();
    return tr("these parts stand closer to each other than the head clearance of ") +
           generalNumber(plate.clearanceMm) + tr(" mm, their skirt, brim and raft included: ") +
           pairs +
           tr(". The head would hit a part printed before. Please space them (Arrange) or print "
              "them in the "
              "continuous mode.");
}

// Lists the parts above the gantry limit that have others printed after them. A limit of 0 or less
// turns the test off.
std::string tooTallSentence(const SequentialPlate& plate) {
    const int64_t limit = micrometres(plate.heightClearanceMm);
    if (plate.printMode != PrintModeSequentialMeshes || limit <= 0 || plate.parts.size() < 2)
        return std::string();
    std::string parts;
    // The last part is exempt because nothing prints after it: of three parts, indices 0 and 1 are
    // examined. A height equal to the limit passes.
    for (size_t k = 0; k + 1 < plate.parts.size(); ++k) {
        const SequentialPart& part = plate.parts[k];
        if (part.height <= limit) continue;
        parts += (parts.empty() ? "" : "; ") + part.name + ", " +
                 millimetresText(double(part.height)) + " mm";
    }
    if (parts.empty()) return std::string();
    return tr("these parts are taller than the height clearance of ") +
           generalNumber(plate.heightClearanceMm) + tr(" mm and print before others: ") + parts +
           tr(". The gantry would hit them while the parts after them print. Please print the "
              "tallest part last, "
              "raise the height clearance or print in the continuous mode.");
}

}  // namespace

// Describes the plate from models, transforms and settings. Parts follow the order of the meshes
// and their instances, which tooTallSentence takes as the print order.
SequentialPlate plannedSequentialPlate(const std::vector<SlicerProjectMesh*>& meshes,
                                       PrintMode printMode, double clearanceMm,
                                       double heightClearanceMm) {
    SequentialPlate plate;
    plate.printMode = printMode;
    plate.clearanceMm = clearanceMm;
    plate.heightClearanceMm = heightClearanceMm;
    const int64_t raft = raftHeight(meshes);
    for (const SlicerProjectMesh* mesh : meshes) {
        if (mesh->mesh == nullptr) continue;
        for (const SlicerProjectInstance* instance : mesh->instances) {
            if (instance == nullptr) continue;
            SequentialPart& part = plate.parts.emplace_back();
            part.name = mesh->name;
            part.outline = placedOutline(*mesh->mesh, instance->transform);
            // The common raft height is added even to an instance without a raft of its own.
            part.height = placedTop(*mesh->mesh, instance->transform) + raft;
            part.reach = adhesionEdge(*mesh, *instance);
        }
    }
    nameInstances(plate.parts);
    return plate;
}

SequentialPlate slicedSequentialPlate(const CommonSlicer& job, PrintMode printMode) {
    SequentialPlate plate;
    plate.printMode = printMode;
    plate.clearanceMm = job.clearance;
    plate.heightClearanceMm = job.clearanceHeight;
    // Numbers the instances across all meshes, as the outer index into raftSlices and slices. It
    // advances for a null instance as well, otherwise later parts would read another part's
    // layers.
    size_t k = 0;
    for (const SlicerProjectMesh* mesh : job.meshes)
        for (const SlicerProjectInstance* instance : mesh->instances) {
            SequentialPart& part = plate.parts.emplace_back();
            part.name = mesh->name;
            std::vector<ClipperLib::IntPoint> points;
            int64_t halfWidth = 0;
            for (const std::vector<SliceTable>* tables : {&job.raftSlices, &job.slices})
                if (k < tables->size())
                    for (const SliceLayer* s : (*tables)[k]) {
                        if (s == nullptr || s->insertedByMerger) continue;
                        part.height =
                            std::max<int64_t>(part.height, std::llround(s->accZHeight * 1000.0));
                        // the outer insets' middles, half their width inside the part's edge
                        for (const TravelOrderPath& ring : s->islands.insets)
                            for (const ClipperLib::Path& path : ring.paths)
                                points.insert(points.end(), path.begin(), path.end());
                        // The points lie on the middle of the printed line, so half its width goes
                        // into the reach: 400 gives 200.
                        if (!s->islands.insets.empty() && !s->islands.extrusionWidths.empty())
                            halfWidth = std::max<int64_t>(halfWidth,
                                                          s->islands.extrusionWidths.front() / 2);
                    }
            // One hull spans the points of all layers, so a U-shaped part counts as filled between
            // its arms.
            part.outline = convexHull(std::move(points));
            part.reach = halfWidth + (instance != nullptr ? adhesionEdge(*mesh, *instance) : 0);
            ++k;
        }
    nameInstances(plate.parts);
    return plate;
}

// Continuous printing returns at once. Otherwise the result holds up to two sentences, closeness
// before height.
std::vector<std::string> sequentialPlateProblems(const SequentialPlate& plate) {
    std::vector<std::string> problems;
    if (plate.printMode == PrintModeContinuousSlices) return problems;
    for (const std::string& sentence : {tooCloseSentence(plate), tooTallSentence(plate)})
        if (!sentence.empty()) problems.push_back(sentence);
    return problems;
}
