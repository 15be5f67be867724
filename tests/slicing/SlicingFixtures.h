#pragma once

#include <gtest/gtest.h>

#include <clipper.hpp>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "geometry/MeshFixtures.h"
#include "geometry/MeshModel.h"
#include "geometry/OptimizedMesh.h"
#include "slicing/gcode/FirstLayerSettings.h"
#include "slicing/QuickSlicer.h"
#include "slicing/SliceLayer.h"
#include "slicing/Slicer.h"
#include "slicing/SlicerConfiguration.h"
#include "slicing/SlicerProjectInstance.h"
#include "slicing/SlicerProjectMesh.h"
#include "slicing/SlicingReport.h"
#include "support/TestPaths.h"

// Meshes built in code (micrometres) and a small job around them for the slicing tests.
namespace slicingfixtures {

using fixtures::P;

// The four vertical walls over the counter-clockwise rectangle [x0, x1] x [y0, y1].
// outward false: normals point into the rectangle (the walls of a hole).
// `skipWall` (0 to 3, -y, +x, +y, -x) leaves one wall out.
inline void addWalls(MeshModel& m, double x0, double y0, double x1, double y1, double z0,
                     double z1, bool outward, int skipWall = -1) {
    const P q[4] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
    for (int k = 0; k < 4; ++k) {
        if (k == skipWall) continue;
        const P& a = q[k];
        const P& b = q[(k + 1) % 4];
        fixtures::addQuad(m, {a.x, a.y, z0}, {b.x, b.y, z0}, {b.x, b.y, z1}, {a.x, a.y, z1},
                          outward);
    }
}

// The flat ring between two counter-clockwise rectangles at height z, facing up or down.
inline void addRing(MeshModel& m, const double outer[4], const double inner[4], double z,
                    bool up) {
    const P o[4] = {{outer[0], outer[1], z}, {outer[2], outer[1], z}, {outer[2], outer[3], z},
                    {outer[0], outer[3], z}};
    const P i[4] = {{inner[0], inner[1], z}, {inner[2], inner[1], z}, {inner[2], inner[3], z},
                    {inner[0], inner[3], z}};
    for (int k = 0; k < 4; ++k)
        fixtures::addQuad(m, o[k], o[(k + 1) % 4], i[(k + 1) % 4], i[k], up);
}

// A closed 20 x 20 x 10 mm box with a 10 x 10 mm square hole through its middle.
inline void addFrame(MeshModel& m) {
    const double outer[4] = {0, 0, 20000, 20000};
    const double inner[4] = {5000, 5000, 15000, 15000};
    addWalls(m, outer[0], outer[1], outer[2], outer[3], 0, 10000, true);
    addWalls(m, inner[0], inner[1], inner[2], inner[3], 0, 10000, false);
    addRing(m, outer, inner, 10000, true);
    addRing(m, outer, inner, 0, false);
}

// Placed and merged with the identity placement, as the model optimisation does.
inline std::unique_ptr<OptimizedMesh> optimize(const MeshModel& mesh) {
    auto optimized = std::make_unique<OptimizedMesh>();
    const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    bool done = false;
    std::unique_ptr<MeshModel> placed(optimized->transformedCopy(&mesh, identity, done));
    optimized->mergeVertices(placed.get());
    return optimized;
}

inline double netArea(const ClipperLib::Paths& paths) {
    double area = 0;
    for (const ClipperLib::Path& p : paths) area += ClipperLib::Area(p);
    return std::fabs(area);
}

// The report window's critical text.
class TextReport : public SlicingReport {
public:
    std::string criticalHtml() const override { return html; }
    void setCriticalHtml(const std::string& text) override { html = text; }
    std::string html;
};

// One mesh with `instances` instances, each with the given layer ranges (from, to, inc in
// mm). The fixture owns the mesh and every configuration, including quick first layers.
class Job {
public:
    struct Range {
        double from, to, inc;
    };

    Job(std::unique_ptr<MeshModel> model, const std::vector<Range>& ranges, bool quick = false,
        int instances = 1)
        : model_(std::move(model)) {
        if (quick) {
            job_ = std::make_unique<QuickSlicer>();
            job_->firstLayer = &firstLayer;
        } else {
            job_ = std::make_unique<Slicer>();
        }
        auto* mesh = new SlicerProjectMesh;
        mesh->mesh = model_.get();
        for (int i = 0; i < instances; ++i) {
            auto* instance = new SlicerProjectInstance;
            for (const Range& r : ranges) {
                configurations_.push_back(std::make_unique<SlicerConfiguration>());
                SlicerConfiguration* c = configurations_.back().get();
                c->sliceFrom = r.from;
                c->sliceTo = r.to;
                c->sliceInc = r.inc;
                instance->configurations.push_back(c);
            }
            mesh->instances.push_back(instance);
        }
        job_->meshes.push_back(mesh);
    }

    ~Job() { job_.reset(); }  // the job frees the first-layer ranges it made

    SlicerConfiguration& configuration(size_t instance, size_t range) {
        return *configurations_[instance * rangeCount() + range];
    }

    // Model optimisation and projection only: the segments are still in the slices.
    void project() {
        job_->runModelOptimization(nullptr, nullptr);
        job_->computeSmallestLayerHeight();
        job_->slice(nullptr, nullptr);
    }

    // Projection and polygons extraction.
    void contours(SlicingReport* report = nullptr) {
        project();
        job_->runPolygonsExtraction(nullptr, nullptr, report);
    }

    CommonSlicer& job() { return *job_; }
    const SliceTable& slices(size_t instance = 0) { return job_->slices.at(instance); }

    FirstLayerSettings firstLayer;

private:
    size_t rangeCount() const {
        const size_t n = job_->meshes[0]->instances.size();
        return n ? configurations_.size() / n : 0;
    }

    std::unique_ptr<MeshModel> model_;
    std::unique_ptr<CommonSlicer> job_;
    std::vector<std::unique_ptr<SlicerConfiguration>> configurations_;
};

// The bunny of the stl-models corpus, standing on its base: the file is in metres with Y up,
// so it is scaled to micrometres and turned about X (y -> z, z -> -y); about 150 mm tall.
inline std::unique_ptr<MeshModel> bunny() {
    fixtures::StlMeshReader reader;
    reader.appender = MeshFacetAppender(1e6);
    MeshModel file;
    if (!reader.readInto(stlModel("objects/bunny.bin.stl"), file)) return nullptr;
    auto mesh = std::make_unique<MeshModel>();
    for (const MeshTriangle& t : file.triangles)
        fixtures::addTriangle(*mesh, t.x0, -t.z0, t.y0, t.x1, -t.z1, t.y1, t.x2, -t.z2, t.y2);
    return mesh;
}

inline std::unique_ptr<MeshModel> cube(double size) {
    auto m = std::make_unique<MeshModel>();
    fixtures::addBox(*m, 0, 0, 0, size, size, size);
    return m;
}

}  // namespace slicingfixtures
