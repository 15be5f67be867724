#pragma once

#include <clipper.hpp>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

class SlicerProjectInstance;

// Rectangle that anchors a pattern, in micrometres. The frame builders have already
// subtracted the pattern's offset from minX.
struct PatternFrame {
    int64_t minX = 0;
    int64_t maxX = 0;
    int64_t minY = 0;
    int64_t maxY = 0;

    // Halvings truncate toward zero.
    int64_t centerX() const { return (maxX - minX) / 2 + minX; }
    int64_t centerY() const { return (maxY - minY) / 2 + minY; }
};

// One infill pattern: turns a region (closed polygons in micrometres) into infill paths.
// Not thread-safe per object: threads work on their own clones.
class InfillBase2D {
public:
    InfillBase2D() = default;

    // instance may be null; when given, its part meshes anchor the pattern frame so every
    // island and layer of the instance shares one placement. frameScale multiplies the
    // frame's edges before the offset is subtracted. The region is not modified.
    virtual ClipperLib::Paths getInfill(const ClipperLib::Paths& region,
                                        const SlicerProjectInstance* instance,
                                        int32_t frameScale) = 0;
    // A copy of every setting, owned by the caller.
    virtual std::unique_ptr<InfillBase2D> clone() const = 0;
    virtual ~InfillBase2D();
    virtual void setAngle(double degrees) = 0;

    uint32_t getOverlap() const { return overlap; }
    void setOverlap(uint32_t value) { overlap = value; }
    int32_t getOffset() const { return offset; }
    void setOffset(int32_t value) { offset = value; }
    uint32_t getExtrusionWidth() const { return extrusionWidth; }
    void setExtrusionWidth(uint32_t value) { extrusionWidth = value; }
    double getRotation() const { return rotation; }

    // Bounds of every point times scale; an empty list gives all zeros. minX - offset.
    PatternFrame regionFrame(const ClipperLib::Paths& paths, int64_t scale) const;
    // Union of the XY boxes of the instance's part meshes, each edge truncated and times
    // scale; no parts give all zeros. minX - offset.
    PatternFrame instanceFrame(const SlicerProjectInstance* instance, int64_t scale) const;
    // instanceFrame when an instance is given, else regionFrame.
    PatternFrame patternFrame(const ClipperLib::Paths& region,
                              const SlicerProjectInstance* instance, int64_t scale) const;

    void rotationCosSin(double& cosine, double& sine) const;
    // Appends the paths turned by +rotation (counter-clockwise) about the frame centre.
    void rotatePaths(const ClipperLib::Paths& paths, ClipperLib::Paths& out,
                     const PatternFrame& frame) const;
    // Appends the paths turned by -rotation about the frame centre.
    void rotatePathsBack(const ClipperLib::Paths& paths, ClipperLib::Paths& out,
                         const PatternFrame& frame) const;
    static ClipperLib::Path translatePath(const ClipperLib::Path& path,
                                          const ClipperLib::IntPoint& point);

    // The pattern's unusable settings were reported already (by the factory that made
    // it): its guards stay silent. Shared with every clone.
    void markUnusableReported() const { unusableReported_->store(true); }

protected:
    InfillBase2D(const InfillBase2D&) = default;
    InfillBase2D& operator=(const InfillBase2D&) = default;

    // A new pattern of kind T with this one's overlap, offset, rotation and width.
    template <class T>
    std::unique_ptr<T> newWithBaseSettings() const {
        auto copy = std::make_unique<T>();
        copy->setOverlap(overlap);
        copy->setOffset(offset);
        copy->setAngle(rotation);
        copy->setExtrusionWidth(extrusionWidth);
        copy->unusableReported_ = unusableReported_;
        return copy;
    }

    // The zero guard of the patterns: true when `usable`; otherwise false, and `line` is
    // logged once for this pattern and all its clones (they run on every island of every
    // slice), not once per call; inside a parallel loop it waits in the iteration's log.
    bool usableOrReport(bool usable, const std::string& line) const;

    uint32_t overlap = 0;         // percent of the extrusion width
    int32_t offset = 0;           // micrometres, shifts the frame's minX
    uint32_t extrusionWidth = 0;  // micrometres
    double rotation = 0.0;        // degrees, counter-clockwise

private:
    std::shared_ptr<std::atomic<bool>> unusableReported_ =
        std::make_shared<std::atomic<bool>>(false);
};
