// Whole quick job on one or more STL files: reads them, optionally tiles or subdivides
// them, places every file's instances in one grid, runs the job and prints each step's
// time, the peak memory and the sizes of the result.
// A plain main: Google Benchmark's repetition model does not fit one long job, and the
// step times come from the job's own timings.
#include <omp.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include <unistd.h>

#include <filesystem>

#include "bench/BenchMeshes.h"
#include "geometry/Log.h"
#include "geometry/PerfTimer.h"
#include "slicing/gcode/GCodeDialect.h"
#include "slicing/gcode/GCodeExport.h"
#include "slicing/gcode/PrintMode.h"
#include "slicing/gcode/SequentialFileWriters.h"
#include "slicing/SliceInfillData.h"
#include "slicing/SliceLayer.h"
#include "slicing/SlicingStatusBar.h"
#include "tests/integration/QuickJobLauncher.h"

namespace {

// One model of the plate: its file and how many instances of it stand in the grid.
struct PlateFile {
    std::string path;
    int instances = 0; // 0: the default count (--instances before any file, else 1)
};

// parse() fills this and main() only reads it. `job` is the template from which each run's
// launcher starts, so repeated runs get the same settings.
struct Options {
    std::vector<PlateFile> files;
    double unitFactor = 1000.0; // file units to micrometres (1000: the file is in mm)
    bool yUp = false;
    int tiles = 1;
    int instances = 1;    // instances of a file that names no count of its own
    double gapMm = 10.0;  // between neighbouring instances
    double clearance = -1.0; // mm, head clearance of the sequential modes; negative: the job's
    int subdivisions = 0;
    int threads = 0; // 0: the runtime's default
    int repeat = 1;  // whole runs; the least time of each step is printed
    double clearanceHeight = 0.0; // mm, print mode 1
    harness::QuickJobSettings job = roadDefaults();
    bool coolingRules = false; // speed and fan rules with a threshold above every layer
    std::string output; // empty: the G-code goes to a temporary file, removed afterwards
    std::string logRules; // --verbose: "debug"; --log=RULES; empty: warnings and errors only

    // What users compare slicers with: 0.2 mm layers and first layer, 0.4 mm lines,
    // 2 insets, 3 solid layers top and bottom, 20 % lines, one skirt loop, 210 / 60 °C.
    static harness::QuickJobSettings roadDefaults()
    {
        // Fields not named here keep the defaults of QuickJobSettings. usage() states several of
        // these numbers in its text, so a change here has to be made there too.
        harness::QuickJobSettings s;
        s.firstLayerHeight = 0.2;
        s.infillDensity = 20.0;
        s.topBottomLayers = 3;
        s.skirtLoops = 1;
        s.printOrder = true;
        return s;
    }
};

// "RepRap", "Makerbot", "UltiGCode" or "Griffin" into `dialect`; false for any other name.
bool dialectOfName(const std::string& name, GCodeDialect& dialect)
{
    // The position in this list is the number handed to gcodeDialectFromNumber(), so the order
    // matters: "UltiGCode" is passed on as 2. The comparison is exact, letter case included, so
    // "reprap" gives false.
    const char* const names[] = {"RepRap", "Makerbot", "UltiGCode", "Griffin"};
    for (int i = 0; i < 4; ++i)
        if (name == names[i])
            return gcodeDialectFromNumber(i, dialect);
    return false;
}

void usage()
{
    // The text is itself the format string, so a percent sign added to it has to be written twice.
    std::fprintf(stderr,
        "usage: bench_SliceJob FILE.stl [--instances=N] [FILE2.stl [--instances=N] ...] [options]\n"
        "  --scale=F        micrometres per file unit (default 1000: the file is in mm)\n"
        "  --y-up           the model's up axis is +y: stand it upright\n"
        "  --layer=MM       layer height (default 0.2); --first-layer=MM (default 0.2)\n"
        "  --insets=N       inset rings (default 2); --width=UM line width (default 400)\n"
        "  --infill=K       infill kind 1..8 (default 1, lines); --density=P (default 20)\n"
        "  --threads=N      OpenMP threads (default: all cores)\n"
        "  --tile=N         N copies of the model side by side in one mesh\n"
        "  --instances=N    N instances of the file named before it; before any file: of\n"
        "                   every file that names none (default 1); all files' instances\n"
        "                   stand in one grid, file after file\n"
        "  --gap=MM         between neighbouring instances (default 10)\n"
        "  --clearance=MM   head clearance of print modes 1 and 2\n"
        "  --lift-z=MM      lift of the nozzle on each retraction (default 0)\n"
        "  --subdivide=K    split every facet into 4^K facets\n"
        "  --repeat=N       run the job N times and print each step's least time\n"
        "  --supports       bed and object supports, a pattern per kind (also --support)\n"
        "  --output=FILE    write the G-code there (print mode 2: FILE_<instance>.gcode)\n"
        "  --dialect=NAME   RepRap (default), Makerbot, UltiGCode or Griffin\n"
        "  --print-mode=M   0 continuous (default), 1 partial sequential, 2 sequential\n"
        "  --clearance-height=MM  band height of print mode 1\n"
        "  --skirt=N        skirt loops (default 1; 0: none); --brim=MM brim width\n"
        "  --raft           a raft under the model\n"
        "  --top-bottom=N   solid layers at the top and at the bottom (default 3)\n"
        "  --extruders=N    1 (default) or 2: insets on T0, the rest on T1, wipe towers\n"
        "  --nozzle=C, --bed=C  temperatures (default 210 and 60)\n"
        "  --first-layer-temperature=C  the nozzle on the first layer (default 210)\n"
        "  --cooling-rules  speed, fan and smoothing rules on, 1000 s thresholds, fan 100:\n"
        "                   every layer is slowed in steps (the \"Cooling\" row)\n"
        "  --verbose        the job's own log lines too, on standard error\n"
        "  --log=RULES      which of them: a level (debug, info, warning, error, off) and\n"
        "                   category=level pairs, e.g. --log=warning,infill=debug\n");
}

// Reads the arguments left to right, then resolves the instance counts and checks the ranges in
// one place. On false `o` may be partly filled. Position matters for --instances, which belongs to
// the file before it; of other options given twice, the last one wins.
bool parse(int argc, char** argv, Options& o)
{
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Matches an option by its prefix and hands back the rest: "--scale=25.4" with the key
        // "--scale=" gives "25.4". The equals sign is part of the key, which keeps "--clearance="
        // from also taking "--clearance-height=5". Without a match `out` stays as it was.
        const auto value = [&](const char* key, std::string& out) {
            const size_t n = std::strlen(key);
            if (a.compare(0, n, key) != 0)
                return false;
            out = a.substr(n);
            return true;
        };
        std::string v;
        if (value("--scale=", v)) o.unitFactor = std::atof(v.c_str());
        else if (a == "--y-up") o.yUp = true;
        else if (value("--layer=", v)) o.job.layerHeight = std::atof(v.c_str());
        else if (value("--first-layer=", v)) o.job.firstLayerHeight = std::atof(v.c_str());
        else if (value("--insets=", v)) o.job.insetCount = uint32_t(std::atoi(v.c_str()));
        else if (value("--width=", v)) o.job.extrusionWidthMicrons = std::atof(v.c_str());
        else if (value("--infill=", v)) o.job.infillKind = InfillKind(std::atoi(v.c_str()));
        else if (value("--density=", v)) o.job.infillDensity = std::atof(v.c_str());
        else if (value("--threads=", v)) o.threads = std::atoi(v.c_str());
        else if (value("--tile=", v)) o.tiles = std::atoi(v.c_str());
        else if (value("--instances=", v)) {
            // Checked at once because 0 stands for "no count given" in PlateFile: let through,
            // --instances=0 would quietly turn into the default. Before the first file the number
            // goes to the default, afterwards to the latest file.
            const int n = std::atoi(v.c_str());
            if (n < 1 || n > 400)
                return false;
            (o.files.empty() ? o.instances : o.files.back().instances) = n;
        }
        else if (value("--gap=", v)) o.gapMm = std::atof(v.c_str());
        else if (value("--clearance=", v)) o.clearance = std::atof(v.c_str());
        else if (value("--lift-z=", v)) o.job.liftZ = std::atof(v.c_str());
        else if (value("--subdivide=", v)) o.subdivisions = std::atoi(v.c_str());
        else if (value("--repeat=", v)) o.repeat = std::atoi(v.c_str());
        else if (a == "--supports" || a == "--support") o.job.supports = true;
        else if (value("--output=", v)) o.output = v;
        else if (value("--dialect=", v)) {
            if (!dialectOfName(v, o.job.dialect))
                return false;
        }
        else if (value("--print-mode=", v)) {
            if (!printModeFromNumber(std::atoi(v.c_str()), o.job.printMode))
                return false;
        }
        else if (value("--clearance-height=", v)) o.clearanceHeight = std::atof(v.c_str());
        else if (value("--skirt=", v)) o.job.skirtLoops = std::atoi(v.c_str());
        else if (value("--brim=", v)) o.job.brimMm = std::atof(v.c_str());
        else if (a == "--raft") o.job.raft = true;
        else if (value("--top-bottom=", v)) o.job.topBottomLayers = uint32_t(std::atoi(v.c_str()));
        else if (value("--extruders=", v)) o.job.extruders = uint32_t(std::atoi(v.c_str()));
        else if (value("--nozzle=", v)) o.job.nozzleTemperature = std::atof(v.c_str());
        else if (value("--bed=", v)) o.job.bedTemperature = std::atof(v.c_str());
        else if (value("--first-layer-temperature=", v))
            o.job.firstLayerTemperature = std::atof(v.c_str());
        else if (a == "--cooling-rules") o.coolingRules = true;
        else if (a == "--verbose") o.logRules = "debug";
        else if (value("--log=", v)) o.logRules = v;
        else if (!a.empty() && a[0] != '-') o.files.push_back({a, 0});
        else return false;
    }
    // unchecked sizes would let a typo ask for billions of facets
    int total = 0;
    // Replaces each 0 by the default and adds up the plate: "--instances=3 a.stl b.stl
    // --instances=5" gives 3 and 5, a total of 8. The limit of 400 below holds for this sum, not
    // just for one file.
    for (PlateFile& f : o.files)
        total += f.instances = f.instances > 0 ? f.instances : o.instances;
    // Negative input for the unsigned fields is caught by the upper limits: --insets=-1 wraps to
    // 4294967295, which is above 20. Each subdivision level multiplies the facets by four, so the
    // limit of 4 means at most 256 facets out of one.
    return !o.files.empty() && total <= 400 && o.unitFactor > 0 && o.job.layerHeight >= 0.01 &&
           o.job.firstLayerHeight >= 0.01 && o.job.insetCount >= 1 && o.job.insetCount <= 20 &&
           o.job.infillKind >= 1 && o.job.infillKind <= 8 && o.threads >= 0 &&
           o.tiles >= 1 && o.tiles <= 400 && o.instances >= 1 && o.instances <= 400 &&
           o.gapMm >= 0 && o.job.liftZ >= 0 && o.job.liftZ <= 50 && o.subdivisions >= 0 && o.subdivisions <= 4 &&
           o.repeat >= 1 && o.repeat <= 100 &&
           o.clearanceHeight >= 0 && o.job.skirtLoops >= 0 && o.job.skirtLoops <= 20 &&
           o.job.brimMm >= 0 && o.job.brimMm <= 50 && o.job.topBottomLayers <= 100 &&
           o.job.firstLayerTemperature > 0 && o.job.firstLayerTemperature < 500 &&
           (o.job.extruders == 1 || o.job.extruders == 2);
}


// Counts the segments and contours while they exist: the run frees both later.
class CountingStatusBar : public SlicingStatusBar {
public:
    // Keeps a reference to the job, so the job has to outlive this object. main() makes a new
    // status bar in each run, and the counts therefore start at zero.
    explicit CountingStatusBar(const CommonSlicer& slicer) : job(slicer) {}
    // run() reports its progress here, and two of the messages serve as the moments to count. The
    // texts are compared whole: if the job words them differently, the count stays 0 without an
    // error.
    void showMessage(const std::string& text) override
    {
        if (text == "Slicing progress: Projection [DONE]") {
            // The loop variable `segments` hides the member of that name, so the member needs
            // `this->`.
            for (const SliceTable& table : job.slices)
                for (const SliceLayer* slice : table)
                    for (const SegmentTable* segments : slice->segmentTables)
                        this->segments += segments->size();
        } else if (text == "Slicing progress: Polygons extraction [DONE]") {
            for (const SliceTable& table : job.slices)
                for (const SliceLayer* slice : table)
                    contours += slice->contours.closedPolygons.size();
        }
    }
    const CommonSlicer& job;
    uint64_t segments = 0;
    uint64_t contours = 0;
};

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

// Each run goes through the whole chain: read, reshape, place, launch, adjust, slice, save. Times
// are the least over the runs; counts, sizes and estimates are those of the last run. The exit
// code is 2 for bad arguments, 1 for an unreadable model or a failed save, else 0.
int main(int argc, char** argv)
{
    // The file's SHA-1 is no secret: without this Botan locks a pool of 128 pages at its
    // first hash object, one mlock each, 20 to 40 ms on a busy machine and 1 MB of memory,
    // more than the whole job on a small plate. Set before any Botan object exists.
    ::setenv("BOTAN_MLOCK_POOL_SIZE", "0", 0);
    Options o;
    if (!parse(argc, argv, o)) {
        usage();
        return 2;
    }
    std::string rulesError;
    logging::setConsoleThreshold(LogLevel::Warning);
    if (!o.logRules.empty() && !logging::applyRules(logging::console(), o.logRules, &rulesError)) {
        std::fprintf(stderr, "bench_SliceJob: %s\n", rulesError.c_str());
        usage();
        return 2;
    }
    // Has to come before the first run, so that its parallel regions get the requested number.
    // With 0 the call is skipped and the runtime decides.
    if (o.threads > 0)
        omp_set_num_threads(o.threads);

    std::vector<StepTiming> best; // least time of each step over the runs, in run order
    double readSeconds = 0.0;
    size_t facets = 0;
    uint64_t slices = 0, segments = 0, contours = 0, rings = 0, infillPaths = 0;
    double saveSeconds = 0.0; // G-code set-up and export, least over the runs
    uint64_t savedBytes = 0;
    std::string saveError;
    bool failed = false;
    double naiveSeconds = 0.0, plannerSeconds = 0.0, filamentMm = 0.0;
    for (int r = 0; r < o.repeat; ++r) {
        // A fresh launcher for each run, so no run finds models or results of the one before. It
        // is declared first in the loop body and therefore outlives the job reference, the status
        // bar and the model pointers used below.
        harness::QuickJobLauncher launcher(o.job);
        const auto readStart = std::chrono::steady_clock::now();
        std::vector<MeshModel*> models;
        for (const PlateFile& f : o.files) {
            MeshModel* model = launcher.readMesh(f.path, o.unitFactor);
            if (!model) {
                std::fprintf(stderr, "bench_SliceJob: cannot read %s: %s\n", f.path.c_str(),
                             launcher.readError.c_str());
                return 1;
            }
            models.push_back(model);
        }
        // The first run sets the value: a minimum with the initial 0.0 would stay 0.
        readSeconds = r == 0 ? secondsSince(readStart) : std::min(readSeconds, secondsSince(readStart));
        // Starts over in each run, or three runs of a 1000-facet model would be reported as 3000
        // facets.
        facets = 0;
        // one grid for every instance of every file, its pitch the largest placed footprint
        // (upright, the file's z is its depth)
        double widthMm = 0.0, depthMm = 0.0;
        int instances = 0;
        for (size_t m = 0; m < models.size(); ++m) {
            MeshModel* model = models[m];
            // The mesh is refined before it is tiled, so the copies are made from the refined
            // facets: with K = 2 and 3 tiles, 100 facets become 1600 and then 4800. Both steps
            // come before the box is read, so the grid pitch covers the tiled model.
            for (int k = 0; k < o.subdivisions; ++k)
                bench::subdivide(*model);
            if (o.tiles > 1)
                bench::tile(*model, o.tiles, o.yUp);
            // Counted before the launch, because `releaseTriangles` below lets the job give up the
            // triangles.
            facets += model->triangles.size();
            // The box is in micrometres, the grid in millimetres: an extent of 20000 counts as 20
            // mm. The largest width and the largest depth may come from different files.
            widthMm = std::max(widthMm, (model->box.xMax - model->box.xMin) / 1000.0);
            depthMm = std::max(depthMm, (o.yUp ? model->box.zMax - model->box.zMin
                                                : model->box.yMax - model->box.yMin) / 1000.0);
            instances += o.files[m].instances;
        }
        const std::vector<std::pair<double, double>> grid =
            harness::gridOffsets(instances, o.gapMm, widthMm, depthMm);
        // Filled in any case but passed on only with --y-up; otherwise addMesh() gets a null
        // pointer in its place.
        double rotation[16];
        harness::yUpToZUp(rotation);
        size_t cell = 0;
        for (size_t m = 0; m < models.size(); ++m) {
            const size_t n = static_cast<size_t>(o.files[m].instances);
            // The cells are handed out in file order, a stretch of the grid for each file: counts
            // of 3 and 5 take cells 0 to 2 and 3 to 7. This needs gridOffsets() to return one
            // offset for each of the `instances` asked for.
            const std::vector<std::pair<double, double>> offsets(grid.begin() + cell,
                                                                 grid.begin() + cell + n);
            cell += n;
            SlicerProjectMesh* added =
                launcher.addMesh(models[m], o.files[m].path, offsets, o.yUp ? rotation : nullptr);
            added->releaseTriangles = true; // read, slice, write: nothing reads the model after the launch
        }

        // Launching comes after the last addMesh() and before the overrides: those write into the
        // job it returns and have to be in place before run().
        QuickSlicer& job = launcher.launch();
        if (o.clearanceHeight > 0)
            job.clearanceHeight = o.clearanceHeight;
        if (o.clearance >= 0)
            job.clearance = o.clearance;
        if (o.coolingRules)
            for (SlicerProjectMesh* mesh : job.meshes)
                for (SlicerProjectInstance* instance : mesh->instances)
                    for (SlicerConfiguration* c : instance->configurations) {
                        // the fan rules scale the configuration's fan: without one
                        // every layer keeps 0
                        c->fanSpeed = 100;
                        // A second name for the same configuration, not a copy, so the lines below
                        // change the job itself. A configuration reached through several instances
                        // would simply get the same values again.
                        SlicerConfiguration& k = *c;
                        k.speedOverrides = k.fanOverrides = true;
                        k.thresholdSpeedLayerTime = k.thresholdFanLayerTime = 1000.0;
                        k.minimumPrintSpeed = 60;
                        k.minimumXYMoveSpeed = 600;
                        k.maximumSpeed = 255;
                        k.fwdSliceSpeedSmoothing = k.bwdSliceSpeedSmoothing = true;
                        k.fwdMaxSpeedRatio = k.bwdMaxSpeedRatio = 1.3;
                    }
        CountingStatusBar status(job);
        job.run(&status, nullptr, nullptr, nullptr, nullptr);

        // the save action: set-up, then the file
        const bool keep = !o.output.empty();
        // The process id in the temporary name keeps two benches that run side by side from
        // writing to the same file: process 4242 uses bench_SliceJob_4242.gcode.
        const std::string saved =
            keep ? o.output
                 : (std::filesystem::temp_directory_path() /
                    ("bench_SliceJob_" + std::to_string(::getpid()) + ".gcode"))
                       .string();
        const auto saveStart = std::chrono::steady_clock::now();
        job.runGCodeSetup(nullptr);
        PrintModeRecord mode;
        mode.PrintMode = job.printMode;
        mode.partialSequentialHeight = job.clearanceHeight;
        // A failure does not leave the loop: the size count and the removal of the temporary file
        // still follow, the summary is printed, and the exit code becomes 1.
        if (!GCode(job, saved, mode, job.gcodePrefix, job.gcodeSuffix, saveError)) {
            std::fprintf(stderr, "bench_SliceJob: %s\n", saveError.c_str());
            failed = true;
        }
        const double s = secondsSince(saveStart);
        saveSeconds = r == 0 ? s : std::min(saveSeconds, s);
        // print mode 2 writes one file per instance beside the chosen name
        const std::vector<std::string> files =
            job.printMode == PrintModeSequentialMeshes ? sequentialFileNames(job, saved) : std::vector<std::string>{saved};
        savedBytes = 0;
        for (const std::string& f : files) {
            // With an error code the filesystem calls report a missing file instead of throwing,
            // so after a failed save it just adds nothing to the total.
            std::error_code ec;
            const auto size = std::filesystem::file_size(f, ec);
            if (!ec)
                savedBytes += size;
            if (!keep)
                std::filesystem::remove(f, ec);
        }
        naiveSeconds = job.statistics.totalTime();
        plannerSeconds = job.timePlanner.totalTime();
        // Length is volume over the cross-section of the filament: at 1.75 mm diameter the area is
        // about 2.405 mm², so 2405 mm³ come to about 1000 mm.
        const double radius = o.job.filamentDiameter / 2.0;
        filamentMm = job.statistics.writeVolume / (3.14159265358979 * radius * radius);

        if (r == 0)
            best = job.stepTimings;
        // Steps are paired by position, which counts on the same steps in the same order in each
        // run; the second bound covers a shorter list. Times of 1.20, 1.05 and 1.10 s print as
        // 1.05. The printed steps may stem from different runs, so their sum can be less than a
        // single run took.
        for (size_t i = 0; i < best.size() && i < job.stepTimings.size(); ++i)
            if (job.stepTimings[i].seconds() < best[i].seconds())
                best[i] = job.stepTimings[i];
        // Set back for each run, so the totals describe one job and not the sum of the repeats.
        slices = rings = infillPaths = 0;
        segments = status.segments;
        contours = status.contours;
        for (const SliceTable& table : job.slices)
            for (const SliceLayer* slice : table) {
                ++slices;
                for (const TravelOrderPath& ring : slice->islands.insets)
                    rings += ring.paths.size();
                // A layer without infill data has a null pointer here and adds nothing.
                if (const SliceInfillData* d = slice->infillData)
                    infillPaths += d->infillPaths.pathCount() + d->topBottomPaths.pathCount() +
                                   d->topPaths.pathCount() + d->bottomPaths.pathCount();
            }
    }
    // Linux gives ru_maxrss in kilobytes, so 524288 prints as 512.0 MB. It is the peak of the
    // whole process over all runs, reading and reshaping of the models included.
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);

    std::string names;
    for (const PlateFile& f : o.files)
        names += (names.empty() ? "" : " ") + f.path +
                 (o.files.size() > 1 || f.instances > 1 ? " x" + std::to_string(f.instances) : "");
    std::fprintf(stderr, "\n== bench_SliceJob %s\n", names.c_str());
    std::fprintf(stderr, "facets %zu  threads %d  runs %d  layer %.3f mm  first %.3f mm  insets %u  "
                 "infill kind %u at %.1f %%\n",
                 facets, omp_get_max_threads(), o.repeat, o.job.layerHeight,
                 o.job.firstLayerHeight, o.job.insetCount, o.job.infillKind,
                 o.job.infillDensity);
    std::fprintf(stderr, "%-24s %10.3f s\n", "STL read", readSeconds);
    for (const StepTiming& t : best)
        std::fprintf(stderr, "%-24s %10.3f s\n", t.name.c_str(), t.seconds());
    // The size is that of the last run, the time the least of the runs. The rate uses decimal
    // megabytes, 50000000 bytes in 0.5 s being 100.0 MB/s, and the test avoids a division by zero.
    std::fprintf(stderr, "%-24s %10.3f s  %llu bytes  %.1f MB/s\n", "Save G-code", saveSeconds,
                 (unsigned long long)savedBytes,
                 saveSeconds > 0 ? double(savedBytes) / 1e6 / saveSeconds : 0.0);
    std::fprintf(stderr, "filament %.1f mm  print time %.0f s (naive)  %.0f s (planner)\n",
                 filamentMm, naiveSeconds, plannerSeconds);
    std::fprintf(stderr, "peak memory %.1f MB\n", double(usage.ru_maxrss) / 1024.0);
    std::fprintf(stderr, "slices %llu  segments %llu  contours %llu  rings %llu  "
                 "infill paths %llu\n",
                 (unsigned long long)slices, (unsigned long long)segments,
                 (unsigned long long)contours, (unsigned long long)rings,
                 (unsigned long long)infillPaths);
    return failed ? 1 : 0;
}
