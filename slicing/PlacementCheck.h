#pragma once
// Whether the models of a job, with the skirt, brim and raft their configurations lay
// around them, stay on the printer's bed: a check on the placed meshes before any slicing.

#include <cstdint>
#include <string>
#include <vector>

#include <clipper.hpp>

class MeshModel;
class SlicerConfiguration;
class SlicerProject;

// How far the adhesion of a configuration reaches beyond the model's outline, in
// micrometres: the outermost line's centre of its skirt, brim or raft. 0 without any.
struct AdhesionReach {
    int64_t skirt = 0;  // around every model of the job
    int64_t own = 0;    // the brim or raft around this model alone
};
AdhesionReach adhesionReach(const SlicerConfiguration& configuration);

// The counter-clockwise convex hull of the points; fewer than three distinct points are
// returned as they are.
ClipperLib::Path convexHull(std::vector<ClipperLib::IntPoint> points);

// The outline of a placed mesh seen from above (its convex hull, micrometres), from its
// triangles as the job places them; from its box when the triangles are gone.
ClipperLib::Path placedOutline(const MeshModel& mesh, const double transform[16]);

// Whether `outline` grown by `reach` micrometres leaves `bed` (several paths: their union).
// An empty bed holds everything.
bool leavesBed(const ClipperLib::Path& outline, int64_t reach, const ClipperLib::Paths& bed);

// The names of the job's meshes of which an instance, with its adhesion, leaves the bed,
// each once and in job order.
std::vector<std::string> modelsOffBed(const SlicerProject& project, const ClipperLib::Paths& bed);

// A wipe tower of the job that cannot be printed where it stands: off the bed, in a model
// (the model's outline from above, its convex hull) or in another tower.
struct MisplacedTower {
    std::string key;  // the tower's key, such as "T1__"
    bool offBed = false;
    std::string model;  // the first model it stands in, empty when none
    std::string tower;  // the key of the first tower before it that it stands in, or empty
};

// The job's towers (each key once, in job order) that leave `bed`, stand in a model or in
// a tower listed before them.
std::vector<MisplacedTower> misplacedTowers(const SlicerProject& project,
                                            const ClipperLib::Paths& bed);
