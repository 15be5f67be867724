#pragma once

#include <omp.h>

#include <cmath>

#include <functional>
#include <memory>
#include <vector>

#include <clipper.hpp>

#include "slicing/SliceLayer.h"
#include "slicing/infill/InfillBase2D.h"
#include "slicing/supports/SupportSettings.h"

// A slice table that frees its slices.
struct SupportTable {
    SupportSliceTable table;
    SupportTable() = default;
    SupportTable(const SupportTable&) = delete;
    ~SupportTable()
    {
        for (SliceLayer* slice : table)
            delete slice;
    }
    // Appends a slice of thickness zHeight (mm) with the given outline.
    SliceLayer* add(double zHeight, const ClipperLib::Paths& outline = {})
    {
        auto* slice = new SliceLayer();
        slice->zHeight = zHeight;
        slice->accZHeight = (table.empty() ? 0.0 : table.back()->accZHeight) + zHeight;
        slice->contours.closedPolygons = outline;
        table.push_back(slice);
        return slice;
    }
};

inline ClipperLib::Path rectangle(ClipperLib::cInt x, ClipperLib::cInt y, ClipperLib::cInt w,
                                  ClipperLib::cInt h)
{
    return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
}

inline ClipperLib::Path square(ClipperLib::cInt x, ClipperLib::cInt y, ClipperLib::cInt side)
{
    return rectangle(x, y, side, side);
}

inline double pathsArea(const ClipperLib::Paths& paths)
{
    double area = 0.0;
    for (const ClipperLib::Path& path : paths)
        area += ClipperLib::Area(path);
    return area;
}

inline ClipperLib::IntRect boundsOf(const ClipperLib::Paths& paths)
{
    ClipperLib::Clipper clipper;
    clipper.AddPaths(paths, ClipperLib::ptSubject, true);
    return clipper.GetBounds();
}

// A pattern of a given width that returns its region, tagged with the frame scale.
class WidthPattern : public InfillBase2D {
public:
    explicit WidthPattern(uint32_t width, bool empty = false) : empty_(empty)
    {
        setExtrusionWidth(width);
    }
    ClipperLib::Paths getInfill(const ClipperLib::Paths& region, const SlicerProjectInstance*,
                                int32_t frameScale) override
    {
        lastFrameScale = frameScale;
        return empty_ ? ClipperLib::Paths{} : region;
    }
    std::unique_ptr<InfillBase2D> clone() const override
    {
        return std::unique_ptr<InfillBase2D>(new WidthPattern(*this)); // the copy is private
    }
    void setAngle(double) override {}
    int32_t lastFrameScale = 0;

private:
    WidthPattern(const WidthPattern&) = default;
    bool empty_;
};

// Runs `body` with 1 and with 4 OpenMP threads; restores the thread count.
inline void onOneAndFourThreads(const std::function<void(int threads)>& body)
{
    const int before = omp_get_max_threads();
    for (int threads : {1, 4}) {
        omp_set_num_threads(threads);
        body(threads);
    }
    omp_set_num_threads(before);
}

// The regions of a kind list; a null entry and a record without region as marker paths.
inline std::vector<ClipperLib::Paths> regionsOf(const std::vector<SupportSlices*>& list)
{
    std::vector<ClipperLib::Paths> out;
    for (const SupportSlices* record : list) {
        if (!record)
            out.push_back({{{-1, -1}}});
        else if (record->support.empty())
            out.push_back({{{-2, -2}}});
        else
            out.push_back(regionOf(*record));
    }
    return out;
}
