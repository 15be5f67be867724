// Defaults of the records a slicing job is made of.
#include <memory>

#include <gtest/gtest.h>

#include "slicing/AdvancedInfillConfiguration.h"
#include "slicing/BrimConfiguration.h"
#include "geometry/MeshModel.h"
#include "slicing/RaftConfiguration.h"
#include "slicing/Slicer.h"
#include "slicing/SlicerProjectMesh.h"
#include "slicing/SkirtConfiguration.h"
#include "slicing/WipeTowerConfiguration.h"
#include "slicing/gcode/GCodeExtruder.h"
#include "slicing/infill/InfillFactory.h"
#include "slicing/travel/TravelOrderConfiguration.h"
#include "slicing/SlicerConfiguration.h"
#include "slicing/SlicerProject.h"
#include "slicing/SlicerProjectInstance.h"
#include "slicing/SupportConfiguration.h"
#include "slicing/supports/FaceSupports.h"
#include "support/LiveAllocations.h"

// Pins the values a configuration has before anything is assembled into it. The optional sections
// start as null, so code that reads them has to test for that first.
TEST(JobRecordsTest, FreshConfigurationHasTheTablesDefaults)
{
    const SlicerConfiguration c;
    EXPECT_EQ(c.skirt, nullptr);
    EXPECT_EQ(c.brim, nullptr);
    EXPECT_EQ(c.raft, nullptr);
    EXPECT_EQ(c.support, nullptr);
    EXPECT_EQ(c.wipeTowers, nullptr);
    EXPECT_FALSE(c.platerTemperature);
    EXPECT_FALSE(c.fanSpeed);
    EXPECT_EQ(c.infillKind, 1u);
    EXPECT_EQ(c.topInfillKind, 6u);
    EXPECT_EQ(c.bottomInfillKind, 6u);
    EXPECT_EQ(c.topBottomInfillKind, 6u);
    EXPECT_EQ(c.insetExtrusionWidths, (std::vector<int32_t>{400, 400}));
    EXPECT_FALSE(c.advancedInset);
    EXPECT_TRUE(c.insetExtrusionOverlaps.empty());
    EXPECT_EQ(c.filename, "gcode_output.gcode");
    EXPECT_DOUBLE_EQ(c.sliceInc, 0.1);
    EXPECT_EQ(c.EPrecision, 6);
    EXPECT_TRUE(c.verbose);
    EXPECT_TRUE(c.sliceFromBed);
    // a slice's own G-code state starts as Makerbot; the configuration it copies, RepRap
    EXPECT_EQ(c.dialect, GCodeDialect::RepRap);
    EXPECT_FALSE(c.gcodeDebug);
    EXPECT_EQ(c.defaultExtruder.Name, "noname");
    EXPECT_DOUBLE_EQ(c.homeOffsetX + c.homeOffsetY + c.homeOffsetZ, 0.0);

    EXPECT_FALSE(c.coolingDebug);
    EXPECT_TRUE(c.speedOverrides);
    EXPECT_EQ(c.minimumXYMoveSpeed, 1200);
    EXPECT_EQ(c.minimumPrintSpeed, 900);
    EXPECT_DOUBLE_EQ(c.thresholdSpeedLayerTime, 30.0);
    EXPECT_TRUE(c.fanOverrides);
    EXPECT_EQ(c.maximumSpeed, 256);
    EXPECT_DOUBLE_EQ(c.thresholdFanLayerTime, 30.0);
    EXPECT_TRUE(c.fwdSliceSpeedSmoothing);
    EXPECT_DOUBLE_EQ(c.fwdMaxSpeedRatio, 1.3);
    EXPECT_FALSE(c.bwdSliceSpeedSmoothing);
    EXPECT_DOUBLE_EQ(c.bwdMaxSpeedRatio, 2.0);

    // Each slot is compared with a default-built TravelConf, which covers the fields that Equals
    // looks at without listing them here. The diff is made anew per slot so that nothing carries
    // over.
    const TravelConf fresh;
    for (size_t i = 0; i < c.travelConfs.size(); ++i) {
        TravelConfDiff diff;
        EXPECT_TRUE(Equals(c.travelConfs[i], fresh, diff)) << "slot " << i;
    }
}

TEST(JobRecordsTest, FreshSectionsProjectAndInstance)
{
    const RaftConfiguration raft;
    EXPECT_EQ(raft.extrusionWidth, 0);
    EXPECT_EQ(raft.slices, 0);
    EXPECT_EQ(raft.additionalSlices, 0);

    const SupportConfiguration support;
    EXPECT_DOUBLE_EQ(support.OverhangAngle, 0.0);
    EXPECT_EQ(support.OffsetInOut, 0);
    EXPECT_EQ(support.minLayerHeightThreshold, 0);
    EXPECT_EQ(support.maxLayerHeightThreshold, 0);
    // Going through pointers gives the four named records the same checks; a kind of 0 goes
    // together with no pattern object.
    for (const SupportLayerSettings* s :
         {&support.bedTop, &support.bedBottom, &support.objectTop, &support.objectBottom}) {
        EXPECT_EQ(s->infillKind, 0u);
        EXPECT_EQ(s->infill, nullptr);
    }
    for (const SupportPillarSettings* s : {&support.bedPillars, &support.objectPillars}) {
        EXPECT_EQ(s->infillKind, 0u);
        EXPECT_EQ(s->infill, nullptr);
    }
    EXPECT_EQ(support.supportGrid, nullptr);

    const SlicerProject project;
    EXPECT_EQ(project.name, "Unamed");
    EXPECT_TRUE(project.description.empty());

    const SlicerProjectInstance instance;
    EXPECT_EQ(instance.owner, nullptr);
    EXPECT_EQ(instance.supportGrid, nullptr);
    EXPECT_EQ(instance.mergeTolerance, 30);
    // The 16 values are a 4 x 4 matrix with its diagonal at indices 0, 5, 10 and 15, the multiples
    // of 5, so a fresh instance has the identity.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(instance.transform[i], i % 5 == 0 ? 1.0 : 0.0) << i;
}

namespace {

// Each call makes a new pattern and takes over the raw pointer from the factory. No two slots
// filled below share one, so a slot that is not freed shows up in the allocation count.
std::shared_ptr<InfillBase2D> pattern() {
    return std::shared_ptr<InfillBase2D>(InfillFactory::generateParallelLine(400.0, 25.0, 45.0));
}

// Every part an assembly may hang on a configuration, each made on the heap.
void fillEveryPart(SlicerConfiguration& c) {
    // The allocation tests notice leaks only in parts that are set here, so a new heap-held member
    // of the configuration belongs in this function too.
    c.skirt = std::make_shared<SkirtConfiguration>();
    c.brim = std::make_shared<BrimConfiguration>();
    c.raft = std::make_shared<RaftConfiguration>();
    c.raft->thickInfill = pattern();
    c.raft->thinInfill = pattern();
    c.support = std::make_shared<SupportConfiguration>();
    for (SupportLayerSettings* s : {&c.support->bedTop, &c.support->bedBottom,
                                    &c.support->objectTop, &c.support->objectBottom})
        s->infill = pattern();
    c.support->bedPillars.infill = pattern();
    c.support->objectPillars.infill = pattern();
    c.infill = pattern();
    c.topInfill = pattern();
    c.bottomInfill = pattern();
    c.topBottomInfill = pattern();
    // The loop runs over the addresses of the members, so the assignment lands in the
    // configuration and not in a copied shared_ptr.
    for (std::shared_ptr<AdvancedInfillConfiguration>* advanced : {&c.advancedInfill, &c.advancedTopInfill}) {
        *advanced = std::make_shared<AdvancedInfillConfiguration>();
        (*advanced)->infills = {pattern(), pattern()};
        (*advanced)->extruders = {std::make_shared<GCodeExtruder>(), std::make_shared<GCodeExtruder>()};
    }
    c.wipeTowers = std::make_shared<WipeTowerConfiguration>();
    for (int t = 0; t < 2; ++t) {
        WipeTowerEntry tower;
        tower.extruder = std::make_shared<GCodeExtruder>();
        tower.infill = pattern();
        c.wipeTowers->towers.push_back(tower);
    }
    c.platerTemperature = 60.0;
    c.fanSpeed = 255;
    c.schedulingRoot = std::make_shared<TravelOrderConfiguration>();
    // Child and extruder are passed as raw pointers: the tree has to free the node, and the node
    // its extruder, or the counts in the tests below do not return to their start.
    auto* node = c.schedulingRoot->addChild(new TravelOrderConfiguration());
    node->extruders.infillExtruder = new GCodeExtruder();
}

}  // namespace

TEST(JobRecordsTest, TheLastCopyOfAConfigurationFreesEveryPartOnce) {
    // Without a working counter the comparisons would prove nothing, so the test stops here.
    ASSERT_TRUE(liveallocations::available());
    for (const bool assembledFirst : {false, true}) {
        SCOPED_TRACE(assembledFirst ? "the assembled one goes first" : "the copy goes first");
        // Read after SCOPED_TRACE, whose message lives until the end of the round and is therefore
        // part of both readings.
        const int64_t before = liveallocations::count();
        auto* assembled = new SlicerConfiguration();
        fillEveryPart(*assembled);
        // Taken with a single record alive. After the first delete there is again one record
        // holding all the parts, so the count must match whichever of the two went: a lower one
        // would mean that shared parts were freed too early, a higher one that something stayed
        // behind.
        const int64_t filled = liveallocations::count();
        // a plain copy (a core step's working copy) shares the parts
        auto* copy = new SlicerConfiguration(*assembled);
        SlicerConfiguration* first = assembledFirst ? assembled : copy;
        SlicerConfiguration* last = assembledFirst ? copy : assembled;
        delete first;
        EXPECT_EQ(liveallocations::count(), filled);
        // what the other one holds is still there to read
        EXPECT_EQ(last->raft->thinInfill->getExtrusionWidth(), 400u);
        EXPECT_EQ(last->wipeTowers->towers[1].extruder->tool, "");
        delete last;
        EXPECT_EQ(liveallocations::count(), before);
    }
}

TEST(JobRecordsTest, CoreCopyFreesItsSectionsButNotTheSharedPatterns) {
    ASSERT_TRUE(liveallocations::available());
    SlicerConfiguration assembled;
    fillEveryPart(assembled);
    const int64_t filled = liveallocations::count();
    {
        // as the air-gap slices do: own copies of the support record, tree and values
        SlicerConfiguration core(assembled);
        // Copying the record copies the shared pointers inside it, so core gets a support record
        // of its own while the patterns stay common with assembled.
        core.support = std::make_shared<SupportConfiguration>(*assembled.support);
        // The clone is a separate tree that ends with core; reset gives up only core's share of
        // the assembled tree.
        core.schedulingRoot.reset(assembled.schedulingRoot->clone());
        core.platerTemperature = assembled.platerTemperature;
        core.fanSpeed = assembled.fanSpeed;
    }
    // The record and tree made inside the block are gone, and nothing that assembled still holds
    // went with them.
    EXPECT_EQ(liveallocations::count(), filled);
}

namespace {

// One assembly of the project: a fresh configuration with every part for each instance.
void assemble(SlicerProject& project) {
    // Has to come first, so that configurations left from an earlier assembly are gone before new
    // ones are added and each instance ends up with exactly one.
    project.releaseConfigurations();
    for (SlicerProjectMesh* mesh : project.meshes)
        for (SlicerProjectInstance* instance : mesh->instances) {
            auto* c = new SlicerConfiguration();
            fillEveryPart(*c);
            // The same pointer goes into the project's list and the instance's list: two holders
            // of one object, so only one of them may free it.
            project.configurations.push_back(c);
            instance->configurations.push_back(c);
        }
}

}  // namespace

TEST(JobRecordsTest, HandedOverJobsFreeTheirRecordsInEitherOrder) {
    ASSERT_TRUE(liveallocations::available());
    MeshModel model;
    // Lives on the stack outside both jobs, like the model above, so a job may point to it but
    // must never free it.
    FaceSupports gridRecord;
    FaceSupports* grid = &gridRecord;  // borrowed by every copy
    for (const bool firstJobFirst : {true, false}) {
        const int64_t before = liveallocations::count();
        {
            // This block ends the jobs and the project before the allocations are counted again.
            SlicerProject project;
            auto* mesh = new SlicerProjectMesh();
            mesh->name = "cube";
            mesh->mesh = &model;
            for (int i = 0; i < 2; ++i) {
                auto* instance = new SlicerProjectInstance();
                instance->owner = mesh;
                instance->supportGrid = grid;
                // Gives the two instances different values, 0 and 100, so that a copy taken from
                // the wrong one is noticed.
                instance->transform[3] = 100.0 * i;
                mesh->instances.push_back(instance);
            }
            project.meshes.push_back(mesh);

            auto first = std::make_unique<Slicer>();
            assemble(project);
            // The job receives its own copies of the mesh and instance records together with the
            // configurations of this assembly. The project's lists are left empty, which lets the
            // same project be assembled again for the second job.
            project.handOver(*first);
            auto second = std::make_unique<Slicer>();
            assemble(project);
            project.handOver(*second);

            ASSERT_EQ(second->meshes.size(), 1u);
            const SlicerProjectMesh* own = second->meshes[0];
            EXPECT_NE(own, mesh);
            EXPECT_EQ(own->mesh, &model);
            ASSERT_EQ(own->instances.size(), 2u);
            // The owner must be the copied mesh; an instance still pointing to the dialog's mesh
            // would be left dangling once that one is deleted.
            EXPECT_EQ(own->instances[1]->owner, own);
            EXPECT_EQ(own->instances[1]->supportGrid, grid);
            EXPECT_EQ(own->instances[1]->transform[3], 100.0);
            EXPECT_EQ(own->instances[1]->configurations.size(), 1u);
            // Each job owns the configurations of its own assembly; a shared one would be freed
            // twice.
            EXPECT_NE(first->meshes[0]->instances[1]->configurations[0],
                      own->instances[1]->configurations[0]);

            // Resetting an empty unique_ptr does nothing, so the three lines give the order first,
            // second in one round and second, first in the other.
            if (firstJobFirst) first.reset();
            second.reset();
            first.reset();
            // The records the project started from outlive both jobs, with their configuration
            // lists emptied by the hand-over.
            EXPECT_EQ(mesh->instances.size(), 2u);
            EXPECT_EQ(mesh->instances[1]->transform[3], 100.0);
            EXPECT_TRUE(mesh->instances[0]->configurations.empty());
            EXPECT_TRUE(project.configurations.empty());
            delete mesh;  // the dialog's own records
        }
        EXPECT_EQ(liveallocations::count(), before) << firstJobFirst;
    }
}
