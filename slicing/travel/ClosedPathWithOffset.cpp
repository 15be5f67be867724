/*
 * Turns a closed outline into a walk whose height climbs, then renders that walk as float samples,
 * G-code text or an SVG picture. One of the two ramp methods must run first: it clears the old
 * ramp and offsets, sets the start vertex and turn count, and fills the heights the rest reads.
 * The offset step comes after it and shifts the walked vertices sideways; its positions then
 * replace those of the path in the samples. A turn count of zero is the shared sign for no ramp:
 * samples and G-code come out empty and the end point falls back to the caller's value.
 */
#include "slicing/travel/ClosedPathWithOffset.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iomanip>
#include <sstream>

#include "geometry/Log.h"
#include "geometry/PathHelpers.h"
#include "slicing/gcode/GCodeExtruder.h"

namespace {

// Differences are squared as doubles, so long edges do not overflow. The root is cut to a whole
// unit: (0,0) to (3,4) gives 5, but (0,0) to (1,1) gives 1.
int64_t edgeLength(const ClipperLib::IntPoint& a, const ClipperLib::IntPoint& b)
{
    const double dx = static_cast<double>(b.X - a.X);
    const double dy = static_cast<double>(b.Y - a.Y);
    return static_cast<int64_t>(std::sqrt(dx * dx + dy * dy));
}

} // namespace

ClosedPathWithOffset::ClosedPathWithOffset(double zRise, const ClipperLib::Path& path)
    : _path(path), _zRise(zRise)
{
}

void ClosedPathWithOffset::computeZRamp(uint32_t start, double D,
                                        const ClipperLib::IntPoint* position, double offset)
{
    _zRamp.clear();
    _perimeterOffsetPosition.clear();
    // Just the address is kept; computeOffsets reads the point through it later, so the value at
    // that moment counts.
    _startPosition = position;
    _helicoidalOffset = offset;
    _startIndex = _endIndex = start;
    _turns = 1;
    rampByVertex_ = false;
    const int64_t L = closedPathLength(_path);
    if (D < 0.0 || _path.empty() || L == 0 || start >= _path.size()) {
        _turns = 0;
        return;
    }
    // The turn count bounds the loop below: with L = 40000, a distance of 60000 gives ceil(1.5) =
    // 2 turns.
    if (D > static_cast<double>(L))
        _turns = static_cast<uint32_t>(std::ceil(D / static_cast<double>(L)));

    const size_t n = _path.size();
    const double h = D * 0.5;
    double acc = 0.0;
    size_t previous = start;
    // one vertex past the last turn: the closing edge back to the start vertex counts
    // towards the distance, so a distance up to a whole number of turns still reaches
    // the full rise
    for (size_t step = 0; step <= static_cast<size_t>(_turns) * n; ++step) {
        const size_t v = (start + step) % n;
        const double d = step == 0 ? 0.0 : static_cast<double>(edgeLength(_path[previous], _path[v]));
        previous = v;
        // An edge longer than the whole distance ends the ramp at its far vertex; no point is
        // inserted part-way.
        acc = d > D ? D : acc + d;
        _endIndex = static_cast<uint32_t>(v);
        // On a square with sides of 10000, D = 20000 and start 0, the walked lengths 0, 10000 and
        // 20000 give heights 0, 0 and the full rise, and vertex 2 becomes the end. A distance of 0
        // ends here at once with the full rise as its single value, so h = 0 never becomes a
        // divisor.
        if (acc >= D) {
            _zRamp.push_back(_zRise);
            return;
        }
        // one rule for every vertex, wrapped or not, so Z never steps at the wrap
        _zRamp.push_back(acc < h ? 0.0 : (acc - h) / h * _zRise);
    }
}

void ClosedPathWithOffset::computeLinearRamp(uint32_t start)
{
    _zRamp.clear();
    _perimeterOffsetPosition.clear();
    _startIndex = _endIndex = start;
    _turns = 1;
    // Tells rampPoints to look heights up by vertex number instead of by walk step.
    rampByVertex_ = true;
    const int64_t L = closedPathLength(_path);
    if (_path.empty() || L == 0 || start >= _path.size()) {
        _turns = 0;
        return;
    }
    const size_t n = _path.size();
    _zRamp.assign(n, 0.0);
    int64_t walked = 0;
    for (size_t step = 1; step < n; ++step) {
        const size_t v = (start + step) % n;
        walked += edgeLength(_path[(v + n - 1) % n], _path[v]);
        // Dividing by the closed length leaves the closing edge's share of the rise for the return
        // to the start. On a square with sides of 10000, a rise of 0.2 and start 1, vertices 2, 3
        // and 0 get 0.05, 0.10 and 0.15.
        _zRamp[v] = _zRise * static_cast<double>(walked) / static_cast<double>(L);
        _endIndex = static_cast<uint32_t>(v);
    }
}

ClipperLib::Path ClosedPathWithOffset::walkVertices() const
{
    ClipperLib::Path walk;
    if (_path.empty())
        return walk;
    walk.reserve(_zRamp.size());
    for (size_t m = 0; m < _zRamp.size(); ++m)
        walk.push_back(_path[(_startIndex + m) % _path.size()]);
    return walk;
}

std::vector<ClosedPathWithOffset::RampPoint> ClosedPathWithOffset::rampPoints() const
{
    std::vector<RampPoint> points;
    if (_turns == 0 || _path.empty())
        return points;
    const size_t n = _path.size();
    if (rampByVertex_) {
        // one turn from the start, each vertex with its own value
        for (size_t step = 0; step < n; ++step) {
            const size_t v = (_startIndex + step) % n;
            // The ramp can be shorter than the path if setPath installed a longer one afterwards;
            // vertices without a height are left out.
            if (v < _zRamp.size())
                points.push_back({_path[v], _zRamp[v]});
        }
        return points;
    }
    for (size_t m = 0; m < _zRamp.size(); ++m)
        points.push_back({_path[(_startIndex + m) % n], _zRamp[m]});
    return points;
}

std::string ClosedPathWithOffset::rampGCodeMicrons() const
{
    const std::vector<RampPoint> points = rampPoints();
    if (points.empty())
        return std::string();
    const auto microns = [](double mm) { return std::llround(mm * 1000.0); };
    std::ostringstream out;
    for (const RampPoint& p : points)
        out << "G1" << " X" << p.at.X << " Y" << p.at.Y << " Z" << microns(p.z) << "\n";
    // The last line returns to the start at the full rise; after computeLinearRamp the last vertex
    // still lies below it by the closing edge's share.
    const ClipperLib::IntPoint& start = _path[_startIndex % _path.size()];
    out << ";Closing item\n";
    out << "G1" << " X" << start.X << " Y" << start.Y << " Z" << microns(_zRise) << "\n";
    return out.str();
}

std::string ClosedPathWithOffset::rampGCode(const GCodeExtruder& extruder) const
{
    std::ostringstream out;
    out << std::fixed << std::setprecision(3);
    for (const RampPoint& p : rampPoints())
        out << "G1" << " X" << static_cast<double>(p.at.X) / 1000.0 << " Y"
            << static_cast<double>(p.at.Y) / 1000.0 << " Z" << p.z << " F" << extruder.moveSpeed
            << "\n";
    return out.str();
}

bool ClosedPathWithOffset::writeSVG(const std::string& fileName) const
{
    const std::vector<RampPoint> samples = rampPoints();
    // the view box holds everything drawn, with a margin of a twentieth
    ClipperLib::cInt minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool first = true;
    const auto extend = [&](const ClipperLib::IntPoint& p) {
        // The first point sets all four bounds, so the initial zeros do not pull the box towards
        // the origin.
        minX = first ? p.X : std::min(minX, p.X);
        minY = first ? p.Y : std::min(minY, p.Y);
        maxX = first ? p.X : std::max(maxX, p.X);
        maxY = first ? p.Y : std::max(maxY, p.Y);
        first = false;
    };
    for (const ClipperLib::IntPoint& p : _path)
        extend(p);
    for (const ClipperLib::IntPoint& p : _perimeterOffsetPosition)
        extend(p);
    // The floor of 1 keeps the view box from shrinking to nothing for an empty or single-point
    // path. A size of 1000 gives a margin of 50 and a stroke of 2.
    const ClipperLib::cInt size = std::max<ClipperLib::cInt>({maxX - minX, maxY - minY, 1});
    const ClipperLib::cInt margin = std::max<ClipperLib::cInt>(size / 20, 1);
    const ClipperLib::cInt stroke = std::max<ClipperLib::cInt>(size / 400, 1);

    std::ofstream out(fileName, std::ios::trunc);
    if (!out)
        return false;
    // Y grows downwards in SVG: the group mirrors it, so the picture looks as seen from above
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\""
        << " width=\"2000px\" height=\"2000px\" viewBox=\"" << minX - margin << " " << -maxY - margin
        << " " << maxX - minX + 2 * margin << " " << maxY - minY + 2 * margin << "\">\n"
        << "<g transform=\"scale(1,-1)\">\n";
    if (!_path.empty()) {
        out << "<path id=\"path\" d=\"M";
        for (size_t i = 0; i < _path.size(); ++i)
            out << (i ? " L " : " ") << _path[i].X << " " << _path[i].Y;
        out << " Z\" fill=\"none\" stroke=\"black\" stroke-width=\"" << stroke << "\" />\n";
    }
    out << "<g id=\"samples\" fill=\"red\">\n";
    for (const RampPoint& p : samples)
        out << "<circle cx=\"" << p.at.X << "\" cy=\"" << p.at.Y << "\" r=\"" << 3 * stroke
            << "\"><title>Z = " << p.z << "</title></circle>\n";
    out << "</g>\n<g id=\"offsets\" fill=\"blue\">\n";
    for (const ClipperLib::IntPoint& p : _perimeterOffsetPosition)
        out << "<circle cx=\"" << p.X << "\" cy=\"" << p.Y << "\" r=\"" << 2 * stroke << "\" />\n";
    out << "</g>\n</g>\n</svg>\n";
    // Flushing first brings buffered write errors into the stream state, so the return value
    // covers the writing and not just the opening.
    out.flush();
    return bool(out);
}

std::vector<PathSample> ClosedPathWithOffset::samplePath(const double* z0) const
{
    std::vector<PathSample> samples;
    if (_turns == 0)
        return samples;
    const double base = z0 ? *z0 : 0.0;
    const ClipperLib::Path walk = walkVertices();
    for (size_t m = 0; m < walk.size(); ++m)
        samples.push_back({static_cast<float>(walk[m].X), static_cast<float>(walk[m].Y),
                           static_cast<float>(_zRamp[m] + base)});
    // With offsets present, the plain samples just lend their heights: position i takes the height
    // of step i, and the shorter list sets the length.
    if (_perimeterOffsetPosition.empty())
        return samples;
    std::vector<PathSample> offset;
    for (size_t i = 0; i < _perimeterOffsetPosition.size() && i < samples.size(); ++i)
        offset.push_back({static_cast<float>(_perimeterOffsetPosition[i].X),
                          static_cast<float>(_perimeterOffsetPosition[i].Y), samples[i].z});
    return offset;
}

void ClosedPathWithOffset::computeWipeOffset() { computeOffsets(false); }

void ClosedPathWithOffset::computeWipeOffsetHalf() { computeOffsets(true); }

void ClosedPathWithOffset::computeOffsets(bool half)
{
    _perimeterOffsetPosition.clear();
    if (_turns == 0 || !_startPosition || _zRamp.empty())
        return;
    const ClipperLib::Path R = walkVertices();
    const int64_t T = openPathLength(R);
    if (!half && logging::enabled(LogLevel::Debug, LogCategory::Travel)) {
        SLOG_DEBUG(Travel) << "computeWipeOffset" << " tlength = " << T;
        for (size_t i = 0; i < R.size(); ++i)
            SLOG_DEBUG(Travel) << "ret[" << i << "] = " << R[i].X << " " << R[i].Y;
    }
    if (R.size() >= 2) {
        const int64_t H = T / 2;
        const int64_t reference = half ? H : T;
        double c = static_cast<double>(reference);
        for (size_t i = 0; i + 1 < R.size(); ++i) {
            const double dx = static_cast<double>(R[i + 1].X - R[i].X);
            const double dy = static_cast<double>(R[i + 1].Y - R[i].Y);
            const double d = std::sqrt(dx * dx + dy * dy);
            // a walk of no length has nothing to converge onto
            double f = reference > 0 ? c / static_cast<double>(reference) : 0.0;
            if (half && f <= 0.0)
                f = 0.0;
            SLOG_DEBUG(Travel) << "currentLength = " << c << "tlength = " << reference;
            SLOG_DEBUG(Travel) << " ret[" << i << "] offset = " << (-800.0 * f);
            // The factor uses the length left at vertex i, so its edge is subtracted afterwards.
            // With T = 20000 and 10000 walked, f is 0.5 and the shift 400; in half mode the
            // reference is 10000 and the shift there is 0.
            c -= d;
            ClipperLib::IntPoint moved = R[i];
            if (d > 0.0) {
                // (dy, -dx) / d is the unit normal to the right of the walk with Y up, so an edge
                // along +X moves its vertex towards -Y. An edge of no length has no normal, and
                // its vertex stays.
                moved.X += static_cast<ClipperLib::cInt>(std::trunc(800.0 * f * dy / d));
                moved.Y -= static_cast<ClipperLib::cInt>(std::trunc(800.0 * f * dx / d));
            }
            _perimeterOffsetPosition.push_back(moved);
        }
    }
    // The last vertex has no outgoing edge and stays on the path, which makes one position per
    // walked vertex. The first is then replaced by the start position, even when the walk has a
    // single vertex.
    _perimeterOffsetPosition.push_back(R.back());
    _perimeterOffsetPosition.front() = *_startPosition;
    if (logging::enabled(LogLevel::Debug, LogCategory::Travel))
        for (size_t i = 0; i < _perimeterOffsetPosition.size(); ++i)
            SLOG_DEBUG(Travel) << "_perimeterOffsetPosition[" << i << "] = "
                               << _perimeterOffsetPosition[i].X << " "
                               << _perimeterOffsetPosition[i].Y;
}

ClipperLib::IntPoint ClosedPathWithOffset::endPoint(const ClipperLib::IntPoint& fallback) const
{
    // The end index can outlive its path when setPath installs a shorter one, so it is checked
    // against the current size.
    if (_turns == 0 || _endIndex >= _path.size())
        return fallback;
    return _path[_endIndex];
}
