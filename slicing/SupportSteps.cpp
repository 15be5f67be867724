// The supports, skirt, brim and raft steps of the run: settings from each instance's
// first layer range, the generators of slicing/supports, and the results on the slices.
#include <cstdint>
#include <set>
#include <vector>

#include "slicing/CommonSlicer.h"
#include "geometry/PerfTimer.h"
#include "slicing/SliceInfillData.h"
#include "slicing/SliceLayer.h"
#include "slicing/SlicerConfiguration.h"
#include "slicing/SlicerProjectInstance.h"
#include "slicing/SlicerProjectMesh.h"
#include "slicing/SupportConfiguration.h"
#include "slicing/WorkingLayers.h"
#include "slicing/BrimConfiguration.h"
#include "slicing/RaftConfiguration.h"
#include "slicing/SkirtConfiguration.h"
#include "slicing/supports/BrimGenerator.h"
#include "slicing/supports/LayerOutline.h"
#include "slicing/supports/RaftGenerator.h"
#include "slicing/supports/SkirtGenerator.h"
#include "slicing/supports/SupportGeneration.h"
#include "slicing/supports/SupportSettings.h"
#include "slicing/supports/SupportSlices.h"

namespace {

const SlicerConfiguration* firstConfiguration(const SlicerProjectInstance* instance)
{
    return instance->configurations.empty() ? nullptr : instance->configurations[0];
}

// Flattened instances in visiting order.
std::vector<SlicerProjectInstance*> instancesOf(const CommonSlicer& job)
{
    std::vector<SlicerProjectInstance*> all;
    for (const SlicerProjectMesh* mesh : job.meshes)
        all.insert(all.end(), mesh->instances.begin(), mesh->instances.end());
    return all;
}

// The section of the last instance whose first configuration has one switched on.
template <class Section>
const Section* lastSection(const std::vector<SlicerProjectInstance*>& instances,
                           std::shared_ptr<Section> SlicerConfiguration::*member)
{
    const Section* source = nullptr;
    for (const SlicerProjectInstance* instance : instances)
        if (const SlicerConfiguration* configuration = firstConfiguration(instance))
            if (configuration->*member)
                source = (configuration->*member).get();
    return source;
}

void appendPaths(ClipperLib::Paths& to, const ClipperLib::Paths& from)
{
    to.insert(to.end(), from.begin(), from.end());
}

// Layer s of the working layers receives the contours and support polygons of slice s
// of every instance from `first` up to `end` (flat indexes; by default all of them);
// layers are matched by index, not by height.
void collectWorkingLayers(const CommonSlicer& job, WorkingLayers& working, size_t filled,
                          size_t first = 0, size_t end = SIZE_MAX)
{
    for (size_t k = first; k < job.slices.size() && k < end; ++k) {
        const SliceTable& table = job.slices[k];
        for (size_t s = 0; s < table.size() && s < filled && s < working.layers.size(); ++s) {
            const SliceLayer* slice = table[s];
            ClipperLib::Paths& into = working.layers[s]->contours.closedPolygons;
            appendPaths(into, slice->contours.closedPolygons);
            // pillarBed, bottomBed, topBed, pillarObject, bottomObject, topObject
            for (const SupportSlices* record :
                 {slice->bedSupports, slice->bedSupports3, slice->bedSupports2,
                  slice->objectSupports, slice->objectSupports3, slice->objectSupports2}) {
                if (hasRegion(record))
                    appendPaths(into, regionOf(*record));
            }
        }
    }
}

// Calls give(slices of k) for the receiving instance of a continuous print, which prints
// every layer once: the first instance that has the section. (The sequential modes give
// each mesh a record of its own, perMeshSections.)
template <typename HasSection, typename Give>
void attachToInstances(CommonSlicer& job, HasSection hasSection, Give give)
{
    bool attached = false;
    size_t k = 0;
    for (const SlicerProjectMesh* mesh : job.meshes) {
        if (attached && job.printMode == PrintModeContinuousSlices)
            break;
        const size_t meshStart = k;
        k += mesh->instances.size();
        for (size_t i = 0; i < mesh->instances.size(); ++i) {
            const SlicerConfiguration* configuration = firstConfiguration(mesh->instances[i]);
            if (!configuration || !hasSection(*configuration))
                continue;
            if (meshStart + i < job.slices.size())
                give(job.slices[meshStart + i]);
            attached = true;
            break;
        }
    }
}

// The instances of one mesh, as flat indexes [first, end).
struct MeshRange {
    const SlicerProjectMesh* mesh = nullptr;
    size_t first = 0;
    size_t end = 0;
};

std::vector<MeshRange> meshRanges(const CommonSlicer& job)
{
    std::vector<MeshRange> ranges;
    size_t k = 0;
    for (const SlicerProjectMesh* mesh : job.meshes) {
        ranges.push_back({mesh, k, k + mesh->instances.size()});
        k += mesh->instances.size();
    }
    return ranges;
}

// When the meshes print one after the other (print modes 1 and 2), each mesh's skirt and
// brim go round its own instances only and are printed with it: a record made from the
// whole plate would run round the meshes finished before. Calls make(section, range) for
// each mesh of which an instance has the section, with the section of its last such
// instance.
template <class Section, typename Make>
void perMeshSections(const CommonSlicer& job, std::shared_ptr<Section> SlicerConfiguration::*member, Make make)
{
    for (const MeshRange& range : meshRanges(job)) {
        const std::vector<SlicerProjectInstance*> own(range.mesh->instances.begin(),
                                                      range.mesh->instances.end());
        if (const Section* section = lastSection(own, member))
            make(*section, range);
    }
}

// The receiving slices of one mesh: those of its first instance with the section.
template <typename HasSection>
SliceTable* receivingTable(CommonSlicer& job, const MeshRange& range, HasSection hasSection)
{
    for (size_t i = range.first; i < range.end && i < job.slices.size(); ++i) {
        const SlicerConfiguration* configuration =
            firstConfiguration(range.mesh->instances[i - range.first]);
        if (configuration && hasSection(*configuration))
            return &job.slices[i];
    }
    return nullptr;
}

class StepFrame {
public:
    StepFrame(CommonSlicer& job, SlicingStatusBar* statusBar, SlicingProgressBar* progressBar,
              const std::string& name, int progress)
        : job_(job), statusBar_(statusBar), progressBar_(progressBar), name_(name),
          progress_(progress), timer_(name)
    {
        CommonSlicer::showProgress(statusBar_, name_, false);
    }
    ~StepFrame()
    {
        job_.stepTimings.push_back(timer_.stop());
        CommonSlicer::showProgress(statusBar_, name_, true);
        CommonSlicer::setProgress(progressBar_, progress_);
    }

private:
    CommonSlicer& job_;
    SlicingStatusBar* statusBar_;
    SlicingProgressBar* progressBar_;
    std::string name_;
    int progress_;
    PerfTimer timer_;
};

SliceLayer* makeRaftSlice(CommonSlicer& job, SlicerConfiguration* configuration, double zHeight,
                          double& total)
{
    SliceLayer* slice = job.makeSlice();
    total += zHeight;
    slice->zHeight = zHeight;
    slice->accZHeight = total;
    slice->configuration = configuration;
    slice->infillData = new SliceInfillData();
    return slice;
}

// The job keeps the configurations the air-gap slices of a table were given.
void adoptAirGapConfigurations(CommonSlicer& job, const SliceTable& table)
{
    std::set<SlicerConfiguration*> held(job.ownConfigurations.begin(),
                                        job.ownConfigurations.end());
    for (const SliceLayer* slice : table) {
        SlicerConfiguration* configuration = slice->configuration;
        if (slice->airGap && configuration && held.insert(configuration).second)
            job.ownConfigurations.push_back(configuration);
    }
}

} // namespace

void CommonSlicer::runSupports(SlicingStatusBar* statusBar, SlicingProgressBar* progressBar)
{
    StepFrame frame(*this, statusBar, progressBar, "Supports", 8);
    const std::vector<SlicerProjectInstance*> instances = instancesOf(*this);
    for (size_t k = 0; k < instances.size() && k < slices.size(); ++k) {
        const SlicerConfiguration* configuration = firstConfiguration(instances[k]);
        if (!configuration || !configuration->support)
            continue;
        const SupportConfiguration& support = *configuration->support;
        SliceTable& table = slices[k];
        FaceSupports* manual = support.supportGrid;

        SupportSettings settings;
        settings.fillFrom(support, configuration->sliceInc, scale);
        if (!settings.generateSupports)
            continue;
        if (settings.generateBasedOnUserSelection)
            GenerateUserSelection(settings, table, manual);
        else
            detectOverhangs(settings, table);
        generateAllSupportsV3(settings, table);
        if (settings.filterAccordingToUserSelection && !settings.generateBasedOnUserSelection)
            FilterSupports(settings, table, manual);
        if (settings.generateBasedOnUserSelection)
            cleanupCustomObjects(settings, table, manual);
        SupportEnlarger::compute(settings.conicBase, settings, scale, table);
        subtractSupportOverlaps(settings, table);
        supportsNoOpStep1(settings);
        supportsNoOpStep2(settings);
        subtractSupportOverlaps(settings, table);
        subtractAndOffsetSupports(settings, table);
        generateInfills(settings);
        storeSupportSlices(settings, table);
        adoptAirGapSlices(table);
        adoptAirGapConfigurations(*this, table);
    }
}

namespace {

bool hasRaft(const CommonSlicer& job)
{
    return lastSection(instancesOf(job), &SlicerConfiguration::raft) != nullptr;
}

SkirtGenerator* newSkirt(const SkirtConfiguration& source)
{
    auto* skirt = new SkirtGenerator();
    skirt->distance = source.distance;
    skirt->extrusionWidth = source.extrusionWidth;
    skirt->perimeters = source.perimeters;
    skirt->slices = source.slices;
    skirt->additionalSlices = source.additionalSlices;
    skirt->simplification = source.simplification;
    skirt->simplificationDistance = source.simplificationDistance;
    skirt->minimumLength = source.minimumLength;
    return skirt;
}

void attachSkirt(SkirtGenerator* skirt, SliceTable& table)
{
    for (int64_t s = 0; s < skirt->slices && s < int64_t(table.size()); ++s) {
        table[s]->skirt = skirt;
        skirt->attach();
    }
}

// The brim settings of a configuration, or of another generator, into `brim`.
template <class Source>
void setUpBrim(BrimGenerator& brim, const Source& source)
{
    brim.distance = source.distance;
    brim.extrusionWidth = source.extrusionWidth;
    brim.perimeters = source.perimeters;
    brim.slices = source.slices;
    brim.additionalSlices = source.additionalSlices;
}

// The brim's rings round the instances [first, end), one list per brim layer.
void runBrimOver(const CommonSlicer& job, BrimGenerator& brim, const BrimConfiguration& source,
                 size_t first = 0, size_t end = SIZE_MAX)
{
    setUpBrim(brim, source);
    WorkingLayers working(brim.slices, brim.additionalSlices);
    collectWorkingLayers(job, working, working.layers.size(), first, end);
    brim.run2(working.layers);
}

// The brim's slice of layer s, a copy of the generator's settings with that layer's rings.
BrimGenerator* brimSlice(const BrimGenerator& brim, size_t s)
{
    auto* copy = new BrimGenerator();
    setUpBrim(*copy, brim);
    if (s < brim.output.size())
        copy->rings = brim.output[s];
    return copy;
}

// Each receiving slice gets its own copy of the brim's layer.
void attachBrim(const BrimGenerator& brim, SliceTable& table)
{
    for (int64_t s = 0; s < brim.slices && s < int64_t(table.size()); ++s) {
        delete table[s]->brim;
        table[s]->brim = brimSlice(brim, size_t(s));
    }
}

// The skirt keeps its distance from the brim as well as from the parts: the outer edge of
// every brim layer joins the skirt's first working layer.
void widenByBrim(WorkingLayers& working, const BrimGenerator& brim)
{
    if (working.layers.size() == 0)
        return;
    ClipperLib::Paths& outline = working.layers[0]->contours.closedPolygons;
    for (const std::vector<TravelOrderPath>& rings : brim.output)
        outline = outlineUnion(outline, BrimGenerator::outerEdge(rings, brim.extrusionWidth));
}

// With a raft, the brim and then the skirt go round the raft's outer edge on the bed: on
// the raft's first slice only, never over the raft.
void attachAroundRaft(CommonSlicer& job, const RaftGenerator& raft, SliceLayer& bedSlice)
{
    const std::vector<SlicerProjectInstance*> instances = instancesOf(job);
    WorkingLayers edge(1, 0);
    edge.layers[0]->contours.closedPolygons = raft.outerEdge();
    if (const BrimConfiguration* source = lastSection(instances, &SlicerConfiguration::brim)) {
        BrimGenerator brim;
        setUpBrim(brim, *source);
        brim.slices = 1;
        brim.additionalSlices = 0;
        brim.run2(edge.layers);
        delete bedSlice.brim;
        bedSlice.brim = brimSlice(brim, 0);
        widenByBrim(edge, brim);
    }
    if (const SkirtConfiguration* source = lastSection(instances, &SlicerConfiguration::skirt)) {
        SkirtGenerator* skirt = newSkirt(*source);
        skirt->slices = 1;
        skirt->additionalSlices = 0;
        skirt->run(edge.layers);
        SkirtGenerator::release(bedSlice.skirt);
        bedSlice.skirt = skirt;
        skirt->attach();
    }
}

} // namespace

void CommonSlicer::runSkirt(SlicingStatusBar* statusBar, SlicingProgressBar* progressBar)
{
    StepFrame frame(*this, statusBar, progressBar, "Skirt", 6);
    // the raft step lays it round the raft
    if (hasRaft(*this))
        return;
    const auto hasSkirt = [](const SlicerConfiguration& c) { return c.skirt != nullptr; };
    if (printMode != PrintModeContinuousSlices) {
        perMeshSections(*this, &SlicerConfiguration::skirt,
                        [&](const SkirtConfiguration& source, const MeshRange& range) {
                            SkirtGenerator* skirt = newSkirt(source);
                            WorkingLayers working(skirt->slices, skirt->additionalSlices);
                            collectWorkingLayers(*this, working, working.layers.size(),
                                                 range.first, range.end);
                            const std::vector<SlicerProjectInstance*> own(
                                range.mesh->instances.begin(), range.mesh->instances.end());
                            if (const BrimConfiguration* b =
                                    lastSection(own, &SlicerConfiguration::brim)) {
                                BrimGenerator brim;
                                runBrimOver(*this, brim, *b, range.first, range.end);
                                widenByBrim(working, brim);
                            }
                            skirt->run(working.layers);
                            if (SliceTable* table = receivingTable(*this, range, hasSkirt))
                                attachSkirt(skirt, *table);
                            if (skirt->attachedSlices() == 0)
                                delete skirt;
                        });
        return;
    }
    const std::vector<SlicerProjectInstance*> instances = instancesOf(*this);
    const SkirtConfiguration* source = lastSection(instances, &SlicerConfiguration::skirt);
    if (!source)
        return;

    SkirtGenerator* skirt = newSkirt(*source);
    WorkingLayers working(skirt->slices, skirt->additionalSlices);
    collectWorkingLayers(*this, working, working.layers.size());
    if (const BrimConfiguration* b = lastSection(instances, &SlicerConfiguration::brim)) {
        BrimGenerator brim;
        runBrimOver(*this, brim, *b);
        widenByBrim(working, brim);
    }
    skirt->run(working.layers);

    attachToInstances(*this, hasSkirt, [skirt](SliceTable& table) { attachSkirt(skirt, table); });
    // the slices own the record from here; one nobody points at goes now
    if (skirt->attachedSlices() == 0)
        delete skirt;
}

void CommonSlicer::runBrim(SlicingStatusBar* statusBar, SlicingProgressBar* progressBar)
{
    StepFrame frame(*this, statusBar, progressBar, "Brim", 7);
    // the raft step lays it round the raft
    if (hasRaft(*this))
        return;
    const auto hasBrim = [](const SlicerConfiguration& c) { return c.brim != nullptr; };
    if (printMode != PrintModeContinuousSlices) {
        perMeshSections(*this, &SlicerConfiguration::brim,
                        [&](const BrimConfiguration& source, const MeshRange& range) {
                            BrimGenerator brim;
                            runBrimOver(*this, brim, source, range.first, range.end);
                            if (SliceTable* table = receivingTable(*this, range, hasBrim))
                                attachBrim(brim, *table);
                        });
        return;
    }
    const BrimConfiguration* source = lastSection(instancesOf(*this), &SlicerConfiguration::brim);
    if (!source)
        return;

    BrimGenerator brim;
    runBrimOver(*this, brim, *source);
    attachToInstances(*this, hasBrim, [&brim](SliceTable& table) { attachBrim(brim, table); });
}

void CommonSlicer::runRaft(SlicingStatusBar* statusBar, SlicingProgressBar* progressBar)
{
    StepFrame frame(*this, statusBar, progressBar, "Raft", 9);
    const std::vector<SlicerProjectInstance*> instances = instancesOf(*this);
    const RaftConfiguration* source = lastSection(instances, &SlicerConfiguration::raft);
    if (!source)
        return;

    delete raftGenerator;
    raftGenerator = new RaftGenerator();
    RaftGenerator& raft = *raftGenerator;
    raft.distance = source->distance;
    raft.extrusionWidth = source->extrusionWidth;
    raft.perimeters = source->perimeters;
    raft.slices = source->slices;
    raft.additionalSlices = source->additionalSlices;
    raft.thickSlices = source->thickSlices;
    raft.thinSlices = source->thinSlices;
    raft.thickSliceHeight = source->thickSliceHeight;
    raft.thinSliceHeight = source->thinSliceHeight;
    raft.separation = source->separation;
    raft.thickInfill = source->thickInfill.get();
    raft.thinInfill = source->thinInfill.get();

    // one layer more than filled, so that the run keeps `slices`
    WorkingLayers working(raft.slices, raft.additionalSlices, 1);
    collectWorkingLayers(*this, working, WorkingLayers::count(raft.slices, raft.additionalSlices));
    raft.run(working.layers);

    // Every instance stands on the whole raft, so that all of them start level; the
    // thick and thin layers are printed once, under the first instance.
    double raftHeight = 0.0;
    for (int32_t t = 0; t < raft.thickSlices; ++t)
        raftHeight += raft.thickSliceHeight;
    for (int32_t t = 0; t < raft.thinSlices; ++t)
        raftHeight += raft.thinSliceHeight;
    raftHeight += raft.separation;

    if (raftSlices.size() < instances.size())
        raftSlices.resize(instances.size());
    for (size_t k = 0; k < instances.size(); ++k) {
        SlicerConfiguration* configuration =
            instances[k]->configurations.empty() ? nullptr : instances[k]->configurations[0];
        double total = 0.0;
        if (k == 0) {
            for (int32_t t = 0; t < raft.thickSlices; ++t) {
                SliceLayer* slice =
                    makeRaftSlice(*this, configuration, raft.thickSliceHeight, total);
                slice->raft = new RaftGenerator();
                slice->raft->perimeterRings = raft.perimeterRings;
                slice->raft->thickInfillPaths = raft.thickInfillPaths;
                slice->contours.closedPolygons = raft.outline;
                raftSlices[k].push_back(slice);
            }
            for (int32_t t = 0; t < raft.thinSlices; ++t) {
                SliceLayer* slice =
                    makeRaftSlice(*this, configuration, raft.thinSliceHeight, total);
                slice->raft = new RaftGenerator();
                slice->raft->perimeterRings = raft.perimeterRings;
                slice->raft->thinInfillPaths = raft.thinInfillPaths;
                slice->contours.closedPolygons = raft.outline;
                raftSlices[k].push_back(slice);
            }
        }
        SliceLayer* separation = makeRaftSlice(*this, configuration, raft.separation, total);
        // a later instance's separation slice tops the same raft
        separation->accZHeight = raftHeight;
        raftSlices[k].push_back(separation);
        if (k < slices.size())
            for (SliceLayer* slice : slices[k])
                slice->accZHeight += raftHeight;
    }
    if (!raftSlices.empty() && !raftSlices[0].empty())
        attachAroundRaft(*this, raft, *raftSlices[0][0]);
}

// The skirt is shared and counts its slices; the brim and raft records of a slice are
// its own copies.
void emptySharedSkirtBrim(SliceLayer& slice)
{
    SkirtGenerator::release(slice.skirt);
    slice.skirt = nullptr;
    delete slice.brim;
    slice.brim = nullptr;
    delete slice.raft;
    slice.raft = nullptr;
}
