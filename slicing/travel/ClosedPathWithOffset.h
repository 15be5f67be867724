#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <clipper.hpp>

class GCodeExtruder;

// One point of a sampled layer change: X, Y in micrometres, Z in mm.
struct PathSample {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// The path of a helicoidal layer change: a closed path walked from a start vertex for a
// given distance while Z climbs by `_zRise`, optionally beside the path on an XY spiral.
// The walk goes forward from `_startIndex`, wrapping past the last vertex, turn after
// turn; ramp values, samples and offset positions follow its vertices one to one.
class ClosedPathWithOffset {
public:
    ClosedPathWithOffset(double zRise, const ClipperLib::Path& path);

    // Fills the ramp for a walk of `distance` micrometres from vertex `startIndex`: flat
    // over the first half, then straight up to `_zRise`. A negative distance or a path of
    // no length gives no ramp (`_turns` 0). `startPosition` must outlive the offsets.
    void computeZRamp(uint32_t startIndex, double distance,
                      const ClipperLib::IntPoint* startPosition, double helicoidalOffset);
    // Positions beside the walk, from the nozzle position onto the path at the end of the
    // walk (`computeWipeOffset`) or half way (`computeWipeOffsetHalf`).
    void computeWipeOffset();
    void computeWipeOffsetHalf();
    // One sample per ramp value (or per offset position), Z = ramp + `z0` (0 when null).
    std::vector<PathSample> samplePath(const double* z0 = nullptr) const;
    // The vertex that ended the ramp, or `fallback` without a ramp.
    ClipperLib::IntPoint endPoint(const ClipperLib::IntPoint& fallback) const;

    void setZRise(double zRise) { _zRise = zRise; }
    double getZRise() const { return _zRise; }
    ClipperLib::Path getPath() const { return _path; }
    void setPath(const ClipperLib::Path& path) { _path = path; }
    // One turn from `startIndex` rising straight to `_zRise` over the whole closed path:
    // `_zRamp`[v] = `_zRise` x (length walked from the start to vertex v) / (closed length),
    // indexed by vertex, not in walk order. No ramp (`_turns` 0) on a path of no length.
    void computeLinearRamp(uint32_t startIndex);

    // The ramp as "G1 X.. Y.. Z.." lines along the walk, all in whole micrometres, then
    // ";Closing item" and a line back at the start vertex at the full rise. Empty without
    // a ramp.
    std::string rampGCodeMicrons() const;
    // The ramp as "G1 X.. Y.. Z.. F.." lines along the walk in millimetres, F the
    // extruder's travel speed (mm/min). Empty without a ramp.
    std::string rampGCode(const GCodeExtruder& extruder) const;
    // An SVG picture into `fileName` (replaced): the closed path in black, the samples in
    // red and the offset positions in blue, Y up. False when the file cannot be written.
    bool writeSVG(const std::string& fileName) const;

    ClipperLib::Path _path;   // closed, without a repeated closing point; micrometres
    double _zRise = 0.0;      // mm gained over the whole ramp
    std::vector<double> _zRamp; // mm, one value per visited vertex in walk order
    uint32_t _turns = 0;      // 0: no ramp
    uint32_t _startIndex = 0;
    uint32_t _endIndex = 0;
    const ClipperLib::IntPoint* _startPosition = nullptr; // not owned
    double _helicoidalOffset = 0.0;
    ClipperLib::Path _perimeterOffsetPosition; // replaces the walk's vertices when set

private:
    struct RampPoint {
        ClipperLib::IntPoint at;
        double z; // mm
    };
    ClipperLib::Path walkVertices() const; // one per ramp value
    std::vector<RampPoint> rampPoints() const; // the walk with its ramp values
    void computeOffsets(bool half);

    // `computeLinearRamp` stores its values by vertex, `computeZRamp` in walk order
    bool rampByVertex_ = false;
};
