/*
 * Fills a region with round zigzag strokes. Build turns the region so that its bands lie
 * horizontal, makes a graph node per usable band piece, links nodes that touch, and walks the
 * graph depth first. Pieces with an outline walk pass through GenerateTopSegments into an open
 * list, while ears go out whole as closed outlines. The open list loses its doubled stretches and
 * is cut back to the region while still in the turned frame; then both lists are rotated back into
 * the root. getInfill runs this and splits the lists into two-point segments. Nodes refer to each
 * other by raw pointers that stay valid only until graph is cleared.
 */
#include "slicing/infill/RoundZigZagInfill.h"

#include "geometry/CirclePolygon.h"
#include "geometry/Log.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

namespace {

// Shared by every thread: fetch_add hands each call its own file numbers.
std::atomic<uint64_t> pictureCounter{0};
// Advances separately from pictureCounter, so under concurrent calls one Build can get different
// numbers for its two pictures.
std::atomic<uint64_t> nodePictureCounter{0};

const char* kSvgHeader =
    "<svg width=\"2000px\" height=\"2000px\" viewBox=\"0 0 2000 2000\" "
    "xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\">\n";

std::string pointText(const IntPoint& p) {
    std::ostringstream text;
    text << "(" << p.X << "," << p.Y << ")";
    return text.str();
}

// The error_code overload turns a failed lookup into false instead of an exception. The path is
// relative to the working directory.
bool debugFolderExists() {
    std::error_code error;
    return std::filesystem::is_directory("output", error);
}

// Comparisons are inclusive, so boxes that share just an edge or a corner still count as touching
// and go on to the clipper. Empty paths return early because bounds reads p[0].
bool boxesTouch(const Path& a, const Path& b) {
    if (a.empty() || b.empty()) return false;
    auto bounds = [](const Path& p, int64_t& x0, int64_t& x1, int64_t& y0, int64_t& y1) {
        x0 = x1 = p[0].X;
        y0 = y1 = p[0].Y;
        for (const IntPoint& q : p) {
            x0 = std::min<int64_t>(x0, q.X), x1 = std::max<int64_t>(x1, q.X);
            y0 = std::min<int64_t>(y0, q.Y), y1 = std::max<int64_t>(y1, q.Y);
        }
    };
    int64_t ax0, ax1, ay0, ay1, bx0, bx1, by0, by1;
    bounds(a, ax0, ax1, ay0, ay1);
    bounds(b, bx0, bx1, by0, by1);
    return ax0 <= bx1 && bx0 <= ax1 && ay0 <= by1 && by0 <= ay1;
}

// Build reads an empty result as "no contact". Pieces that merely share a border have no common
// area, which is why Build shifts one of them before asking.
Paths intersect(const Path& subject, const Path& clip) {
    Paths solution;
    // Disjoint boxes cannot overlap: skip the clipper for them.
    if (!boxesTouch(subject, clip)) return solution;
    ClipperLib::Clipper clipper;
    clipper.AddPath(subject, ClipperLib::ptSubject, true);
    clipper.AddPath(clip, ClipperLib::ptClip, true);
    clipper.Execute(ClipperLib::ctIntersection, solution, ClipperLib::pftEvenOdd,
                    ClipperLib::pftEvenOdd);
    return solution;
}

// Returns walk.size() when the point is absent. walkPart clamps its end, so a missing end point
// means "up to the end of the walk" and a missing start point gives an empty part.
size_t firstIndexOf(const Path& walk, const IntPoint& p, size_t from = 0) {
    for (size_t i = from; i < walk.size(); ++i)
        if (walk[i] == p) return i;
    return walk.size();
}

// Points of the walk from `from` up to `to` (excluded), both clamped to the walk.
Path walkPart(const Path& walk, size_t from, size_t to) {
    Path part;
    for (size_t i = from; i < std::min(to, walk.size()); ++i) part.push_back(walk[i]);
    return part;
}

// Joins two of the circle's quadrants in the order given. The second has to start where the first
// ends, otherwise a straight jump appears in the arc; callers here pass 3 then 0, or 1 then 2.
Path halfCircle(int64_t centerX, int64_t centerY, int64_t radius, int firstQuadrant,
                int secondQuadrant) {
    CirclePolygon circle;
    circle.centerX = centerX;
    circle.centerY = centerY;
    circle.radius = radius;
    const Paths quadrants = circle.build();
    Path half = quadrants[size_t(firstQuadrant)];
    half.insert(half.end(), quadrants[size_t(secondQuadrant)].begin(),
                quadrants[size_t(secondQuadrant)].end());
    return half;
}

// A non-empty id lets later elements refer to the path, as the labels in writeGraphPicture do; an
// empty one leaves the attribute out.
void writePathElement(std::ostream& out, const Path& path, bool closed, const char* stroke,
                      const std::string& id) {
    out << "<path ";
    if (!id.empty()) out << "id=\"" << id << "\" ";
    out << "d=\"";
    for (size_t i = 0; i < path.size(); ++i)
        out << (i == 0 ? "M " : " L ") << path[i].X << " " << path[i].Y;
    if (closed) out << " Z";
    out << "\" stroke=\"" << stroke << "\" stroke-width=\"5\" fill=\"none\"/>\n";
}

void writeGraphPicture(const std::string& name, const std::vector<RoundZigZagNode*>& roots,
                       const std::vector<RoundZigZagNode*>& nodes) {
    std::ofstream out(name, std::ios::app);
    if (!out) return;
    out << kSvgHeader;
    // Depth: a node is drawn once all its parents are, one level below the deepest of them.
    std::vector<RoundZigZagNode*> order;
    std::vector<size_t> waiting;
    // depth and visited live in the nodes themselves, and Build's own walk uses visited too, so
    // both are reset here and Build resets visited again afterwards.
    for (RoundZigZagNode* node : nodes) {
        node->depth = 0;
        node->visited = false;
    }
    // Counts on across all roots, because the ids must be unique within the whole picture.
    size_t running = 0;
    for (RoundZigZagNode* start : roots) {
        std::vector<RoundZigZagNode*> ready{start};
        while (!ready.empty()) {
            RoundZigZagNode* node = ready.back();
            ready.pop_back();
            if (node->visited) continue;
            node->visited = true;
            const bool ear = node->sourcePath.empty();
            const Path& outline = ear ? node->piece : node->sourcePath;
            // The even test comes first: depths 2 and 6 are blue, 3 and 9 are red, 1 and 5 are
            // black. Ears are green at any depth.
            const char* stroke = ear ? "green"
                                 : node->depth % 2 == 0 ? "blue"
                                 : node->depth % 3 == 0 ? "red"
                                                        : "black";
            const std::string id = "pathID" + std::to_string(running++);
            out << "<!-- Level = " << node->depth << "-->\n";
            writePathElement(out, outline, true, stroke, id);
            out << "<use xlink:href=\"#" << id << "\" stroke=\"red\"/>\n";
            out << "<text font-family=\"Verdana\" font-size=\"250\" fill=\""
                << (ear ? "green" : "blue") << "\"><textPath xlink:href=\"#" << id
                << "\">Level = " << node->depth << "</textPath></text>\n";
            for (RoundZigZagNode* child : node->children) {
                // The deepest parent decides: with parents at depths 0 and 2 the child ends at 3.
                // It is queued only once its last parent is drawn, so its depth is final by then;
                // a parent under another root makes it wait for that root's turn.
                child->depth = std::max(child->depth, node->depth + 1);
                const bool allParentsDrawn =
                    std::all_of(child->parents.begin(), child->parents.end(),
                                [](const RoundZigZagNode* p) { return p->visited; });
                if (allParentsDrawn && !child->visited) ready.push_back(child);
            }
        }
    }
    out << "</svg>\n";
}

// Writes statements that rebuild the region point by point. Build passes the region as it received
// it, so the coordinates are not the turned ones of the pictures.
void writeRegionCode(const std::string& name, const Paths& region) {
    std::ofstream out(name, std::ios::app);
    if (!out) return;
    out << "ClipperLib::Paths in_outline;\n";
    out << " in_outline.resize(" << region.size() << ");\n";
    for (size_t i = 0; i < region.size(); ++i)
        for (const IntPoint& p : region[i])
            out << "in_outline[" << i << "].push_back(Point2D(" << p.X << "," << p.Y << "));\n";
}

void writeWalkPicture(const std::string& name, const Paths& open, const Paths& closed) {
    std::ofstream out(name, std::ios::app);
    if (!out) return;
    out << kSvgHeader;
    // Each segment becomes its own element, so an open path with fewer than two points draws
    // nothing.
    for (const Path& path : open)
        for (size_t k = 1; k < path.size(); ++k)
            writePathElement(out, Path{path[k - 1], path[k]}, false, "blue", "");
    for (const Path& path : closed) writePathElement(out, path, true, "green", "");
    out << "</svg>\n";
}

}  // namespace

void RoundZigZagInfill::keepInside(Paths& open, const Paths& region,
                                   const PatternFrame& pivot) const {
    if (open.empty()) return;
    // Half circles and chords assume straight piece sides and contiguous lines; at a notch or
    // a hole corner inside a band they can leave the region. Cut those paths back to it.
    Paths turned;
    // The open paths are still in the turned frame, so the region has to be turned the same way
    // before the two can be compared.
    rotatePaths(region, turned, pivot);
    ClipperLib::ClipperOffset grow;
    grow.AddPaths(turned, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
    Paths grown;
    // Growing by 2 units keeps strokes that lie on the border, or miss it by a rounding step, from
    // being reported as outside and cut.
    grow.Execute(grown, 2.0);  // truncated circle points and turns
    auto outside = [&grown](const Paths& paths) {
        ClipperLib::Clipper clipper;
        clipper.AddPaths(paths, ClipperLib::ptSubject, false);
        clipper.AddPaths(grown, ClipperLib::ptClip, true);
        // Clipper returns open paths only through a PolyTree. Any child of the difference is a
        // stretch of stroke beyond the grown region.
        ClipperLib::PolyTree tree;
        clipper.Execute(ClipperLib::ctDifference, tree, ClipperLib::pftNonZero,
                        ClipperLib::pftEvenOdd);
        return tree.ChildCount() > 0;
    };
    // Usually everything is inside: one check for all paths, then, only when some path
    // leaves, one cut of all of them.
    if (!outside(open)) return;
    ClipperLib::Clipper clipper;
    for (const Path& path : open)
        if (path.size() >= 2) clipper.AddPath(path, ClipperLib::ptSubject, false);
    clipper.AddPaths(grown, ClipperLib::ptClip, true);
    ClipperLib::PolyTree tree;
    clipper.Execute(ClipperLib::ctIntersection, tree, ClipperLib::pftNonZero,
                    ClipperLib::pftEvenOdd);
    Paths inside;
    ClipperLib::OpenPathsFromPolyTree(tree, inside);
    // Paths with fewer than two points cannot be clipped as lines, so they are carried over
    // unchanged, behind the cut ones. The order of the list is therefore not kept once a cut has
    // happened.
    for (Path& path : open)
        if (path.size() < 2) inside.push_back(std::move(path));
    open.swap(inside);
}

void RoundZigZagInfill::printOverlapsOnce(Paths& open) {
    // Straight stretches along one band line (the chords of several children of one piece
    // run to the same end of it): what an earlier stretch covers is left out of later ones.
    std::map<int64_t, std::vector<std::pair<int64_t, int64_t>>> covered;  // y -> [x0, x1]
    Paths out;
    out.reserve(open.size());
    for (Path& path : open) {
        // Only horizontal two-point paths of non-zero length take part. Everything else, such as
        // half circles, passes through unchanged and covers nothing.
        if (path.size() != 2 || path[0].Y != path[1].Y || path[0].X == path[1].X) {
            out.push_back(std::move(path));
            continue;
        }
        const int64_t y = path[0].Y;
        const bool rightwards = path[0].X < path[1].X;
        const int64_t lo = std::min(path[0].X, path[1].X);
        const int64_t hi = std::max(path[0].X, path[1].X);
        std::vector<std::pair<int64_t, int64_t>>& line = covered[y];
        // the parts of [lo, hi] outside every covered interval, left to right
        std::vector<std::pair<int64_t, int64_t>> free{{lo, hi}};
        // Each covered interval is subtracted from what is still free. With [40, 60] covered, a
        // new [0, 100] leaves [0, 40] and [60, 100]; with [0, 100] covered, a new [50, 200] leaves
        // [100, 200].
        for (const auto& [a, b] : line) {
            std::vector<std::pair<int64_t, int64_t>> rest;
            for (const auto& [f0, f1] : free) {
                // Intervals that only meet at an end do not overlap, so the free part stays whole.
                if (b <= f0 || a >= f1) {
                    rest.emplace_back(f0, f1);
                    continue;
                }
                if (a > f0) rest.emplace_back(f0, a);
                if (b < f1) rest.emplace_back(b, f1);
            }
            free.swap(rest);
        }
        // Recorded after the subtraction, or the stretch would cover itself. The full [lo, hi] may
        // be stored because its missing parts were covered already.
        line.emplace_back(lo, hi);
        if (free.size() == 1 && free[0].first == lo && free[0].second == hi) {
            out.push_back(std::move(path));
            continue;
        }
        // Keeps the direction of travel: a path from 100 to 0 with [40, 60] covered becomes 100 to
        // 60, then 40 to 0. A fully covered path has no free parts and disappears.
        if (!rightwards) std::reverse(free.begin(), free.end());
        for (const auto& [f0, f1] : free)
            out.push_back(rightwards ? Path{IntPoint(f0, y), IntPoint(f1, y)}
                                     : Path{IntPoint(f1, y), IntPoint(f0, y)});
    }
    open.swap(out);
}

// Links in one direction only; the caller must also add the parent to child->parents, as Build
// does next to each call. Without that the child would be taken for a root.
void RoundZigZagInfill::AddSon(RoundZigZagNode* parent, RoundZigZagNode* child) {
    parent->children.push_back(child);
}

// The node's band parity picks the end at which it turns: even bands use the right end, odd bands
// the left. A half circle has its lowest point on the node's bottom line and its highest 2r above,
// so it leads from the chord below to the chord above. The walk starts at bottomMax, and the
// outline parts are cut from it by looking up the extreme points.
void RoundZigZagInfill::GenerateTopSegments(RoundZigZagNode* n, Paths& open, bool even,
                                            int64_t d, int64_t w) {
    // Truncated, so an odd d loses half a unit: d = 401 gives r = 200 and an arc 400 high.
    const int64_t r = int64_t(0.5 * double(d));
    const Path& walk = n->sourcePath;
    // A node without parents has no chord: it gives just one stretch of its outline, whose end
    // point is left out.
    if (n->parents.empty()) {
        if (even) {
            open.push_back(walkPart(walk, 0, firstIndexOf(walk, n->topMax)));
        } else {
            const size_t from = firstIndexOf(walk, n->topMin);
            // The search starts behind `from` because index 0 of the walk is bottomMax itself. If
            // the point does not occur again, the part runs to the end of the walk.
            open.push_back(walkPart(walk, from, firstIndexOf(walk, n->bottomMax, from + 1)));
        }
        return;
    }
    // Several parents mean there is no single line end to join to, so the node follows its outline
    // instead. The flag stays set on the node.
    if (n->parents.size() > 1) n->complex = true;

    if (even) {
        // A half circle needs a node that is not complex and whose top and bottom lines are both
        // at least w wide. Otherwise the outline is followed from bottomMax up to and including
        // topMin.
        if (n->topMax.X - n->topMin.X < w || n->bottomMax.X - n->bottomMin.X < w ||
            std::llabs(n->topMin.X - n->bottomMin.X) >= w || n->complex) {
            open.push_back(walkPart(walk, 0, firstIndexOf(walk, n->topMin) + 1));
        } else {
            // The centre sits one radius in from the nearer right end: with d = 400 and right ends
            // at 10000 and 9800, it is at x = 9600, 200 above the bottom line.
            open.push_back(halfCircle(std::min(n->topMax.X, n->bottomMax.X) - r,
                                      n->bottomMax.Y + r, r, 3, 0));
        }
    }
    // Past the early return, a node that is not complex has exactly one parent, so front() is that
    // parent. The chord lies on the node's bottom line and stops r short of both ends, level with
    // the arc centres: for an even node with its right end at 10000, the parent's left end at 0
    // and r = 200, it runs from 9800 to 200.
    if (!n->complex) {
        const RoundZigZagNode* p = n->parents.front();
        if (even) {
            open.push_back(Path{IntPoint(std::min(n->bottomMax.X, n->topMax.X) - r, n->bottomMax.Y),
                                IntPoint(std::max(p->topMin.X, p->bottomMin.X) + r, n->bottomMax.Y)});
        } else {
            open.push_back(Path{IntPoint(std::min(p->topMax.X, p->bottomMax.X) - r, n->bottomMin.Y),
                                IntPoint(std::max(n->topMin.X, n->bottomMin.X) + r, n->bottomMin.Y)});
        }
    }
    // For odd bands the turn is appended after the chord, for even bands before it, so that each
    // pair follows the same direction along the stroke.
    if (!even) {
        if (n->bottomMax.X - n->bottomMin.X < w || n->topMax.X - n->topMin.X < w || n->complex ||
            std::llabs(n->topMax.X - n->bottomMax.X) >= w) {
            const size_t from = firstIndexOf(walk, n->topMax);
            open.push_back(walkPart(walk, from, firstIndexOf(walk, n->bottomMax, from + 1) + 1));
        } else {
            open.push_back(halfCircle(std::max(n->bottomMin.X, n->topMin.X) + r,
                                      n->bottomMin.Y + r, r, 1, 2));
        }
    }
}

void RoundZigZagInfill::Build(RoundZigZagNode* rootNode, const Paths& region,
                              const SlicerProjectInstance* instance, int32_t frameScale) {
    const PatternFrame pivot = patternFrame(region, instance, frameScale);
    // The root only carries the frame's corners and the output lists. It is not linked to the
    // piece nodes; the walk below starts from the nodes without parents.
    rootNode->topMin = IntPoint(pivot.minX, pivot.maxY);
    rootNode->topMax = IntPoint(pivot.maxX, pivot.maxY);
    rootNode->bottomMin = IntPoint(pivot.minX, pivot.minY);
    rootNode->bottomMax = IntPoint(pivot.maxX, pivot.minY);

    BandCut cut;
    cutBands(region, instance, frameScale, true, true, cut);
    const int64_t d = distance;

    graph.clear();
    // Raw pointers stay valid while graph grows, since only the owning pointers move when the
    // vector reallocates.
    std::vector<RoundZigZagNode*> nodes;
    for (const Path& piece : cut.pieces) {
        const int32_t band = bandOfPiece(piece, cut, d, true);
        // A negative band means the piece was not assigned to one; it produces no strokes. This
        // also keeps the index into cut.bands and the parity test below valid.
        if (band < 0) continue;
        Extremes extremes;
        bool failed = true;
        Path walk;
        retrieveZigZag(piece, band, cut.bands, extremes, failed, walk);
        graph.push_back(std::make_unique<RoundZigZagNode>());
        RoundZigZagNode* node = graph.back().get();
        node->sourcePath = walk;
        node->piece = piece;
        node->band = band;
        const Band& bandLines = cut.bands[size_t(band)];
        // An empty walk marks an ear. Its corners come from its x range and the band's two lines,
        // so it sorts and groups with the other pieces of its band.
        if (walk.empty()) {
            int64_t minX = piece.front().X, maxX = piece.front().X;
            for (const IntPoint& p : piece) {
                minX = std::min<int64_t>(minX, p.X);
                maxX = std::max<int64_t>(maxX, p.X);
            }
            node->topMin = IntPoint(minX, bandLines.top);
            node->topMax = IntPoint(maxX, bandLines.top);
            node->bottomMin = IntPoint(minX, bandLines.bottom);
            node->bottomMax = IntPoint(maxX, bandLines.bottom);
            node->complex = false;
        } else {
            node->topMin = extremes.topMin;
            node->topMax = extremes.topMax;
            node->bottomMin = extremes.bottomMin;
            node->bottomMax = extremes.bottomMax;
            const size_t a = firstIndexOf(walk, node->topMax);
            const size_t b = firstIndexOf(walk, node->topMin);
            bool contiguous = true;
            // Every walk point between the two top corners must lie on the band's top line. A
            // notch that dips below it makes the node complex, since a chord there would cross the
            // gap.
            for (size_t i = std::min(a, b); i <= std::max(a, b); ++i)
                if (walk[i].Y != bandLines.top) contiguous = false;
            node->complex = !contiguous;
            if (logging::enabled(LogLevel::Debug, LogCategory::Infill)) {
                // one entry for the node's lines
                std::ostringstream lines;
                const std::pair<const char*, const IntPoint*> report[4] = {
                    {" TopMinX = ", &node->topMin}, {" TopMaxX = ", &node->topMax},
                    {" BottomMinX = ", &node->bottomMin}, {" BottomMaxX = ", &node->bottomMax}};
                for (int e = 0; e < 4; ++e) {
                    const size_t at = firstIndexOf(walk, *report[e].second);
                    lines << (e > 0 ? "\n" : "") << "Build" << report[e].first
                          << pointText(*report[e].second) << (e % 2 == 0 ? " k = " : " p = ")
                          << at << " Point " << pointText(walk[at]) << " done = " << 0;
                }
                if (!contiguous) lines << "\n" << "Build" << " Contiguous top false ";
                logging::write(LogLevel::Debug, LogCategory::Infill, lines.str());
            }
        }
        nodes.push_back(node);
    }

    // Orders the bands from low to high y. The stable sort keeps pieces of one band in the order
    // of the cut, which in turn fixes the order of children and strokes.
    std::stable_sort(nodes.begin(), nodes.end(), [](const RoundZigZagNode* a,
                                                    const RoundZigZagNode* b) {
        return a->topMin.Y < b->topMin.Y;
    });
    std::vector<std::pair<size_t, size_t>> groups;  // [first, last) in sorted order
    for (size_t i = 0; i < nodes.size(); ++i) {
        // A group is a run of equal top lines: tops 400, 400, 800 and 1200 give [0, 2), [2, 3) and
        // [3, 4).
        if (groups.empty() || nodes[i]->topMax.Y != nodes[groups.back().first]->topMax.Y)
            groups.emplace_back(i, i + 1);
        else
            groups.back().second = i + 1;
    }
    for (size_t g = 1; g < groups.size(); ++g) {
        const auto [first, last] = groups[g];
        const auto [lowFirst, lowLast] = groups[g - 1];
        // An ear hangs on the pieces of its own band that it overlaps. No contact is stored for
        // these links, so for an ear the indices of contacts and parents do not correspond.
        for (size_t e = first; e < last; ++e) {
            RoundZigZagNode* ear = nodes[e];
            if (!ear->sourcePath.empty()) continue;
            for (size_t u = first; u < last; ++u) {
                if (u == e || intersect(nodes[u]->piece, ear->piece).empty()) continue;
                AddSon(nodes[u], ear);
                ear->parents.push_back(nodes[u]);
            }
        }
        for (size_t q = lowFirst; q < lowLast; ++q) {
            // Neighbouring bands share a line but no area. Raised by 10, a lower piece with its
            // top at 400 reaches 410 and overlaps an upper one starting at 400 in a thin strip. If
            // a band between two groups is empty, the shift does not bridge it and no link forms.
            const Path raised = translatePath(nodes[q]->piece, IntPoint(0, 10));
            for (size_t u = first; u < last; ++u) {
                Paths contact = intersect(nodes[u]->piece, raised);
                if (contact.empty()) continue;
                AddSon(nodes[q], nodes[u]);
                nodes[u]->parents.push_back(nodes[q]);
                nodes[u]->contacts.push_back(std::move(contact));
            }
        }
    }
    std::vector<RoundZigZagNode*> roots;
    for (RoundZigZagNode* node : nodes)
        if (node->parents.empty()) roots.push_back(node);

    // Looked up once, so both pictures of a call are written or neither is, even if the folder
    // appears meanwhile.
    const bool writeDebug = debugFolderExists();
    if (writeDebug) {
        const uint64_t n = pictureCounter.fetch_add(1) + 1;
        writeGraphPicture("output/Debug_RoundZigZag" + std::to_string(n) + ".svg", roots, nodes);
        writeRegionCode("output/Debug_RoundZigZag" + std::to_string(n) + ".cc", region);
    }
    // The graph picture leaves visited set; without this reset the walk below would skip those
    // nodes.
    for (RoundZigZagNode* node : nodes) node->visited = false;

    Paths closed, open;
    for (RoundZigZagNode* start : roots) {
        std::vector<RoundZigZagNode*> stack{start};
        // Depth first, children in order: push them reversed.
        while (!stack.empty()) {
            RoundZigZagNode* node = stack.back();
            stack.pop_back();
            // A node with several parents can be on the stack more than once; this keeps its
            // strokes from being emitted twice.
            if (node->visited) continue;
            node->visited = true;
            if (!node->sourcePath.empty())
                GenerateTopSegments(node, open, node->band % 2 == 0, d, 4 * d);
            else
                closed.push_back(node->piece);
            for (auto it = node->children.rbegin(); it != node->children.rend(); ++it)
                if (!(*it)->visited) stack.push_back(*it);
        }
    }
    // Overlaps are found by equal y, which works only while the band lines are horizontal, so this
    // has to come before the rotation back. Closed ear outlines take no part in this step or the
    // next.
    printOverlapsOnce(open);
    keepInside(open, region, cut.pivot);
    if (writeDebug) {
        const uint64_t m = nodePictureCounter.fetch_add(1) + 1;
        writeWalkPicture("output/Debug_NodeRoundZigZag" + std::to_string(m) + ".svg", open,
                         closed);
    }
    rotatePathsBack(closed, rootNode->closedPaths, cut.pivot);
    rotatePathsBack(open, rootNode->openPaths, cut.pivot);
}

Paths RoundZigZagInfill::getInfill(const Paths& region, const SlicerProjectInstance* instance,
                                   int32_t frameScale) {
    // Replaced before the distance check, so after a refused call getRoot gives an empty root and
    // not the previous result.
    root = std::make_unique<RoundZigZagNode>();
    graph.clear();
    if (!distanceUsable("RoundZigZagInfill::getInfill")) return {};
    Build(root.get(), region, instance, frameScale);
    graph.clear();  // nothing reads the graph after the call

    Paths result;
    for (const Path& path : root->closedPaths) {
        if (path.empty()) continue;
        for (size_t k = 1; k < path.size(); ++k) result.push_back(Path{path[k - 1], path[k]});
        // Closes the ring: an outline of 4 points gives 4 segments, while an open path of 4 points
        // gives 3.
        result.push_back(Path{path.back(), path.front()});
    }
    for (const Path& path : root->openPaths)
        for (size_t k = 1; k < path.size(); ++k) result.push_back(Path{path[k - 1], path[k]});
    return result;
}

// Only settings are copied. The root and the graph belong to one object's last call and stay
// behind.
std::unique_ptr<InfillBase2D> RoundZigZagInfill::clone() const {
    std::unique_ptr<RoundZigZagInfill> copy = newWithBaseSettings<RoundZigZagInfill>();
    copy->distance = distance;
    return copy;
}
