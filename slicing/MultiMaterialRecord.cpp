/*
 * Builds the wipe-tower shapes of one slice in stages that must run in order: outlines from the
 * tower entries, rings from the outlines, then infill from the innermost ring or the outline.
 * Results pass through the record's lists by tower index, so a tower that yields nothing still
 * keeps its place.
 */
#include "slicing/MultiMaterialRecord.h"

#include <cstdint>

#include "geometry/CirclePolygon.h"
#include "slicing/SliceLayer.h"
#include "slicing/gcode/GCodeExtruder.h"
#include "slicing/infill/InfillBase2D.h"

namespace {

// (x, y, 0) turned by the unit quaternion, in single precision.
void rotate(const WipeTowerEntry& tower, float x, float y, float& rx, float& ry)
{
    // A quarter turn about z has w = qz = 0.7071 and takes (1, 0) to (0, 1). The z part of the
    // result is dropped, so a tilted tower gives its projection on the plate.
    const float w = static_cast<float>(tower.orientationW);
    const float qx = static_cast<float>(tower.orientationX);
    const float qy = static_cast<float>(tower.orientationY);
    const float qz = static_cast<float>(tower.orientationZ);
    const float vz = 0.0f;
    // uv = q x v, uuv = q x uv; v' = v + 2w uv + 2 uuv
    const float uvx = qy * vz - qz * y;
    const float uvy = qz * x - qx * vz;
    const float uvz = qx * y - qy * x;
    const float uuvx = qy * uvz - qz * uvy;
    const float uuvy = qz * uvx - qx * uvz;
    rx = x + 2.0f * w * uvx + 2.0f * uuvx;
    ry = y + 2.0f * w * uvy + 2.0f * uuvy;
}

} // namespace

ClipperLib::Paths towerFootprint(const MultiMaterialRecord& record, const WipeTowerEntry& tower)
{
    ClipperLib::Paths local;
    if (tower.rectangular) {
        // Half sizes around the tower's own centre: a width of 60 mm gives x from -30000 to 30000.
        const auto hw = static_cast<ClipperLib::cInt>(tower.width * record.slicerScale * 0.5);
        const auto hl = static_cast<ClipperLib::cInt>(tower.length * record.slicerScale * 0.5);
        local.push_back({{-hw, -hl}, {hw, -hl}, {hw, hl}, {-hw, hl}});
    } else {
        CirclePolygon circle;
        // For a round tower the width is the diameter; the length is not read.
        circle.radius = static_cast<int64_t>(record.slicerScale * tower.width * 0.5);
        circle.joinQuadrants(circle.build(), local);
    }

    // Positions are in scene units: 250 * 1000 / 10 = 25000 micrometres. They are added after the
    // rotation, so the tower turns about its own centre.
    const float originX =
        static_cast<float>(tower.positionX * record.slicerScale / record.sceneScale);
    const float originY =
        static_cast<float>(tower.positionY * record.slicerScale / record.sceneScale);
    ClipperLib::Paths placed(1);
    for (const ClipperLib::IntPoint& point : local.empty() ? ClipperLib::Path() : local[0]) {
        float rx = 0.0f;
        float ry = 0.0f;
        rotate(tower, static_cast<float>(point.X), static_cast<float>(point.Y), rx, ry);
        placed[0].emplace_back(static_cast<ClipperLib::cInt>(originX + rx),
                               static_cast<ClipperLib::cInt>(originY + ry));
    }
    return placed;
}

void MultiMaterialRecord::computeFootprints()
{
    footprints.clear();
    for (const WipeTowerEntry& tower : towers)
        footprints.push_back(towerFootprint(*this, tower));
}

void MultiMaterialRecord::computeInsets()
{
    insets.resize(footprints.size());
    for (size_t i = 0; i < footprints.size() && i < towers.size(); ++i) {
        const uint32_t count = towers[i].insetsCount;
        if (count == 0 || !towers[i].extruder)
            continue;
        const auto halfWidth = static_cast<int32_t>(towers[i].extruder->lineWidth * 1000.0 * 0.5);
        for (uint32_t j = 1; j <= count; ++j) {
            ClipperLib::ClipperOffset offset(2.0, 0.25);
            offset.AddPaths(footprints[i], ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
            offset.MiterLimit = 7.0;
            ClipperLib::Paths ring;
            // Offset from the footprint, not from the ring before: a 0.4 mm line gives rings 200,
            // 400 and 600 inside. A ring that no longer fits is stored empty, and computeInfill
            // then has no region to fill.
            offset.Execute(ring, -static_cast<double>(j) * halfWidth);
            insets[i].push_back(ring);
        }
    }
}

void MultiMaterialRecord::computeInfill()
{
    infills.resize(footprints.size());
    for (size_t i = 0; i < footprints.size() && i < towers.size(); ++i) {
        InfillBase2D* pattern = towers[i].infill.get();
        if (!pattern)
            continue;
        const auto width = static_cast<int32_t>(pattern->getExtrusionWidth());
        const auto overlap = static_cast<int32_t>(pattern->getOverlap());
        // Width 400 and overlap 15 give 60 - 200 = -140, so the region shrinks by half a line less
        // the overlap. An overlap above 50 makes it grow instead.
        const auto delta = static_cast<int32_t>((width * overlap) / 100.0 + (-(width / 2)));
        // without insets the footprint is the innermost outline
        const ClipperLib::Paths& base =
            (i < insets.size() && !insets[i].empty()) ? insets[i].back() : footprints[i];
        ClipperLib::ClipperOffset offset(2.0, 0.25);
        offset.AddPaths(base, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
        offset.MiterLimit = 2.0;
        ClipperLib::Paths region;
        offset.Execute(region, delta);
        infills[i] = pattern->getInfill(region, nullptr, 1);
    }
}

