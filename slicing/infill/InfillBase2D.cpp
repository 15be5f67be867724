/*
 * Gives the patterns their common ground: an anchoring frame, turns about that frame's centre and
 * a warning that is logged once. A pattern must pass the same frame to both turns, since the
 * centre comes from it. Turned points are truncated to whole micrometres, so turning there and
 * back may not restore a point exactly.
 */
#include "slicing/infill/InfillBase2D.h"

#include <algorithm>
#include <cmath>

#include "geometry/Log.h"

using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

InfillBase2D::~InfillBase2D() = default;

bool InfillBase2D::usableOrReport(bool usable, const std::string& line) const {
    if (usable) return true;
    // held while the slices' infills run in parallel
    logging::writeOnce(LogLevel::Warning, LogCategory::Infill, line, unusableReported_);
    return false;
}

PatternFrame InfillBase2D::regionFrame(const Paths& paths, int64_t scale) const {
    PatternFrame frame;
    bool first = true;
    for (const Path& path : paths) {
        for (const IntPoint& p : path) {
            // The first point seeds all four bounds; starting from the zeros would turn x from
            // 5000 to 8000 into 0 to 8000.
            if (first) {
                frame.minX = frame.maxX = p.X;
                frame.minY = frame.maxY = p.Y;
                first = false;
                continue;
            }
            frame.minX = std::min<int64_t>(frame.minX, p.X);
            frame.maxX = std::max<int64_t>(frame.maxX, p.X);
            frame.minY = std::min<int64_t>(frame.minY, p.Y);
            frame.maxY = std::max<int64_t>(frame.maxY, p.Y);
        }
    }
    // Scales about the origin, so the frame moves as well as grows: 1000 to 3000 times 2 becomes
    // 2000 to 6000.
    frame.minX *= scale;
    frame.maxX *= scale;
    frame.minY *= scale;
    frame.maxY *= scale;
    // Subtracted after scaling, so the offset is not multiplied. It also moves the turning centre
    // by half its value: 0 to 10000 with offset 1000 has its centre at 4500.
    frame.minX -= offset;
    return frame;
}

PatternFrame InfillBase2D::patternFrame(const Paths& region,
                                        const SlicerProjectInstance* instance,
                                        int64_t scale) const {
    return instance ? instanceFrame(instance, scale) : regionFrame(region, scale);
}

void InfillBase2D::rotationCosSin(double& cosine, double& sine) const {
    const double radians = rotation * M_PI / 180.0;
    cosine = std::cos(radians);
    sine = std::sin(radians);
}

namespace {

// Appends the paths turned about the frame centre by the angle of cosine c and sine s.
void turnPaths(const Paths& paths, Paths& out, const PatternFrame& frame, double c, double s) {
    const int64_t cx = frame.centerX();
    const int64_t cy = frame.centerY();
    out.reserve(out.size() + paths.size());
    for (const Path& path : paths) {
        Path turned;
        turned.reserve(path.size());
        for (const IntPoint& p : path) {
            const double dx = double(p.X - cx);
            const double dy = double(p.Y - cy);
            // Truncation is toward the centre, before it is added back: a point 100 to the right
            // turned by 45 degrees lands at 70, 70.
            turned.emplace_back(int64_t(dx * c - dy * s) + cx, int64_t(dx * s + dy * c) + cy);
        }
        out.push_back(std::move(turned));
    }
}

}  // namespace

void InfillBase2D::rotatePaths(const Paths& paths, Paths& out, const PatternFrame& frame) const {
    double c, s;
    rotationCosSin(c, s);
    turnPaths(paths, out, frame, c, s);
}

void InfillBase2D::rotatePathsBack(const Paths& paths, Paths& out,
                                   const PatternFrame& frame) const {
    double c, s;
    rotationCosSin(c, s);
    // Negating only the sine reverses the turn, as the cosine is the same for both directions.
    turnPaths(paths, out, frame, c, -s);
}

Path InfillBase2D::translatePath(const Path& path, const IntPoint& point) {
    Path moved;
    moved.reserve(path.size());
    for (const IntPoint& p : path) moved.emplace_back(p.X + point.X, p.Y + point.Y);
    return moved;
}
