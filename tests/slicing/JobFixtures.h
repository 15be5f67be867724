/*
 * Builds small slicing jobs without reading files and records what the job tells its windows.
 * ProjectBuilder makes models, configurations, meshes and instances that refer to each other by
 * plain pointers, and launch then passes the meshes to a job. The builder has to outlive that job,
 * since models and configurations stay with it. The recording classes keep each call in order for
 * later comparison.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "geometry/MeshModel.h"
#include "slicing/SlicerConfiguration.h"
#include "slicing/SlicerProject.h"
#include "slicing/SlicerProjectInstance.h"
#include "slicing/SlicerProjectMesh.h"
#include "slicing/SlicingProgressBar.h"
#include "slicing/SlicingReport.h"
#include "slicing/SlicingStatTable.h"
#include "slicing/SlicingStatusBar.h"
#include "support/RecordingReport.h"

// Jobs built in code for the slicing tests (micrometres unless said otherwise).
namespace jobfixtures {

// The corners must go round the quad in order: both triangles, 0-1-2 and 0-2-3, share the diagonal
// 0-2 and keep its winding.
inline void addQuad(MeshModel& m, const double p[4][3])
{
    const int order[2][3] = {{0, 1, 2}, {0, 2, 3}};
    for (const auto& t : order) {
        const double* a = p[t[0]];
        const double* b = p[t[1]];
        const double* c = p[t[2]];
        m.triangles.push_back({a[0], a[1], a[2], b[0], b[1], b[2], c[0], c[1], c[2]});
        // The box takes the three x values first, then y, then z, while the stored triangle goes
        // corner by corner.
        m.box.extendTriangle(a[0], b[0], c[0], a[1], b[1], c[1], a[2], b[2], c[2]);
    }
}

// A closed, outward-oriented box of 12 triangles.
inline void addBox(MeshModel& m, double x0, double y0, double z0, double x1, double y1, double z1)
{
    // The faces point outwards only while x0 < x1, y0 < y1 and z0 < z1; swapping one pair would
    // turn them inwards.
    const double faces[6][4][3] = {
        {{x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}},
        {{x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}},
        {{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}},
        {{x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}},
        {{x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}},
        {{x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}},
    };
    for (const auto& f : faces)
        addQuad(m, f);
}

// Owns the meshes and configurations a job reads; the job owns the records.
struct ProjectBuilder {
    // Held through unique_ptr, so the pointers handed out stay valid when the vector grows.
    std::vector<std::unique_ptr<MeshModel>> models;
    std::vector<std::unique_ptr<SlicerConfiguration>> configurations;
    SlicerProject project;

    // A 20 x 20 mm box standing on the bed, `heightMm` tall.
    MeshModel* box(double heightMm)
    {
        models.push_back(std::make_unique<MeshModel>());
        addBox(*models.back(), 0, 0, 0, 20000, 20000, heightMm * 1000.0);
        return models.back().get();
    }

    SlicerConfiguration* range(double from, double to, double inc)
    {
        configurations.push_back(std::make_unique<SlicerConfiguration>());
        SlicerConfiguration* c = configurations.back().get();
        c->sliceFrom = from;
        c->sliceTo = to;
        c->sliceInc = inc;
        return c;
    }

    // Names count up from mesh0 by the length of the list, and so start again after launch. The
    // model is borrowed and may be null for jobs that never cut it.
    SlicerProjectMesh* mesh(MeshModel* model)
    {
        auto* m = new SlicerProjectMesh();
        m->name = "mesh" + std::to_string(project.meshes.size());
        m->mesh = model;
        project.meshes.push_back(m);
        return m;
    }

    static SlicerProjectInstance* instance(SlicerProjectMesh* mesh,
                                           std::vector<SlicerConfiguration*> ranges)
    {
        auto* i = new SlicerProjectInstance();
        i->configurations = std::move(ranges);
        mesh->instances.push_back(i);
        return i;
    }

    // Hands the records over to a job.
    template <class Job> void launch(Job& job)
    {
        // Clearing the list leaves the records to this job alone, so a second launch cannot hand
        // over the same ones.
        job.meshes = project.meshes;
        project.meshes.clear();
    }
};

struct RecordingStatusBar : SlicingStatusBar {
    std::vector<std::string> messages;
    void showMessage(const std::string& text) override { messages.push_back(text); }
};

struct RecordingProgressBar : SlicingProgressBar {
    std::vector<int> values;
    void setValue(int value) override { values.push_back(value); }
};

struct RecordingStatTable : SlicingStatTable {
    std::vector<std::vector<std::string>> rows;
    void appendRow(const std::string& label, const std::string& unit,
                   const std::string& value) override
    {
        rows.push_back({label, unit, value});
    }
};

} // namespace jobfixtures
